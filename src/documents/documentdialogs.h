#pragma once

// What the documents need of the dialogs above them: the port selection,
// the safety question before manual control, and the question when the two
// data sets differ. The program puts the real dialogs here at start-up
// (through shell/makerregistry.h); until then each has a stand-in that
// never acts without the user's consent.

#include "core/parameterobjectobserver.h"
#include "documents/controlwarningdialog.h"
#include "documents/portselection.h"

#include <wx/string.h>

#include <cstdint>

class InverterDocument;
class wxWindow;

// Lists the parameters whose two data sets differ and asks whether to go
// on: wxID_OK (5100) when the user confirms.
using DifferentParameterValuesDialogFunction = int32_t (*)(InverterDocument& document, const mvx::IdList& ids,
                                                          wxWindow* parent, const wxString& windowName);

struct DocumentDialogs {
    SelectComPortDialogFunction selectComPort = nullptr;
    ControlWarningDialogFunction controlWarning = nullptr;
    DifferentParameterValuesDialogFunction differentParameterValues = nullptr;
};

// Replaces all three; a null member gives that dialog its stand-in.
void InstallDocumentDialogs(const DocumentDialogs& dialogs);
const DocumentDialogs& GetDocumentDialogs();

// Lists the differing parameters and asks; the plain question box while no
// dialog is installed.
int32_t ShowDifferentParameterValuesDialog(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent,
                                           const wxString& windowName);
