#pragma once

// Helpers shared by the number and the time formatters.

#include "core/numberformat.h"

namespace mv::numfmt {

extern const uint64_t kPow10[20];
int DecimalDigitCount(uint64_t v);
int HexDigitCount(uint64_t v);
bool Grouping(int32_t groupSize, const wchar_t* sep);
// Blanks in front up to the width's low 8 bits, one more with a point marker.
void PadFront(std::wstring& s, int32_t width, bool pointMarker);
void WriteDigits(std::wstring& out, double x, int decimals, bool strip, bool forcePoint, wchar_t point,
                 int32_t groupSize, const wchar_t* groupSep, wchar_t marker);
void WriteHex(std::wstring& out, uint64_t value, int32_t digits, int32_t width, NumberFormatFlags flags,
              int32_t groupSize, const wchar_t* groupSep);

}  // namespace mv::numfmt
