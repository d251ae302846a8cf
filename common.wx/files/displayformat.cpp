/*
 * Turns values into display text with settings taken from a property list. FormatValue picks the
 * formatter by the value's type; the integer formatters choose decimal or hexadecimal and finish
 * in AppendIntUnit, while doubles carry their unit whatever intUnit says. ValueDisplayText comes
 * before all this: a value table or a choice list in the properties decides the text without a
 * DisplayFormat being made.
 */
#include "files/displayformat.h"

#include "core/propertymap.h"
#include "core/value.h"
#include "core/valuetable.h"
#include "core/valuetext.h"
#include "files/mvxcsvstring.h"

#include <cmath>
#include <limits>

// Each getter is given the member's present value as fallback, so a property that is not in the
// list leaves the default from the class definition in place.
DisplayFormat::DisplayFormat(const PropertyMap& p) {
    intAsHex = p.GetBool("display int as hex", intAsHex);
    intUnit = p.GetBool("display int unit", intUnit);
    precision = p.GetLong("prec", precision);
    doubleWidth = p.GetLong("display double width", doubleWidth);
    intPrecision = p.GetLong("display int precision", intPrecision);
    unit = p.GetValueAsString("unit", unit);
    hexPrefix = p.GetValueAsString("display hex base prefix", hexPrefix);
    hexSuffix = p.GetValueAsString("display hex base suffix", hexSuffix);
    nanText = p.GetValueAsString("display NAN text", nanText);
    timeFormat = p.GetValueAsString("display time format", timeFormat);
    unitPrefix = p.GetValueAsString("display unit prefix", unitPrefix);
    unitSuffix = p.GetValueAsString("display unit suffix", unitSuffix);
    groupSeparator = p.GetValueAsString("display group separator", groupSeparator);
}

wxString DisplayFormat::FormatBool(bool value) const { return value ? trueText : falseText; }

wxString DisplayFormat::AppendIntUnit(wxString text) const {
    if (intUnit && !unit.empty())
        text << unitPrefix << unit << unitSuffix;
    return text;
}

wxString DisplayFormat::FormatSigned(int64_t value) const {
    return AppendIntUnit(intAsHex ? mvx::FormatHex(intPrecision, value, hexPrefix, hexSuffix) : mvx::FormatInt64(value));
}

wxString DisplayFormat::FormatUnsigned(uint64_t value) const {
    return AppendIntUnit(intAsHex ? mvx::FormatHex(intPrecision, value, hexPrefix, hexSuffix)
                                  : mvx::FormatUInt64(value));
}

wxString DisplayFormat::FormatLong(int32_t value) const {
    // The cast to 32 bits comes before the widening to 64: -1 becomes FFFFFFFF, where FormatSigned
    // would extend the sign over all 64 bits.
    if (intAsHex)
        return FormatUnsigned(static_cast<uint32_t>(value));
    return FormatSigned(value);
}

wxString DisplayFormat::FormatDouble(double value) const {
    // NaN is answered here with its own text and does not reach the numeric formatter; a unit is
    // still added with its prefix and suffix.
    if (std::isnan(value))
        return unit.empty() ? nanText : nanText + unitPrefix + unit + unitSuffix;
    return mvx::FormatValueWithUnit(unit, precision, doubleWidth, groupSeparator, unitPrefix, unitSuffix, value);
}

wxString DisplayFormat::FormatTime(const wxDateTime& time) const {
    // An invalid wxDateTime must not be formatted, so it gives an empty text.
    if (!time.IsValid())
        return wxString();
    return time.Format(timeFormat, wxDateTime::Local);
}

wxString DisplayFormat::FormatValue(const mv::Value& value) const {
    switch (value.GetType()) {
    // With NaN as the fallback, a double that cannot be read shows nanText rather than a made-up
    // number.
    case mv::TypeDouble: return FormatDouble(value.GetDouble(std::numeric_limits<double>::quiet_NaN()));
    case mv::TypeBool: return FormatBool(value.GetBool());
    case mv::TypeLong: return FormatLong(value.GetLong());
    case mv::TypeULong: return FormatUnsigned(value.GetULong());
    default: return value.ToString(wxString());
    }
}

wxString ValueDisplayText(const mv::Value& value, const PropertyMap& properties) {
    if (properties.Has("value_table")) {
        const mv::ValueTable table(properties.GetString("value_table", wxString()));
        return table.GetEntryText(value.GetLong(0), properties.GetString("value_table_generate_template", wxString()));
    }
    if (properties.Has("choice_list")) {
        const int32_t index = value.GetLong(0);
        wxArrayString fields;
        mvx::CsvString::Split(properties.GetString("choice_list", wxString()), fields, ",", "\"");
        // The index counts from 0: with the choices a,b,c the value 1 gives b. The cast turns -1
        // into 4294967295, so one comparison refuses negative and too large indexes alike.
        return static_cast<uint32_t>(index) < fields.size() ? fields[static_cast<uint32_t>(index)] : wxString();
    }
    return DisplayFormat(properties).FormatValue(value);
}

wxString PropertyDisplayText(const PropertyMap& properties, const wxString& name) {
    // The same list supplies the value and the settings it is shown with.
    const mv::Value value = properties.GetValue(name);
    return ValueDisplayText(value, properties);
}
