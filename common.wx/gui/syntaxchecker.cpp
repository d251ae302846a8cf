/*
 * Checks typed characters and finished texts against the written forms of numbers and times. The
 * character tests know no position, so they let through anything that may occur somewhere in the
 * form; only the text test judges the order. The number checkers are built on a few shared digit
 * helpers that fail on an empty run of digits. One reader of times serves both the time checker
 * and ParseTimeText, so a text judged valid under some flags can also be parsed under them.
 */
#include "gui/syntaxchecker.h"

#include <wx/datetime.h>

#include <cwchar>
#include <cwctype>

namespace mvx {

namespace {

bool IsDigit(wchar_t c) { return std::iswdigit(static_cast<wint_t>(c)) != 0; }

bool IsHexDigit(wchar_t c) {
    return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool IsSign(wchar_t c) { return c == L'+' || c == L'-'; }

// Fails when nothing is left from the start index on, which is how an empty text, a sign alone or
// an exponent without digits is refused.
bool AllOf(const wxString& text, size_t from, bool (*test)(wchar_t)) {
    if (from >= text.length())
        return false;
    for (size_t i = from; i < text.length(); ++i)
        if (!test(static_cast<wchar_t>(text[i].GetValue())))
            return false;
    return true;
}

// Gives a null character past the end, so callers can look ahead without a length check of their
// own.
wchar_t At(const wxString& text, size_t i) {
    return i < text.length() ? static_cast<wchar_t>(text[i].GetValue()) : L'\0';
}

// Needs at least one character after the prefix. "0x" alone is therefore judged as a decimal text
// and fails at the "x".
bool HasHexPrefix(const wxString& text) {
    return text.length() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X');
}

bool IsDecimalText(const wxString& text) {
    size_t from = !text.empty() && IsSign(At(text, 0)) ? 1 : 0;
    return AllOf(text, from, IsDigit);
}

// The time of day as the time checker and ParseTimeText read it.
struct TimeFields {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// One to three digits "0" to "9", read greedily; false above the maximum.
bool ReadTimeNumber(const wxString& text, size_t& i, int maximum, int& value) {
    size_t start = i;
    value = 0;
    // Three digits at most keep the value within 999. A fourth digit stays unread and fails in
    // ReadTime, which expects a separator, a suffix or the end there.
    while (i < text.length() && i - start < 3 && At(text, i) >= L'0' && At(text, i) <= L'9')
        value = value * 10 + (At(text, i++) - L'0');
    return i > start && value <= maximum;
}

// Works on a local copy and assigns it only at the end, so the caller's fields keep their values
// when the text is refused.
bool ReadTime(const wxString& text, int32_t flags, TimeFields& out) {
    TimeFields t;
    size_t i = 0;
    if (!ReadTimeNumber(text, i, (flags & Time24Hours) ? 23 : 12, t.hour))
        return false;
    if (At(text, i) != L':')
        return false;
    ++i;
    if (!ReadTimeNumber(text, i, 59, t.minute))
        return false;
    if (i < text.length() && At(text, i) == L':') {
        // Either flag admits seconds, because milliseconds can only follow them.
        if (!(flags & (TimeSeconds | TimeMilliseconds)))
            return false;
        ++i;
        if (!ReadTimeNumber(text, i, 59, t.second))
            return false;
        if (i < text.length() && At(text, i) == L'.') {
            if (!(flags & TimeMilliseconds))
                return false;
            ++i;
            // The digits are a whole number of milliseconds, not a decimal fraction: ".5" gives 5
            // and ".050" gives 50.
            if (!ReadTimeNumber(text, i, 999, t.millisecond))
                return false;
        }
    }
    if (i < text.length()) {
        // Whatever is left must be a 12-hour suffix, and that needs an hour from 1 to 12, even
        // where the flags let the hour reach 23: "13:00 pm" fails.
        if (!(flags & TimeAmPm) || t.hour < 1 || t.hour > 12)
            return false;
        while (At(text, i) == L' ')
            ++i;
        wchar_t half = At(text, i);
        // 12 am becomes hour 0 and 12 pm stays 12; other pm hours gain 12, so "1:30 pm" gives
        // 13:30.
        if (half == L'a' || half == L'A') {
            if (t.hour == 12)
                t.hour = 0;
        } else if (half == L'p' || half == L'P') {
            if (t.hour < 12)
                t.hour += 12;
        } else {
            return false;
        }
        ++i;
        if (At(text, i) != L'm' && At(text, i) != L'M')
            return false;
        // The suffix must end the text; even a space after it fails.
        if (++i != text.length())
            return false;
    }
    out = t;
    return true;
}

}  // namespace

bool SyntaxChecker::IsCharAllowed(wchar_t) const { return true; }
bool SyntaxChecker::IsTextValid(const wxString&) const { return true; }
// Each derived checker overrides this, since the inherited version would copy only the base part
// and return a checker that accepts everything.
SyntaxChecker* SyntaxChecker::Clone() const { return new SyntaxChecker(*this); }

bool SyntaxCheckerHex::IsCharAllowed(wchar_t c) const { return IsHexDigit(c); }
bool SyntaxCheckerHex::IsTextValid(const wxString& text) const { return AllOf(text, 0, IsHexDigit); }
SyntaxChecker* SyntaxCheckerHex::Clone() const { return new SyntaxCheckerHex(*this); }

bool SyntaxCheckerDouble::IsCharAllowed(wchar_t c) const {
    return IsDigit(c) || c == L'+' || c == L',' || c == L'-' || c == L'.' || c == L'E' || c == L'e';
}

// Scans once from left to right: sign, digits, separator, digits, exponent. "-1,5e+3" passes
// through all of these steps.
bool SyntaxCheckerDouble::IsTextValid(const wxString& text) const {
    const size_t n = text.length();
    size_t i = 0;
    if (i < n && IsSign(At(text, i)))
        ++i;
    if (i == n)
        return false;  // empty, or a sign alone
    size_t intDigits = 0;
    while (i < n && IsDigit(At(text, i)))
        ++i, ++intDigits;
    if (i == n)
        return true;
    if (At(text, i) == L'.' || At(text, i) == L',') {
        ++i;
        // A separator may end the text only after a digit: "5." is valid, "." is not.
        if (i == n)
            return intDigits > 0;
    }
    size_t fractionDigits = 0;
    while (i < n && IsDigit(At(text, i)))
        ++i, ++fractionDigits;
    if (i == n)
        return intDigits + fractionDigits > 0;
    // The mantissa needs a digit on at least one side of the separator, so "5.e3" and ".5e3" go on
    // while ".e3" fails.
    if (intDigits + fractionDigits == 0 || (At(text, i) != L'E' && At(text, i) != L'e'))
        return false;
    ++i;
    if (i < n && IsSign(At(text, i)))
        ++i;
    // The exponent needs a digit and nothing may follow its digits, so "1e+" and "1e5.0" fail.
    return AllOf(text, i, IsDigit);
}

SyntaxChecker* SyntaxCheckerDouble::Clone() const { return new SyntaxCheckerDouble(*this); }

bool SyntaxCheckerDecimal::IsCharAllowed(wchar_t c) const { return IsDigit(c) || IsSign(c); }
bool SyntaxCheckerDecimal::IsTextValid(const wxString& text) const { return IsDecimalText(text); }
SyntaxChecker* SyntaxCheckerDecimal::Clone() const { return new SyntaxCheckerDecimal(*this); }

bool SyntaxCheckerUnsignedDecimal::IsCharAllowed(wchar_t c) const { return IsDigit(c); }
bool SyntaxCheckerUnsignedDecimal::IsTextValid(const wxString& text) const { return AllOf(text, 0, IsDigit); }
SyntaxChecker* SyntaxCheckerUnsignedDecimal::Clone() const { return new SyntaxCheckerUnsignedDecimal(*this); }

bool SyntaxCheckerInt::IsCharAllowed(wchar_t c) const {
    return IsHexDigit(c) || IsSign(c) || c == L'x' || c == L'X';
}

// Hex letters count only after the prefix: "FF" can be typed but is not valid, while "0xFF" is.
bool SyntaxCheckerInt::IsTextValid(const wxString& text) const {
    return HasHexPrefix(text) ? AllOf(text, 2, IsHexDigit) : IsDecimalText(text);
}

SyntaxChecker* SyntaxCheckerInt::Clone() const { return new SyntaxCheckerInt(*this); }

bool SyntaxCheckerUnsignedInt::IsCharAllowed(wchar_t c) const { return IsHexDigit(c) || c == L'x' || c == L'X'; }

bool SyntaxCheckerUnsignedInt::IsTextValid(const wxString& text) const {
    return HasHexPrefix(text) ? AllOf(text, 2, IsHexDigit) : AllOf(text, 0, IsDigit);
}

SyntaxChecker* SyntaxCheckerUnsignedInt::Clone() const { return new SyntaxCheckerUnsignedInt(*this); }

bool SyntaxCheckerHexSuffix::IsCharAllowed(wchar_t c) const { return IsHexDigit(c) || c == L'h' || c == L'H'; }

bool SyntaxCheckerHexSuffix::IsTextValid(const wxString& text) const {
    // Only one suffix is taken off before the check, so "FFh" passes, "FFhh" fails at the
    // remaining "h", and "h" alone fails because no digit is left.
    if (text.EndsWith("h") || text.EndsWith("H"))
        return AllOf(text.Left(text.length() - 1), 0, IsHexDigit);
    return AllOf(text, 0, IsHexDigit);
}

SyntaxChecker* SyntaxCheckerHexSuffix::Clone() const { return new SyntaxCheckerHexSuffix(*this); }

bool SyntaxCheckerTime::IsCharAllowed(wchar_t c) const {
    if ((c >= L'0' && c <= L'9') || c == L':')
        return true;
    if (c == L'.')
        return (m_flags & TimeMilliseconds) != 0;
    // wcschr also finds the string's terminating null, so a null character has to be excluded
    // separately.
    if (wcschr(L"aApPmM ", c) && c != L'\0')
        return (m_flags & TimeAmPm) != 0;
    return false;
}

bool SyntaxCheckerTime::IsTextValid(const wxString& text) const {
    TimeFields t;
    return ReadTime(text, m_flags, t);
}

SyntaxChecker* SyntaxCheckerTime::Clone() const { return new SyntaxCheckerTime(*this); }

bool ParseTimeText(wxDateTime& time, const wxString& text, int32_t flags) {
    TimeFields t;
    if (!ReadTime(text, flags, t))
        return false;
    // ReadTime has already held the hour to 23, minutes and seconds to 59 and milliseconds to 999,
    // so the casts lose nothing and Set receives a valid time.
    time.Set(static_cast<wxDateTime::wxDateTime_t>(t.hour), static_cast<wxDateTime::wxDateTime_t>(t.minute),
             static_cast<wxDateTime::wxDateTime_t>(t.second), static_cast<wxDateTime::wxDateTime_t>(t.millisecond));
    return true;
}

}  // namespace mvx
