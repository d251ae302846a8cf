/*
 * Hosts the developer panel in a frame of its own: Make creates the frame, the constructor hands
 * the menu title and the start size to BuildWithFileMenu, and the destructor saves the window's
 * geometry.
 */
#include "views/developerframe.h"

#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "views/developerpanel.h"


wxIMPLEMENT_ABSTRACT_CLASS(DeveloperFrame, InverterDocViewFrame);

namespace {

mvx::ResTextMenu FileMenuTitle(L"DeveloperFrame", L"File", L"&Developer");

}  // namespace

InverterDocViewFrame* DeveloperFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                           const wxString& title, const wxString& name) {
    return new DeveloperFrame(document, view, parent, title, name);
}

DeveloperFrame::DeveloperFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                               const wxString& name)
    : PanelViewFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, name,
                     ExitMode::DetachThenClose) {
    BuildWithFileMenu(FileMenuTitle.GetText(), wxSize(kWidth, kHeight));
}

// Saving happens in this destructor's body because the window still exists here; the base classes
// take it down afterwards.
DeveloperFrame::~DeveloperFrame() { mvx::SaveWindowGeometry(this); }
