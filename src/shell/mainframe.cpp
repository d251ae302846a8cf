/*
 * Builds and tears down the window of a document: its event routing, fixed menus, docking manager
 * and the way it closes. The constructor attaches the docking manager, builds the menus, restores
 * the stored layout and then starts the timer, while the destructor saves the layout before it
 * releases the docking manager. Menu contents depend on the access level at the time they are
 * built, so another level needs the menus built anew. Commands reach their handlers through the
 * static event table, except tools, whose ids are bound as their entries are made. Closing goes
 * through the document manager first, and a refused document close keeps the window open.
 */
#include "shell/mainframe.h"

#include "files/commandevent.h"
#include "files/libtexts.h"
#include "files/mvxcsvstring.h"
#include "gui/fontconfigstart.h"
#include "gui/menuhelpers.h"
#include "gui/refreshtimerctrl.h"
#include "gui/versioninfo.h"
#include "gui/windowhelpers.h"
#include "documents/shellservices.h"
#include "shell/kestropc.h"
#include "shell/mainpanel.h"
#include "shell/mainstatusbar.h"
#include "shell/makerregistry.h"
#include "shell/programfolders.h"
#include "shell/shelltexts.h"
#include "texts/apptexts.h"

#include <wx/aui/floatpane.h>
#include <wx/dcclient.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>

#include <memory>

namespace {

// OnPaneClose tells the two bars apart by comparing pane names with these constants, so a pane
// added under another spelling would lose its link to the toggle command.
const wchar_t* const kSideBarPane = L"SideBar";
mvx::ResTextMenu g_extraCustom1(L"MainFrame", L"extra.custom1", L"A&mortisation...");
mvx::ResTextMenu g_helpExtraCustom1(L"MainFrame", L"help extra.custom1", L"Open a machine configuration of the amortisation calculation");
const wchar_t* const kTaskBarPane = L"TaskBar";

// Gives an empty text while no application object exists, so callers need no null check of their
// own.
wxString DisplayName() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(); }

// Reads both texts at the moment of the call. The menu keeps its own copies, so items already
// built stay in the old language until they are made again.
void Append(wxMenu* menu, int id, const mvx::ResText& text, const mvx::ResText& help,
            wxItemKind kind = wxITEM_NORMAL) {
    menu->Append(id, text.GetText(), help.GetText(), kind);
}

}  // namespace

// Run-time class information lets wxWidgets create the frame by its class name, which needs the
// default constructor. In the table below, OnNothing takes commands that have no action here, and
// the update-UI entries set the state of items instead of running them.
wxIMPLEMENT_DYNAMIC_CLASS(MainFrame, mvx::DocFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, mvx::DocFrame)
    EVT_MENU(ID_IMPORT_PARAMETERS, MainFrame::OnImportParameters)
    EVT_MENU(ID_CONNECT, MainFrame::OnConnect)
    EVT_MENU(ID_DISCONNECT_TOOL, MainFrame::OnDisconnectTool)
    EVT_MENU(ID_DOWNLOAD_DATA, MainFrame::OnDownloadData)
    EVT_MENU(ID_WRITE_TO_DEVICE, MainFrame::OnWriteToDevice)
    EVT_MENU(ID_READ_FROM_DEVICE, MainFrame::OnReadFromDevice)
    EVT_MENU(ID_AUTO_WRITE, MainFrame::OnAutoWriteMenu)
    EVT_MENU(ID_SELF_COMMISSIONING, MainFrame::OnSelfCommissioning)
    EVT_MENU(ID_FIRMWARE_UPDATE, MainFrame::OnFirmwareUpdate)
    EVT_MENU(ID_FILE_DOWNLOAD, MainFrame::OnFileDownload)
    EVT_MENU(ID_LANGUAGE_TEXT_DOWNLOAD, MainFrame::OnLanguageTextDownload)
    EVT_MENU(ID_CLOSE_DOCUMENT, MainFrame::OnCloseDocument)
    EVT_MENU(ID_RESET_DEVICE, MainFrame::OnResetDevice)
    EVT_MENU(ID_DISCONNECT_MENU, MainFrame::OnDisconnectMenu)
    EVT_UPDATE_UI(ID_RESET_DEVICE, MainFrame::OnUpdateReset)
    EVT_UPDATE_UI(ID_FACTORY_SETTINGS, MainFrame::OnUpdateFactorySettings)
    EVT_MENU(ID_SHOW_ACTUAL_VALUES, MainFrame::OnShowActualValues)
    EVT_MENU(ID_SHOW_PARAMETERS, MainFrame::OnShowParameters)
    EVT_MENU(ID_SHOW_DEVICE_INFO, MainFrame::OnShowDeviceInfo)
    EVT_MENU(ID_SHOW_ERROR_STATE, MainFrame::OnShowErrorState)
    EVT_MENU(ID_SHOW_CONTROL, MainFrame::OnShowControl)
    EVT_MENU(ID_SHOW_OSCILLOSCOPE, MainFrame::OnShowOscilloscope)
    EVT_MENU(ID_SHOW_DEVELOPER, MainFrame::OnShowDeveloper)
    EVT_MENU(ID_SHOW_DEVICE_UTILIZATION, MainFrame::OnShowDeviceUtilization)
    EVT_MENU(ID_SHOW_MULTI_PUMP, MainFrame::OnShowMultiPump)
    EVT_MENU(ID_PARAMETER_ADMINISTRATION, MainFrame::OnParameterAdministration)
    EVT_MENU(ID_MMI_ADMINISTRATION, MainFrame::OnMMIAdministration)
    EVT_MENU(ID_SAVE_MOTOR_PARAMETERS, MainFrame::OnSaveMotorParameters)
    EVT_MENU(ID_SAVE_PARAMETER_UPDATE, MainFrame::OnSaveParameterUpdate)
    EVT_MENU(ID_ACCESS_LEVEL, MainFrame::OnAccessLevel)
    EVT_MENU(ID_EXPORT_ETHERCAT, MainFrame::OnExportEtherCAT)
    EVT_MENU(ID_SELECT_LANGUAGE, MainFrame::OnSelectLanguage)
    EVT_MENU(ID_PROFINET_NAME, MainFrame::OnProfinetName)
    EVT_MENU(ID_BLUETOOTH_NAME, MainFrame::OnBluetoothName)
    EVT_MENU(ID_DELETE_ERROR_HISTORY, MainFrame::OnDeleteErrorHistory)
    EVT_MENU(ID_RESET_ETHERNETIP, MainFrame::OnResetEthernetip)
    EVT_MENU(ID_FACTORY_SETTINGS, MainFrame::OnFactorySettings)
    EVT_MENU(ID_EXPORT_ALL_XML, MainFrame::OnExportAllXML)
    EVT_MENU(ID_EXPORT_PARAMETER_XML, MainFrame::OnExportParameterXML)
    EVT_MENU(ID_DECODE_FILE, MainFrame::OnDecodeFile)
    EVT_MENU(ID_CHECK_DEVICE_TEXT, MainFrame::OnCheckDeviceText)
    EVT_UPDATE_UI(ID_EXPORT_ALL_XML, MainFrame::OnUpdateNeedsDocument)
    EVT_UPDATE_UI(ID_EXPORT_PARAMETER_XML, MainFrame::OnUpdateNeedsDocument)
    EVT_UPDATE_UI(ID_CHECK_DEVICE_TEXT, MainFrame::OnUpdateNeedsDocument)
    EVT_MENU(ID_TOGGLE_SIDE_BAR, MainFrame::OnToggleSideBar)
    EVT_MENU(ID_TOGGLE_TASK_BAR, MainFrame::OnToggleTaskBar)
    EVT_MENU(ID_CLOSE_ALL_WINDOWS, MainFrame::OnCloseAllWindows)
    EVT_MENU(wxID_HELP_CONTENTS, MainFrame::OnNothing)
    EVT_MENU(wxID_HELP_INDEX, MainFrame::OnNothing)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(ID_CUSTOM_TOOL1, MainFrame::OnCustomTool1)
    EVT_MENU(ID_CUSTOM_TOOL2, MainFrame::OnNothing)
    EVT_MENU(ID_CUSTOM_TOOL3, MainFrame::OnNothing)
    EVT_MENU(ID_CUSTOM_TOOL4, MainFrame::OnNothing)
    EVT_MENU(ID_RECONNECT_AS_PENDARO, MainFrame::OnReconnectAsPendaro)
    EVT_CHECKBOX(ID_AUTO_WRITE_CHECK_BOX, MainFrame::OnAutoWriteCheckBox)
    wx__DECLARE_EVT1(mvxEVT_REFRESH_TIMER, ID_REFRESH_TIMER, wxCommandEventHandler(MainFrame::OnRefreshTimer))
    EVT_TIMER(ID_TIMER, MainFrame::OnTimer)
    wx__DECLARE_EVT1(mvxEVT_COMMAND_STRING, wxID_ANY, wxCommandEventHandler(MainFrame::OnCommandString))
    EVT_COMMAND_ENTER(ID_VALUE_NOTIFICATION, MainFrame::OnValueNotification)
    EVT_AUI_PANE_CLOSE(MainFrame::OnPaneClose)
    EVT_SIZE(MainFrame::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

MainFrame::FontsLoaded::FontsLoaded() { mvx::FontConfigStart::Wait(); }

// Sets up the members alone: no window, menus or running timer exist after it, unlike after the
// constructor with arguments.
MainFrame::MainFrame() : m_timer(this, ID_TIMER) {}

// The steps depend on their order: the default size is set before the stored layout may replace
// it, and the menus exist before UpdateCommands runs.
MainFrame::MainFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title)
    : mvx::DocFrame(manager, parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame"),
      m_timer(this, ID_TIMER) {
    // Pairs with UnInit in the destructor: the manager handles the frame's events from here on and
    // must be detached before the frame goes.
    m_dockingManager.SetManagedWindow(this);
    // Its menus and tools are kept by update-UI handlers.
    mvx::AskForUpdateUi(this);
    // GTK's tool tips break lines at line separators by themselves, so the
    // frame needs no tool tip that teaches the shared tool-tip control to.
    SetTitle(DisplayName() + " " + mvx::GetFileVersionText());
    mvx::SetAppIcon(this);
    SetSize(wxSize(1000, 700));
    CreateMenuBar();
    const bool restored = RestorePaneSettings();
    // Read before SetClientSize below, because that call makes the outer size grow by the window
    // frame. The later correction needs the outer size as it was restored. Its callback holds a
    // shared pointer to the flag, not the frame, so the flag outlives a frame destroyed in the
    // meantime.
    const wxSize restoredSize = GetSize();
    // Given only an outer size (the default one, or the one stored by the
    // last run) before the window manager has reported the size of its
    // frame, GTK shrinks the window to that frame for a moment once the
    // report comes after the first show: the menu bar is laid out narrower
    // than its items ("gtk_distribute_natural_allocation" assertion), the
    // window loses its place and the minimum size is what the run then
    // stores. A client size the toolkit was told of is kept, and the window
    // grows by the frame: the default size is meant inside the frame, a
    // stored one is the outer size it was saved as and is set again once the
    // frame is known.
    SetClientSize(GetClientSize());
    UpdateCommands();
    m_timer.Start(kTimerPeriodMs);
    SetMinSize(wxSize(700, 500));
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    // Also a stored size equal to the default one, which is meant inside
    // the frame.
    if (restored)
        mvx::KeepOuterSizeOnceFramed(this, restoredSize, [wanted = m_storedSizeWanted] { return *wanted; });
    InitConnectionCommands();
}

// Handlers added with Bind are tried before the static event table of the base class, so
// OnFramePaint decides first whether the manager's own painting runs at all.
MainDockingManager::MainDockingManager() { Bind(wxEVT_PAINT, &MainDockingManager::OnFramePaint, this); }

// A live page repaints its fields many times a second, and the toolkit hands
// each of those areas to the frame too. The captions, borders and sashes lie
// outside the docked pane windows, which cover what lies beneath them: an
// area inside those windows alone needs none of it drawn again.
void MainDockingManager::OnFramePaint(wxPaintEvent& event) {
    // Without a managed window there is no region to test, so the event goes on to the base class.
    wxWindow* frame = GetManagedWindow();
    if (!frame) {
        event.Skip();
        return;
    }
    // Starts with the area to be redrawn and takes away each docked pane. For example, an area at
    // (300, 200) of 100 by 20 lies whole inside a pane at (250, 100) of 700 by 500, so nothing is
    // left and the drawing is skipped. An area reaching past the pane's edge leaves a rest and is
    // drawn.
    wxRegion uncovered = frame->GetUpdateRegion();
    const wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount() && !uncovered.IsEmpty(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        // A floating pane has its floating frame as parent, so its rectangle is in other
        // coordinates and covers nothing here. Hidden windows cover nothing either.
        if (pane.IsShown() && pane.window && pane.window->GetParent() == frame && pane.window->IsShown())
            uncovered.Subtract(pane.window->GetRect());
    }
    if (!uncovered.IsEmpty()) {
        // Skipping passes the event on to the painting of wxAuiManager. It then draws for the
        // whole update region, not just for the uncovered rest.
        event.Skip();
        return;
    }
    // A paint handler must create a paint DC even when it draws nothing: this marks the region as
    // painted, and without it the system would go on asking for the same area.
    wxPaintDC dc(frame);
}

// The base class makes the frame as usual; the request for idle events is all that is added, and
// it must come before the frame is handed back for use.
wxAuiFloatingFrame* MainDockingManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    mvx::AskForIdleEvents(frame);
    return frame;
}

// The layout is saved while the manager still knows its panes, so this comes before UnInit.
MainFrame::~MainFrame() {
    SavePaneSettings();
    // The file history holds a plain pointer to this menu, which is deleted with the menu bar.
    // Left registered, it would be written to when another window next adds a file.
    if (m_docManager && m_recentFilesMenu)
        m_docManager->FileHistoryRemoveMenu(m_recentFilesMenu);
    m_dockingManager.UnInit();
    // A shown menu belongs to the bar too: taken out first, it is deleted
    // once.
    HideSelectionMenu();
    HideAdministrationMenu();
    HideOscilloscopeMenu();
    HideParameterMenu();
}

// A null result and a frame of another class both fail the cast and lead to a new frame. The new
// frame has no parent, so it stands alone, and it is placed here but not shown.
MainFrame* MainFrame::GetUnusedFrame(wxDocManager* manager) {
    if (auto* frame = dynamic_cast<MainFrame*>(mvx::DocFrame::FindFrameWithoutDocument()))
        return frame;
    auto* frame = new MainFrame(manager, nullptr, 0, DisplayName());
    frame->CascadePosition();
    return frame;
}

// Each menu passes to the bar and the bar to the frame, which deletes them, so the creating
// methods return menus without keeping ownership.
void MainFrame::CreateMenuBar() {
    mainstatus::Create(this);
    ShowAccessLevelField();

    auto* bar = new wxMenuBar;
    bar->Append(CreateFileMenu(), mvx::libtext::MenuFile.GetText());
    bar->Append(CreateDeviceMenu(), apptext::MenuDevice.GetText());
    bar->Append(CreateExtraMenu(), mvx::libtext::MenuExtra.GetText());
    bar->Append(CreateWindowMenu(), shelltext::Window.GetText());
    bar->Append(CreateHelpMenu(), mvx::libtext::MenuHelp.GetText());
    SetMenuBar(bar);
}

wxMenu* MainFrame::CreateFileMenu() {
    using namespace mvx::libtext;
    auto* menu = new wxMenu;
    Append(menu, wxID_OPEN, MenuFileOpen, HelpFileOpen);
    menu->AppendSeparator();
    Append(menu, wxID_CLOSE, MenuFileClose, HelpFileClose);
    Append(menu, wxID_SAVE, MenuFileSave, HelpFileSave);
    Append(menu, wxID_SAVEAS, MenuFileSaveAs, HelpFileSaveAs);
    menu->AppendSeparator();
    // The pointer is kept so that the destructor can unregister the menu. Without a document
    // manager the submenu is still added but stays empty.
    m_recentFilesMenu = new wxMenu;
    if (m_docManager) {
        m_docManager->FileHistoryUseMenu(m_recentFilesMenu);
        // Registering the menu covers later changes of the history; the files already in it have
        // to be added by this separate call.
        m_docManager->FileHistoryAddFilesToMenu(m_recentFilesMenu);
    }
    menu->Append(ID_RECENT_FILES, MenuFileRecent.GetText(), m_recentFilesMenu);
    menu->AppendSeparator();
    Append(menu, wxID_EXIT, MenuFileExit, HelpFileExit);
    return menu;
}

wxMenu* MainFrame::CreateDeviceMenu() {
    auto* menu = new wxMenu;
    Append(menu, ID_CONNECT, apptext::MenuDeviceConnect, apptext::MenuHelpDeviceConnect);
    Append(menu, ID_CLOSE_DOCUMENT, mvx::libtext::MenuFileClose, shelltext::HelpDeviceClose);
    menu->AppendSeparator();
    Append(menu, ID_FILE_DOWNLOAD, apptext::MenuDeviceDownloadFile, apptext::MenuHelpDeviceDownloadFile);
    Append(menu, ID_FIRMWARE_UPDATE, shelltext::DeviceFirmwareUpdate, shelltext::HelpDeviceFirmwareUpdate);
    Append(menu, ID_LANGUAGE_TEXT_DOWNLOAD, shelltext::DeviceLanguageTextDownload,
           shelltext::HelpDeviceLanguageTextDownload);
    Append(menu, ID_FACTORY_SETTINGS, shelltext::DeviceFactorySettings, shelltext::HelpDeviceFactorySettings);
    Append(menu, ID_RESET_DEVICE, shelltext::DeviceReset, shelltext::HelpDeviceReset);
    // Below this level the item does not exist at all, so code that looks it up must expect not to
    // find it.
    if (HasAccessLevel(KESTROpc::AccessOEM))
        Append(menu, ID_DISCONNECT_MENU, apptext::MenuDeviceDisconnect, apptext::MenuHelpDeviceDisconnect,
               wxITEM_CHECK);
    return menu;
}

wxMenu* MainFrame::CreateExtraMenu() {
    auto* menu = new wxMenu;
    Append(menu, ID_SELECT_LANGUAGE, mvx::libtext::MenuExtraLanguage, mvx::libtext::HelpExtraLanguage);
    Append(menu, ID_ACCESS_LEVEL, shelltext::ExtraAccessLevel, shelltext::HelpExtraAccessLevel);
    // The customer command has no place of its own; it is offered where
    // its extension is installed.
    if (MakerRegistry::GetCustomToolDialog() && wxFileName::FileExists(GetProgramFilePath(L"custom1/choices.xml"))) {
        menu->AppendSeparator();
        Append(menu, ID_CUSTOM_TOOL1, g_extraCustom1, g_helpExtraCustom1);
    }
    // Loading also reports faulty lines, so a developer sees those messages each time a frame
    // builds this menu.
    if (HasAccessLevel(KESTROpc::AccessDeveloper)) {
        m_toolList = LoadToolList();
        // Cuts from the end, keeping the first entries. With a limit of 10, a list of 13 would
        // lose the three from index 10 on.
        if (m_toolList.size() > size_t(kMaxTools))
            m_toolList.RemoveAt(kMaxTools, m_toolList.size() - kMaxTools);
        if (!m_toolList.empty()) {
            auto* tools = new wxMenu;
            // The entry's index is its id less ID_FIRST_TOOL: index 2 gets ID_FIRST_TOOL + 2. The
            // order of m_toolList must therefore not change while this menu is in use.
            for (size_t i = 0; i < m_toolList.size(); ++i) {
                wxArrayString fields;
                mvx::CsvString::Split(m_toolList[i], fields, wxString(), "\"");
                const int id = ID_FIRST_TOOL + static_cast<int>(i);
                // Reading the first field needs no check, since LoadToolList lets through just
                // lines with at least three fields and a non-empty first one.
                tools->Append(id, fields[0], fields[0]);
                Bind(wxEVT_MENU, &MainFrame::OnTool, this, id);
            }
            menu->AppendSeparator();
            menu->Append(ID_FIRST_TOOL, shelltext::ExtraTools.GetText(), tools);
        }
    }
    return menu;
}

wxMenu* MainFrame::CreateWindowMenu() {
    auto* menu = new wxMenu;
    Append(menu, ID_TOGGLE_SIDE_BAR, shelltext::WindowMyControls, shelltext::HelpWindowMyControls, wxITEM_CHECK);
    Append(menu, ID_TOGGLE_TASK_BAR, shelltext::WindowTaskbar, shelltext::HelpWindowTaskbar, wxITEM_CHECK);
    Append(menu, ID_CLOSE_ALL_WINDOWS, shelltext::WindowCloseAll, shelltext::HelpWindowCloseAll);
    return menu;
}

wxMenu* MainFrame::CreateHelpMenu() {
    auto* menu = new wxMenu;
    // ManualsMenu gives out the ids of the manuals, and OnManual passes the chosen id back to the
    // same object, which finds the file from it.
    m_manuals.AppendTo(menu, ID_MANUALS, this, &MainFrame::OnManual);
    menu->Append(wxID_ABOUT, mvx::libtext::MenuHelpAbout.GetText(DisplayName()),
                 mvx::libtext::HelpHelpAbout.GetText());
    return menu;
}

void MainFrame::OnManual(wxCommandEvent& event) { m_manuals.Open(event.GetId()); }

// Returns the accepted lines unsplit, so users of the list split them again with the same
// separators and quote. A missing file is a normal case and gives an empty list without a message,
// while one that exists but cannot be opened is reported.
wxArrayString MainFrame::LoadToolList() {
    wxArrayString list;
    const wxString path = GetDeveloperFilePath("tools.csv");
    if (!wxFileExists(path))
        return list;
    wxTextFile file;
    if (!file.Open(path)) {
        mvx::ShowError(this, apptext::ErrorE1003.GetText(path));
        return list;
    }
    // The header line is never read.
    for (size_t i = 1; i < file.GetLineCount(); ++i) {
        const wxString& line = file.GetLine(i);
        if (line.empty())
            continue;
        wxArrayString fields;
        mvx::CsvString::Split(line, fields, wxString(), "\"");
        // Gives an empty text for a field that is not there, so that a line with too few fields
        // can be checked and shown in the message without reading past the array.
        const auto field = [&](size_t n) { return n < fields.size() ? fields[n] : wxString(); };
        const wxString type = field(1);
        // The second field must be exactly "wait" or "nowait", in lower case. The fields "Editor",
        // "nowait", "edit" pass; "Editor", "later", "edit" are reported and left out, and the
        // lines after them are still read.
        if (fields.size() < 3 || field(0).empty() || (type != "wait" && type != "nowait") || field(2).empty()) {
            mvx::ShowError(this, apptext::ErrorE1011.GetText(wxString::Format("%zu", i + 1), field(0), type,
                                                              field(2)));
            continue;
        }
        list.Add(line);
    }
    return list;
}

// Runs for a close by the user and for one that cannot be refused. With no document the frame is
// destroyed straight away.
void MainFrame::OnClose(wxCloseEvent& event) {
    if (HasDocument() && !m_closePending) {
        // Set before the document closes: if that sends this frame another close event, the
        // handler goes past this block instead of closing the same document twice.
        m_closePending = true;
        // The second argument forces the document to close when the event cannot be vetoed.
        // Otherwise the document may refuse, for instance when the user cancels the question about
        // unsaved changes.
        if (!m_docManager || !m_docManager->CloseDocument(GetDocument(), !event.CanVeto())) {
            // Cleared after a refusal so that the next attempt to close asks the document again.
            m_closePending = false;
            event.Veto();
            return;
        }
    }
    // Destroy puts off the deletion of a frame until pending events are handled, so this handler
    // can still return normally.
    Destroy();
}

// Turns the close button of a bar into its menu command, so that both ways of hiding it run the
// same code.
void MainFrame::OnPaneClose(wxAuiManagerEvent& event) {
    const wxString name = event.GetPane() ? event.GetPane()->name : wxString();
    int id = 0;
    if (name == kSideBarPane)
        id = ID_TOGGLE_SIDE_BAR;
    else if (name == kTaskBarPane)
        id = ID_TOGGLE_TASK_BAR;
    // Any other pane is left to the docking manager, which closes it in its own way.
    if (id == 0) {
        event.Skip();
        return;
    }
    // A click on a checked item clears the check before its command is sent, and this does the
    // same for the posted command. The lookup guards against a menu bar without the item.
    if (wxMenuBar* bar = GetMenuBar())
        if (bar->FindItem(id))
            bar->Check(id, false);
    // The toggle command hides the pane, so that its layout is kept.
    wxCommandEvent command(wxEVT_MENU, id);
    // Posting copies the event and runs the command after this handler has returned, when the
    // docking manager is done with the close. The veto keeps the manager from closing the pane
    // itself.
    wxPostEvent(this, command);
    event.Veto();
}
