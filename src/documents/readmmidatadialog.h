#pragma once

// Reading a connected drive's MMI data again: through the program's
// data-transfer dialog when the layer above has installed it, else the
// document reads them in the background, with the gauge in its window's
// status bar, and notifies 0x10006 when the last record is in.

class InverterDocument;
class wxWindow;

// wxID_ABORT without a document, wxID_CANCEL when the drive is not
// connected, a read of the MMI data runs already or the dialog's read
// failed, wxID_OK once the read has started (or, with the dialog, is
// done).
int RunReadMMIDataDialog(wxWindow* parent, InverterDocument* document);
