#pragma once

// A most-recently-used list of texts kept in the configuration under a path
// of its owner: newest first, no entry twice, at most GetMaxCount entries.

#include <cstdint>
#include <vector>

#include <wx/string.h>

class RecentList {
public:
    explicit RecentList(const wxString& path);

    void Load();
    int Save();
    int Add(const wxString& text);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetMaxCount() const { return m_maximum; }
    wxString GetEntry(int index) const;

    void SetMaxCount(int n);
    void Clear();
    void ClearEntries() { m_entries.clear(); }

private:
    void Trim();

    std::vector<wxString> m_entries;
    wxString m_path;
    int32_t m_maximum = 10;
};
