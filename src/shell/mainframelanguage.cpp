// The language switch and the re-creation of a main frame: menus, tools,
// panes and fields take their texts when they are built, so a frame is not
// relabelled but replaced by a new one that takes over the document, its
// main view and the page shown. A new language changes the words only: the
// tool frames the user has open stay open and go to the new frame.

#include "shell/mainframe.h"

#include "comm/secondfamily.h"
#include "documents/inverterdocument.h"
#include "documents/kestroparametertemplates.h"
#include "files/commandevent.h"
#include "files/languageselect.h"
#include "files/languagetexts.h"
#include "shell/kestropc.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <vector>

namespace {

wxString DisplayName() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(); }

bool IsChecked(wxFrame* frame, int id) {
    wxMenuBar* bar = frame->GetMenuBar();
    return bar && bar->FindItem(id) && bar->IsChecked(id);
}

void SetChecked(wxFrame* frame, int id, bool checked) {
    if (wxMenuBar* bar = frame->GetMenuBar(); bar && bar->FindItem(id))
        bar->Check(id, checked);
}

// A child window goes with its parent, and a tool frame's commands travel up
// to the main frame above it: the document's tool frames of the old frame
// become children of the new one. Only the toolkit's own lists change; on
// GTK a frame is a window of its own, which the window manager keeps where
// it is.
void HandOverToolFrames(wxDocument& document, wxFrame* from, wxFrame* to) {
    for (wxView* view : document.GetViewsVector()) {
        wxWindow* tool = view->GetFrame();
        if (tool && tool->IsTopLevel() && tool->GetParent() == from)
            tool->wxWindowBase::Reparent(to);
    }
}

}  // namespace

void MainFrame::OnSelectLanguage(wxCommandEvent&) {
    bool confirmed = false;
    mvx::SelectLanguage(this, &confirmed);
    if (!confirmed)
        return;
    wxBusyCursor busy;
    mvx::InitLanguage(this);
    if (KESTROpc::App* app = KESTROpc::GetApp())
        app->UpdateTexts();
    InvalidateKestroTemplates();
    if (const auto invalidate = GetSecondFamily().invalidateTemplates)
        invalidate();
    // Copied: every re-creation changes the list.
    const std::vector<mvx::DocFrame*> frames = mvx::DocFrame::GetFrameList();
    for (mvx::DocFrame* frame : frames) {
        auto* other = dynamic_cast<MainFrame*>(frame);
        if (!other || other == this || other->IsClosing())
            continue;
        if (InverterDocument* document = other->GetInverterDocument())
            document->ReloadTemplates();
        other->RecreateFrame(false, ToolFrames::Keep);
    }
    if (InverterDocument* document = GetInverterDocument())
        document->ReloadTemplates();
    RecreateFrame(true, ToolFrames::Keep);
}

void MainFrame::RecreateFrame(bool activate, ToolFrames toolFrames) {
    if (toolFrames == ToolFrames::Close)
        CloseViewFrames();
    // Read as the window manager last reported them: on GTK a change of
    // either state arrives later, so the old frame is not asked to leave
    // them first. A maximised frame's size is the screen's; the new frame
    // keeps its own until it is maximised too.
    const bool iconized = IsIconized();
    const bool maximized = IsMaximized();
    const wxRect rect = GetFramedRect();

    auto* frame = new MainFrame(m_docManager, nullptr, 0, DisplayName());
    if (!maximized) {
        frame->Move(rect.GetPosition());
        frame->SetSize(rect.GetSize());
    }
    frame->Show();
    SetChecked(frame, ID_TOGGLE_TASK_BAR, IsChecked(this, ID_TOGGLE_TASK_BAR));
    SetChecked(frame, ID_TOGGLE_SIDE_BAR, IsChecked(this, ID_TOGGLE_SIDE_BAR));

    if (InverterDocument* document = GetInverterDocument()) {
        HideSideBar();
        HideTaskBar();
        DestroyToolBar();
        document->Unsubscribe(this);
        const bool allowed = KESTROpc::GetAccessLevel() >= document->GetDocumentAccessLevel();
        document->SetSaveAllowed(allowed);
        document->SetSaveAsAllowed(allowed);
        frame->m_sideBarName = m_sideBarName;
        wxView* view = GetAttachedWindow();
        frame->SetAttachedWindow(view);
        if (view)
            view->SetFrame(frame);
        frame->SetDocument(document);
        frame->RefreshDocumentView();
        if (toolFrames == ToolFrames::Keep)
            HandOverToolFrames(*document, this, frame);
        // Released through the base: with two frames it closes this one,
        // which finds no document and is destroyed when the toolkit idles.
        SetAttachedWindow(nullptr);
        mvx::DocFrame::SetDocument(nullptr);
    }

    if (iconized)
        frame->Iconize(true);
    if (maximized)
        frame->Maximize(true);
    if (activate) {
        frame->Raise();
        frame->SetFocus();
    }
    if (!m_lastPageCommand.empty())
        wxPostEvent(frame, mvxCommandEvent(m_lastPageCommand));
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    wxPostEvent(this, exit);
}
