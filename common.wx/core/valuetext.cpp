/*
 * Turns numbers into display text and adjusts decimal points, trailing zeros and digit groups in
 * such text. FormatValueWithUnit chooses between FormatFixed and FormatAutomatic by the sign of
 * the precision; both get a format from BuildPrintfFormat, print through PrintDouble and leave the
 * unit to FormatUnit. The later steps work on the printed text and find the fraction by searching
 * for LocaleDecimalPoint, so they depend on the print using that same separator.
 */
#include "core/valuetext.h"

#include <wx/intl.h>

#include <cmath>
#include <string>

namespace mvx {
namespace {

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// wxString::Format checks its arguments against a literal format only, so
// the built formats go through the C library directly.
wxString PrintDouble(const wxString& format, double value) {
    wchar_t buf[512];
    // Unlike snprintf, swprintf does not report the needed length: it returns a negative number
    // when the text does not fit, hence the second try with a fixed larger buffer. If that fails
    // too, the result is empty.
    int n = std::swprintf(buf, 512, format.wc_str(), value);
    if (n >= 0)
        return wxString(buf, static_cast<size_t>(n));
    // wider than the stack buffer: a field width from the caller
    std::wstring big(static_cast<size_t>(1) << 16, L'\0');
    n = std::swprintf(big.data(), big.size(), format.wc_str(), value);
    return n >= 0 ? wxString(big.data(), static_cast<size_t>(n)) : wxString();
}

// Groups the integer digits before index k (the separator or the end).
void GroupIntegerDigits(wxString& t, size_t k, const wxString& g, size_t n) {
    // Working from right to left keeps k valid, as an insertion shifts only what follows it. With
    // groups of 3, "1234567" gets separators at 4 and then at 1. The digit test stops at a sign or
    // padding, so "-123456" does not get a separator behind the minus.
    while (k > n) {
        k -= n;
        if (!IsDigit(t[k - 1]))
            break;
        t.insert(k, g);
    }
}

}  // namespace

wxString LocaleDecimalPoint() {
    const wxString point = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    return point.empty() ? wxString(".") : point;
}

wxString BuildPrintfFormat(int32_t precision, int32_t width) {
    // Put together by hand: every number a list shows passes here, and the
    // toolkit's formatting costs more than the printing of the number.
    std::wstring format(L"%");
    if (width >= 0)
        format += std::to_wstring(width);
    // Width 8 with precision 2 gives "%8.2f". Width 8 alone gives "%8.f", where the bare point
    // means no decimals, while "%f" prints six.
    if (width >= 0 || precision >= 0)
        format += L'.';
    if (precision >= 0)
        format += std::to_wstring(precision);
    format += L'f';
    return wxString(format);
}

wxString FormatUnit(const wxString& unit, const wxString& prefix, const wxString& suffix) {
    // Without the brackets and with an empty prefix, 5 and the unit "1/min" would read "51/min".
    if (!unit.empty() && IsDigit(unit[0]))
        return prefix + "[" + unit + "]" + suffix;
    return prefix + unit + suffix;
}

wxString FormatAutomatic(int32_t width, double value, const wxString& groupSeparator) {
    // Zero has no finite logarithm and is answered here, without regard to width.
    if (value == 0)
        return "0";
    int exponent = 0;
    int decimals = 0;
    double mantissa = value;
    // NaN and infinities have no usable logarithm: exponent and decimals 0
    if (std::isfinite(value)) {
        // For 12345678901 e is 10, the exponent 9 and the mantissa 12.345678901. That allows 5
        // decimals, which become 3, so the text is "12.346E+009" without a group separator.
        const int e = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        if (e > 9) {
            exponent = (e / 3) * 3;
            mantissa = value / std::pow(10.0, exponent);
        }
        decimals = static_cast<int>(std::floor(7 - std::log10(std::fabs(mantissa))));
        // A negative count would make BuildPrintfFormat leave the precision out.
        if (decimals < 1)
            decimals = 0;
        if (exponent != 0 && decimals < 6)
            decimals = 3;
    }
    wxString t = PrintDouble(BuildPrintfFormat(decimals, width), mantissa);
    const wxString point = LocaleDecimalPoint();
    size_t s = t.find(point);
    if (s != wxString::npos) {
        size_t end = t.length();
        while (end > s + point.length() && t[end - 1] == '0')
            --end;
        // When the zeros reach back to the separator it goes as well: "5.000000" becomes "5". Text
        // without a separator is not touched, so "1000" keeps its zeros.
        if (end == s + point.length())
            end = s;
        t.Truncate(end);
    }
    if (!groupSeparator.empty()) {
        s = t.find(point);
        GroupIntegerDigits(t, s == wxString::npos ? t.length() : s, groupSeparator, 3);
        // Grouping the integer digits may have moved the point, so it is searched for again. The
        // step of 4 is three digits plus a one-character separator: "0.1234567" becomes "0.123 456
        // 7".
        s = t.find(point);
        if (s != wxString::npos)
            for (size_t k = s + 4; k < t.length(); k += 4)
                t.insert(k, groupSeparator);
    }
    if (exponent != 0)
        t << groupSeparator << wxString::Format("E%+04d", exponent);
    return t;
}

wxString FormatFixed(int32_t width, const wxString& unit, const wxString& prefix, const wxString& suffix,
                     double value, int32_t decimals) {
    if (std::isnan(value))
        return wxString();
    // Values below a tenth of the last decimal are set to zero, which also drops their sign: with
    // 2 decimals -0.0004 prints as "0.00", not "-0.00".
    if (std::fabs(value) < std::pow(10.0, -(static_cast<double>(decimals) + 1)))
        value = 0;
    wxString t = PrintDouble(BuildPrintfFormat(decimals, width), value);
    if (!unit.empty())
        t += FormatUnit(unit, prefix, suffix);
    return t;
}

wxString FormatValueWithUnit(const wxString& unit, int32_t precision, int32_t width, const wxString& groupSeparator,
                             const wxString& prefix, const wxString& suffix, double value) {
    if (precision >= 0)
        return FormatFixed(width, unit, prefix, suffix, value, precision);
    wxString t = FormatAutomatic(width, value, groupSeparator);
    if (!unit.empty())
        t += FormatUnit(unit, prefix, suffix);
    return t;
}

wxString FormatPlainNumber(double value, int32_t precision, int32_t width) {
    // Tested here because the automatic form would print the C library's word for NaN.
    if (std::isnan(value))
        return wxString();
    return FormatValueWithUnit(wxString(), precision, width, wxString(), wxString(), wxString(), value);
}

bool AppendIfNotEmpty(wxString& text, const wxString& addition) {
    if (text.empty())
        return false;
    text += addition;
    return true;
}

bool AppendCharsIfNotEmpty(wxString& text, wxUniChar character, size_t count) {
    if (text.empty())
        return false;
    text.Append(character, count);
    return true;
}

wxString FormatInt64(int64_t value) { return wxString::Format("%lld", static_cast<long long>(value)); }

wxString FormatUInt64(uint64_t value) { return wxString::Format("%llu", static_cast<unsigned long long>(value)); }

wxString FormatHex(int32_t digits, uint64_t value, const wxString& prefix, const wxString& suffix) {
    const unsigned long long v = value;
    // The precision pads with zeros and does not cut: 31 with 4 digits gives "001F". With 0 digits
    // the value 0 prints no digit.
    const wxString body = digits == -1 ? wxString::Format("%llX", v) : wxString::Format("%.*llX", int(digits), v);
    return prefix + body + suffix;
}

wxString FormatHex(int32_t digits, int64_t value, const wxString& prefix, const wxString& suffix) {
    // The cast selects the unsigned overload; without it the function would call itself. With
    // digits -1, the value -1 gives sixteen F.
    return FormatHex(digits, static_cast<uint64_t>(value), prefix, suffix);
}

wxString FormatBoolDigit(bool value) { return value ? "1" : "0"; }

void ToLocaleDecimalPoint(wxString& text) {
    const size_t s = text.find('.');
    if (s != wxString::npos)
        text.replace(s, 1, LocaleDecimalPoint());
}

void FromLocaleDecimalPoint(wxString& text) {
    const wxString point = LocaleDecimalPoint();
    const size_t s = text.find(point);
    if (s != wxString::npos)
        text.replace(s, point.length(), ".");
}

wxString StripTrailingZeros(const wxString& text, bool keepOneZero) {
    const wxString point = LocaleDecimalPoint();
    const size_t s = text.rfind(point);
    if (s == wxString::npos)
        return text;
    size_t last = text.length();
    while (last > 0 && text[last - 1] == '0')
        --last;
    if (last == 0)
        return text;
    // "2.000" ends here as "2.0" or "2", whereas "2.500" goes on to "2.5". Text without a
    // separator has already been returned, so "100" is not shortened.
    if (last == s + point.length())  // the separator itself
        return keepOneZero ? text.substr(0, last) + "0" : text.substr(0, s);
    return text.substr(0, last);
}

wxString InsertDigitGroups(const wxString& text, const wxString& groupSeparator, const wxString& fractionSeparator,
                           int32_t groupSize) {
    const wxString point = LocaleDecimalPoint();
    wxString t = text;
    if (groupSize <= 0)
        return t;
    const size_t n = static_cast<size_t>(groupSize);
    // A group separator equal to the decimal point is skipped, since the searches for the point
    // below would then find a group instead.
    if (!groupSeparator.empty() && groupSeparator != point) {
        const size_t s = t.find(point);
        GroupIntegerDigits(t, s == wxString::npos ? t.length() : s, groupSeparator, n);
    }
    if (!fractionSeparator.empty() && fractionSeparator != point) {
        const size_t s = t.find(point);
        // Counting runs from the point outward. With groups of 2, "0.12345" gets separators at 4
        // and 7 and becomes "0.12 34 5".
        if (s != wxString::npos)
            for (size_t k = s + n + 1; k < t.length(); k += n + 1)
                t.insert(k, fractionSeparator);
    }
    return t;
}

}  // namespace mvx
