#pragma once

// Whole-number values and their display texts: the choices of an enumerated
// parameter. Its one serialised form is "value:text" entries joined by the
// unit separator U+001F, in ascending value order.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv {

class ValueTable {
public:
    static constexpr wxChar kSeparator = 0x1F;

    ValueTable() = default;
    explicit ValueTable(const wxString& text);
    ValueTable(int32_t lo, int32_t hi);

    void Clear();

    size_t GetCount() const { return m_values.size(); }
    bool Contains(int32_t value) const;
    bool ContainsText(const wxString& text) const;
    // 0 for an absent value, the same as for the first entry.
    size_t IndexOf(int32_t value) const;
    int32_t GetValue(size_t index) const;
    wxString GetTextAt(size_t index, const wxString& fallback) const;
    const wxString& FindText(int32_t value, const wxString& fallback) const;
    // "#" is replaced by the number, then "$" by the text, then "_" by a
    // blank when the text is not empty; an empty pattern means "#:_$".
    wxString GetEntryText(int32_t value, const wxString& pattern) const;
    void GetEntryTexts(wxArrayString& out, const wxString& pattern) const;
    wxString ToText() const;
    static bool IsValidText(const wxString& text);

    bool SetEntry(int32_t value, const wxString& text);
    bool AddEntry(int32_t value, const wxString& text);
    bool RemoveEntry(int32_t value);
    size_t RemoveOutside(int32_t lo, int32_t hi);
    void Generate(int32_t lo, int32_t hi);
    // Merges the text form into the table; an entry text "-" removes its
    // value. On failure the entries before the faulty one stay applied.
    bool Parse(const wxString& text);

    bool HasError() const { return m_error; }

private:
    wxArrayString m_texts;
    std::vector<int32_t> m_values;
    bool m_error = false;
};

// Halves round away from zero.
int32_t RoundToLong(double x);

}  // namespace mv
