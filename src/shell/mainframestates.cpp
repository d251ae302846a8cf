// What the main frame offers for its document: the menus that come and go
// with it, the document entries of the Device and Extra menus and the
// enabled state of the commands in menu bar and tool bar together.

#include "comm/firmwareversions.h"
#include "shell/mainframe.h"

#include "comm/driveids.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/shellservices.h"
#include "files/libtexts.h"
#include "gui/menuhelpers.h"
#include "shell/documentmenutexts.h"
#include "shell/documentoffers.h"
#include "shell/kestropc.h"
#include "shell/mainpanel.h"
#include "shell/makerregistry.h"
#include "texts/apptexts.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

// Version 1.30 as the drive reports it (major << 16 | minor).

// The conditions of the rules, all taken from the frame's document at the
// time of the update.
struct Facts {
    bool hasDocument = false;
    bool ready = false;
    bool online = false;
    bool open = false;
    bool library = false;
    bool scopeFile = false;
    bool deviceDocument = false;
    bool downloadDocument = false;
    bool secondFamily = false;
    bool motorOrDownload = false;
};

Facts FactsOf(InverterDocument* document) {
    Facts f;
    f.library = HasConnectionLibrary();
    if (!document)
        return f;
    f.hasDocument = true;
    f.open = document->IsConnectionOpen();
    f.ready = document->GetState() == InverterDocument::StateReady;
    if (!f.ready)
        return f;
    f.online = document->HasDevicePort();
    f.scopeFile = dynamic_cast<KestroOscilloscopeDocument*>(document) != nullptr;
    f.deviceDocument = dynamic_cast<KestroDeviceDocument*>(document) != nullptr;
    f.downloadDocument = dynamic_cast<kestroDownloadDocument*>(document) != nullptr;
    f.secondFamily = document->IsPendaroFamily();
    f.motorOrDownload = f.downloadDocument || dynamic_cast<KestroMotorDocument*>(document) != nullptr;
    return f;
}

void Append(wxMenu* menu, int id, const mvx::ResText& text, const mvx::ResText& help) {
    menu->Append(id, text.GetText(), help.GetText());
}

// One document entry of the Device or Extra menu.
struct DocumentItem {
    int id;
    const mvx::ResText& text;
    const mvx::ResText& help;
    int anchor;
    bool separator;  // one stands directly above the entry
    wxItemKind kind;
};

// Shown, the entry is inserted below its anchor unless it is there already;
// hidden, it goes together with the separator it brought, so that showing
// and hiding in turn never piles up separators.
void ShowItem(wxMenuBar* bar, const DocumentItem& item, bool show) {
    if (!bar)
        return;
    if (show) {
        mvx::ShowMenuItem(true, bar, item.anchor, item.id, item.text.GetText(), item.help.GetText(), item.separator,
                          item.kind);
        return;
    }
    wxMenu* menu = nullptr;
    const int pos = mvx::GetMenuItemPosition(bar, item.id, &menu);
    if (pos < 0 || !menu)
        return;
    if (item.separator && pos > 0) {
        wxMenuItem* above = menu->FindItemByPosition(static_cast<size_t>(pos - 1));
        if (above && above->IsSeparator())
            menu->Destroy(above);
    }
    menu->Destroy(item.id);
}

// The member's menu out of the bar and deleted. It is found by itself: its
// title is in the language the frame was built in, which is no longer the
// current one on a frame that goes after a switch of language. Without it in
// the bar, the menu of that title goes.
void HideMenu(wxFrame* frame, wxMenu*& member, const wxString& title) {
    wxMenuBar* bar = frame->GetMenuBar();
    bool found = false;
    for (size_t i = 0; bar && member && !found && i < bar->GetMenuCount(); ++i) {
        if (bar->GetMenu(i) == member) {
            bar->Remove(i);
            found = true;
        }
    }
    if (!found) {
        wxMenu* removed = mvx::ShowMenuAfter(false, frame, wxString(), nullptr, title);
        if (removed != member)
            delete removed;
    }
    delete member;
    member = nullptr;
}

}  // namespace

void MainFrame::ShowSelectionMenu() {
    HideSelectionMenu();
    InverterDocument* d = GetInverterDocument();
    const Facts f = FactsOf(d);
    if (!f.ready || f.scopeFile)
        return;
    using namespace apptext;
    m_selectionMenu = new wxMenu;
    if (d->HasActualValues())
        Append(m_selectionMenu, ID_SHOW_ACTUAL_VALUES, MenuTasksActualValues, MenuHelpTasksActualValues);
    if (d->HasParameters())
        Append(m_selectionMenu, ID_SHOW_PARAMETERS, MenuTasksParameter, MenuHelpTasksParameter);
    if (d->HasDeviceInfo())
        Append(m_selectionMenu, ID_SHOW_DEVICE_INFO, menutext::DeviceInfo, menutext::HelpDeviceInfo);
    if (d->HasErrorState())
        Append(m_selectionMenu, ID_SHOW_ERROR_STATE, MenuTasksErrorState, MenuHelpTasksErrorState);
    m_selectionMenu->AppendSeparator();
    if (OffersControl(d))
        Append(m_selectionMenu, ID_SHOW_CONTROL, MenuTasksControl, MenuHelpTasksControl);
    if (d->HasScope() && d->HasParameters())
        Append(m_selectionMenu, ID_SHOW_OSCILLOSCOPE, MenuTasksOscilloscope, MenuHelpTasksOscilloscope);
    mvx::RemoveRedundantSeparators(m_selectionMenu);
    mvx::ShowMenuAfter(true, this, MenuDevice.GetText(), m_selectionMenu, menutext::Selection.GetText());
}

void MainFrame::HideSelectionMenu() { HideMenu(this, m_selectionMenu, menutext::Selection.GetText()); }

void MainFrame::ShowAdministrationMenu() {
    HideAdministrationMenu();
    const Facts f = FactsOf(GetInverterDocument());
    if (!f.ready || !HasAccessLevel(KESTROpc::AccessOEM) || f.scopeFile)
        return;
    using namespace menutext;
    m_administrationMenu = new wxMenu;
    Append(m_administrationMenu, ID_PARAMETER_ADMINISTRATION, ParameterAdministration, HelpParameterAdministration);
    if (f.deviceDocument || f.downloadDocument)
        Append(m_administrationMenu, ID_MMI_ADMINISTRATION, MMIAdministration, HelpMMIAdministration);
    m_administrationMenu->AppendSeparator();
    if (f.deviceDocument || f.downloadDocument)
        Append(m_administrationMenu, ID_SAVE_MOTOR_PARAMETERS, SaveMotorData, HelpSaveMotorData);
    if (f.deviceDocument)
        Append(m_administrationMenu, ID_SAVE_PARAMETER_UPDATE, SaveParameterUpdate, HelpSaveParameterUpdate);
    mvx::RemoveRedundantSeparators(m_administrationMenu);
    // Without the Selection menu the member keeps the menu until it is
    // hidden.
    mvx::ShowMenuAfter(true, this, Selection.GetText(), m_administrationMenu, Administration.GetText());
}

void MainFrame::HideAdministrationMenu() {
    HideMenu(this, m_administrationMenu, menutext::Administration.GetText());
}

void MainFrame::ShowOscilloscopeMenu() {
    HideOscilloscopeMenu();
    InverterDocument* d = GetInverterDocument();
    const MakerRegistry::MenuMaker maker = MakerRegistry::GetMenuMaker(MakerRegistry::DocumentMenu::Oscilloscope);
    if (!d || !maker)
        return;
    m_oscilloscopeMenu = maker(d);
    mvx::ShowMenuBefore(true, this, mvx::libtext::MenuExtra.GetText(), m_oscilloscopeMenu,
                        apptext::MenuTasksOscilloscope.GetText());
}

void MainFrame::HideOscilloscopeMenu() {
    HideMenu(this, m_oscilloscopeMenu, apptext::MenuTasksOscilloscope.GetText());
}

void MainFrame::ShowParameterMenu() {
    HideParameterMenu();
    InverterDocument* d = GetInverterDocument();
    const MakerRegistry::MenuMaker maker = MakerRegistry::GetMenuMaker(MakerRegistry::DocumentMenu::Parameter);
    if (!d || !maker)
        return;
    m_parameterMenu = maker(d);
    mvx::ShowMenuBefore(true, this, mvx::libtext::MenuExtra.GetText(), m_parameterMenu,
                        apptext::MenuTasksParameter.GetText());
}

void MainFrame::HideParameterMenu() { HideMenu(this, m_parameterMenu, apptext::MenuTasksParameter.GetText()); }

void MainFrame::ApplyDocumentCommandStates() {
    InverterDocument* d = GetInverterDocument();
    const Facts f = FactsOf(d);
    wxMenuBar* bar = GetMenuBar();
    using namespace apptext;

    const bool valueItems = m_centrePanel && m_centrePanel->HasValueItems();
    mvx::EnableCommand(this, ID_REFRESH_TIMER, f.ready && (m_sideBar || valueItems));
    mvx::EnableCommand(this, wxID_SAVEAS, f.ready && d->HasParameters());
    mvx::EnableCommand(this, ID_IMPORT_PARAMETERS, f.hasDocument);
    mvx::EnableCommand(this, ID_CLOSE_DOCUMENT, f.online);

    const DocumentItem write{ID_WRITE_TO_DEVICE, MenuDeviceWriteValues, MenuHelpDeviceWrite, ID_CLOSE_DOCUMENT,
                             false, wxITEM_NORMAL};
    const DocumentItem read{ID_READ_FROM_DEVICE, MenuDeviceRead, MenuHelpDeviceRead, ID_CLOSE_DOCUMENT, true,
                            wxITEM_NORMAL};
    const DocumentItem autoWrite{ID_AUTO_WRITE, MenuDeviceAutowrite, MenuHelpDeviceAutowrite, ID_WRITE_TO_DEVICE,
                                 false, wxITEM_CHECK};
    const DocumentItem download{ID_DOWNLOAD_DATA, MenuDeviceDownload, MenuHelpDeviceDownload, ID_CLOSE_DOCUMENT,
                                true, wxITEM_NORMAL};
    const DocumentItem commissioning{ID_SELF_COMMISSIONING, MenuDeviceComm, MenuHelpDeviceComm, ID_AUTO_WRITE, true,
                                     wxITEM_NORMAL};
    ShowItem(bar, write, f.online || f.deviceDocument || f.secondFamily);
    ShowItem(bar, read, f.online);
    mvx::EnableCommand(this, ID_READ_FROM_DEVICE, f.open);
    ShowItem(bar, autoWrite, f.online);
    ShowItem(bar, download, f.motorOrDownload);
    ShowItem(bar, commissioning, f.online);
    mvx::EnableCommand(this, ID_SELF_COMMISSIONING, f.open);
    mvx::RemoveRedundantSeparators(this, MenuDevice.GetText());

    using namespace menutext;
    const DocumentItem ethercat{ID_EXPORT_ETHERCAT, SaveEtherCATFile, HelpSaveEtherCATFile, ID_ACCESS_LEVEL, true,
                                wxITEM_NORMAL};
    const DocumentItem ethernetip{ID_RESET_ETHERNETIP, ResetEtherNetIP, HelpResetEtherNetIP, ID_ACCESS_LEVEL, true,
                                  wxITEM_NORMAL};
    const DocumentItem errorHistory{ID_DELETE_ERROR_HISTORY, DeleteErrorHistory, HelpDeleteErrorHistory,
                                    ID_ACCESS_LEVEL, false, wxITEM_NORMAL};
    const DocumentItem profinet{ID_PROFINET_NAME, ProfinetName, HelpProfinetName, ID_ACCESS_LEVEL, false,
                                wxITEM_NORMAL};
    const DocumentItem bluetooth{ID_BLUETOOTH_NAME, BluetoothName, HelpBluetoothName, ID_ACCESS_LEVEL, false,
                                 wxITEM_NORMAL};
    // Their order from the top; an entry that comes back goes below the
    // nearest one above it that is shown, so that the order never changes.
    const DocumentItem* const extraOrder[] = {&bluetooth, &profinet, &errorHistory, &ethernetip, &ethercat};
    const auto showExtra = [&](const DocumentItem& item, bool show) {
        int anchor = ID_ACCESS_LEVEL;
        for (const DocumentItem* above : extraOrder) {
            if (above == &item)
                break;
            if (bar && bar->FindItem(above->id))
                anchor = above->id;
        }
        ShowItem(bar, {item.id, item.text, item.help, anchor, item.separator, item.kind}, show);
    };
    showExtra(ethercat, f.hasDocument && d->HasFeature("FeatureEthercatFile"));
    // The comparison is unsigned: a version text that was no version (-1)
    // passes, and only the processor decides.
    showExtra(ethernetip, f.online && static_cast<uint32_t>(d->GetDeviceVersion()) >= SPF::Firmware::kVersion1_30 &&
                              d->IsProcessorMCPC());
    showExtra(errorHistory, HasAccessLevel(KESTROpc::AccessApplication) && f.online);
    mvx::EnableCommand(this, ID_DELETE_ERROR_HISTORY, f.open);
    showExtra(profinet, f.hasDocument && d->HasFeature("FeatureProfiNetName"));
    showExtra(bluetooth, f.ready && d->HasParameter(SPF::Id::kBluetoothName));
    mvx::RemoveRedundantSeparators(this, mvx::libtext::MenuExtra.GetText());

    mvx::EnableCommand(this, ID_TOGGLE_SIDE_BAR, f.ready && d->HasActualValues());
    mvx::EnableCommand(this, ID_TOGGLE_TASK_BAR,
                       f.ready && !f.scopeFile &&
                           (d->HasParameters() || d->HasActualValues() || d->HasErrorState() || d->HasScope()));
    mvx::EnableCommand(this, ID_CLOSE_ALL_WINDOWS, f.hasDocument && !f.scopeFile);
}

void MainFrame::ApplyConnectionCommandStates() {
    InverterDocument* d = GetInverterDocument();
    const Facts f = FactsOf(d);
    mvx::EnableCommand(this, ID_CONNECT, f.library);

    const bool tcp = f.open && d->GetDevicePort().GetTransport() == DevicePort::TransportTcp;
    const bool firmware = (f.library || f.open) && !tcp && (!d || dynamic_cast<KestroDocument*>(d));
    if (d) {
        if (d->HasDevicePort()) {
            mvx::EnableCommand(this, ID_WRITE_TO_DEVICE, f.open);
        } else {
            mvx::EnableCommand(this, ID_WRITE_TO_DEVICE, f.library);
            mvx::EnableCommand(this, ID_DOWNLOAD_DATA, f.library);
        }
    }
    mvx::EnableCommand(this, ID_FIRMWARE_UPDATE, firmware);
    for (int id : {ID_FILE_DOWNLOAD, ID_LANGUAGE_TEXT_DOWNLOAD, ID_RESET_DEVICE})
        mvx::EnableCommand(this, id, f.library || f.open);

    // Pressed, the disconnect tool stands for a port the user gave up; it
    // can be released only while a connection can be made.
    wxToolBar* tools = GetToolBar();
    wxMenuBar* bar = GetMenuBar();
    if (tools && tools->FindById(ID_DISCONNECT_TOOL) && bar && bar->FindItem(ID_DISCONNECT_MENU) &&
        tools->GetToolState(ID_DISCONNECT_TOOL)) {
        tools->EnableTool(ID_DISCONNECT_TOOL, f.library);
        mvx::EnableCommand(this, ID_DISCONNECT_MENU, f.library);
    }
}
