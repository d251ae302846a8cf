#pragma once

// The written form of one kind of value, without ranges or units: which
// characters may be typed, and whether a whole text has the form. Every
// text validator owns one; the edit controls reach the checkers only
// through their validators.

#include <wx/string.h>

#include <cstdint>

class wxDateTime;

namespace mvx {

// The base accepts every character and every text, the empty one included.
class SyntaxChecker {
public:
    SyntaxChecker() = default;
    virtual ~SyntaxChecker() = default;

    virtual bool IsCharAllowed(wchar_t c) const;
    virtual bool IsTextValid(const wxString& text) const;
    // A new checker of the same class and state; the caller owns it.
    virtual SyntaxChecker* Clone() const;

protected:
    SyntaxChecker(const SyntaxChecker&) = default;
    SyntaxChecker& operator=(const SyntaxChecker&) = default;
};

// One or more hex digits; no sign, no "0x".
class SyntaxCheckerHex : public SyntaxChecker {
public:
    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;
};

// A floating-point number with "." or "," as its separator, in any locale.
class SyntaxCheckerDouble : public SyntaxChecker {
public:
    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;
};

// An optional sign, then digits.
class SyntaxCheckerDecimal : public SyntaxChecker {
public:
    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;
};

class SyntaxCheckerUnsignedDecimal : public SyntaxChecker {
public:
    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;
};

// "0x" and hex digits, or a signed decimal number; a sign before "0x" fails.
class SyntaxCheckerInt : public SyntaxChecker {
public:
    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;
};

class SyntaxCheckerUnsignedInt : public SyntaxChecker {
public:
    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;
};

// Hex digits with an optional "h" or "H" after them: the form in which the
// signed controls show an integer in hexadecimal ("00FFh").
class SyntaxCheckerHexSuffix : public SyntaxChecker {
public:
    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;
};

// Flags of the time form.
enum TimeFlags : int32_t {
    TimeAmPm = 1,           // a 12-hour suffix ("am", "PM") may follow
    Time24Hours = 2,        // the hour may reach 23, else 12
    TimeSeconds = 4,        // seconds may follow the minutes
    TimeMilliseconds = 8,   // seconds and, after ".", milliseconds may follow
    TimeAll = 15,
};

// hours ":" minutes [":" seconds ["." milliseconds]] [spaces "am" | "pm"]
class SyntaxCheckerTime : public SyntaxChecker {
public:
    explicit SyntaxCheckerTime(int32_t flags) : m_flags(flags) {}

    bool IsCharAllowed(wchar_t c) const override;
    bool IsTextValid(const wxString& text) const override;
    SyntaxChecker* Clone() const override;

    int32_t GetFlags() const { return m_flags; }
    void SetFlags(int32_t flags) { m_flags = flags; }

private:
    int32_t m_flags;
};

// Reads a time of day in the form of SyntaxCheckerTime with the flags and
// sets `time` to it, today; false (and `time` untouched) when the text has
// another form. Absent seconds and milliseconds are 0.
bool ParseTimeText(wxDateTime& time, const wxString& text, int32_t flags);

}  // namespace mvx
