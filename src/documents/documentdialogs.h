#pragma once

// What the documents need of the service dialogs above them. The program
// installs the real dialogs at start-up; until then a plain question box
// stands in, so that nothing is written without the user's consent.

#include "core/parameterobjectobserver.h"

#include <wx/string.h>

#include <cstdint>

class InverterDocument;
class wxWindow;

// Lists the parameters whose two data sets differ and asks whether to go
// on: wxID_OK (5100) when the user confirms.
using DifferentParameterValuesDialogFunction = int32_t (*)(InverterDocument& document, const mvx::IdList& ids,
                                                          wxWindow* parent, const wxString& windowName);

// Null restores the stand-in.
void InstallDifferentParameterValuesDialog(DifferentParameterValuesDialogFunction dialog);
int32_t ShowDifferentParameterValuesDialog(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent,
                                           const wxString& windowName);
