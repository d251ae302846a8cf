#pragma once

// The recording as a CSV file for spreadsheets: a record with the start
// date and the comment, a header record with the channel names, then one
// record per sample with its time and the value of every valid channel.
// The text is UTF-16LE with a byte-order mark, whatever the platform's
// wide characters are; numbers and the date follow the user's locale.

#include "core/scopedata.h"

#include <wx/string.h>

#include <string>

namespace scopecsv {

struct Format {
    wxString separator = wxS(",");
    wxString quote = wxS("\"");
    wxChar decimalPoint = wxS('.');
};

// The decimal point of the user's locale as the program runs with it.
wxChar LocaleDecimalPoint();

// The whole file, byte-order mark included.
std::string MakeCsvBytes(const mvx::ScopeData& data, const Format& format);

// Writes the file beside the old one and renames it over it, so that a
// failure leaves an existing file as it was; false with the reason in
// `error` (the system's text) then.
bool ExportCsv(const mvx::ScopeData& data, const Format& format, const wxString& path, wxString* error);

}  // namespace scopecsv
