/*
 * Builds the help text for a number input, one line each for the minimum, the maximum and a
 * tolerable value outside them. The three overloads follow one pattern and differ in how a number
 * is printed and which extreme of the type means that no limit is set.
 */
#include "files/limitstext.h"

#include "core/valuetext.h"
#include "files/libtexts.h"

#include <cfloat>
#include <limits>

namespace mvx {
namespace {

void AddLine(wxString& result, const ResText& text, const wxString& value) {
    AppendIfNotEmpty(result, "\n");
    result += text.GetText(value);
}

}  // namespace

wxString BuildLimitsText(const wxString& unit, double minimum, double maximum, double tolerable, int32_t precision) {
    wxString result;
    // The unit is appended as given, so the caller supplies the space before it.
    auto print = [&](double v) { return FormatValueWithUnit(wxString(), precision, -1, " ", " ", wxString(), v) + unit; };
    if (minimum > -DBL_MAX)
        AddLine(result, libtext::EditMinimum, print(minimum));
    if (maximum < DBL_MAX)
        AddLine(result, libtext::EditMaximum, print(maximum));
    // With limits 0 and 10, a tolerable value of 12 adds a third line, while 10 itself adds none.
    if (minimum > tolerable || tolerable > maximum)
        AddLine(result, libtext::EditTolerable, print(tolerable));
    return result;
}

wxString BuildLimitsText(int32_t minimum, int32_t maximum, int32_t tolerable, const wxString& unit) {
    wxString result;
    auto print = [&](int32_t v) { return wxString::Format("%d", int(v)) + unit; };
    if (minimum != std::numeric_limits<int32_t>::min())
        AddLine(result, libtext::EditMinimum, print(minimum));
    if (maximum != std::numeric_limits<int32_t>::max())
        AddLine(result, libtext::EditMaximum, print(maximum));
    if (tolerable < minimum || maximum < tolerable)
        AddLine(result, libtext::EditTolerable, print(tolerable));
    return result;
}

wxString BuildLimitsText(uint32_t minimum, uint32_t maximum, uint32_t tolerable, const wxString& unit) {
    wxString result;
    auto print = [&](uint32_t v) { return wxString::Format("%u", unsigned(v)) + unit; };
    // Zero is the lowest unsigned value and counts as no limit: 0 to 100 gives only the maximum
    // line, whereas the signed overload prints both.
    if (minimum != 0)
        AddLine(result, libtext::EditMinimum, print(minimum));
    if (maximum < std::numeric_limits<uint32_t>::max())
        AddLine(result, libtext::EditMaximum, print(maximum));
    if (tolerable < minimum || tolerable > maximum)
        AddLine(result, libtext::EditTolerable, print(tolerable));
    return result;
}

}  // namespace mvx
