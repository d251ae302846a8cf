/*
 * Keeps distinct 32-bit numbers in ascending order in m_values and their texts at the same indices
 * in m_texts, so a lookup is a binary search followed by an index into the texts. Parse and
 * Generate fill the table through SetEntry and RemoveEntry; a change to one array must be matched
 * in the other. ScanText is the one reader of the text form and serves both Parse and IsValidText.
 * m_error keeps the outcome of the latest Parse until the next Parse or Clear.
 */
#include "core/valuetable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv {
namespace {

// The whole text must be a decimal number in the 32-bit range; leading
// white space and a sign are accepted.
bool ParseNumber(const wxString& text, int32_t& out) {
    long v = 0;
    // Where long has 64 bits, ToLong accepts numbers that int32_t cannot hold, so the range is
    // checked before the cast.
    if (!text.ToLong(&v, 10) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

wxString NumberText(int32_t v) { return wxString::Format("%d", int(v)); }

// Walks the text form; `apply` receives each entry (number, text, removal).
template <typename Apply>
bool ScanText(const wxString& text, Apply apply) {
    if (text.empty())
        return true;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        // An entry without its own colon fails as well: the search runs on into the next entry,
        // and the separator in the number text makes ParseNumber refuse it.
        if (colon == wxString::npos || colon == start)
            return false;
        int32_t number = 0;
        if (!ParseNumber(text.substr(start, colon - start), number))
            return false;
        if (colon + 1 >= text.length()) {
            apply(number, wxString(), false);
            return true;
        }
        const size_t sep = text.find(ValueTable::kSeparator, colon + 1);
        const wxString entry = text.substr(colon + 1, sep == wxString::npos ? wxString::npos : sep - colon - 1);
        apply(number, entry, entry == "-");
        // One trailing separator is accepted and adds no entry. Further colons belong to the text:
        // "1:a:b" gives 1 with "a:b".
        if (sep == wxString::npos || sep + 1 >= text.length())
            return true;
        start = sep + 1;
    }
}

}  // namespace

ValueTable::ValueTable(const wxString& text) { Parse(text); }

ValueTable::ValueTable(int32_t lo, int32_t hi) { Generate(lo, hi); }

void ValueTable::Clear() {
    m_error = false;
    m_texts.Clear();
    m_values.clear();
}

bool ValueTable::Contains(int32_t value) const { return std::binary_search(m_values.begin(), m_values.end(), value); }

bool ValueTable::ContainsText(const wxString& text) const { return m_texts.Index(text, true) != wxNOT_FOUND; }

size_t ValueTable::IndexOf(int32_t value) const {
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    return it != m_values.end() && *it == value ? size_t(it - m_values.begin()) : 0;
}

int32_t ValueTable::GetValue(size_t index) const { return index < m_values.size() ? m_values[index] : 0; }

wxString ValueTable::GetTextAt(size_t index, const wxString& fallback) const {
    return index < m_texts.size() ? m_texts[index] : fallback;
}

// The result may refer to fallback itself, so a temporary passed there must outlive the use of the
// result.
const wxString& ValueTable::FindText(int32_t value, const wxString& fallback) const {
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    if (it != m_values.end() && *it == value)
        return m_texts[it - m_values.begin()];
    return fallback;
}

wxString ValueTable::GetEntryText(int32_t value, const wxString& pattern) const {
    static const wxString empty;
    const wxString& text = FindText(value, empty);
    wxString out = pattern.empty() ? wxString("#:_$") : pattern;
    // For 3 with the text "Open" the default pattern goes from "3:_$" through "3:_Open" to "3:
    // Open"; with an empty text it ends as "3:".
    out.Replace("#", NumberText(value));
    out.Replace("$", text);
    out.Replace("_", text.empty() ? wxString() : wxString(" "));
    return out;
}

void ValueTable::GetEntryTexts(wxArrayString& out, const wxString& pattern) const {
    for (int32_t v : m_values)
        out.Add(GetEntryText(v, pattern));
}

wxString ValueTable::ToText() const {
    wxString out;
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (i > 0)
            out += kSeparator;
        out << NumberText(m_values[i]) << ':' << m_texts[i];
    }
    return out;
}

bool ValueTable::IsValidText(const wxString& text) {
    return ScanText(text, [](int32_t, const wxString&, bool) {});
}

bool ValueTable::SetEntry(int32_t value, const wxString& text) {
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    // The index is taken before the insertion, which invalidates the iterator.
    const size_t index = it - m_values.begin();
    if (it != m_values.end() && *it == value) {
        m_texts[index] = text;
        return false;
    }
    m_values.insert(it, value);
    m_texts.Insert(text, index);
    return true;
}

bool ValueTable::AddEntry(int32_t value, const wxString& text) {
    if (Contains(value))
        return false;
    return SetEntry(value, text);
}

bool ValueTable::RemoveEntry(int32_t value) {
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    if (it == m_values.end() || *it != value)
        return false;
    // The text goes first, because erase invalidates the iterator that gives its index.
    m_texts.RemoveAt(it - m_values.begin());
    m_values.erase(it);
    return true;
}

size_t ValueTable::RemoveOutside(int32_t lo, int32_t hi) {
    if (hi < lo)
        return 0;
    size_t removed = 0;
    // Counting down leaves the indices still to be visited unchanged when an entry is removed.
    for (size_t i = m_values.size(); i-- > 0;) {
        if (m_values[i] < lo || m_values[i] > hi) {
            m_values.erase(m_values.begin() + i);
            m_texts.RemoveAt(i);
            ++removed;
        }
    }
    return removed;
}

void ValueTable::Generate(int32_t lo, int32_t hi) {
    // a 64-bit counter, so that hi = INT32_MAX ends
    for (int64_t v = lo; v <= hi; ++v)
        SetEntry(static_cast<int32_t>(v), wxString());
}

bool ValueTable::Parse(const wxString& text) {
    m_error = false;
    const bool ok = ScanText(text, [this](int32_t number, const wxString& entry, bool remove) {
        if (remove)
            RemoveEntry(number);
        else
            SetEntry(number, entry);
    });
    if (!ok)
        m_error = true;
    return ok;
}

int32_t RoundToLong(double x) {
    // Half a unit outward lets the truncating cast round: 2.5 becomes 3.0, and -2.4 becomes -2.9,
    // hence -2.
    const double r = x > 0 ? x + 0.5 : x - 0.5;
    // out of range (or NaN) would be undefined in the conversion: saturate
    if (!(r > -2147483649.0))
        return std::isnan(r) ? 0 : std::numeric_limits<int32_t>::min();
    if (r >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

}  // namespace mv
