#include "views/multipumpframe.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/statusbar.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "views/multipumppanel.h"
#include "views/viewframelayout.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

wxIMPLEMENT_ABSTRACT_CLASS(MultiPumpFrame, InverterDocViewFrame);

namespace {

mvx::ResTextMenu FileMenuTitle(L"MultiPumpFrame", L"File", L"&MultiPump");
// Entries of the manuals submenu, so that they never reach another id.
constexpr size_t kMostManuals = 40;

}  // namespace

InverterDocViewFrame* MultiPumpFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                           const wxString& title, const wxString& name) {
    return new MultiPumpFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE, name);
}

MultiPumpFrame::MultiPumpFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                               const wxPoint&, const wxSize&, long, const wxString& name)
    : InverterDocViewFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                           name),
      m_manuals(ID_MULTI_PUMP_FIRST_MANUAL, kMostManuals) {
    mvx::SetAppIcon(this);
    CreateBars();
    CreateContent();
    SetSize(wxSize(kWidth, kHeight));
    ApplyStoredGeometry();
    Bind(wxEVT_MENU, &MultiPumpFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_COMMAND_ENTER, &MultiPumpFrame::OnDriveStateChanged, this, ID_MULTI_PUMP_DRIVE_STATE);
    Bind(wxEVT_COMMAND_ENTER, &MultiPumpFrame::OnActivity, this, ID_MULTI_PUMP_ACTIVITY);
    if (InverterDocument* doc = GetInverterDocument())
        doc->Subscribe(this, ID_MULTI_PUMP_ACTIVITY, SPF::Id::kErrorStateBatchEnd);
}

MultiPumpFrame::~MultiPumpFrame() { mvx::SaveWindowGeometry(this); }

void MultiPumpFrame::CreateBars() {
    InverterDocument* document = GetInverterDocument();
    auto* status = new mvx::StatusBar(this);
    SetStatusBar(status);
    status->SetConnectionState(mvx::StatusBar::NoDevice);
    if (document && document->HasDevicePort()) {
        status->SetConnectionState(document->IsConnectionOpen() ? mvx::StatusBar::Connected
                                                                : mvx::StatusBar::Disconnected);
        m_stateField = status->GetTextField(ID_STATUS_DRIVE_STATE);
        document->Subscribe(this, ID_MULTI_PUMP_DRIVE_STATE, SPF::Id::kDriveState);
        document->UpdateStateDisplay(m_stateField);
    }
    auto* bar = new wxMenuBar;
    bar->Append(viewframe::NewFileMenu(), FileMenuTitle.GetText());
    auto* help = new wxMenu;
    if (m_manuals.AppendTo(help, ID_MULTI_PUMP_MANUALS, this, &MultiPumpFrame::OnManual))
        bar->Append(help, mvx::libtext::MenuHelp.GetText());
    else
        delete help;
    SetMenuBar(bar);
}

void MultiPumpFrame::CreateContent() {
    m_contentPanel = viewframe::PlaceContent(this, [this](wxWindow* parent) {
        m_multiPumpPanel =
            new MultiPumpPanel(GetInverterDocument(), parent, wxDefaultPosition, wxDefaultSize, 0, "panel");
        return m_multiPumpPanel;
    });
}

void MultiPumpFrame::ApplyStoredGeometry() { viewframe::RestoreGeometry(this); }

void MultiPumpFrame::SetDocument(wxDocument* document) {
    InverterDocViewFrame::SetDocument(document);
    if (m_multiPumpPanel)
        m_multiPumpPanel->SetDocument(GetInverterDocument());
}

void MultiPumpFrame::ShowDriveState() {
    InverterDocument* document = GetInverterDocument();
    if (document && document->HasDevicePort() && m_stateField)
        document->UpdateStateDisplay(m_stateField);
}

void MultiPumpFrame::OnViewActivated() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    if (auto* status = dynamic_cast<mvx::StatusBar*>(GetStatusBar()))
        status->SetConnectionState(document->IsConnectionOpen() ? mvx::StatusBar::Connected
                                                                : mvx::StatusBar::Disconnected);
    ShowDriveState();
}

void MultiPumpFrame::OnExit(wxCommandEvent&) {
    SetDocument(nullptr);
    Close(false);
}

void MultiPumpFrame::OnDriveStateChanged(wxCommandEvent&) { ShowDriveState(); }

void MultiPumpFrame::OnActivity(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->IsConnectionOpen())
        return;
    if (auto* status = dynamic_cast<mvx::StatusBar*>(GetStatusBar()))
        status->SignalActivity();
}

void MultiPumpFrame::OnManual(wxCommandEvent& event) { m_manuals.Open(event.GetId()); }
