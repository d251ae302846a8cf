#pragma once

// The EtherCAT device description of a main-family drive for its current
// process-data mapping: the template "EtherCatTemplate.xml" of the
// resources folder, copied line by line, with its two marker lines
// replaced by one PDO entry per mapped parameter, eight input slots
// (0x20070-0x20077) and four output slots (0x20086-0x20089).

#include <wx/string.h>

class KestroParameterObjectVector;
class wxWindow;

// True when the file was written. A missing template, a mapped parameter
// without an EtherCAT data type and a file that cannot be written are
// reported in an error box over the parent; the old file is then left as
// it was.
bool ExportEtherCATDescription(wxWindow* parent, const KestroParameterObjectVector& vector,
                               const wxString& outputPath);
