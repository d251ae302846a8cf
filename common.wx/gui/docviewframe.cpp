/*
 * Ties a frame to one view: the constructor enters the frame in the view, activation is passed on
 * to it, and the destructor undoes the tie. A new title text reaches the label by way of the
 * view's OnChangeFilename, which by default calls SetLabel with the document's name.
 */
#include "gui/docviewframe.h"

#include <wx/app.h>

namespace mvx {

wxIMPLEMENT_ABSTRACT_CLASS(DocViewFrame, wxFrame);

wxBEGIN_EVENT_TABLE(DocViewFrame, wxFrame)
    EVT_MENU(wxID_EXIT, DocViewFrame::OnExit)
    EVT_ACTIVATE(DocViewFrame::OnActivate)
wxEND_EVENT_TABLE()

// Id, position and size are the toolkit's defaults whatever the caller
// passes; the frames place themselves from their stored geometry.
DocViewFrame::DocViewFrame(wxDocument* document, wxView* view, wxWindow* parent, wxWindowID, const wxString& title,
                           const wxPoint&, const wxSize&, long style, const wxString& name)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style, name),
      m_document(document),
      m_view(view),
      m_titleText(title) {
    m_themeDefaults.ForgetOnThemeChange(this);
    if (m_view) {
        m_view->SetFrame(this);
        m_view->OnChangeFilename();
    }
}

DocViewFrame::~DocViewFrame() {
    // A view that has moved to another frame keeps that one.
    if (m_view && m_view->GetFrame() == this)
        m_view->SetFrame(nullptr);
}

void DocViewFrame::SetTitleText(const wxString& text) {
    m_titleText = text;
    if (m_view)
        m_view->OnChangeFilename();
}

// Expects the bare document name; passing GetLabel() back in would append the title and program
// twice.
void DocViewFrame::SetLabel(const wxString& label) {
    wxFrame::SetLabel(label + " - " + m_titleText + " : " + (wxTheApp ? wxTheApp->GetAppDisplayName() : wxString()));
}

void DocViewFrame::OnExit(wxCommandEvent&) {
    if (m_view)
        m_view->Close(true);
    else
        Close(false);
}

void DocViewFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (m_view)
        m_view->Activate(event.GetActive());
}

}  // namespace mvx
