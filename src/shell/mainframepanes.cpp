// The main frame's docking panes: the centre page, the side bar and the
// task bar, their layouts in the window settings, and the handlers that
// serve the panes.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "files/commandstring.h"
#include "gui/windowhelpers.h"
#include "shell/mainpanelconnect.h"
#include "shell/makerregistry.h"
#include "shell/mainpanelconsole.h"
#include "shell/mainpanelwithgradient.h"
#include "shell/mainstatusbar.h"
#include "shell/schematicmainpanel.h"
#include "shell/sidebarpanel.h"
#include "shell/taskbarpanel.h"

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The page of the centre pane for the pages the program does not draw yet
// (parameter and monitoring pages without their makers): the gradient background
// alone, on the document the page stands for.
class BlankPage : public MainPanelWithGradient {
public:
    BlankPage(InverterDocument* document, wxWindow* parent, const wxString& name = "panel")
        : MainPanelWithGradient(document, parent, ModeDirect, name) {}
    void RequestValues() override {}
};

// The oscilloscope's diagram page; the frame tells it from the other pages
// by its class.
class ScopeDiagramPage : public BlankPage {
public:
    ScopeDiagramPage(InverterDocument* document, wxWindow* parent)
        : BlankPage(document, parent, "OscilloscopeDiagramPanel") {}
};

const wchar_t* const kSideBarPane = L"SideBar";
const wchar_t* const kTaskBarPane = L"TaskBar";
const wchar_t* const kSideBarLayoutKey = L"Sidebar";
const wchar_t* const kOnlineScopeView = L"oscilOnline";
const wchar_t* const kParameterPanelCommand = L"parameterpanel";

// The scope model every page and panel of the oscilloscope shares: 0x60000
// rows of four channels.
constexpr uint32_t kScopeRows = 0x60000;
constexpr uint32_t kScopeChannels = 4;
// A side pane's dock never gives way below this.
constexpr int kNarrowestDock = 100;
constexpr int kNothingToRead = 2;

bool IsRecording(const InverterDocument* document) {
    return dynamic_cast<const KestroOscilloscopeDocument*>(document) != nullptr;
}

// A stored pane layout as the docking manager writes it, for this pane.
// The manager takes any other text with an assertion of its own and may dock
// the pane nowhere, so a text edited by hand or damaged is not loaded.
bool IsPaneLayoutOf(wxString layout, const wxString& paneName) {
    static const wxString kNumbers[] = {"state", "dir",  "layer", "row",  "pos",    "prop",   "bestw",  "besth",
                                        "minw",  "minh", "maxw",  "maxh", "floatx", "floaty", "floatw", "floath"};
    // Escaped separators belong to the caption.
    layout.Replace("\\|", "\a");
    layout.Replace("\\;", "\b");
    bool named = false;
    for (const wxString& part : wxSplit(layout, ';', 0)) {
        if (part.empty())
            continue;
        wxString key = part.BeforeFirst('=').Trim(true).Trim(false).Lower();
        const wxString value = part.AfterFirst('=').Trim(true).Trim(false);
        if (!part.Contains("="))
            return false;
        if (key == "name") {
            named = value == paneName;
            if (!named)
                return false;
            continue;
        }
        if (key == "caption")
            continue;
        if (std::find(std::begin(kNumbers), std::end(kNumbers), key) == std::end(kNumbers))
            return false;
        long number = 0;
        if (!value.ToLong(&number))
            return false;
        if (key == "dir" && (number < wxAUI_DOCK_NONE || number > wxAUI_DOCK_CENTER))
            return false;
    }
    return named;
}

// Loads the layout stored under the key into the pane, when it is one.
void LoadStoredLayout(wxAuiManager& manager, wxWindow* window, const wxString& key, wxAuiPaneInfo& pane) {
    wxString layout;
    if (mvx::ReadWindowSetting(window, key, &layout) && IsPaneLayoutOf(layout, pane.name))
        manager.LoadPaneInfo(layout, pane);
}

// The docking manager keeps the width of each dock in its layout text
// ("dock_size(direction,layer,row)=width"); the one way to set it from the
// program is to change it there and load the text again.
struct DockWidth {
    wxString key;
    int width = 0;
};

DockWidth FindDockWidth(const wxString& layout, const wxAuiPaneInfo& pane) {
    DockWidth dock;
    dock.key = wxString::Format("|dock_size(%d,%d,%d)=", pane.dock_direction, pane.dock_layer, pane.dock_row);
    const int at = layout.Find(dock.key);
    long width = 0;
    if (at == wxNOT_FOUND || !layout.Mid(at + dock.key.length()).BeforeFirst('|').ToLong(&width))
        dock.key.clear();
    dock.width = static_cast<int>(width);
    return dock;
}

wxString WithDockWidth(const wxString& layout, const DockWidth& dock) {
    const int at = layout.Find(dock.key);
    if (at == wxNOT_FOUND)
        return layout;
    const size_t end = layout.find('|', at + dock.key.length());
    return layout.Left(at) + dock.key + wxString::Format("%d", dock.width) +
           (end == wxString::npos ? wxString() : layout.Mid(end));
}

// The narrowest a side panel shows its content whole at: what its sizer
// needs, and a vertical scroll bar when it scrolls.
int WholeContentWidth(wxWindow* panel) {
    wxSizer* sizer = panel->GetSizer();
    if (!sizer)
        return 0;
    const wxSize least = sizer->GetMinSize();
    return least.x + (panel->GetClientSize().y < least.y ? mvx::GetVerticalScrollBarWidth(panel) : 0);
}

// Windows that show their own columns through a scroll bar of their own.
bool ScrollsItsOwnColumns(const wxWindow* window) {
    return dynamic_cast<const wxGrid*>(window) || dynamic_cast<const wxListCtrl*>(window);
}

// The shown windows inside the panel that hold no shown window: what its
// user reads. A grid or a list counts as one.
void CollectLeaves(wxWindow* window, std::vector<wxWindow*>& leaves, const wxWindow* leftOut) {
    bool parent = false;
    if (!ScrollsItsOwnColumns(window))
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel() && child->IsShown() && child != leftOut) {
                parent = true;
                CollectLeaves(child, leaves, leftOut);
            }
    if (!parent)
        leaves.push_back(window);
}

// The width of the panel's client area that shows its first column whole
// and begins no window of the next: the windows whose spans across the
// panel's whole (scrolled) area overlap, from the leftmost one on, make the
// first column, which ends where the next begins at the latest. The
// panel's whole content when nothing stands apart; 0 for a panel of nothing
// but grids and lists, which show their own first columns.
struct FirstColumn {
    int width = 0;
    // Whether the panel is laid out at its least width now (no window ends
    // beyond it): the columns of a wider one lie where they stretched to.
    bool atLeastWidth = true;
};

FirstColumn MeasureFirstColumn(wxWindow* panel, const wxWindow* leftOut = nullptr) {
    std::vector<wxWindow*> leaves;
    for (wxWindow* child : panel->GetChildren())
        if (!child->IsTopLevel() && child->IsShown() && child != leftOut)
            CollectLeaves(child, leaves, leftOut);
    auto* scrolled = dynamic_cast<wxScrollHelperBase*>(panel);
    std::vector<std::pair<int, int>> spans;
    for (wxWindow* leaf : leaves) {
        // A window of a pixel or two shows nothing to read (an empty
        // picture).
        if (ScrollsItsOwnColumns(leaf) || leaf->GetSize().x <= kNothingToRead || leaf->GetSize().y <= kNothingToRead)
            continue;
        // By the windows' own positions: the screen positions of a pane the
        // docking manager has just moved lag behind until the toolkit shows
        // it there.
        wxPoint at;
        for (wxWindow* w = leaf; w && w != panel; w = w->GetParent())
            at += w->GetPosition() + (w != leaf ? w->GetClientAreaOrigin() : wxPoint());
        if (scrolled)
            at = scrolled->CalcUnscrolledPosition(at);
        // A window that fills the panel from edge to edge (an empty page)
        // follows the panel's width rather than asking for one.
        if (at.x <= 0 && at.x + leaf->GetSize().x >= panel->GetVirtualSize().x)
            continue;
        spans.emplace_back(at.x, at.x + leaf->GetSize().x);
    }
    FirstColumn column;
    if (spans.empty())
        return column;
    std::sort(spans.begin(), spans.end());
    int end = spans.front().second;
    int right = end;
    size_t next = 1;
    while (next < spans.size() && spans[next].first < end)
        end = std::max(end, spans[next++].second);
    for (const auto& span : spans)
        right = std::max(right, span.second);
    if (wxSizer* sizer = panel->GetSizer()) {
        const int least = sizer->GetMinSize().x;
        column.atLeastWidth = right <= least + 1;
        // A window stretched by the panel's sizer ends where the panel's
        // least width does, not where the panel's present width puts it.
        end = std::min(end, std::max(least, spans.front().second));
    }
    column.width = end;
    return column;
}

wxWindow* FindRefreshControl(wxFrame* frame) {
    wxToolBar* bar = frame->GetToolBar();
    return bar ? bar->FindControl(MainFrame::ID_REFRESH_TIMER) : nullptr;
}

}  // namespace

// --- centre pane

void MainFrame::ReplaceCentrePage(MainPanel* panel, const wxString& paneName) {
    m_centrePanel = panel;
    m_dockingManager.AddPane(panel->GetWindow(), wxAuiPaneInfo().Name(paneName).CenterPane());
    panel->Show();
    m_dockingManager.Update();
    UpdateCommands();
    Refresh();
    // What the side panes gave the page before goes back to them as far as
    // the new page can spare it; a page that needs room asks for it itself.
    CallAfter([this] { FitSidePanes(false); });
}

void MainFrame::ClearCentrePane() {
    HideOscilloscopeMenu();
    HideParameterMenu();
    if (!m_centrePanel)
        return;
    m_dockingManager.DetachPane(m_centrePanel->GetWindow());
    m_centrePanel->SetDocument(nullptr);
    m_centrePanel->Destroy();
    m_centrePanel = nullptr;
    // The scope's control panel goes with the scope page it serves, and the
    // task bar's dock that it widened gives the next page its room back once
    // that page is docked.
    if (m_taskBar && m_taskBar->DetachControlPanel(true))
        CallAfter([this] { FitSidePanes(true); });
}

void MainFrame::ShowWelcomePage() {
    ClearCentrePane();
    HideSideBar();
    HideTaskBar();
    DestroyToolBar();
    HideSelectionMenu();
    HideAdministrationMenu();
    mainstatus::RemoveField(this, mvx::StatusBar::kGaugeFieldId);
    mainstatus::RemoveField(this, ID_STATUS_REMOTE_CONTROL);
    ReplaceCentrePage(new SchematicMainPanel(L"schematics/welcome.xml", nullptr, this), L"Schematic");
}

void MainFrame::ShowEmptyPage() {
    ClearCentrePane();
    ReplaceCentrePage(new SchematicMainPanel(wxString(), nullptr, this), L"Schematic");
}

void MainFrame::ShowSchematicPane() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    ClearCentrePane();
    const wxString page = document->GetSchematicFile().GetFullPath(wxPATH_UNIX);
    ReplaceCentrePage(new SchematicMainPanel(page, document, this), L"Schematic");
}

void MainFrame::ShowConnectPane() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    ClearCentrePane();
    ReplaceCentrePage(new MainPanelConnect(document, this, "panel"), L"Connect");
}

void MainFrame::ShowLogPane() {
    ClearCentrePane();
    ReplaceCentrePage(new MainPanelConsole(this, "panel"), L"Log");
}

void MainFrame::ShowParameterPane(int32_t filterGroup) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    ClearCentrePane();
    // The page comes from the parameter editor above the shell; without its
    // maker the page is blank.
    const MakerRegistry::ParameterPageMaker maker = MakerRegistry::GetParameterPageMaker();
    MainPanel* panel = maker ? maker(document, filterGroup, this) : nullptr;
    if (!panel)
        panel = new BlankPage(document, this);
    m_centrePanel = panel;
    m_dockingManager.AddPane(panel->GetWindow(), wxAuiPaneInfo().Name(L"Parameter").CenterPane());
    if (m_taskBar)
        m_taskBar->ExpandParameterGroup();
    panel->Show();
    ShowParameterMenu();
    m_dockingManager.Update();
    UpdateCommands();
    Refresh();
}

void MainFrame::ShowDocumentPage(const wxString& paneName) {
    if (InverterDocument* document = GetInverterDocument()) {
        ClearCentrePane();
        // The views come from the layer above the shell; a page they do not
        // make stays blank.
        const MakerRegistry::MainPanelMaker maker = MakerRegistry::GetMainPanelMaker(paneName);
        MainPanel* panel = maker ? maker(document, this, L"panel") : nullptr;
        ReplaceCentrePage(panel ? panel : new BlankPage(document, this), paneName);
    }
}

void MainFrame::ShowActualValuesPane() { ShowDocumentPage(L"ActualValues"); }
void MainFrame::ShowErrorStatePane() { ShowDocumentPage(L"ErrorState"); }
void MainFrame::ShowControlPane() { ShowDocumentPage(L"Control"); }
void MainFrame::ShowDeveloperPane() { ShowDocumentPage(L"Developer"); }
void MainFrame::ShowDeviceUtilizationPane() { ShowDocumentPage(L"DeviceUtilization"); }
void MainFrame::ShowMultiPumpPane() { ShowDocumentPage(L"MultiPump"); }

void MainFrame::ShowScopePane() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->GetScopeModel(kScopeRows, kScopeChannels))
        return;
    ClearCentrePane();
    CloseOnlineScopeFrame();
    // The diagram comes from the oscilloscope layer above the shell; without
    // its maker the page is blank.
    const MakerRegistry::MainPanelMaker maker = MakerRegistry::GetMainPanelMaker(L"Scope");
    MainPanel* made = maker ? maker(document, this, L"OscilloscopeDiagramPanel") : nullptr;
    MainPanel* panel = made ? made : new ScopeDiagramPage(document, this);
    m_centrePanel = panel;
    m_dockingManager.AddPane(panel->GetWindow(), wxAuiPaneInfo().Name(L"Scope").CenterPane());
    UpdateScopeControlPanel();
    panel->Show();
    ShowOscilloscopeMenu();
    UpdateCommands();
    // Reached from a page command rather than from the ready sequence, the
    // page would otherwise wait for the next layout change to appear.
    m_dockingManager.Update();
    Refresh();
}

// Both the diagram and its blank stand-in carry the diagram's window name.
bool MainFrame::IsScopeCentrePane() const {
    return m_centrePanel && m_centrePanel->GetWindow()->GetName() == L"OscilloscopeDiagramPanel";
}

void MainFrame::UpdateScopeControlPanel() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !m_taskBar || m_taskBar->GetHostedPanel() || !IsScopeCentrePane())
        return;
    if (!document->GetScopeModel(kScopeRows, kScopeChannels))
        return;
    const MakerRegistry::ScopeControlPanelMaker maker = MakerRegistry::GetScopeControlPanelMaker();
    wxWindow* panel = maker ? maker(document, m_taskBar) : nullptr;
    if (!panel)
        return;
    // Shown before it joins: the task bar fits its pane to what its sizer
    // shows, and a hidden panel would count as nothing.
    panel->Show();
    if (!m_taskBar->AttachControlPanel(panel)) {
        panel->Destroy();
        return;
    }
    m_taskBar->ExpandScopeGroup(true);
    m_taskBar->Relayout();
    FitSidePanes(false);
}

void MainFrame::CloseOnlineScopeFrame() {
    wxDocument* document = GetDocument();
    if (!document)
        return;
    for (wxView* view : document->GetViewsVector()) {
        if (view->GetViewName() != kOnlineScopeView || !view->GetFrame())
            continue;
        view->GetFrame()->Close(false);
        return;
    }
}

// --- side bar and task bar

void MainFrame::HideSideBar() {
    if (!m_sideBar)
        return;
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(m_sideBar);
    if (pane.IsOk()) {
        if (pane.IsShown())
            mvx::WriteWindowSetting(this, kSideBarLayoutKey, m_dockingManager.SavePaneInfo(pane).wc_str());
        m_dockingManager.DetachPane(m_sideBar);
        m_dockingManager.Update();
    }
    m_sideBar->DetachDocument();
    m_sideBar->Destroy();
    m_sideBar = nullptr;
    wxWindow* refresh = FindRefreshControl(this);
    if (refresh && m_centrePanel && !m_centrePanel->HasValueItems())
        refresh->Disable();
}

void MainFrame::ShowSideBar() {
    HideSideBar();
    UpdateCommands();
    wxMenuBar* bar = GetMenuBar();
    if (!bar || !bar->FindItem(ID_TOGGLE_SIDE_BAR) || !bar->IsEnabled(ID_TOGGLE_SIDE_BAR) ||
        !bar->IsChecked(ID_TOGGLE_SIDE_BAR))
        return;
    if (wxWindow* refresh = FindRefreshControl(this))
        refresh->Enable();
    m_sideBar = new SideBarPanel(GetInverterDocument(), this, "panel");
    if (!m_sideBarName.empty())
        m_sideBar->SetName(m_sideBarName);
    m_dockingManager.AddPane(m_sideBar, wxAuiPaneInfo().Name(kSideBarPane).Right().Layer(1).Position(1));
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(m_sideBar);
    LoadStoredLayout(m_dockingManager, this, kSideBarLayoutKey, pane);
    pane.Caption(shelltext::SideBarTitle.GetText())
        .CloseButton(true)
        .TopDockable(false)
        .BottomDockable(false)
        .LeftDockable(true)
        .RightDockable(true)
        .BestSize(m_sideBar->GetBestSize());
    m_sideBar->Show();
    // Its first column is measured once its rows stand at the width the
    // dock gave it, after the toolkit has sized it.
    m_sideBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (m_refitPending)
            return;
        m_refitPending = true;
        CallAfter([this] {
            m_refitPending = false;
            FitSidePanes(false);
        });
    });
    m_dockingManager.Update();
    FitSidePanes(true);
}

void MainFrame::HideTaskBar() {
    if (!m_taskBar)
        return;
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(m_taskBar);
    if (pane.IsOk()) {
        if (pane.IsShown())
            mvx::WriteWindowSetting(this, m_taskBar->GetConfigName(), m_dockingManager.SavePaneInfo(pane).wc_str());
        m_dockingManager.DetachPane(m_taskBar);
        m_dockingManager.Update();
    }
    m_taskBar->DetachDocument();
    m_taskBar->Destroy();
    m_taskBar = nullptr;
}

void MainFrame::ShowTaskBar() {
    HideTaskBar();
    InverterDocument* document = GetInverterDocument();
    const bool recording = IsRecording(document);
    UpdateCommands();
    if (!recording) {
        wxMenuBar* bar = GetMenuBar();
        if (!bar || !bar->FindItem(ID_TOGGLE_TASK_BAR) || !bar->IsEnabled(ID_TOGGLE_TASK_BAR) ||
            !bar->IsChecked(ID_TOGGLE_TASK_BAR))
            return;
    }
    if (!document)
        return;
    m_taskBar = new TaskBarPanel(document, this, "panel");
    m_taskBar->SetConfigName(recording ? L"ScopeControl" : L"Taskbar");
    UpdateScopeControlPanel();
    if (mvx::CommandString(m_lastPageCommand).GetCommand() == kParameterPanelCommand)
        m_taskBar->ExpandParameterGroup();
    m_dockingManager.AddPane(m_taskBar, wxAuiPaneInfo().Name(kTaskBarPane).Left().Layer(1).Position(1));
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(m_taskBar);
    LoadStoredLayout(m_dockingManager, this, m_taskBar->GetConfigName(), pane);
    if (recording)
        pane.Gripper(false).CaptionVisible(false).TopDockable(false).BottomDockable(false).LeftDockable(true);
    else
        pane.Caption(TaskBarPanel::GetPaneTitle())
            .CaptionVisible(true)
            .CloseButton(true)
            .TopDockable(false)
            .BottomDockable(false)
            .LeftDockable(true)
            .RightDockable(true);
    pane.BestSize(m_taskBar->GetBestSize());
    m_dockingManager.Update();
    FitSidePanes(true);
}

void MainFrame::FitSidePanes(bool toBest) {
    struct Side {
        wxWindow* window;
        DockWidth dock;
        int border;
        // Narrowed to the side bar's first column, below its least size.
        bool toFirstColumn = false;
    };
    const auto collect = [this] {
        const wxString layout = m_dockingManager.SavePerspective();
        std::vector<Side> sides;
        // The side bar gives way first, the task bar (the way to every
        // page) after it.
        for (wxWindow* window : {static_cast<wxWindow*>(m_sideBar), static_cast<wxWindow*>(m_taskBar)}) {
            if (!window)
                continue;
            const wxAuiPaneInfo& pane = m_dockingManager.GetPane(window);
            if (!pane.IsOk() || !pane.IsShown() || !pane.IsDocked() ||
                (pane.dock_direction != wxAUI_DOCK_LEFT && pane.dock_direction != wxAUI_DOCK_RIGHT))
                continue;
            const DockWidth dock = FindDockWidth(layout, pane);
            // The dock is its panel and the pane's border.
            if (!dock.key.empty())
                sides.push_back({window, dock, std::max(0, dock.width - window->GetSize().x)});
        }
        return std::make_pair(layout, sides);
    };
    const auto apply = [this](const wxString& layout, const std::vector<Side>& sides) {
        wxString changed = layout;
        for (const Side& side : sides)
            changed = WithDockWidth(changed, side.dock);
        if (changed != layout) {
            m_dockingManager.LoadPerspective(changed, false);
            // A pane's least size bounds its dock: the side bar's first
            // column may lie below the least the side bar asks for.
            for (const Side& side : sides) {
                wxAuiPaneInfo& pane = m_dockingManager.GetPane(side.window);
                if (side.toFirstColumn && pane.IsOk() && pane.min_size.x > side.dock.width - side.border)
                    pane.MinSize(std::max(0, side.dock.width - side.border), pane.min_size.y);
            }
            m_dockingManager.Update();
        }
    };
    if (toBest) {
        m_dockWidthsGiven.clear();
        auto [layout, sides] = collect();
        for (Side& side : sides)
            side.dock.width = side.window->GetBestSize().x + side.border;
        apply(layout, sides);
    }
    if (!m_centrePanel)
        return;
    wxWindow* page = m_centrePanel->GetWindow();
    // The page's first column, with the room its scroll bar takes: the
    // least any page is of use with, the rest lying behind its sideways bar.
    // A page that tells its first column (a fitted picture, whose windows
    // grow with the room it gets) is not measured.
    const int firstColumn = [this, page] {
        if (const int told = m_centrePanel->GetFirstColumnWidth(); told > 0)
            return told;
        const int column = MeasureFirstColumn(page).width;
        return column > 0 ? column + page->GetSize().x - page->GetClientSize().x : 0;
    }();
    // What the centre page may not spare.
    const int kept = std::max({m_centrePanel->GetContentWidth(), GetClientSize().x / kMinCentreShare, firstColumn});
    // The narrowest a dock shows its panel's content whole at.
    const auto wholeContent = [this](const Side& side) {
        const int least = side.window == m_taskBar ? m_taskBar->GetLeastWidth() : WholeContentWidth(side.window);
        return std::max(kNarrowestDock, least + side.border);
    };
    // The side bar's dock down to its first column (its captions), its
    // values wholly behind its sideways bar, none cut at its edge; 0 while
    // its rows lie where a wider pane stretched them, to be measured once
    // they stand at their least width.
    const auto sideBarFirstColumn = [&](const Side& side) {
        wxSizer* sizer = side.window->GetSizer();
        // The log button, centred across captions and values while the
        // rows are whole, stands at the left once the side bar is narrowed.
        const FirstColumn column = MeasureFirstColumn(side.window, m_sideBar->GetLogButton());
        if (!sizer || column.width <= 0 || !column.atLeastWidth)
            return 0;
        // Wider than the captions, even on two lines, the button would
        // reach into the values.
        if (m_sideBar->GetNarrowLogButtonRoom() > column.width)
            return 0;
        const int bar = mvx::GetVerticalScrollBarWidth(side.window);
        const wxSize least = sizer->GetMinSize();
        const wxSize border = side.window->GetWindowBorderSize();
        // The sideways bar takes its height from the rows.
        const bool scrollsDown = side.window->GetSize().y - border.y - bar < least.y;
        // Exactly there, however narrow: any wider would begin a value.
        return column.width + border.x + (scrollsDown ? bar : 0) + side.border;
    };
    // Below its content the side bar stands at its first column or not at
    // all: a width between cuts a value at its edge.
    const auto isSideBarBetween = [&](const Side& side, int width) {
        return side.window == m_sideBar && width < wholeContent(side);
    };
    // A grown window gives the docks back what they gave, the task bar
    // first: up to their content whole as far as the page keeps its first
    // column and a third of the window (beside docks held whole the rest
    // of a page scrolls sideways), past that as far as it keeps its content.
    if (!m_dockWidthsGiven.empty()) {
        int spare = page->GetSize().x - kept;
        int spareToWhole = page->GetSize().x - std::max(firstColumn, GetClientSize().x / kMinCentreShare);
        auto [layout, sides] = collect();
        // A side bar that gave and now stands between its captions and its
        // rows (its rows grew narrower under it) goes to its captions.
        const auto toFirstColumn = [&](Side& side) {
            if (!isSideBarBetween(side, side.dock.width))
                return;
            const int column = sideBarFirstColumn(side);
            if (column <= 0 || column >= side.dock.width)
                return;
            spare += side.dock.width - column;
            spareToWhole += side.dock.width - column;
            side.dock.width = column;
            side.toFirstColumn = true;
        };
        for (auto side = sides.rbegin(); side != sides.rend(); ++side) {
            const auto given = m_dockWidthsGiven.find(side->window);
            if (given == m_dockWidthsGiven.end())
                continue;
            const int toWhole = std::min(given->second, wholeContent(*side)) - side->dock.width;
            int room = std::max(spare, std::min(spareToWhole, toWhole));
            if (room <= 0) {
                toFirstColumn(*side);
                continue;
            }
            // Beside a hosted panel the page stays at least as wide as the
            // task bar (below): what would make the task bar the wider one
            // it would take back at once.
            if (side->window == m_taskBar && m_taskBar->GetHostedPanel())
                room = std::min(room, std::max(0, (kept + spare - m_taskBar->GetSize().x) / 2));
            const int wider = std::min(given->second, side->dock.width + room);
            if (wider < given->second && isSideBarBetween(*side, wider)) {
                toFirstColumn(*side);
                continue;
            }
            spare -= wider - side->dock.width;
            spareToWhole -= wider - side->dock.width;
            side->dock.width = std::max(side->dock.width, wider);
            if (side->dock.width >= given->second)
                m_dockWidthsGiven.erase(given);
        }
        apply(layout, sides);
    }
    // The task bar keeps its groups whole, being the way to every page.
    const auto firstColumnOnly = [&](const Side& side) {
        if (side.window != m_sideBar)
            return wholeContent(side);
        const int column = sideBarFirstColumn(side);
        return column > 0 ? std::min(wholeContent(side), column) : wholeContent(side);
    };
    // Narrows the docks, as the panes are laid out now (sashes and borders
    // included), until the centre page is as wide as asked, each dock no
    // narrower than its floor.
    const auto giveWay = [&](int wanted, const auto& floorOf) {
        int missing = wanted - page->GetSize().x;
        if (missing <= 0)
            return;
        auto [layout, sides] = collect();
        for (Side& side : sides) {
            if (missing <= 0)
                break;
            // A dock already below its floor keeps its width.
            const int floor = floorOf(side);
            int narrower = std::min(side.dock.width, std::max(floor, side.dock.width - missing));
            if (narrower < side.dock.width && isSideBarBetween(side, narrower)) {
                narrower = floor;
                side.toFirstColumn = isSideBarBetween(side, narrower);
            }
            if (narrower < side.dock.width)
                m_dockWidthsGiven.emplace(side.window, side.dock.width);
            missing -= side.dock.width - narrower;
            side.dock.width = narrower;
        }
        apply(layout, sides);
    };
    // The room the page needs for its content, from panes that keep theirs
    // whole.
    giveWay(m_centrePanel->GetContentWidth(), wholeContent);
    // Beside a panel hosted in the task bar (the oscilloscope's controls)
    // the page (its diagram) takes at least as much as the task bar: the
    // diagram is what the user came for, and the hosted panel flows its
    // rows below each other down to its least width. The side bar keeps
    // its values.
    if (m_taskBar && m_taskBar->GetHostedPanel() && m_taskBar->GetSize().x > page->GetSize().x)
        giveWay((m_taskBar->GetSize().x + page->GetSize().x) / 2,
                [&](const Side& side) { return side.window == m_taskBar ? wholeContent(side) : side.dock.width; });
    // The page's first column: for it the side bar gives its values' room
    // and scrolls sideways to them. The rest of a page's content is not
    // worth the side bar's values: the page scrolls sideways to it.
    giveWay(firstColumn, firstColumnOnly);
    // A third of the window, from panes that keep their content whole.
    const int third = GetClientSize().x / kMinCentreShare;
    giveWay(third, wholeContent);
    // Beside a hosted panel that flows no narrower than a third (the
    // oscilloscope's controls in a narrow window) the side bar gives down
    // to its first column, and only past that the task bar scrolls
    // sideways for the panel.
    if (m_taskBar && m_taskBar->GetHostedPanel() && m_taskBar->GetLeastWidth() > third) {
        giveWay(third, firstColumnOnly);
        giveWay(third, [&](const Side& side) {
            return side.window == m_taskBar ? kNarrowestDock : firstColumnOnly(side);
        });
    }
}

bool MainFrame::RestorePaneSettings() {
    const bool restored = mvx::RestoreWindowGeometry(this);
    bool sideBar = true;
    bool taskBar = true;
    mvx::ReadWindowSetting(this, "WndSideBar", &sideBar);
    mvx::ReadWindowSetting(this, "WndTaskBar", &taskBar);
    if (wxMenuBar* bar = GetMenuBar()) {
        bar->Check(ID_TOGGLE_SIDE_BAR, sideBar);
        bar->Check(ID_TOGGLE_TASK_BAR, taskBar);
    }
    return restored;
}

wxRect MainFrame::GetFrameExtents() const {
    return IsShown() ? mvx::GetFramedRect(this) : GetRect();
}

wxRect MainFrame::GetFramedRect() const {
    // The toolkit places a window by the outer corner of its frame, but
    // reads some windows back at their inner corner, off by the border and
    // the title bar (on GTK, a frame that replaced another one). Placed
    // again, or stored for the next run, at what the toolkit reads, the
    // window would wander down and right. The size it reads is right.
    return wxRect(GetFrameExtents().GetPosition(), GetSize());
}

void MainFrame::SavePaneSettings() {
    mvx::SaveWindowGeometry(this);
    const wxRect framed = GetFramedRect();
    if (framed.GetPosition() != GetPosition() && !IsMaximized() && !IsIconized() &&
        mvx::IsRectVisibleOnAnyDisplay(framed)) {
        mvx::WriteWindowSetting(this, "XPosition", static_cast<long>(framed.x));
        mvx::WriteWindowSetting(this, "YPosition", static_cast<long>(framed.y));
    }
    if (wxMenuBar* bar = GetMenuBar()) {
        mvx::WriteWindowSetting(this, "WndSideBar", bar->IsChecked(ID_TOGGLE_SIDE_BAR));
        mvx::WriteWindowSetting(this, "WndTaskBar", bar->IsChecked(ID_TOGGLE_TASK_BAR));
    }
}

void MainFrame::OnToggleSideBar(wxCommandEvent&) {
    wxMenuBar* bar = GetMenuBar();
    if (bar && bar->IsChecked(ID_TOGGLE_SIDE_BAR))
        ShowSideBar();
    else
        HideSideBar();
}

void MainFrame::OnToggleTaskBar(wxCommandEvent&) {
    wxMenuBar* bar = GetMenuBar();
    if (bar && bar->IsChecked(ID_TOGGLE_TASK_BAR))
        ShowTaskBar();
    else
        HideTaskBar();
}

void MainFrame::OnRefreshTimer(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!HasAttachedWindow() || !document || !document->HasDevicePort() ||
        document->GetState() != InverterDocument::StateReady)
        return;
    if (m_sideBar)
        m_sideBar->RequestValues();
    if (m_centrePanel)
        m_centrePanel->RequestValues();
}

void MainFrame::OnSize(wxSizeEvent& event) {
    for (wxWindow* window :
         {static_cast<wxWindow*>(m_taskBar), static_cast<wxWindow*>(m_sideBar),
          m_centrePanel ? m_centrePanel->GetWindow() : nullptr})
        if (window)
            window->Refresh(true);
    // After the docking manager has laid the panes out for the new size.
    CallAfter([this] {
        FitToolBarLabels();
        FitSidePanes(false);
    });
    event.Skip();
}
