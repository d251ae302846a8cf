#include "files/commandstring.h"

#include <cerrno>
#include <climits>
#include <cwchar>

#include <wx/tokenzr.h>

namespace mvx {

void CommandString::SetText(const wxString& text) {
    m_text = text;
    Parse();
}

void CommandString::Parse() {
    m_parts.Clear();
    m_parts.Add(m_text.BeforeFirst('('));
    // Without "(" AfterFirst gives nothing, so there are no arguments.
    const wxString arguments = m_text.AfterFirst('(').BeforeFirst(')');
    wxStringTokenizer tokens(arguments, ",");
    while (tokens.HasMoreTokens())
        m_parts.Add(tokens.GetNextToken());
}

wxString CommandString::GetCommand() const { return m_parts.empty() ? wxString() : m_parts[0]; }

wxString CommandString::GetArg(int index, const wxString& fallback) const {
    if (index < 0 || index >= GetArgCount())
        return fallback;
    return m_parts[index + 1];
}

// The toolkit's own conversions give up on trailing text and store 0 for a
// text without a number; a command argument counts by its leading number.
int32_t CommandString::GetArgAsLong() const {
    if (GetArgCount() != 1)
        return -1;
    const std::wstring text = m_parts[1].ToStdWstring();
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(text.c_str(), &end, 0);
    if (end == text.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return -1;
    return static_cast<int32_t>(value);
}

double CommandString::GetArgAsDouble(int index, double fallback) const {
    if (index < 0 || index >= GetArgCount())
        return fallback;
    const std::wstring text = m_parts[index + 1].ToStdWstring();
    wchar_t* end = nullptr;
    errno = 0;
    const double value = std::wcstod(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE)
        return fallback;
    return value;
}

}  // namespace mvx
