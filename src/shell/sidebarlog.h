#pragma once

// The fields of the side bar's value log, apart from the panel so that each
// can be looked at alone.

#include "files/csvfile.h"
#include "files/restext.h"

#include <wx/string.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <vector>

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

// A running log whose side bar goes while its document stays: the window
// is rebuilt (a new access level, a new language, the drive read again),
// and the new side bar goes on with it. One that no side bar has taken
// once the toolkit is idle again is closed, and the user told.
struct RunningLog {
    wxWeakRef<InverterDocument> document;
    std::unique_ptr<mvx::CsvFileSequential> file;
    std::vector<uint32_t> columns;
};
void HandOver(RunningLog log);
// The log handed over for the document, if there is one.
bool TakeOver(const InverterDocument* document, RunningLog& log);

}  // namespace sidebarlog
