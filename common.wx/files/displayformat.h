#pragma once

// How a widget shows a value, read once from its property list: decimals,
// width, unit with prefix and suffix, digit groups, NaN text, hexadecimal
// integers. ValueDisplayText picks a value-table or choice-list text first.

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>

class PropertyMap;
namespace mv {
class Value;
}

class DisplayFormat {
public:
    DisplayFormat() = default;
    explicit DisplayFormat(const PropertyMap& properties);

    wxString FormatBool(bool value) const;
    wxString FormatSigned(int64_t value) const;
    wxString FormatUnsigned(uint64_t value) const;
    // In hexadecimal a negative value shows its unsigned 32-bit pattern.
    wxString FormatLong(int32_t value) const;
    wxString FormatDouble(double value) const;
    wxString FormatTime(const wxDateTime& time) const;
    wxString FormatValue(const mv::Value& value) const;

    wxString falseText = "0";
    wxString trueText = "1";
    int32_t intPrecision = -1;
    wxString hexPrefix;
    wxString hexSuffix = "H";
    wxString nanText;
    int32_t precision = -1;
    int32_t doubleWidth = -1;
    wxString groupSeparator;
    bool intAsHex = false;
    bool intUnit = false;
    wxString timeFormat = "%x %X";
    wxString unit;
    wxString unitPrefix;
    wxString unitSuffix;

private:
    wxString AppendIntUnit(wxString text) const;
};

wxString ValueDisplayText(const mv::Value& value, const PropertyMap& properties);
wxString PropertyDisplayText(const PropertyMap& properties, const wxString& name);
