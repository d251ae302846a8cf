#pragma once

// The program's main window: one per document (a drive connection or an
// opened file), reused for the next document when its own closes. It holds
// the fixed menus, the status bar, the docking manager of its panes and a
// one-second timer through which it follows its document.

#include "documents/commandids.h"
#include "gui/docframe.h"
#include "shell/manualsmenu.h"

#include <wx/aui/framemanager.h>
#include <wx/timer.h>

#include <cstdint>
#include <map>
#include <memory>

struct BatchSettings;
class InverterDocument;
namespace mvx {
class CommandString;
}
class MainPanel;
class SideBarPanel;
class TaskBarPanel;
class wxCheckBox;

// The frame's docking manager: a pane floated off the frame gets a frame of
// its own, whose idle handler ends a drag that docks it again.
class MainDockingManager : public wxAuiManager {
public:
    MainDockingManager();
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;

private:
    void OnFramePaint(wxPaintEvent& event);
};

class MainFrame : public mvx::DocFrame {
public:
    // The frame's command and window ids (documents/commandids.h), also as
    // MainFrame::ID_...; the toolkit's standard ids serve open, close,
    // save, save as, exit and about.
    using enum CommandId;
    static constexpr int kTimerPeriodMs = 1000;
    // The part of the window's width that the centre page keeps however
    // wide the side panes want to be: 1/kMinCentreShare.
    static constexpr int kMinCentreShare = 3;
    // A Bluetooth serial link needs this long after a failed connect before
    // the port is opened again.
    static constexpr int kBluetoothRetryDelayMs = 500;
    // Manual and tool entries take the ids up to the next fixed id; the
    // entries beyond are left out rather than given a fixed command's id.
    static constexpr int kMaxManuals = ID_REFRESH_TIMER - ID_FIRST_MANUAL;
    static constexpr int kMaxTools = ID_RECONNECT_AS_PENDARO - ID_FIRST_TOOL;

    MainFrame();
    MainFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title);
    ~MainFrame() override;

    // The first frame without a document, else a new one placed 30 pixels
    // right and down of the frames before it.
    static MainFrame* GetUnusedFrame(wxDocManager* manager);

    void SetDocument(wxDocument* document) override;
    InverterDocument* GetInverterDocument() const;
    void SetBatchSettings(const BatchSettings* settings) { m_batchSettings = settings; }
    const BatchSettings* GetBatchSettings() const { return m_batchSettings; }

    // The frame follows its document: called by the main view on every
    // document update.
    void RefreshDocumentView();
    void OnDocumentReady();
    void CloseViewFrames();
    // Checks the S-record file whole, then programs the drive on the port
    // (empty: the document's, else the user picks one): 5100 when the
    // drive took every record and is back in normal operation, else 5101.
    // With a version text ("major.minor") the drive's firmware is checked
    // first: equal versions need no update.
    int32_t UpdateFirmware(const wxString& file, const wxString& version, const wxString& portText);
    // Writes the parameters of a parameter, motor or update file into the
    // drive (on the document's connection, the port, or one the user
    // picks): 5100 when every selected id was written, else 5101.
    int32_t DownloadFile(const wxString& file, const wxString& portText);
    // Writes the drive's parameter and MMI texts of the language (code
    // selects the texts, name is shown in the check's messages): 5100 or
    // 5101.
    int32_t WriteLanguageTexts(const wxString& code, const wxString& name, const wxString& portText);
    void ExchangeForDeviceDocument(InverterDocument* file, const wxString& portText);

    // Batch jobs on a drive of their own, each through a temporary
    // connection to the port (empty: the user picks one); 5100 or 5101.
    int32_t ResetDeviceError(const wxString& portText);
    // The drive's parameters and MMI data read, then saved by the export
    // text's prefix: "::" the complete XML, ":#:" the XML of groups 2 and
    // 14, ":d:" a parameter update file, none a device parameter file.
    int32_t SaveDeviceData(const wxString& exportText, const wxString& portText);
    // The drive's identification as an end-of-line record.
    int32_t WriteEOLData(const wxString& file, const wxString& portText);
    // Whether a batch run was asked to download this file (-d); a firmware
    // update downloads its same-named parameter update file only then.
    bool IsBatchDownloadFile(const wxString& file) const;
    // A batch download file already written, which the run does not write
    // a second time.
    void MarkBatchFileDownloaded(const wxString& file);
    // Raises the document's parameter view of that name, or opens one of the
    // parameter frame kind; false without a document.
    bool ShowParameterView(const wxString& name, int32_t kind);
    void ShowAccessLevelField();
    // Raises the document's tool view of that name, else opens a new one of
    // the frame kind.
    void ShowDocumentView(const wxString& viewName, int32_t frameType);

    // Builds the frame's menus, tools and fields for the working access
    // level; activate brings it to the front. The document's tool frames
    // are closed, or handed to the new frame when they are kept.
    enum class ToolFrames { Close, Keep };
    void RecreateFrame(bool activate, ToolFrames toolFrames = ToolFrames::Close);
    void ResetKestroFactorySettings();
    void ResetPendaroFactorySettings();

    void UpdateCommands();
    void UpdateConnectionCommands();

    // The menus that follow the document (mainframestates.cpp). Show hides
    // first; a menu whose neighbour is missing is not inserted.
    void ShowSelectionMenu();
    void HideSelectionMenu();
    void ShowAdministrationMenu();
    void HideAdministrationMenu();
    void ShowOscilloscopeMenu();
    void HideOscilloscopeMenu();
    void ShowParameterMenu();
    void HideParameterMenu();
    // The Oscilloscope and Parameter menus come from layers above the
    // shell, which register their makers (shell/makerregistry.h); without
    // one the menu is not shown.

    // The tool bar of a ready document, built anew from its kind and
    // content (mainframetoolbar.cpp).
    void RebuildToolBar();
    void DestroyToolBar();
    // Tools with their labels while the window is wide enough for them,
    // else the pictures alone (the labels stay as tool tips): GTK drops the
    // tools and controls that do not fit, without an overflow menu.
    void FitToolBarLabels();
    wxCheckBox* GetAutoWriteCheckBox() const { return m_autoWriteCheckBox; }

    // Opens (or activates) the connection document of the port text and
    // remembers the port for the next Connect.
    void OpenPortDocument(wxString portText);

    // Centre pane.
    void ShowWelcomePage();
    void ShowEmptyPage();
    void ShowSchematicPane();
    void ShowConnectPane();
    void ShowLogPane();
    void ShowScopePane();
    void ShowParameterPane(int32_t filterGroup);
    // The whole text of the last command string that chose a centre page.
    const wxString& GetLastPageCommand() const { return m_lastPageCommand; }
    void ShowActualValuesPane();
    void ShowErrorStatePane();
    void ShowControlPane();
    void ShowDeveloperPane();
    void ShowDeviceUtilizationPane();
    void ShowMultiPumpPane();
    void ClearCentrePane();
    bool IsScopeCentrePane() const;
    void UpdateScopeControlPanel();
    void CloseOnlineScopeFrame();
    MainPanel* GetCentrePanel() const { return m_centrePanel; }

    // Side bar and task bar: rebuilt on every show, their pane layouts kept
    // in the window settings.
    void ShowSideBar();
    void HideSideBar();
    void ShowTaskBar();
    void HideTaskBar();
    SideBarPanel* GetSideBar() const { return m_sideBar; }
    TaskBarPanel* GetTaskBar() const { return m_taskBar; }

    // True when the geometry stored by the last run was applied.
    bool RestorePaneSettings();
    void SavePaneSettings();
    // The docks of the task bar and the side bar: with toBest, each as wide
    // as its panel needs (the docking manager gives a new dock at most 30 %
    // of the window, and keeps a dock's width when its panel shrinks);
    // then, whatever the user or the panels chose, narrowed down to what
    // their content needs whole while the centre page lacks the width its
    // content needs (MainPanel::GetContentWidth), the side bar below that
    // if still needed, and further so that the centre page keeps a third
    // of the window (kMinCentreShare). A dock that gave way gets its width
    // back, as far as the centre can spare, once the window grows again.
    void FitSidePanes(bool toBest);
    // The outer rectangle of the shown window where the window manager has
    // framed it; the toolkit's own rectangle while it is not framed.
    wxRect GetFramedRect() const;
    // The window and its frame as the X server has them, where the window
    // manager framed it; the toolkit's own rectangle while it is not framed.
    wxRect GetFrameExtents() const;

    const wxArrayString& GetManualList() const { return m_manuals.GetFiles(); }
    const wxArrayString& GetToolList() const { return m_toolList; }
    wxMenu* GetRecentFilesMenu() const { return m_recentFilesMenu; }
    wxAuiManager& GetDockingManager() { return m_dockingManager; }
    // The valid lines of "tools.csv" in the developer folder.
    wxArrayString LoadToolList();

    // The values of a parameter file's parameters into the document, marked
    // as changed; false (with the error shown) when the file is no parameter
    // file of the document's family.
    bool ImportParameterFile(const wxString& path);

protected:
    void OnInternalIdle() override;

private:
    void Init();
    void CreateMenuBar();
    wxMenu* CreateFileMenu();
    wxMenu* CreateDeviceMenu();
    wxMenu* CreateExtraMenu();
    wxMenu* CreateWindowMenu();
    wxMenu* CreateHelpMenu();
    void ReplaceCentrePage(MainPanel* panel, const wxString& paneName);
    // A page of the document that the program does not draw yet.
    void ShowDocumentPage(const wxString& paneName);
    void ApplyDocumentCommandStates();
    void ApplyConnectionCommandStates();
    void ExecuteBatch();
    // The batch steps of mainframebatch.cpp.
    void RefreshBatchLog();
    void FailBatch();
    void EndBatchRun();
    bool RunBatchDownloads(const wxString& portText);

    // 8.110 window and pane close
    void OnClose(wxCloseEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);

    // Following the document.
    void OnTimer(wxTimerEvent& event);
    void OnValueNotification(wxCommandEvent& event);
    void OnAutoWriteMenu(wxCommandEvent& event);
    void OnAutoWriteCheckBox(wxCommandEvent& event);
    void OnCloseDocument(wxCommandEvent& event);
    void OnCloseAllWindows(wxCommandEvent& event);
    void OnReconnectAsPendaro(wxCommandEvent& event);
    // Connection commands.
    void InitConnectionCommands();
    void OnReconnectTimer(wxTimerEvent& event);
    void ReconnectAsPendaro();
    void SetDisconnectToolHelp(bool pressed);
    void OnAccessLevelFieldDClick(wxMouseEvent& event);
    void OnControlFieldDClick(wxMouseEvent& event);

    // Panes.
    void OnToggleSideBar(wxCommandEvent& event);
    void RunSideBarCommand(const mvx::CommandString& command);
    void OnToggleTaskBar(wxCommandEvent& event);
    void OnRefreshTimer(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    // Command states.
    void OnUpdateReset(wxUpdateUIEvent& event);
    void OnUpdateFactorySettings(wxUpdateUIEvent& event);
    void OnUpdateNeedsDocument(wxUpdateUIEvent& event);

    // The parameter file import: the values of the file's parameters go
    // into the document (mainframeimport.cpp).
    void OnImportParameters(wxCommandEvent& event);

    // Commands whose work the program does not have yet; see
    // mainframecommands.cpp.
    void OnConnect(wxCommandEvent& event);
    void OnDisconnectTool(wxCommandEvent& event);
    void OnDownloadData(wxCommandEvent& event);
    void OnWriteToDevice(wxCommandEvent& event);
    void OnReadFromDevice(wxCommandEvent& event);
    // Whether a modal dialog of another main window runs now.
    bool OtherWindowIsModal() const;
    void OnReadWaitTimer(wxTimerEvent& event);
    void OnSelfCommissioning(wxCommandEvent& event);
    void OnFirmwareUpdate(wxCommandEvent& event);
    void OnFileDownload(wxCommandEvent& event);
    void OnLanguageTextDownload(wxCommandEvent& event);
    void OnResetDevice(wxCommandEvent& event);
    void OnDisconnectMenu(wxCommandEvent& event);
    void OnShowActualValues(wxCommandEvent& event);
    void OnShowParameters(wxCommandEvent& event);
    void OnShowDeviceInfo(wxCommandEvent& event);
    void OnShowErrorState(wxCommandEvent& event);
    void OnShowControl(wxCommandEvent& event);
    void OnShowOscilloscope(wxCommandEvent& event);
    void OnShowDeveloper(wxCommandEvent& event);
    void OnShowDeviceUtilization(wxCommandEvent& event);
    void OnShowMultiPump(wxCommandEvent& event);
    void OnParameterAdministration(wxCommandEvent& event);
    void OnMMIAdministration(wxCommandEvent& event);
    void OnSaveMotorParameters(wxCommandEvent& event);
    void OnSaveParameterUpdate(wxCommandEvent& event);
    void OnAccessLevel(wxCommandEvent& event);
    void OnExportEtherCAT(wxCommandEvent& event);
    void OnSelectLanguage(wxCommandEvent& event);
    void OnProfinetName(wxCommandEvent& event);
    void OnBluetoothName(wxCommandEvent& event);
    void OnDeleteErrorHistory(wxCommandEvent& event);
    void OnResetEthernetip(wxCommandEvent& event);
    void OnFactorySettings(wxCommandEvent& event);
    void OnExportAllXML(wxCommandEvent& event);
    void OnExportParameterXML(wxCommandEvent& event);
    void OnDecodeFile(wxCommandEvent& event);
    void OnCheckDeviceText(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnCustomTool1(wxCommandEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnManual(wxCommandEvent& event);
    void OnCommandString(wxCommandEvent& event);
    void RunDeviceConnectCommand(const wxString& portText, bool fromPage);
    void OnWaitToolEnded(wxDocument* closedDocument);
    void OnNothing(wxCommandEvent&) {}

    bool m_firstIdle = true;
    bool m_closePending = false;
    ManualsMenu m_manuals{ID_FIRST_MANUAL, kMaxManuals};
    wxMenu* m_recentFilesMenu = nullptr;
    wxMenu* m_selectionMenu = nullptr;
    wxMenu* m_administrationMenu = nullptr;
    wxMenu* m_oscilloscopeMenu = nullptr;
    wxMenu* m_parameterMenu = nullptr;
    MainPanel* m_centrePanel = nullptr;
    SideBarPanel* m_sideBar = nullptr;
    // The widths the side panes' docks had before they gave way to the
    // centre page, until they have them again.
    std::map<wxWindow*, int> m_dockWidthsGiven;
    // A fit of the side panes waits for the side bar's new size.
    bool m_refitPending = false;
    TaskBarPanel* m_taskBar = nullptr;
    // The docking manager's art makes the window's first fonts: the font
    // configuration, loading beside the start, is ready before it.
    struct FontsLoaded {
        FontsLoaded();
    } m_fontsLoaded;
    MainDockingManager m_dockingManager;
    int32_t m_lastDocumentState = 0;
    wxTimer m_timer;
    // The size stored by the last run is still to be applied once the
    // window is framed; a frame that replaces another one takes that one's.
    std::shared_ptr<bool> m_storedSizeWanted = std::make_shared<bool>(true);
    wxArrayString m_toolList;
    wxCheckBox* m_autoWriteCheckBox = nullptr;
    // The tool bar's width with its labels, as it was built.
    int m_labelledToolBarWidth = 0;
    wxString m_sideBarName;
    const BatchSettings* m_batchSettings = nullptr;
    wxArrayString m_batchFilesDone;
    wxString m_lastPageCommand;
    wxTimer m_reconnectTimer;
    wxString m_reconnectPort;
    // A first read that waits for another window's modal dialog to end.
    wxTimer m_readWaitTimer;
    bool m_waitToolRunning = false;

    wxDECLARE_DYNAMIC_CLASS(MainFrame);
    wxDECLARE_EVENT_TABLE();
};
