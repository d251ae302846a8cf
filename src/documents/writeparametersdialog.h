#pragma once

// Writing a list of parameters and MMI entries to the connected drive: a
// gauge and a Cancel button while the records go out one by one through
// the document's communication thread. Each record waits for the drive's
// answer, which the document stores; the first failure ends the writing
// with its reason shown. Ids of other groups are passed over.

#include "core/parameterobjectobserver.h"

#include <wx/string.h>

#include <cstdint>

class InverterDocument;
class InverterParameterObjectVector;
class wxObject;
class wxWindow;

// wxID_OK (5100) when every record was written, wxID_CANCEL (5101) when
// the writing failed or was cancelled or there is no thread. Parameters go
// with their values only at write level 0, as whole records above it.
int32_t RunWriteParametersDialog(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                                 const mvx::IdList& ids, int32_t accessLevel, int32_t writeLevel, wxObject* extra,
                                 int32_t reserved, const wxString& portText);
