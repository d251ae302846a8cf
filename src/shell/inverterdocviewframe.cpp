#include "shell/inverterdocviewframe.h"

#include "documents/inverterdocument.h"

#include <wx/toplevel.h>

wxIMPLEMENT_ABSTRACT_CLASS(InverterDocViewFrame, mvx::DocViewFrame);

wxBEGIN_EVENT_TABLE(InverterDocViewFrame, mvx::DocViewFrame)
    EVT_CLOSE(InverterDocViewFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

InverterDocViewFrame::InverterDocViewFrame(wxDocument* document, wxView* view, wxWindow* parent,
                                           const wxString& title, const wxPoint& pos, const wxSize& size, long style,
                                           const wxString& name)
    : mvx::DocViewFrame(document, view, parent, wxID_ANY, title, pos, size, style, name) {}

InverterDocViewFrame::~InverterDocViewFrame() {
    if (InverterDocument* document = GetInverterDocument())
        document->Unsubscribe(this);
    if (wxView* view = GetView(); view && view->GetFrame() == this)
        view->SetFrame(nullptr);
}

InverterDocument* InverterDocViewFrame::GetInverterDocument() const {
    return dynamic_cast<InverterDocument*>(GetDocument());
}

void InverterDocViewFrame::SetDocument(wxDocument* document) {
    if (InverterDocument* current = GetInverterDocument())
        current->Unsubscribe(this);
    mvx::DocViewFrame::SetDocument(document);
}

void InverterDocViewFrame::OnCloseWindow(wxCloseEvent&) {
    wxView* view = GetView();
    if (!view) {
        Destroy();
    } else if (view->Close(true)) {
        // The view's close destroys this frame later; the view itself goes
        // now.
        delete view;
    }
    SetDocument(nullptr);
}

void SwitchAutoWrite(InverterDocument& document, bool on, wxWindow* parent) {
    document.SetAutoWrite(on);
    if (on)
        document.WriteToDevice(parent, InverterDocument::WriteModifiedValues, nullptr);
}

void RaiseViewFrame(wxView* view, bool activate) {
    // On GTK a raise asks the window manager for the activation. Raised on
    // its deactivation, the frame would take the activation back from the
    // window that just got it (its own edit popup, the main window, another
    // program's editor), and two such frames would take it from each other
    // without end. A frame the user activated is in front already.
    if (!activate)
        return;
    auto* frame = dynamic_cast<wxTopLevelWindow*>(view->GetFrame());
    if (frame && !frame->IsActive())
        frame->Raise();
}

void RefreshViewFrame(wxView* view) {
    if (auto* frame = dynamic_cast<mvx::DocViewFrame*>(view->GetFrame()))
        frame->OnViewActivated();
}

void DestroyViewFrame(wxView* view) {
    wxWindow* window = view->GetFrame();
    if (!window)
        return;
    view->SetFrame(nullptr);
    if (auto* frame = dynamic_cast<mvx::DocViewFrame*>(window)) {
        frame->SetView(nullptr);
        frame->SetDocument(nullptr);
    }
    window->Destroy();
}
