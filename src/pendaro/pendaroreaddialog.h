#pragma once
// The read of a second-family document's parameter values through the
// data-transfer dialog (the main window's read command runs it for the
// family).
class InverterDocument;
class wxWindow;

// wxID_OK when every key was read (the document then gets the end marker,
// once), wxID_CANCEL when the read failed or was cancelled, wxID_ABORT
// without a document (or after Abort when nothing answered). The thread is
// given back in every case.
int RunPendaroReadDialog(wxWindow* parent, InverterDocument* document);
