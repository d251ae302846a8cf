#pragma once

// Small recurring jobs on wide texts: the name hash of the property list,
// integer parsing that understands hexadecimal markers, doubles with the
// "#INF"/"#SNAN" spellings, system error texts, list and prefix helpers,
// gauge label layout and the library's named blank characters.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <string_view>

namespace mv {

// One-character texts. Inline, so that other static initialisers that
// include this header may already use them.
inline const wxString TextBlank = wxString(wchar_t(0x20));
inline const wxString TextEnSpace = wxString(wchar_t(0x2002));
inline const wxString TextEmSpace = wxString(wchar_t(0x2003));
inline const wxString TextThreePerEmSpace = wxString(wchar_t(0x2004));
inline const wxString TextFourPerEmSpace = wxString(wchar_t(0x2005));
inline const wxString TextSixPerEmSpace = wxString(wchar_t(0x2006));
inline const wxString TextNoBreakSpace = wxString(wchar_t(0x00A0));
inline const wxString TextNarrowNoBreakSpace = wxString(wchar_t(0x202F));
inline const wxString TextSlash = wxString(wchar_t('/'));

uint64_t PowerOfTen64(int32_t n);  // 1 for n <= 0
uint32_t PowerOfTen32(int32_t n);
uint32_t AbsDifference(uint32_t a, uint32_t b);

// The library's name hash, the one of the property list: h = c + h * 65599
// over the UTF-16 code units up to the first zero, modulo 2^32. Wide texts
// are hashed as their stored 16-bit form, a character above U+FFFF as its
// two surrogates.
uint32_t HashString(std::wstring_view text) noexcept;
inline uint32_t HashString(const wchar_t* text) noexcept {
    return HashString(text ? std::wstring_view(text) : std::wstring_view());
}
uint32_t HashString(const wxString& text);
uint32_t HashString(const char16_t* text);

// 16 when the text carries "#", "0x" (front) or "h" (end), which is then
// removed; 10 otherwise.
int DetectNumberBase(wxString& text);
uint32_t ParseULong(const wxString& text, uint32_t fallback, bool* error = nullptr);
int32_t ParseLong(const wxString& text);  // 0 when not a number
uint16_t ParseUInt16(const wxString& text, bool* error = nullptr);
double ParseDouble(const wxString& text, double fallback);
double ParseDoubleSpecial(const wxString& text, bool& ok);
float ParseFloatSpecial(const wxString& text, bool& ok);
int HexDigitValue(wxUniChar c, int fallback);

// The system's message for an errno value, trailing white space removed;
// empty when the system knows no message for it.
wxString FormatSystemError(uint32_t code);

wxString JoinTexts(const wxArrayString& texts, const wxString& separator);
// Every token, empty ones included; returns the number appended.
size_t TokenizeText(wxArrayString& out, const wxString& text, const wxString& delimiters);
size_t CountEqualTexts(const wxString& text, const wxArrayString& texts, bool caseSensitive);
wxString PopLastText(wxArrayString& texts);
wxString RemovePrefix(const wxString& text, const wxString& prefix, bool caseSensitive);

int FindBlankNearestMiddle(const wxString& text);
void ReplaceDigitsWith8(wxString& text);
void SplitAtMiddleBlank(const wxString& text, wxString& first, wxString& second);

}  // namespace mv
