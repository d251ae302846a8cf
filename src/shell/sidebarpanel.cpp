#include "shell/sidebarpanel.h"

#include "documents/inverterdocument.h"

namespace shelltext {
mvx::ResText SideBarTitle(L"SideBar", L"Title", L"My Controls");
}

SideBarPanel::SideBarPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name), m_document(document) {
    Hide();
}

SideBarPanel::~SideBarPanel() { DetachDocument(); }

void SideBarPanel::SetName(const wxString& name) { wxPanel::SetName(name); }

void SideBarPanel::RequestValues() {}

void SideBarPanel::DetachDocument() {
    if (InverterDocument* document = m_document.get())
        document->Unsubscribe(this);
    m_document = nullptr;
}

// Room for one column of items until the panel holds some.
wxSize SideBarPanel::DoGetBestSize() const { return FromDIP(wxSize(200, 300)); }
