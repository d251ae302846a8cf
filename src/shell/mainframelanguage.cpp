// The language switch and the re-creation of a main frame: menus, tools,
// panes and fields take their texts when they are built, so a frame is not
// relabelled but replaced by a new one that takes over the document, its
// main view and the page shown.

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
        other->RecreateFrame(false);
    }
    if (InverterDocument* document = GetInverterDocument())
        document->ReloadTemplates();
    RecreateFrame(true);
}

void MainFrame::RecreateFrame(bool activate) {
    CloseViewFrames();
    // Read as the window manager last reported them: on GTK a change of
    // either state arrives later, so the old frame is not asked to leave
    // them first. A maximised frame's size is the screen's; the new frame
    // keeps its own until it is maximised too.
    const bool iconized = IsIconized();
    const bool maximized = IsMaximized();
    const wxRect rect = GetRect();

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
