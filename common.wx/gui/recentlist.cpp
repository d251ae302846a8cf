/*
 * Keeps a list of recent texts in memory and in the shared configuration, under numbered keys.
 * Adding starts by loading what is stored, puts the new text in front, drops its older copy, trims
 * and saves.
 */
#include "gui/recentlist.h"

#include <wx/config.h>

namespace {

// Leaves the shared configuration object at this path, so that the relative keys used by Load and
// Save resolve under it.
wxConfigBase* ConfigAt(const wxString& path) {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (config)
        config->SetPath(path);
    return config;
}

}  // namespace

RecentList::RecentList(const wxString& path) : m_path(path) { Load(); }

void RecentList::Load() {
    wxConfigBase* config = ConfigAt(m_path);
    if (!config)
        return;
    int number = 0;
    if (config->Read("Number", &number))
        m_maximum = number;
    m_entries.clear();
    for (int i = 1; i <= m_maximum; ++i) {
        wxString text;
        // Entries are numbered without gaps, so the first missing key ends the list.
        if (!config->Read(wxString::Format("Entry%d", i), &text))
            break;
        m_entries.push_back(text);
    }
}

int RecentList::Save() {
    wxConfigBase* config = ConfigAt(m_path);
    if (!config)
        return 0;
    config->Write("Number", static_cast<long>(m_maximum));
    for (size_t i = 0; i < m_entries.size(); ++i)
        config->Write(wxString::Format("Entry%d", static_cast<int>(i + 1)), m_entries[i]);
    return GetCount();
}

int RecentList::Add(const wxString& text) {
    Load();
    m_entries.insert(m_entries.begin(), text);
    // Runs downward so that erasing shifts only entries already checked, and stops before the new
    // text at index 0: adding B to A, B, C gives B, A, B, C, then B, A, C.
    for (size_t i = m_entries.size(); i-- > 1;)
        if (m_entries[i] == text)
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    Trim();
    return Save();
}

wxString RecentList::GetEntry(int index) const {
    if (index < 0 || index >= GetCount())
        return wxString();
    return m_entries[static_cast<size_t>(index)];
}

void RecentList::Trim() {
    // A negative maximum counts as 0; cast directly, it would become a huge limit.
    size_t limit = m_maximum > 0 ? static_cast<size_t>(m_maximum) : 0;
    if (m_entries.size() > limit)
        m_entries.resize(limit);
}

void RecentList::SetMaxCount(int n) {
    if (wxConfigBase* config = wxConfigBase::Get(true))
        config->DeleteGroup(m_path);
    m_maximum = n;
    Trim();
}

void RecentList::Clear() {
    if (wxConfigBase* config = wxConfigBase::Get(true))
        config->DeleteGroup(m_path);
    m_entries.clear();
}
