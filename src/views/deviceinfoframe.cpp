/*
 * Shows a drive's identification and operating data as a column of parameter items in a small tool
 * window. Construction sets up the menus and the geometry, then chooses the parameter ids for each
 * grid and creates an item for those the document has and can read. The created items are kept in
 * a list, which a right click searches for the item under the pointer. The index found there is
 * what the sidebar command later uses to post the item's parameter id to the main window.
 */
#include "views/deviceinfoframe.h"

#include "comm/pendaronativeid.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/popupmenu.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/inverterview.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/statusbr.h>

// The class gets run-time type information but can't be created by name; instances come from Make
// or the constructor.
wxIMPLEMENT_ABSTRACT_CLASS(DeviceInfoFrame, InverterDocViewFrame);

namespace {

mvx::ResTextMenu FileMenuTitle(L"DeviceInfoFrame", L"File", L"&Device Info");

using namespace SPF::Id;
// What the address holds when none was read.
const wchar_t* const kNoMacAddress = L"FF:FF:FF:FF:FF:FF";
const wchar_t* const kVendorWithOwnItem = L"TARMEX";
constexpr size_t kMostManuals = 100;

// The comparison is strict: the OEM access level itself doesn't show the grid.
bool ShowsDeveloperGrid(InverterDocument* document) {
    return document && document->HasParameter(kProgramVersion) && KESTROpc::GetAccessLevel() > KESTROpc::AccessOEM;
}

}  // namespace

InverterDocViewFrame* DeviceInfoFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                            const wxString& title, const wxString& name) {
    return new DeviceInfoFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, name);
}

// BuildPanel comes after the geometry is restored, because it ends by fitting the frame to its
// content. The document may be null; the window then opens without items and nothing is read.
DeviceInfoFrame::DeviceInfoFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const wxString& name)
    : ToolViewFrame(document, view, parent, title, pos, size,
                    wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN, name,
                    ExitMode::CloseOnly),
      m_manuals(ID_DEVICE_INFO_FIRST_MANUAL, kMostManuals) {
    BuildMenus();
    mvx::RestoreWindowGeometry(this);
    BuildPanel();
    Bind(wxEVT_CONTEXT_MENU, &DeviceInfoFrame::OnContextMenu, this);
    Bind(wxEVT_MENU, &DeviceInfoFrame::OnAddToSidebar, this, ID_ADD_TO_SIDEBAR);
    if (InverterDocument* doc = GetInverterDocument())
        doc->ReadParameter(SPF::GroupId(SPF::Group::kOperatingData));
}

// The geometry is saved here because the base window still exists while this destructor runs.
DeviceInfoFrame::~DeviceInfoFrame() { mvx::SaveWindowGeometry(this); }

void DeviceInfoFrame::BuildMenus() {
    auto* status = new wxStatusBar(this, wxID_ANY, wxSTB_DEFAULT_STYLE, "statusBar");
    SetStatusBar(status);
    SetMenus(viewframe::NewFileMenu(), FileMenuTitle.GetText(), m_manuals, ID_DEVICE_INFO_MANUALS);
}

// Returns one id list per grid, from top to bottom: two always, and a third when the document and
// access level allow it. The lists are only candidates, since AddItemForParameter drops ids the
// document lacks or can't read. The order within a list is the order of the rows on screen.
std::vector<std::vector<uint32_t>> DeviceInfoFrame::ChooseGridIds(InverterDocument* document) {
    std::vector<std::vector<uint32_t>> grids(2);
    std::vector<uint32_t>& first = grids[0];
    first.push_back(kProductText);
    // The match is exact and case-sensitive, against the brand text in use at run time.
    if (apptext::BrandVendor.GetText() == kVendorWithOwnItem)
        first.push_back(kProcessorName);
    for (uint32_t id : {kHardwareVersion, kFirmwareVersion, kApplicationFirmware, kCommunicationFirmware,
                        kBootLoaderVersion, kPowerStageFirmware, kHardwareVariant, kArticleNumber, kDeviceType,
                        kSerialNumber, kProductionYear, kProductionWeek, kTestCode, Pendaro::Id::kDriveTypeText,
                        Pendaro::Id::kDriveNumber, Pendaro::Id::kVoltageClass, Pendaro::Id::kDriveRatedPower})
        first.push_back(id);
    // Both ends are included, so each id numbered between the two gets a row; a new id placed
    // inside the range shows up here by itself. The loop over the operating times below works the
    // same way.
    for (uint32_t id = Pendaro::Id::kPhaseCount; id <= Pendaro::Id::kOptionBoard; ++id)
        first.push_back(id);
    // The choice is made once, from the values the document holds while the window is built. A
    // module value of 0 leaves out both the module and its address.
    if (document && document->GetParameterUInt(kFieldbusModule, L"value", 0) != 0) {
        first.push_back(kFieldbusModule);
        if (document->GetParameterString(kMacAddress, L"value", wxString()) != kNoMacAddress)
            first.push_back(kMacAddress);
    }
    for (uint32_t id = kOperatingTime; id <= kMeanPower; ++id)
        grids[1].push_back(id);
    for (uint32_t id : {kRecordedTime, kHighestInternalTemperature, kHighestIgbtTemperature})
        grids[1].push_back(id);
    // Must stay after the last use of "first": growing the outer vector may move its elements and
    // leave that reference dangling.
    if (ShowsDeveloperGrid(document))
        grids.push_back({kProgramVersion});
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
    // A separator line goes before each grid but the first, so three grids get two lines.
    for (size_t g = 0; g < grids.size(); ++g) {
        if (g > 0)
            sizer->Add(new wxStaticLine(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                        "staticLine"),
                       0, wxEXPAND | wxTOP | wxBOTTOM, 5);
        // Two columns, with gaps of 5 pixels between rows and 10 between columns. Items fill it
        // from left to right, and a skipped id leaves no hole because the next item takes its
        // cell.
        auto* grid = new wxFlexGridSizer(2, 5, 10);
        for (uint32_t id : grids[g])
            AddItemForParameter(grid, id);
        sizer->Add(grid, 0, wxEXPAND);
    }
    m_panel->SetSizer(sizer);
    // Has to come after the panel has its items and sizer: it fits the frame to their minimum size
    // and keeps the user from making it smaller.
    frameSizer->SetSizeHints(this);
    Layout();
}

// Adds nothing when the document is missing, lacks the parameter or can't read it, or when the
// factory returns no item. Only items that are really in the grid enter m_items, so the context
// menu never meets a null pointer.
void DeviceInfoFrame::AddItemForParameter(wxSizer* grid, uint32_t id) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasParameter(id) || !document->CanReadParameter(id))
        return;
    document->ReadParameter(id);
    // The panel is the parent, so it destroys the item; m_items merely refers to it.
    ControlItem* item = ControlItemFactory::CreateForParameter(id, document, PropertyMap(), m_panel, wxID_ANY,
                                                               wxDefaultPosition, wxDefaultSize, 0, L"ControlItem");
    if (!item)
        return;
    grid->Add(item, 0, wxEXPAND);
    m_items.push_back(item);
}

void DeviceInfoFrame::OnInternalIdle() {
    InverterDocViewFrame::OnInternalIdle();
    m_firstIdle = false;
}

// Remembers the clicked item as an index into m_items, which OnAddToSidebar reads when the menu
// entry is chosen. The index is reset first, so a click beside the items opens no menu and leaves
// no earlier choice behind.
void DeviceInfoFrame::OnContextMenu(wxContextMenuEvent& event) {
    m_contextItem = -1;
    // A context menu opened from the keyboard carries no position, so the mouse pointer decides
    // the item. Both the point and the item rectangles are in screen coordinates.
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
    // The index is checked again because the command arrives as an event of its own, and -1 stands
    // for no item.
    if (m_contextItem < 0 || static_cast<size_t>(m_contextItem) >= m_items.size())
        return;
    const int32_t id = m_items[static_cast<size_t>(m_contextItem)]->GetAttributes().GetLong("valueid", 0);
    // A frame without a parent posts to the application's top window instead; with neither, the
    // command is dropped.
    wxWindow* main = GetParent() ? GetParent() : wxTheApp->GetTopWindow();
    if (main)
        PostAddToSidebarCommand(main, id);
}
