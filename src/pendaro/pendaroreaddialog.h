#pragma once
// The reading dialog of a second-family document's initial read (the main
// window's read command runs it for the family).
class InverterDocument;
class wxWindow;

// wxID_OK when every key was answered, wxID_CANCEL when the read failed or
// was cancelled, wxID_ABORT without a document. The thread is given back in
// every case.
int RunPendaroReadDialog(wxWindow* parent, InverterDocument* document);
