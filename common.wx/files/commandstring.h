#pragma once

// Splits a command text of the form name(argument,argument,...) into its
// name and arguments. No quoting and no nesting: a comma always separates
// and the first ")" ends the arguments.

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

namespace mvx {

class CommandString {
public:
    CommandString() = default;
    explicit CommandString(const wxString& text) { SetText(text); }

    void SetText(const wxString& text);
    wxString GetText() const { return m_text; }
    // Empty when nothing was parsed.
    wxString GetCommand() const;
    // Parts less the name: -1 for an object that never parsed a text.
    int GetArgCount() const { return static_cast<int>(m_parts.size()) - 1; }
    wxString GetArg(int index, const wxString& fallback) const;
    // The single argument as a number in C notation (0x hex, leading 0
    // octal); -1 when there is not exactly one argument, it starts with no
    // number, or the number does not fit 32 bits. Text after the number is
    // ignored.
    int32_t GetArgAsLong() const;
    // In the current C locale; the fallback for a missing argument, one
    // that starts with no number, or one out of range.
    double GetArgAsDouble(int index, double fallback) const;

private:
    void Parse();

    wxString m_text;
    wxArrayString m_parts;
};

}  // namespace mvx
