/*
 * Ties a pane to the document it shows and sees to it that the document never keeps a subscription
 * of a pane that has moved on or died. The link is a weak reference, so a document that goes first
 * simply reads as null. Changes of content width are passed on to the main window.
 */
#include "shell/mainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/transparentstatic.h"
#include "shell/mainframe.h"

wxIMPLEMENT_ABSTRACT_CLASS(MainPanel, wxPanel);

MainPanel::MainPanel(InverterDocument* document, wxWindow* parent, const wxString& name) {
    Create(document, parent, name);
}

bool MainPanel::Create(InverterDocument* document, wxWindow* parent, const wxString& name) {
    m_document = document;
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE,
                         name))
        return false;
    Hide();
    return true;
}

MainPanel::~MainPanel() {
    if (InverterDocument* document = GetDocument())
        document->Unsubscribe(this);
}

void MainPanel::SetDocument(InverterDocument* document) {
    // The old document must be left before the pointer is overwritten, or its subscription could
    // no longer be found.
    if (InverterDocument* current = GetDocument())
        current->Unsubscribe(this);
    m_document = document;
}

void MainPanel::ContentWidthChanged() {
    // A per-document frame's panel has no side panes to make room.
    if (auto* frame = dynamic_cast<MainFrame*>(wxGetTopLevelParent(this)))
        frame->CallAfter([frame] { frame->FitSidePanes(false); });
}

wxWindow* MakePanelTitle(wxWindow* panel, const wxString& text) {
    auto* title = new mvx::TransparentStaticText(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                                                 "staticText");
    wxFont font = panel->GetFont();
    font.SetFractionalPointSize(font.GetFractionalPointSize() * 1.2);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    title->SetFont(font);
    return title;
}
