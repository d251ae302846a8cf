#include "gui/docframe.h"

#include <wx/weakref.h>

#include <algorithm>

namespace mvx {
namespace {

std::vector<DocFrame*>& Frames() {
    static std::vector<DocFrame*> frames;
    return frames;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DocFrame, wxDocParentFrame);

wxBEGIN_EVENT_TABLE(DocFrame, wxDocParentFrame)
    EVT_ACTIVATE(DocFrame::OnActivate)
wxEND_EVENT_TABLE()

DocFrame::DocFrame() {
    Frames().push_back(this);
    m_themeDefaults.ForgetOnThemeChange(this);
}

DocFrame::DocFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style, const wxString& name) {
    Frames().push_back(this);
    m_themeDefaults.ForgetOnThemeChange(this);
    Create(manager, parent, id, title, pos, size, style, name);
}

bool DocFrame::Create(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos, const wxSize& size, long style, const wxString& name) {
    if (!wxDocParentFrame::Create(manager, parent, id, title, pos, size, style, name))
        return false;
    // Bound after the document parent frame's own close handler, so it runs
    // first.
    Bind(wxEVT_CLOSE_WINDOW, &DocFrame::OnCloseWindow, this);
    // Bound after the document parent frame's own Exit, which closes this
    // frame alone: with a frame per document the program would go on.
    Bind(wxEVT_MENU, &DocFrame::OnExit, this, wxID_EXIT);
    return true;
}

DocFrame::~DocFrame() {
    if (m_view && m_view->GetFrame() == this)
        m_view->SetFrame(nullptr);
    auto& frames = Frames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

void DocFrame::SetDocument(wxDocument* document) {
    m_document = document;
    if (document) {
        if (m_docManager)
            SetTitle(m_docManager->MakeFrameTitle(document));
        return;
    }
    if (Frames().size() > 1 && !m_closing) {
        m_closing = true;
        Close(false);
    }
}

void DocFrame::SetAttachedWindow(wxView* view) { m_view = view; }

void DocFrame::CascadePosition() {
    const int n = static_cast<int>(Frames().size());
    if (n >= 2)
        Move(GetPosition() + wxPoint(30 * (n - 1), 30 * (n - 1)));
}

const std::vector<DocFrame*>& DocFrame::GetFrameList() { return Frames(); }

DocFrame* DocFrame::FindFrameWithoutDocument() {
    for (DocFrame* frame : Frames())
        if (!frame->HasDocument())
            return frame;
    return nullptr;
}

void DocFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (m_view)
        m_view->Activate(event.GetActive());
}

void DocFrame::OnCloseWindow(wxCloseEvent& event) {
    // A frame that closes because its document went away must not ask the
    // manager to close every other document, as the close box does.
    if (m_closing) {
        Destroy();
        return;
    }
    event.Skip();
}

void DocFrame::OnExit(wxCommandEvent&) {
    // Every main frame is asked to close, this one first, each asking for
    // its own document; the first one that stays ends the exit.
    std::vector<wxWeakRef<DocFrame>> frames{this};
    for (DocFrame* frame : Frames())
        if (frame != this)
            frames.emplace_back(frame);
    for (const wxWeakRef<DocFrame>& frame : frames)
        if (frame && !frame->IsBeingDeleted() && !frame->Close(false))
            return;
}

}  // namespace mvx
