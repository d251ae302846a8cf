/*
 * Shows which device and port a document is connecting to, as a title and a message centred in a
 * scrolled container. The panel builds that container itself and sits inside it, so its owner
 * docks the container through GetWindow. Each size change of the container breaks the message anew
 * and fits the panel to the result.
 */
#include "shell/mainpanelconnect.h"

#include "texts/defaultcase.h"
#include "documents/inverterdocument.h"
#include "gui/transparentstatic.h"
#include "gui/windowhelpers.h"
#include "shell/shelltexts.h"
#include "texts/apptexts.h"

#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(MainPanelConnect, MainPanel);

MainPanelConnect::MainPanelConnect(InverterDocument* document, wxWindow* parent, const wxString& name) {
    // Made before the panel's own window, because it is the parent that Create needs.
    m_container = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");
    Create(document, m_container, name);

    m_container->SetScrollRate(20, 20);
    m_container->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Equal stretch above and below keeps the panel in the middle of the height.
    outer->AddStretchSpacer(1);
    outer->Add(this, 0, wxALIGN_CENTER_HORIZONTAL);
    outer->AddStretchSpacer(1);
    m_container->SetSizer(outer);
    outer->SetSizeHints(m_container);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_title = CreateTitleText(shelltext::ConnectTitle.GetText());
    // The height of an "M" in the title's font is the unit for all spacing, so it grows with the
    // font.
    m_border = mvx::GetTextExtent(m_title, "M").y;
    sizer->AddSpacer(m_border);
    m_titleItem = sizer->Add(m_title, 0, wxLEFT | wxRIGHT, m_border);
    sizer->AddSpacer(m_border);
    // Without a document there is only the title, and WrapMessage has nothing to do.
    if (document) {
        m_messageText = MakeMessage(document);
        m_message = new mvx::TransparentStaticText(this, wxID_ANY, m_messageText, wxDefaultPosition, wxDefaultSize, 0,
                                                   "staticText");
        m_messageItem = sizer->Add(m_message, 1, wxEXPAND | wxALL, m_border);
    }
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    // All the air until the container has a width.
    FitToSizer(GetSizer()->GetMinSize().x + kAir);
    // The message breaks into lines where the centre is narrower than it
    // (the German text is the longer one).
    m_container->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        WrapMessage(m_container->GetClientSize().x);
        // Passes the event on, so the scrolled window still does its own work on a size change.
        event.Skip();
    });
}

void MainPanelConnect::FitToSizer(int room) {
    Layout();
    const wxSize least = GetSizer()->GetMinSize();
    // The air beside the texts gives way before they would need a
    // sideways bar.
    const wxSize size = least + wxSize(std::clamp(room - least.x, 0, kAir), kAir);
    // Equal minimum and maximum stop the container's sizer from giving the panel another size.
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
}

int MainPanelConnect::GetContentWidth() const {
    // The title does not break; the message breaks to the title's width.
    return m_title ? m_title->GetBestSize().x + 2 * m_border : 0;
}

void MainPanelConnect::WrapMessage(int room) {
    if (!m_message)
        return;
    const int title = m_title->GetBestSize().x;
    // Narrower still, the borders beside the texts give way too.
    const int border = std::clamp((room - title) / 2, 0, m_border);
    m_titleItem->SetBorder(border);
    m_messageItem->SetBorder(border);
    const int width = std::max(room - kAir - 2 * m_border, title);
    // Wrap puts line breaks into the label, so the full text is set first; otherwise old breaks
    // would remain when the centre widens.
    m_message->SetLabel(m_messageText);
    if (m_message->GetBestSize().x > width)
        m_message->Wrap(width);
    m_message->InvalidateBestSize();
    FitToSizer(room);
    m_container->InvalidateBestSize();
    m_container->FitInside();
}

MainPanelConnect::~MainPanelConnect() {
    if (m_container)
        m_container->Close(false);
}

wxWindow* MainPanelConnect::GetWindow() { return m_container ? static_cast<wxWindow*>(m_container) : this; }

// The panel is a child of the container and goes with it.
bool MainPanelConnect::Destroy() { return m_container ? m_container->Destroy() : MainPanel::Destroy(); }

wxWindow* MainPanelConnect::CreateTitleText(const wxString& text) { return MakePanelTitle(this, text); }

wxString MainPanelConnect::MakeMessage(InverterDocument* document) {
    const DevicePort& port = document->GetDevicePort();
    if (document->IsKestroFamily()) {
        // A TCP port is named by its address, others by their display name.
        if (port.GetTransport() == DevicePort::TransportTcp)
            return shelltext::ConnectTextTcp.GetText(apptext::BrandDevice.GetText(), port.GetIpAddress());
        return shelltext::ConnectTextCom.GetText(apptext::BrandDevice.GetText(), port.GetDisplayName());
    }
    if (document->IsPendaroFamily())
        return shelltext::ConnectTextCom.GetText(apptext::BrandDevice2.GetText(), port.GetDisplayName());
    ShowDefaultCaseError(0, __FILE__, __LINE__);
    return L"???";
}
