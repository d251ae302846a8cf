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
class InverterParameterObjectVector;
class wxObject;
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

// The data-transfer dialogs of the layer above, for the shell's device
// commands. A null member means the program has no such dialog: its
// command fails (5101) without touching a drive.
struct TransferDialogs {
    // The S-record check of a firmware file: true when the whole file is
    // valid; *lines gets the line count.
    bool (*checkFirmwareFile)(const wxString& path, int32_t* lines) = nullptr;
    // Programs the drive on the port with the file; 5100 when every record
    // was written and the drive is back in normal operation, else 5101.
    int32_t (*updateFirmware)(wxWindow* parent, const wxString& portText, const wxString& path, bool verify,
                              int32_t lines) = nullptr;
    // The parameter write, with the arguments of RunWriteParametersDialog
    // (documents/writeparametersdialog.h), which runs it when installed.
    int32_t (*writeParameters)(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                               const mvx::IdList& ids, int32_t accessLevel, int32_t writeLevel, wxObject* extra,
                               int32_t reserved, const wxString& portText) = nullptr;
    // The language-text write (RunWriteLanguageTextDialog): the "label"
    // texts of the ids of the vector into the drive on the document's
    // connection or the port; 5100 when every text was written.
    int32_t (*writeLanguageTexts)(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                                  const mvx::IdList& ids, uint8_t flag, int32_t value,
                                  const wxString& portText) = nullptr;
    // The reading runners (documents/readparametersdialog.h), which run
    // them when installed.
    int32_t (*readParameters)(wxWindow* parent, InverterDocument* document) = nullptr;
    int32_t (*readParametersForNewDocument)(wxWindow* parent, InverterDocument* document) = nullptr;
    int32_t (*readParameterList)(wxWindow* parent, InverterDocument* document) = nullptr;
    int32_t (*readMMIData)(wxWindow* parent, InverterDocument* document) = nullptr;
    int32_t (*resetParameterSet)(wxWindow* parent, InverterDocument* document) = nullptr;
    // A second-family parameter file ("*TP*") into a drive: the file's
    // parameters within the access level, on the document's connection or
    // the port (the one given, or one the user picks); 5100 when written.
    int32_t (*downloadSecondFamilyFile)(wxWindow* parent, InverterDocument* document, const wxString& file,
                                        const wxString& portText) = nullptr;
};

void InstallTransferDialogs(const TransferDialogs& dialogs);
const TransferDialogs& GetTransferDialogs();

// Lists the differing parameters and asks; the plain question box while no
// dialog is installed.
int32_t ShowDifferentParameterValuesDialog(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent,
                                           const wxString& windowName);
