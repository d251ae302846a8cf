#pragma once

// The initial read of a connected drive: the main window's read command
// (menu id 6003, which a freshly identified document posts to its window)
// and the dialog it runs: the program's data-transfer dialog when the
// layer above has installed it (documents/documentdialogs.h), else this
// layer's own. The dialog borrows the document's communication
// thread, reads 0x20101 and the ids the document names (GetIdsToRead) with
// a gauge and a Cancel button, hands every value to the document and, when
// all are read, posts the document the end marker 0x10001 that makes it
// ready. A value the drive does not know is skipped; a failing one is
// asked again three times, then the read ends with the error shown.

class InverterDocument;
class wxWindow;

// wxID_OK when every id was read, wxID_CANCEL when the read failed or was
// cancelled, wxID_ABORT without a document. The thread is given back in
// every case.
int RunReadParametersDialog(wxWindow* parent, InverterDocument* document);
// The same for a document reading its drive for the first time: the
// device-information blocks too, and while it reconnects only the ids it
// does not hold yet.
int RunReadParametersDialogForNewDocument(wxWindow* parent, InverterDocument* document);
// The second family's whole parameter list, and the restoring of its
// default parameter set: wxID_CANCEL while the program has no such dialog.
int RunReadParameterListDialog(wxWindow* parent, InverterDocument* document);
int RunResetParameterSetDialog(wxWindow* parent, InverterDocument* document);

// For a document with a device port: the read (for the second family
// after its parameter list, without which it reads nothing); on OK the
// document's end marker completes it (and starts the reading of the MMI
// data), otherwise a document still in its initial read (state 7) ends as
// not connected.
void RunDeviceReadCommand(wxWindow* parent, InverterDocument* document);

// The second family reads with a dialog of its own, which it installs at
// start-up; without one its documents are not read.
void InstallSecondFamilyReadDialog(int (*run)(wxWindow* parent, InverterDocument* document));
