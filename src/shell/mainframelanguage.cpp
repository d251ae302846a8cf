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
#include "shell/mainpanel.h"
#include "shell/sidebarpanel.h"
#include "shell/taskbarpanel.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <memory>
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

// The window manager keeps a new window whole on the screen, and the toolkit
// maps it with the size it was given less a frame it does not know yet: a
// window against the work area's edge is pushed inwards by its frame, and
// ends up taller by what the toolkit guessed wrong. Once the window
// manager has framed it, it is given the old window's frame rectangle
// again, which the toolkit now measures right. A few tries: a window the
// user moves meanwhile is left alone after them.
void PutBackOnceFramed(MainFrame* frame, const wxRect& extents) {
    constexpr int kTries = 3;
    auto tries = std::make_shared<int>(0);
    const auto check = [frame, extents, tries] {
        if (*tries >= kTries)
            return;
        ++*tries;
        if (frame->GetFrameExtents() == extents) {
            *tries = kTries;
            return;
        }
        frame->SetSize(extents);
    };
    // After the toolkit's own handling of the report.
    const auto later = [frame, check](wxEvent& event) {
        event.Skip();
        frame->CallAfter(check);
    };
    frame->Bind(wxEVT_SIZE, later);
    frame->Bind(wxEVT_MOVE, later);
}

// The pane of the frame that holds the keyboard focus: the new frame gives
// it to the same pane, the page when the focus was elsewhere.
enum class FocusPane { Centre, SideBar, TaskBar };

bool Holds(wxWindow* pane, wxWindow* focus) { return pane && focus && (pane == focus || pane->IsDescendant(focus)); }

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
    const wxRect extents = GetFrameExtents();
    wxWindow* focus = wxWindow::FindFocus();
    const FocusPane focusPane = Holds(m_sideBar, focus)   ? FocusPane::SideBar
                                : Holds(m_taskBar, focus) ? FocusPane::TaskBar
                                                          : FocusPane::Centre;

    auto* frame = new MainFrame(m_docManager, nullptr, 0, DisplayName());
    *frame->m_storedSizeWanted = false;
    if (!maximized) {
        frame->Move(rect.GetPosition());
        frame->SetSize(rect.GetSize());
    }
    frame->Show();
    if (!maximized && !iconized)
        PutBackOnceFramed(frame, extents);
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
    if (!m_lastPageCommand.empty())
        wxPostEvent(frame, mvxCommandEvent(m_lastPageCommand));
    if (activate) {
        frame->Raise();
        // The frame's own focus goes to its first child that takes it, the
        // side bar's error list; the user's pane is built anew, the page
        // only by the command posted above.
        frame->SetFocus();
        wxWeakRef<MainFrame> renewed(frame);
        frame->CallAfter([renewed, focusPane] {
            if (!renewed)
                return;
            wxWindow* pane = nullptr;
            if (focusPane == FocusPane::SideBar)
                pane = renewed->GetSideBar();
            else if (focusPane == FocusPane::TaskBar)
                pane = renewed->GetTaskBar();
            if (!pane && renewed->GetCentrePanel())
                pane = renewed->GetCentrePanel()->GetWindow();
            if (pane)
                pane->SetFocus();
        });
    }
    // This frame alone: Exit would end the program.
    CallAfter([this] {
        if (!IsBeingDeleted())
            Close(false);
    });
}
