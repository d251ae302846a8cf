#pragma once

// Reading a connected drive's MMI data again. For now the document reads
// them in the background, with the gauge in its window's status bar, and
// notifies 0x10006 when the last record is in.

class InverterDocument;
class wxWindow;

// wxID_ABORT without a document, wxID_CANCEL when the drive is not
// connected or a read of the MMI data runs already, wxID_OK once the read
// has started.
int RunReadMMIDataDialog(wxWindow* parent, InverterDocument* document);
