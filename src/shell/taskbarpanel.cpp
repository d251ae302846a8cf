#include "shell/taskbarpanel.h"

#include "documents/inverterdocument.h"
#include "files/restext.h"

#include <wx/sizer.h>

namespace {
mvx::ResText TitleText(L"TaskBar", L"Title", L"Tasks");
}

wxString TaskBarPanel::GetPaneTitle() { return TitleText.GetText(); }

TaskBarPanel::TaskBarPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name),
      m_document(document) {
    SetBackgroundColour(wxColour(199, 203, 209));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    SetSizer(sizer);
}

TaskBarPanel::~TaskBarPanel() { DetachDocument(); }

void TaskBarPanel::ExpandScopeGroup(bool) {}

void TaskBarPanel::ExpandParameterGroup() {}

bool TaskBarPanel::AttachControlPanel(wxWindow* window) {
    if (m_hosted || !window || !GetSizer())
        return false;
    m_hosted = window;
    GetSizer()->Insert(0, window, 0, wxEXPAND | wxTOP | wxLEFT, 10);
    Relayout();
    return true;
}

bool TaskBarPanel::DetachControlPanel(bool relayout) {
    if (!m_hosted || !GetSizer())
        return false;
    GetSizer()->Detach(m_hosted);
    m_hosted->Destroy();
    m_hosted = nullptr;
    if (relayout)
        Relayout();
    return true;
}

void TaskBarPanel::DetachDocument() {
    if (InverterDocument* document = m_document.get())
        document->Unsubscribe(this);
    DetachControlPanel(false);
    m_document = nullptr;
}

void TaskBarPanel::Relayout() {
    Layout();
    FitInside();
    Refresh();
}

wxSize TaskBarPanel::DoGetBestSize() const { return FromDIP(wxSize(180, 300)); }
