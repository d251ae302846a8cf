/*
 * Runs the parameter window in four kinds, which share one grid and differ in menus, tool bar,
 * title and the setup call the grid gets. The constructor builds menus and an empty grid; the
 * first idle call adds the tool bar, restores the group, shows the frame and fills the grid. From
 * then on m_filterGroup links the selector and the grid: a choice, a document notification or a
 * finished read updates it before the grid uses it. The destructor stores the group and the
 * geometry for the next frame.
 */
#include "paramedit/parameterframe.h"

#include "comm/spfnativeid.h"
#include "core/numberparse.h"
#include "documents/inverterdocument.h"
#include "documents/readmmidatadialog.h"
#include "documents/readparametersdialog.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/combobox.h"
#include "gui/docmanager.h"
#include "gui/menuhelpers.h"
#include "gui/statusbar.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergrid.h"
#include "paramedit/parametermenu.h"
#include "shell/programfolders.h"
#include "shell/tooldata.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

namespace {

mvx::ResText NameNormal(L"ParameterFrame", L"NameNormal", L"Parameter");
mvx::ResText NameAdmin(L"ParameterFrame", L"NameAdmin", L"Parameter Administration");
mvx::ResText NameMMIAdmin(L"ParameterFrame", L"NameMMIAdmin", L"MMI Administration");
mvx::ResTextMenu FileNormal(L"ParameterFrame", L"FileNormal", L"&Parameter");
mvx::ResTextMenu FileAdmin(L"ParameterFrame", L"FileAdmin", L"&Parameter Administration");
mvx::ResTextMenu FileMMIAdmin(L"ParameterFrame", L"FileMMIAdmin", L"&MMI Administration");
mvx::ResTextMenu MenuNewParameter(L"ParameterFrame", L"file.new", L"&New Parameter");
mvx::ResTextMenu HelpNewParameter(L"ParameterFrame", L"help file.new", L"Insert new Parameter");
mvx::ResTextMenu MenuNewMMIEntry(L"ParameterFrame", L"file.newMMI", L"&New MMI-Entry");
mvx::ResTextMenu HelpNewMMIEntry(L"ParameterFrame", L"help file.newMMI", L"Insert new MMI-Entry");
mvx::ResTextMenu MenuImportPara(L"ParameterFrame", L"file.importPara", L"&Import para config file");
mvx::ResTextMenu HelpImportPara(L"ParameterFrame", L"help file.importPara", L"Import para config file");
mvx::ResTextMenu MenuImportMMI(L"ParameterFrame", L"file.importMMI", L"&Import HMI config file");
mvx::ResTextMenu HelpImportMMI(L"ParameterFrame", L"help file.importMMI", L"Import HMI config file");
mvx::ResText NewEntryMessage(L"TextEntryDlg", L"message", L"Enter index for new entry");
mvx::ResText NewEntryTitle(L"TextEntryDlg", L"title", L"New Entry");

constexpr int kWidth = 450;
constexpr int kHeight = 600;
// The drive keeps this many MMI records and parameter records of group 2.
constexpr int64_t kLastMmiIndex = 1023;
// Both limits are the last index allowed, not a count: AddNewEntry accepts 480 here and refuses
// 481.
constexpr int64_t kLastKestroParameterIndex = 480;

// Write selections of the read-write commands by kind.
constexpr int32_t kWriteSelection[] = {
    InverterDocument::WriteModifiedValuesOrAsk,      // ParValue
    InverterDocument::WriteModifiedParametersOrAsk,  // ParAdmin
    InverterDocument::WriteModifiedValuesOrAsk,      // ParSelect
    InverterDocument::WriteModifiedMMIOrAsk,         // MMIAdmin
};

// Guards the tables below that are indexed directly by kind. They hold four entries in the order
// ParValue, ParAdmin, ParSelect, MMIAdmin, so a new kind needs an entry in each of them as well as
// a wider range here.
bool IsKind(int32_t kind) { return kind >= ParameterFrame::ParValue && kind <= ParameterFrame::MMIAdmin; }

void Append(wxMenu* menu, int id, const mvx::ResText& text, const mvx::ResText& help,
            wxItemKind kind = wxITEM_NORMAL) {
    menu->Append(id, text.GetText(), help.GetText(), kind);
}

// A ParAdmin frame offers the transfers only for the drive family that has
// a parameter administration on the drive.
bool OffersTransfers(int32_t kind, const InverterDocument* document) {
    return kind != ParameterFrame::ParAdmin || document->IsKestroFamily();
}

}  // namespace

// Abstract, because the class has no default constructor for the toolkit's dynamic creation to
// call.
wxIMPLEMENT_ABSTRACT_CLASS(ParameterFrame, InverterDocViewFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(ParameterFrame, InverterDocViewFrame)
    EVT_MENU(wxID_EXIT, ParameterFrame::OnExit)
    EVT_MENU(wxID_SAVE, ParameterFrame::OnSave)
    EVT_MENU(wxID_SAVEAS, ParameterFrame::OnSaveAs)
    EVT_UPDATE_UI(wxID_SAVE, ParameterFrame::OnUpdateSave)
    EVT_UPDATE_UI(wxID_SAVEAS, ParameterFrame::OnUpdateSave)
    EVT_MENU(ID_READ_FROM_DEVICE, ParameterFrame::OnRead)
    EVT_MENU(ID_WRITE_TO_DEVICE, ParameterFrame::OnWrite)
    EVT_MENU(ID_AUTO_WRITE, ParameterFrame::OnAutoWriteMenu)
    EVT_MENU(ID_NEW_ENTRY, ParameterFrame::OnNewEntry)
    EVT_MENU(ID_IMPORT_CONFIG_FILE, ParameterFrame::OnImport)
    EVT_COMBOBOX(ID_GROUP_SELECTOR, ParameterFrame::OnGroupSelected)
    EVT_CHECKBOX(ID_PARAMETER_AUTO_WRITE_CHECK_BOX, ParameterFrame::OnAutoWriteCheckBox)
    EVT_COMMAND_ENTER(ID_PARAMETER_FRAME_NOTIFICATION, ParameterFrame::OnDocumentNotification)
wxEND_EVENT_TABLE()
// clang-format on

ParameterFrame::ParameterFrame(int32_t kind, int32_t filterGroup, wxDocument* document, wxView* view,
                               wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
                               const wxString& name)
    : InverterDocViewFrame(document, view, parent, title, pos, size, wxDEFAULT_FRAME_STYLE, name),
      m_kind(kind),
      m_filterGroup(filterGroup) {
    // The toolkit would show a frame without a parent at once; this one
    // shows itself when it is filled.
    m_parameterMenu = std::make_unique<ParameterMenu>(this, GetInverterDocument());
    // Its save and import commands are kept by update-UI handlers.
    mvx::AskForUpdateUi(this);
    mvx::SetAppIcon(this);
    // BuildFileMenu fills part of its menu through m_parameterMenu, so that object must exist
    // before this call.
    BuildMenuBar();
    BuildPanel();
    // Comes after BuildPanel, whose SetSizeHints fits the frame to its contents and would undo a
    // size set earlier. A geometry the user left behind is applied later still and so wins over
    // this default.
    SetSize(wxSize(kWidth, kHeight));
    if (IsKind(m_kind)) {
        // Only the default name is replaced; a name chosen by the caller stays.
        if (GetName() == "frame")
            SetName(GetKindWindowName(m_kind));
        SetTitleText(GetKindTitle(m_kind));
    }
    mvx::RestoreWindowGeometry(this);
    // All three notifications arrive under one command id. OnDocumentNotification tells them apart
    // by the integer the event carries, so a further subscription also needs a case there.
    if (InverterDocument* doc = GetInverterDocument()) {
        doc->Subscribe(this, ID_PARAMETER_FRAME_NOTIFICATION, SPF::Id::kMmiDataRead);
        doc->Subscribe(this, ID_PARAMETER_FRAME_NOTIFICATION, SPF::Id::kCompareValuesChanged);
        doc->Subscribe(this, ID_PARAMETER_FRAME_NOTIFICATION, SPF::Id::kCaptionsChanged);
    }
}

ParameterFrame::~ParameterFrame() {
    // Settings are written first, while the frame still has its size, its name and its group.
    SaveSettings();
    if (m_grid) {
        // The grid would otherwise be destroyed with the other children by the base class, after
        // this class's members are gone. Destroying it here lets it go while the frame and the
        // parameter menu are still whole.
        m_grid->Destroy();
        m_grid = nullptr;
    }
    m_parameterMenu.reset();
}

wxString ParameterFrame::GetKindWindowName(int32_t kind) {
    static const wchar_t* const kNames[] = {L"ParValue", L"ParAdmin", L"ParSelect", L"MMIAdmin"};
    return IsKind(kind) ? wxString(kNames[kind]) : wxString();
}

wxString ParameterFrame::GetKindTitle(int32_t kind) {
    static const mvx::ResText* const kTitles[] = {&NameNormal, &NameAdmin, &NameNormal, &NameMMIAdmin};
    return IsKind(kind) ? kTitles[kind]->GetText() : wxString();
}

void ParameterFrame::SetDocument(wxDocument* document) {
    // The base class takes the new document first, so that GetInverterDocument() on the next line
    // is asked after the change. The grid and the parameter menu are told separately; leaving one
    // out would keep it working on the previous document.
    InverterDocViewFrame::SetDocument(document);
    InverterDocument* doc = GetInverterDocument();
    if (m_grid)
        m_grid->SetDocument(doc);
    if (m_parameterMenu)
        m_parameterMenu->SetDocument(doc);
}

// --- construction

void ParameterFrame::BuildMenuBar() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    auto* status = new mvx::StatusBar(this);
    SetStatusBar(status);
    // NoDevice stays only for a document without a device port. With a port the bar shows either
    // connected or disconnected, and OnViewActivated keeps that up to date.
    status->SetConnectionState(mvx::StatusBar::NoDevice);
    if (document->HasDevicePort())
        status->SetConnectionState(document->IsDriveReachable() ? mvx::StatusBar::Connected
                                                                : mvx::StatusBar::Disconnected);

    auto* bar = new wxMenuBar;
    if (wxMenu* file = BuildFileMenu(document)) {
        // The empty entry belongs to ParSelect. It is never read, since BuildFileMenu returns no
        // menu for that kind or for one outside the table.
        static const mvx::ResText* const kTitles[] = {&FileNormal, &FileAdmin, nullptr, &FileMMIAdmin};
        bar->Append(file, kTitles[m_kind]->GetText());
    }
    if (wxMenu* device = BuildDeviceMenu(document))
        bar->Append(device, apptext::MenuDevice.GetText());
    if (wxMenu* help = BuildHelpMenu())
        bar->Append(help, mvx::libtext::MenuHelp.GetText());
    SetMenuBar(bar);
}

wxMenu* ParameterFrame::BuildFileMenu(InverterDocument* document) {
    // A selection frame and a kind outside the table have no file menu.
    if (!IsKind(m_kind) || m_kind == ParSelect)
        return nullptr;
    namespace lib = mvx::libtext;
    auto* menu = new wxMenu;
    Append(menu, wxID_SAVE, lib::MenuFileSave, lib::HelpFileSave);
    Append(menu, wxID_SAVEAS, lib::MenuFileSaveAs, lib::HelpFileSaveAs);
    menu->AppendSeparator();
    // New entries and imports need at least developer access. In a ParAdmin frame the Pendaro
    // family is excluded as well; in an MMIAdmin frame the access level alone decides.
    const bool developer = document->GetWorkingAccessLevel() >= KESTROpc::AccessDeveloper;
    if (m_kind == ParAdmin && developer && !document->IsPendaroFamily()) {
        Append(menu, ID_NEW_ENTRY, MenuNewParameter, HelpNewParameter);
        Append(menu, ID_IMPORT_CONFIG_FILE, MenuImportPara, HelpImportPara);
    } else if (m_kind == MMIAdmin && developer) {
        Append(menu, ID_NEW_ENTRY, MenuNewMMIEntry, HelpNewMMIEntry);
        Append(menu, ID_IMPORT_CONFIG_FILE, MenuImportMMI, HelpImportMMI);
    }
    menu->AppendSeparator();
    // The middle part comes from the shared ParameterMenu, which is told whether this is a value
    // frame and whether the drive is of the Kestro family. MMI entries get none of it.
    if (m_kind != MMIAdmin)
        m_parameterMenu->FillMenu(menu, m_kind == ParValue, document->IsKestroFamily());
    menu->AppendSeparator();
    Append(menu, wxID_EXIT, lib::MenuFileExitWindow, lib::HelpFileExitWindow);
    // The separators are added without regard to what stands between them. An MMIAdmin menu below
    // developer access gets here with three in a row.
    mvx::RemoveRedundantSeparators(menu);
    return menu;
}

wxMenu* ParameterFrame::BuildDeviceMenu(InverterDocument* document) {
    if (!document->HasDevicePort() || !IsKind(m_kind))
        return nullptr;
    auto* menu = new wxMenu;
    switch (m_kind) {
    case ParValue:
    case ParSelect:
        Append(menu, ID_WRITE_TO_DEVICE, apptext::MenuDeviceWriteValues, apptext::MenuHelpDeviceWrite);
        Append(menu, ID_READ_FROM_DEVICE, apptext::MenuDeviceRead, apptext::MenuHelpDeviceRead);
        // A check item, whose mark SetAutoWriteMarks keeps equal to the check box in the tool bar.
        Append(menu, ID_AUTO_WRITE, apptext::MenuDeviceAutowrite, apptext::MenuHelpDeviceAutowrite, wxITEM_CHECK);
        break;
    case ParAdmin:
        if (OffersTransfers(m_kind, document)) {
            Append(menu, ID_WRITE_TO_DEVICE, apptext::MenuDeviceWrite, apptext::MenuHelpDeviceWriteParameter);
            Append(menu, ID_READ_FROM_DEVICE, apptext::MenuDeviceReadParaeter, apptext::MenuHelpDeviceReadParameter);
        }
        break;
    case MMIAdmin:
        Append(menu, ID_WRITE_TO_DEVICE, apptext::MenuDeviceWrite, apptext::MenuHelpDeviceWriteMMI);
        Append(menu, ID_READ_FROM_DEVICE, apptext::MenuDeviceReadMMI, apptext::MenuHelpDeviceReadMMI);
        break;
    default:
        break;
    }
    // Happens for a ParAdmin frame whose drive family offers no transfers. The menu has no owner
    // until it is appended to the bar, so it is deleted here.
    if (menu->GetMenuItemCount() == 0) {
        delete menu;
        return nullptr;
    }
    return menu;
}

wxMenu* ParameterFrame::BuildHelpMenu() {
    auto* help = new wxMenu;
    // With nothing appended the menu is dropped, and the menu bar gets no empty Help title.
    if (!m_manuals.AppendTo(help, ID_PARAMETER_MANUALS, this, &ParameterFrame::OnManual)) {
        delete help;
        return nullptr;
    }
    return help;
}

void ParameterFrame::BuildPanel() {
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_panel->SetFocus();
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    m_grid = new ParameterGrid(m_panel, "panel");
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(m_grid, 1, wxEXPAND);
    m_panel->SetSizer(panelSizer);
    frameSizer->SetSizeHints(this);
    Layout();
    // The panel took the focus while it had no child to pass it on to: the
    // keys of a new editor (F2, a typed value) would reach no cell.
    m_grid->SetFocus();
}

void ParameterFrame::BuildToolBar() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    // The old bar is detached before it is destroyed, because CreateToolBar expects a frame
    // without one. The two pointers are cleared first, as the controls they name are children of
    // the old bar and go with it.
    if (wxToolBar* old = GetToolBar()) {
        // The selector and the check box go with the old bar.
        m_autoWriteCheckBox = nullptr;
        m_groupSelector = nullptr;
        SetToolBar(nullptr);
        old->Destroy();
    }
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, wxID_ANY, "toolbar");
    bar->SetMargins(5, 0);
    ToolData("save").AddTo(bar);
    bar->AddSeparator();
    ToolData("export").AddTo(bar);
    bar->AddSeparator();
    // Without a port, or for a ParAdmin frame of another drive family, the bar has no transfer
    // tools, in step with the device menu.
    if (document->HasDevicePort() && OffersTransfers(m_kind, document)) {
        static const wchar_t* const kWrite[] = {L"write", L"writePAR", L"write", L"writeMMI"};
        static const wchar_t* const kRead[] = {L"read", L"readPAR", L"read", L"readMMI"};
        const int32_t row = IsKind(m_kind) ? m_kind : ParValue;
        ToolData(kWrite[row]).AddTo(bar);
        ToolData(kRead[row]).AddTo(bar);
        bar->AddSeparator();
    }
    m_groupSelector = new mvx::ComboBox;
    m_groupSelector->Create(bar, ID_GROUP_SELECTOR, wxString(), wxString());
    // Needs m_groupSelector to be set already and returns at once without it. It also writes
    // m_filterGroup back from the selector, so the group may have become FilterAllParameters when
    // this returns.
    RefreshGroupChoices();
    // Sized by its longest caption, which it did not hold when it was made.
    m_groupSelector->InvalidateBestSize();
    m_groupSelector->SetInitialSize(wxDefaultSize);
    bar->AddControl(m_groupSelector, wxString());
    // Only a value frame has the check box; a selection frame offers automatic writing through its
    // menu alone. Later code therefore tests m_autoWriteCheckBox for null.
    if (m_kind == ParValue && document->HasDevicePort()) {
        bar->AddSeparator();
        m_autoWriteCheckBox = new wxCheckBox(bar, ID_PARAMETER_AUTO_WRITE_CHECK_BOX, apptext::MenuToolAutowrite.GetText() + " ");
        m_autoWriteCheckBox->SetToolTip(apptext::MenuHelpToolAutowrite.GetText());
        bar->AddControl(m_autoWriteCheckBox, wxString());
    }
    // The bar's best size is asked for only after Realize, which lays out the tools and controls
    // added so far.
    bar->Realize();
    // Tools with text labels are wide: the frame grows until the selector
    // and the check box fit rather than hide them behind the bar's end.
    const int needed = bar->GetBestSize().x;
    if (GetClientSize().x < needed)
        SetClientSize(wxSize(needed, GetClientSize().y));
}

// --- first idle call

void ParameterFrame::OnInternalIdle() {
    InverterDocViewFrame::OnInternalIdle();
    if (!m_initializationPending)
        return;
    // Cleared before the work starts, so that an idle call arriving while Initialize shows and
    // paints the frame does not start it a second time.
    m_initializationPending = false;
    Initialize();
    // The transfer commands and the auto write marks can be set only now that the tool bar exists.
    OnViewActivated();
}

void ParameterFrame::Initialize() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    switch (m_kind) {
    case ParValue:
    case ParAdmin:
    case MMIAdmin:
        BuildToolBar();
        // Follows BuildToolBar, because a stored group can be checked against the choices only
        // once the selector holds them.
        RestoreGroupSelection();
        // The frame is shown and painted before the grid is filled, so that a long list does not
        // delay the window itself.
        Show();
        Update();
        SetupGrid(document);
        break;
    case ParSelect: {
        // A selection frame shows the group its opener chose, whatever was
        // stored.
        const int32_t chosen = m_filterGroup;
        // May overwrite m_filterGroup with the stored group, which is why the opener's choice is
        // kept aside and put back before the grid is set up.
        RestoreGroupSelection();
        m_filterGroup = chosen;
        Show();
        Update();
        SetupGrid(document);
        break;
    }
    default:
        Show();
        break;
    }
    // Runs after SetupGrid, since the width to reach is that of the grid's columns.
    if (m_kind == ParValue || m_kind == ParSelect)
        WidenForColumns();
    if ((m_kind == ParValue || m_kind == ParSelect) && document->HasDevicePort())
        SetAutoWriteMarks(document->GetAutoWrite());
    else if (m_autoWriteCheckBox)
        m_autoWriteCheckBox->SetValue(document->GetAutoWrite());
}

// A value frame opened without a size of the user's grows, as far as the
// work area allows, until its value and compare columns are in view: its
// default width holds the number, a name and one value.
void ParameterFrame::WidenForColumns() {
    long stored = 0;
    // Only the presence of a stored width counts here, not its value: a user who has sized the
    // frame keeps that size.
    if (!m_grid || mvx::ReadWindowSetting(this, "Width", &stored))
        return;
    Layout();
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_grid);
    // With columns 520 wide, a scroll bar of 17 and a client width of 434, 103 is missing and the
    // frame grows by 103. The difference is measured inside the grid but added to the outer width,
    // which works because the borders between them keep their size. Zero or less means that
    // everything fits already.
    const int missing = m_grid->GetAllColumnsWidth() + scrollBar - m_grid->GetClientSize().x;
    if (missing <= 0)
        return;
    SetSize(wxSize(GetSize().x + missing, GetSize().y));
    mvx::PlaceInWorkArea(this, true);
}

void ParameterFrame::RestoreGroupSelection() {
    int32_t stored = 0;
    // Without a stored value the group given to the constructor, or set by the selector, stays as
    // it is.
    if (!mvx::ReadWindowSetting(this, "ComboSelected", &stored))
        return;
    m_filterGroup = stored;
    if (!m_groupSelector)
        return;
    // A stored group may be absent from the choices of this document. FilterAllParameters is then
    // selected, and reading the selector back makes m_filterGroup match what the user sees.
    if (!m_groupSelector->SelectValue(stored))
        m_groupSelector->SelectValue(InverterDocument::FilterAllParameters);
    m_filterGroup = m_groupSelector->GetSelectedValue();
}

void ParameterFrame::SaveSettings() {
    mvx::SaveWindowGeometry(this);
    // Uses the same key as RestoreGroupSelection; the two have to change together.
    mvx::WriteWindowSetting(this, "ComboSelected", m_filterGroup);
}

// --- following the document

void ParameterFrame::RefreshGroupChoices() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !m_groupSelector)
        return;
    // The old selection is reset before the new table goes in, then m_filterGroup is selected
    // again. A group that is no longer in the table falls back to FilterAllParameters. The grid is
    // not touched, so a caller that wants other rows calls RefreshGrid afterwards.
    m_groupSelector->ResetStoredValue();
    wxString table;
    if (m_kind == MMIAdmin)
        document->GetMMIGroupCaption(table);
    else
        document->GetGroupCaption(table, m_kind == ParAdmin, false);
    m_groupSelector->SetValueTable(table);
    m_groupSelector->SelectValue(m_filterGroup);
    if (!m_groupSelector->HasSelection())
        m_groupSelector->SelectValue(InverterDocument::FilterAllParameters);
    m_filterGroup = m_groupSelector->GetSelectedValue();
}

void ParameterFrame::RefreshGrid() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !m_grid)
        return;
    // Fails only for a kind without a case in SetupGrid, which is a programming error and is
    // reported with its place in the source.
    if (!SetupGrid(document))
        ShowDefaultCaseError(m_kind, __FILE__, __LINE__);
}

bool ParameterFrame::SetupGrid(InverterDocument* document) {
    switch (m_kind) {
    case ParValue: m_grid->SetupParValue(document, m_filterGroup); return true;
    case ParAdmin: m_grid->SetupParAdmin(document, m_filterGroup); return true;
    case ParSelect: m_grid->SetupParSelect(document, m_filterGroup); return true;
    case MMIAdmin: m_grid->SetupMMIAdmin(document, m_filterGroup); return true;
    default: return false;
    }
}

void ParameterFrame::OnViewActivated() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    // Reading and writing are offered only while the connection is open. The method runs after the
    // first setup and after each read command, so the status field and the commands follow a
    // connection that changed in between.
    const bool open = document->IsConnectionOpen();
    if (auto* status = dynamic_cast<mvx::StatusBar*>(GetStatusBar()))
        status->SetConnectionState(open ? mvx::StatusBar::Connected : mvx::StatusBar::Disconnected);
    mvx::EnableCommand(this, ID_READ_FROM_DEVICE, open);
    mvx::EnableCommand(this, ID_WRITE_TO_DEVICE, open);
    if (m_kind == ParValue || m_kind == ParSelect)
        SetAutoWriteMarks(document->GetAutoWrite());
    else if (m_autoWriteCheckBox)
        m_autoWriteCheckBox->SetValue(document->GetAutoWrite());
}

void ParameterFrame::SetAutoWriteMarks(bool autoWrite) {
    // The item exists only in value and selection frames with a device port, and the toolkit
    // asserts when an unknown id is checked. Setting a mark from code sends no command event, so
    // neither line leads back to SwitchAutoWrite.
    if (wxMenuBar* bar = GetMenuBar(); bar && bar->FindItem(ID_AUTO_WRITE))
        bar->Check(ID_AUTO_WRITE, autoWrite);
    if (m_autoWriteCheckBox)
        m_autoWriteCheckBox->SetValue(autoWrite);
}

void ParameterFrame::OnDocumentNotification(wxCommandEvent& event) {
    if (!GetInverterDocument())
        return;
    switch (static_cast<uint32_t>(event.GetInt())) {
    case SPF::Id::kMmiDataRead:
        // New MMI data changes nothing in the other kinds, so they spare themselves the refresh.
        if (m_kind != MMIAdmin)
            break;
        RefreshGroupChoices();
        RefreshGrid();
        break;
    case SPF::Id::kCompareValuesChanged:
        RefreshGroupChoices();
        RefreshGrid();
        break;
    case SPF::Id::kCaptionsChanged:
        // Changed captions concern the selector's texts; the grid is not set up again.
        RefreshGroupChoices();
        break;
    default:
        break;
    }
}

// --- commands

void ParameterFrame::OnExit(wxCommandEvent&) { Close(false); }

// The document saves itself: the document manager's handlers serve the
// main window only. A file opened for viewing alone refuses both.
bool ParameterFrame::CanSave(int id) const {
    auto* document = dynamic_cast<mvx::Document*>(GetDocument());
    return document && (id == wxID_SAVE ? document->IsSaveAllowed() : document->IsSaveAsAllowed());
}

void ParameterFrame::OnUpdateSave(wxUpdateUIEvent& event) { event.Enable(CanSave(event.GetId())); }

void ParameterFrame::OnSave(wxCommandEvent&) {
    // Asked again at the command itself, so the rule does not depend on an update-UI event having
    // come first.
    if (CanSave(wxID_SAVE))
        GetDocument()->Save();
}

void ParameterFrame::OnSaveAs(wxCommandEvent&) {
    if (CanSave(wxID_SAVEAS))
        GetDocument()->SaveAs();
}

void ParameterFrame::OnRead(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (m_kind == MMIAdmin)
        RunReadMMIDataDialog(this, document);
    else
        RunReadParametersDialog(this, document);
    // The dialog may have outlived the document's frame.
    if (!GetInverterDocument())
        return;
    // The choices come first because they may move m_filterGroup, which RefreshGrid then hands to
    // the grid. The connection state is shown last, as the read may have changed it.
    RefreshGroupChoices();
    RefreshGrid();
    OnViewActivated();
}

void ParameterFrame::OnWrite(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    // The kind is checked because it indexes kWriteSelection.
    if (!document || !IsKind(m_kind))
        return;
    document->WriteToDevice(this, kWriteSelection[m_kind], nullptr);
}

void ParameterFrame::OnAutoWriteMenu(wxCommandEvent& event) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    wxMenuBar* bar = GetMenuBar();
    // The condition covers both the bar and the item: with both present the item's own mark
    // counts, which the toolkit has already switched before sending the command. The event's state
    // is used otherwise.
    const bool checked = bar && bar->FindItem(ID_AUTO_WRITE) ? bar->IsChecked(ID_AUTO_WRITE) : event.IsChecked();
    SwitchAutoWrite(*document, checked, this);
}

void ParameterFrame::OnAutoWriteCheckBox(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !m_autoWriteCheckBox)
        return;
    SwitchAutoWrite(*document, m_autoWriteCheckBox->GetValue(), this);
}

void ParameterFrame::OnGroupSelected(wxCommandEvent&) {
    if (!m_groupSelector)
        return;
    m_filterGroup = m_groupSelector->GetSelectedValue();
    // The grid only changes its filter; the full setup by kind is not repeated.
    if (m_grid)
        m_grid->SetFilterGroup(m_filterGroup);
}

void ParameterFrame::OnManual(wxCommandEvent& event) { m_manuals.Open(event.GetId()); }

void ParameterFrame::OnNewEntry(wxCommandEvent&) {
    if (!GetInverterDocument())
        return;
    wxTextEntryDialog dialog(this, NewEntryMessage.GetText(), NewEntryTitle.GetText(), wxString(),
                             wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    AddNewEntry(dialog.GetValue());
}

// Turns typed text into a new entry in the document and a row in the grid. Each refusal shows its
// own message and returns false with nothing added; true means the document accepted the entry.
bool ParameterFrame::AddNewEntry(const wxString& indexText) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return false;
    wxString text = indexText;
    text.Trim(true).Trim(false);
    const mv::Int64ParseResult parsed = mv::ParseInt64(text.ToStdWstring(), 10, 0);
    // The whole text has to be one decimal number: " 12 " passes after trimming, while an empty
    // text and "12a" are refused.
    if (text.empty() || parsed.error || !parsed.atEnd) {
        mvx::ShowError(this, apptext::ErrorE501.GetText());
        return false;
    }
    const int64_t index = parsed.value;
    const bool mmi = m_kind == MMIAdmin;
    // An MMI index may run from 0 to 1023 and a Kestro parameter index from 0 to 480. For other
    // families only the general bound applies, so 481 is accepted there and 65536 is not.
    const bool limited = mmi || document->IsKestroFamily();
    const int64_t last = mmi ? kLastMmiIndex : kLastKestroParameterIndex;
    // Without a limit of its family the index must still be one the native
    // id can hold.
    if (index < 0 || (limited && index > last) || index > 0xFFFF) {
        mvx::ShowError(this, apptext::ErrorE503.GetText());
        return false;
    }
    const uint32_t group = mmi ? SPF::Group::kMmi : SPF::Group::kParameter;
    // Zero means that the document added nothing. This comes before the grid call, so no row
    // appears for a parameter the document does not hold.
    if (document->AddTemplateParameter(group, static_cast<uint32_t>(index), false) == 0) {
        mvx::ShowError(this, apptext::ErrorE502.GetText());
        return false;
    }
    // The id must be built for the same group the entry was added to, or the grid would be given a
    // parameter of the other kind.
    const uint32_t id = mmi ? SPF::MmiIdFromIndex(static_cast<uint32_t>(index))
                            : SPF::ParameterIdFromIndex(static_cast<uint32_t>(index));
    if (m_grid)
        m_grid->AddParameter(id);
    return true;
}
