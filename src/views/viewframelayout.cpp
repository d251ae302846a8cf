/*
 * Builds a view frame from two nested sizers: the frame's sizer stretches one content panel, and
 * that panel's sizer stretches the view's own window.
 */
#include "views/viewframelayout.h"

#include "gui/windowhelpers.h"
#include "files/libtexts.h"
#include "files/restext.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace viewframe {

wxPanel* PlaceContent(wxFrame* frame, const std::function<wxWindow*(wxWindow* parent)>& make) {
    auto* content = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                                "panel");
    content->SetFocus();
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(content, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
    auto* contentSizer = new wxBoxSizer(wxVERTICAL);
    // The border applies on all four sides, so a content panel of 400 by 300 leaves 380 by 280 for
    // the view.
    contentSizer->Add(make(content), 1, wxEXPAND | wxALL, 10);
    content->SetSizer(contentSizer);
    // Comes after both sizers are filled, because the frame's minimum size is computed from what
    // they hold at this moment.
    frameSizer->SetSizeHints(frame);
    frame->Layout();
    return content;
}

wxMenu* NewFileMenu() {
    auto* menu = new wxMenu;
    menu->Append(wxID_EXIT, mvx::libtext::MenuFileExitWindow.GetText(), mvx::libtext::HelpFileExitWindow.GetText());
    return menu;
}

wxMenuBar* SetFileMenuBar(wxFrame* frame, const wxString& fileTitle) {
    auto* bar = new wxMenuBar;
    bar->Append(NewFileMenu(), fileTitle);
    frame->SetMenuBar(bar);
    return bar;
}

void RestoreGeometry(wxFrame* frame) {
    mvx::RestoreWindowGeometry(frame);
    const wxSize size = frame->GetSize();
    frame->SetSize(wxSize(size.GetWidth(), size.GetHeight() + 1));
}

}  // namespace viewframe
