#include "views/deviceinfoframe.h"

#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/popupmenu.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/inverterview.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/statusbr.h>

wxIMPLEMENT_ABSTRACT_CLASS(DeviceInfoFrame, InverterDocViewFrame);

namespace {

mvx::ResTextMenu FileMenuTitle(L"DeviceInfoFrame", L"File", L"&Device Info");

constexpr uint32_t kGroup4Block = 0x40000;
constexpr uint32_t kVendorSpecific = 0x5000C;
constexpr uint32_t kNetworkBoard = 0x700C1;
constexpr uint32_t kMacAddress = 0x1D0001;
constexpr uint32_t kDeveloperValue = 0x1F0001;
// What the address holds when none was read.
const wchar_t* const kNoMacAddress = L"FF:FF:FF:FF:FF:FF";
const wchar_t* const kVendorWithOwnItem = L"TARMEX";
constexpr size_t kMostManuals = 100;

bool ShowsDeveloperGrid(InverterDocument* document) {
    return document && document->HasParameter(kDeveloperValue) &&
           KESTROpc::GetAccessLevel() > KESTROpc::AccessOEM;
}

}  // namespace

InverterDocViewFrame* DeviceInfoFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                            const wxString& title, const wxString& name) {
    return new DeviceInfoFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, name);
}

DeviceInfoFrame::DeviceInfoFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const wxString& name)
    : InverterDocViewFrame(document, view, parent, title, pos, size,
                           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN, name),
      m_manuals(ID_DEVICE_INFO_FIRST_MANUAL, kMostManuals) {
    mvx::SetAppIcon(this);
    BuildMenus();
    mvx::RestoreWindowGeometry(this);
    BuildPanel();
    Bind(wxEVT_CONTEXT_MENU, &DeviceInfoFrame::OnContextMenu, this);
    Bind(wxEVT_MENU, &DeviceInfoFrame::OnAddToSidebar, this, ID_ADD_TO_SIDEBAR);
    Bind(wxEVT_MENU, &DeviceInfoFrame::OnExit, this, wxID_EXIT);
    if (InverterDocument* doc = GetInverterDocument())
        doc->ReadParameter(kGroup4Block);
}

DeviceInfoFrame::~DeviceInfoFrame() { mvx::SaveWindowGeometry(this); }

void DeviceInfoFrame::BuildMenus() {
    auto* status = new wxStatusBar(this, wxID_ANY, wxSTB_DEFAULT_STYLE, "statusBar");
    SetStatusBar(status);
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, mvx::libtext::MenuFileExitWindow.GetText(), mvx::libtext::HelpFileExitWindow.GetText());
    bar->Append(file, FileMenuTitle.GetText());
    auto* help = new wxMenu;
    if (m_manuals.AppendTo(help, ID_DEVICE_INFO_MANUALS, this, &DeviceInfoFrame::OnManual))
        bar->Append(help, mvx::libtext::MenuHelp.GetText());
    else
        delete help;
    SetMenuBar(bar);
}

std::vector<std::vector<uint32_t>> DeviceInfoFrame::ChooseGridIds(InverterDocument* document) {
    std::vector<std::vector<uint32_t>> grids(2);
    std::vector<uint32_t>& first = grids[0];
    first.push_back(0x50020);
    if (apptext::BrandVendor.GetText() == kVendorWithOwnItem)
        first.push_back(kVendorSpecific);
    for (uint32_t id : {0x50001u, 0x50002u, 0xC0001u, 0xC0003u, 0x50003u, 0xC0002u, 0x50004u, 0x50005u, 0x5000Au,
                        0x50006u, 0x50008u, 0x50009u, 0x50007u, 0x50032u, 0x50033u, 0x50034u, 0x50035u})
        first.push_back(id);
    for (uint32_t id = 0x50037; id <= 0x5003C; ++id)
        first.push_back(id);
    if (document && document->GetParameterUInt(kNetworkBoard, L"value", 0) != 0) {
        first.push_back(kNetworkBoard);
        if (document->GetParameterString(kMacAddress, L"value", wxString()) != kNoMacAddress)
            first.push_back(kMacAddress);
    }
    for (uint32_t id = 0x40001; id <= 0x40007; ++id)
        grids[1].push_back(id);
    for (uint32_t id : {0x1E0013u, 0x1E0014u, 0x1E0015u})
        grids[1].push_back(id);
    if (ShowsDeveloperGrid(document))
        grids.push_back({kDeveloperValue});
    return grids;
}

void DeviceInfoFrame::BuildPanel() {
    InverterDocument* document = GetInverterDocument();
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_panel->SetFocus();
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_panel, 0, wxEXPAND);
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const std::vector<std::vector<uint32_t>> grids = ChooseGridIds(document);
    for (size_t g = 0; g < grids.size(); ++g) {
        if (g > 0)
            sizer->Add(new wxStaticLine(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                        "staticLine"),
                       0, wxEXPAND | wxTOP | wxBOTTOM, 5);
        auto* grid = new wxFlexGridSizer(2, 5, 10);
        for (uint32_t id : grids[g])
            AddItemForParameter(grid, id);
        sizer->Add(grid, 0, wxEXPAND);
    }
    m_panel->SetSizer(sizer);
    frameSizer->SetSizeHints(this);
    Layout();
}

void DeviceInfoFrame::AddItemForParameter(wxSizer* grid, uint32_t id) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasParameter(id) || !document->CanReadParameter(id))
        return;
    document->ReadParameter(id);
    ControlItem* item = ControlItemFactory::CreateForParameter(id, document, PropertyMap(), m_panel, wxID_ANY,
                                                               wxDefaultPosition, wxDefaultSize, 0, L"ControlItem");
    if (!item)
        return;
    grid->Add(item, 0, wxEXPAND);
    m_items.push_back(item);
}

void DeviceInfoFrame::SetDocument(wxDocument* document) {
    InverterDocViewFrame::SetDocument(document);
    InverterDocument* doc = GetInverterDocument();
    for (ControlItem* item : m_items)
        item->AttachDocument(doc);
}

void DeviceInfoFrame::OnInternalIdle() {
    InverterDocViewFrame::OnInternalIdle();
    m_firstIdle = false;
}

void DeviceInfoFrame::OnContextMenu(wxContextMenuEvent& event) {
    m_contextItem = -1;
    const wxPoint screen = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->GetScreenRect().Contains(screen))
            m_contextItem = static_cast<int>(i);
    if (m_contextItem < 0)
        return;
    mvx::PopupMenu menu(this);
    menu.Append(ID_ADD_TO_SIDEBAR, apptext::ContextMenuAdd2Sidebar.GetText(),
                apptext::ContextMenuAdd2SidebarHelp.GetText());
    menu.Popup();
}

void DeviceInfoFrame::OnAddToSidebar(wxCommandEvent&) {
    if (m_contextItem < 0 || static_cast<size_t>(m_contextItem) >= m_items.size())
        return;
    const int32_t id = m_items[static_cast<size_t>(m_contextItem)]->GetAttributes().GetLong("valueid", 0);
    wxWindow* main = GetParent() ? GetParent() : wxTheApp->GetTopWindow();
    if (main)
        PostAddToSidebarCommand(main, id);
}

void DeviceInfoFrame::OnExit(wxCommandEvent&) { Close(false); }

void DeviceInfoFrame::OnManual(wxCommandEvent& event) { m_manuals.Open(event.GetId()); }
