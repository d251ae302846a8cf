#pragma once

// The base of every per-document tool frame (control, actual values,
// oscilloscope, parameter editor, ...). It drops its subscriptions whenever
// its document changes and when it goes, and closing it closes its view.

#include "gui/docviewframe.h"

class InverterDocument;

// What every tool view does with its frame: bring it to the front when the
// view is activated (never when it is deactivated), let it refresh on a
// document update, and take it down when the view closes (frame and view
// forget each other first).
void RaiseViewFrame(wxView* view, bool activate);
void RefreshViewFrame(wxView* view);
void DestroyViewFrame(wxView* view);

// A frame's auto-write switch (its menu entry or tool-bar check box): the
// document keeps the setting, and switching it on writes the values changed
// so far at once.
void SwitchAutoWrite(InverterDocument& document, bool on, wxWindow* parent);

class InverterDocViewFrame : public mvx::DocViewFrame {
public:
    InverterDocViewFrame(wxDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxASCII_STR(wxFrameNameStr));
    ~InverterDocViewFrame() override;

    void SetDocument(wxDocument* document) override;
    // The document when it is a device document, else null.
    InverterDocument* GetInverterDocument() const;

private:
    void OnCloseWindow(wxCloseEvent& event);

    wxDECLARE_ABSTRACT_CLASS(InverterDocViewFrame);
    wxDECLARE_EVENT_TABLE();
};
