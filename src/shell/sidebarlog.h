#pragma once

// The fields of the side bar's value log, apart from the panel so that each
// can be looked at alone.

#include "files/restext.h"

#include <wx/string.h>

#include <cstdint>

class InverterDocument;
class wxDateTime;

namespace sidebarlog {

extern mvx::ResTextButton StartLogLabel;
extern mvx::ResTextButton StopLogLabel;

// The local time as the locale writes a date, then hours, minutes and
// seconds on the 24-hour clock, the locale's decimal point and the
// milliseconds in three digits.
wxString FormatTimestamp(const wxDateTime& when);
// The parameter's label, the data set's suffix for a parameter of group 2
// and the display unit in brackets when it has one.
wxString HeaderField(const InverterDocument& document, uint32_t itemId);
// A double by the parameter's "prec" (negative: the automatic form), NaN
// as an empty field; any other value as its text.
wxString ValueField(const InverterDocument& document, uint32_t itemId);

}  // namespace sidebarlog
