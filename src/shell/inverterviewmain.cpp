/*
 * Binds a document to a main frame for as long as the view lives. Creation takes an unused frame
 * and links view, frame and document to each other, and closing undoes those links while the frame
 * stays open.
 */
#include "shell/inverterviewmain.h"

#include "shell/mainframe.h"

wxIMPLEMENT_DYNAMIC_CLASS(InverterViewMain, wxView);

MainFrame* InverterViewMain::GetMainFrame() const { return dynamic_cast<MainFrame*>(GetFrame()); }

bool InverterViewMain::OnCreate(wxDocument* document, long) {
    SetDocument(document);
    SetViewName(kViewName);
    MainFrame* frame = MainFrame::GetUnusedFrame(document->GetDocumentManager());
    SetFrame(frame);
    frame->Show();
    Activate(true);
    frame->SetDocument(document);
    frame->SetAttachedWindow(this);
    return true;
}

void InverterViewMain::OnChangeFilename() {
    MainFrame* frame = GetMainFrame();
    wxDocument* document = GetDocument();
    if (frame && document && document->GetDocumentManager())
        frame->SetTitle(document->GetDocumentManager()->MakeFrameTitle(document));
}

void InverterViewMain::OnUpdate(wxView*, wxObject*) {
    if (MainFrame* frame = GetMainFrame())
        frame->RefreshDocumentView();
}

bool InverterViewMain::Close(bool deleteWindow) {
    if (!wxView::Close(deleteWindow))
        return false;
    // Reached only once the base class has agreed to close. The pointer is fetched before
    // SetFrame(nullptr), because GetMainFrame reads the view's own frame and would return null
    // afterwards.
    if (MainFrame* frame = GetMainFrame()) {
        SetFrame(nullptr);
        frame->SetAttachedWindow(nullptr);
        frame->SetDocument(nullptr);
        frame->RefreshDocumentView();
    }
    return true;
}
