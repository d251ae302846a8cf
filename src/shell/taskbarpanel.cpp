/*
 * Builds a scrolled pane from what the document supports and turns the opening of a group into a
 * command for the root window. Construction adds the groups once and stores their numbers, which
 * later tie an open group to its command. A group event runs layout first, then posts the command
 * unless the group equals m_lastGroup, the state by which code opens a group silently. Document
 * notifications rebuild only the Parameter items, whose positions match m_parameterItemValues.
 * Layout changes pass through Relayout, and FitPane then asks the AUI manager for the width
 * needed.
 */
#include "shell/taskbarpanel.h"

#include "core/valuetable.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/commandevent.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/taskbar.h"
#include "gui/taskbaritemgroup.h"
#include "gui/windowhelpers.h"
#include "shell/documentoffers.h"
#include "shell/tooldata.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/aui/framemanager.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

mvx::ResText TitleText(L"TaskBar", L"Title", L"Tasks");
mvx::ResText CockpitText(L"TaskBar", L"Cockpit", L"Cockpit");
mvx::ResText ParameterText(L"TaskBar", L"Parameter", L"Parameter");
mvx::ResText ActualValuesText(L"TaskBar", L"Actual Values", L"Actual Values");
mvx::ResText ErrorText(L"TaskBar", L"Error", L"Error");
mvx::ResText ControlText(L"TaskBar", L"Control", L"Control");
mvx::ResText DeviceUtilizationText(L"TaskBar", L"Device Utilization", L"Device Utilization");
mvx::ResText MultipumpText(L"TaskBar", L"Multipump", L"Multipump");
mvx::ResText DeveloperText(L"TaskBar", L"Developer", L"Developer");
mvx::ResText OscilloscopeText(L"TaskBar", L"Oscilloscope", L"Oscilloscope");

const wchar_t* const kCockpitFile = L"schematics/cockpit.xml";
const wchar_t* const kDefaultGroupBitmap = L"parameter.png";
constexpr int kScrollRate = 20;
constexpr int kHostedBorder = 10;
// Both the least width and the least height FitPane leaves on the pane, so that its sash can still
// make it narrower than its content.
constexpr int kPaneMinimum = 100;

// Falls back to the oscilloscope's text for an id without a case, so a new task needs its own case
// here as well as in GetGroupNumber, which answers 0 instead.
const mvx::ResText& TitleOf(int windowId) {
    switch (windowId) {
    case ID_TASK_COCKPIT: return CockpitText;
    case ID_TASK_PARAMETER: return ParameterText;
    case ID_TASK_ACTUAL_VALUES: return ActualValuesText;
    case ID_TASK_ERROR: return ErrorText;
    case ID_TASK_CONTROL: return ControlText;
    case ID_TASK_DEVICE_UTILIZATION: return DeviceUtilizationText;
    case ID_TASK_MULTIPUMP: return MultipumpText;
    case ID_TASK_DEVELOPER: return DeveloperText;
    default: return OscilloscopeText;
    }
}

// Reads the access level at the moment of the call. The groups are built only in the constructor,
// so a level changed later does not add or remove groups of an existing panel.
bool AtLeast(int32_t level) { return KESTROpc::GetAccessLevel() >= level; }

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TaskBarPanel, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(TaskBarPanel, wxScrolledWindow)
    EVT_MENU_RANGE(ID_TASK_FIRST_PARAMETER_ITEM, ID_TASK_LAST_PARAMETER_ITEM,
                   TaskBarPanel::OnParameterItem)
    EVT_MENU_RANGE(ID_TASK_COCKPIT, ID_TASK_OSCILLOSCOPE, TaskBarPanel::OnGroupExpanded)
    EVT_COMMAND_ENTER(ID_TASK_DOCUMENT_NOTIFY, TaskBarPanel::OnDocumentNotify)
wxEND_EVENT_TABLE()
// clang-format on

TaskBarPanel::TaskBarPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name),
      m_document(document) {
    SetBackgroundColour(wxColour(199, 203, 209));
    BuildGroups();
    Bind(wxEVT_SIZE, &TaskBarPanel::OnSize, this);
    // Subscribed after the groups exist, as the handler fills the Parameter group. The id passed
    // here is the one the event table routes to OnDocumentNotify. Without a document the pane
    // stays an empty bar.
    if (m_document) {
        m_document->Subscribe(this, ID_TASK_DOCUMENT_NOTIFY, SPF::Id::kCompareValuesChanged);
        m_document->Subscribe(this, ID_TASK_DOCUMENT_NOTIFY, SPF::Id::kCaptionsChanged);
    }
}

// The document has to be alive here unless DetachDocument has already cleared the pointer.
TaskBarPanel::~TaskBarPanel() {
    if (m_document)
        m_document->Unsubscribe(this);
}

wxString TaskBarPanel::GetPaneTitle() { return TitleText.GetText(); }

int TaskBarPanel::GetGroupNumber(int windowId) const {
    switch (windowId) {
    case ID_TASK_COCKPIT: return m_cockpitGroup;
    case ID_TASK_PARAMETER: return m_parameterGroup;
    case ID_TASK_ACTUAL_VALUES: return m_actualValuesGroup;
    case ID_TASK_ERROR: return m_errorGroup;
    case ID_TASK_CONTROL: return m_controlGroup;
    case ID_TASK_DEVICE_UTILIZATION: return m_deviceUtilizationGroup;
    case ID_TASK_MULTIPUMP: return m_multipumpGroup;
    case ID_TASK_DEVELOPER: return m_developerGroup;
    case ID_TASK_OSCILLOSCOPE: return m_oscilloscopeGroup;
    default: return 0;
    }
}

// Runs once, from the constructor. A group that is not added keeps its number at 0, which the
// other methods read as not offered.
void TaskBarPanel::BuildGroups() {
    // Sideways too: a hosted panel may be wider than the pane the main
    // window can give it.
    SetScrollRate(kScrollRate, kScrollRate);
    // The sizer's order matters: the bar is item 0 and the stretch spacer item 1, and
    // AttachControlPanel inserts at 1 to land between them.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_taskBar = new mvx::TaskBar(this);
    sizer->Add(m_taskBar, 0, wxEXPAND);
    sizer->AddStretchSpacer(1);

    const InverterDocument* d = m_document;
    if (d) {
        AddCockpitGroup();
        if (d->HasParameters()) {
            // The group has to be added before its items, because UpdateParameterItems finds it by
            // the number stored here.
            AddGroup(ID_TASK_PARAMETER, m_parameterGroup);
            UpdateParameterItems();
        }
        if (d->HasActualValues())
            AddGroup(ID_TASK_ACTUAL_VALUES, m_actualValuesGroup);
        if (d->HasErrorState())
            AddGroup(ID_TASK_ERROR, m_errorGroup);
        if (OffersControl(d))
            AddGroup(ID_TASK_CONTROL, m_controlGroup);
        // Shared by two groups: Device Utilization and Developer need both the device family and
        // the access level, besides their own data.
        const bool kestroAtApplication = d->IsKestroFamily() && AtLeast(KESTROpc::AccessApplication);
        if (d->HasUtilizationData() && kestroAtApplication)
            AddGroup(ID_TASK_DEVICE_UTILIZATION, m_deviceUtilizationGroup);
        if (d->HasParameters() && d->IsProcessorMP())
            AddGroup(ID_TASK_MULTIPUMP, m_multipumpGroup);
        if (d->HasLookupTables() && kestroAtApplication)
            AddGroup(ID_TASK_DEVELOPER, m_developerGroup);
        if (d->HasScope() && d->HasParameters())
            AddGroup(ID_TASK_OSCILLOSCOPE, m_oscilloscopeGroup);
    }

    // The bar takes its size from its groups first, since the outer sizer's minimum on the next
    // step is worked out from the bar.
    if (wxSizer* barSizer = m_taskBar->GetSizer())
        barSizer->SetSizeHints(m_taskBar);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
}

// The cockpit needs its schematic on disk as well as a device port; without the file the group is
// left out silently.
void TaskBarPanel::AddCockpitGroup() {
    if (m_document->HasDevicePort() && wxFileExists(GetProgramFilePath(kCockpitFile)))
        AddGroup(ID_TASK_COCKPIT, m_cockpitGroup);
}

// Writes the bar's number for the new group into the member passed by reference, so the caller
// picks which task the number is kept for.
void TaskBarPanel::AddGroup(int windowId, int& number) {
    number = m_taskBar->AddGroup(windowId, "group", TitleOf(windowId).GetText());
}

// Brings the group's items in line with the document's captions by position, reusing items instead
// of rebuilding them. With 3 items and 5 captions, items 0 to 2 are updated and 3 and 4 added;
// going back to 3, items 4 and 3 are removed. m_parameterItemValues changes in step with the
// group, so entry i describes item i.
void TaskBarPanel::UpdateParameterItems() {
    auto* group = dynamic_cast<mvx::TaskBarItemGroup*>(m_taskBar ? m_taskBar->FindGroup(m_parameterGroup) : nullptr);
    if (!group || !m_document)
        return;
    wxString captions;
    m_document->GetGroupCaption(captions, false, false);
    const mv::ValueTable table(captions);
    // The fallback picture is loaded with reporting on, so its absence is shown to the user on
    // each update, while an item's own missing picture is replaced quietly.
    const wxBitmap defaultBitmap = LoadBitmap(kDefaultGroupBitmap, true);

    size_t count = 0;
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const int32_t value = table.GetValue(i);
        // The id encodes the position, which OnParameterItem gets back by subtracting the first
        // id. Captions beyond the id range are dropped after one message, and the items placed so
        // far stay.
        const int id = ID_TASK_FIRST_PARAMETER_ITEM + static_cast<int>(i);
        if (id > ID_TASK_LAST_PARAMETER_ITEM) {
            mvx::ShowError(this, apptext::ErrorE1201.GetText(wxString::Format("%d", static_cast<int>(value))));
            break;
        }
        const wxString caption = table.GetTextAt(i, wxString());
        wxString bitmapName;
        GetGroupBitmapName(bitmapName, value);
        // Called only for a new item or a changed value, so an update that alters captions alone
        // does not read the items' picture files again. A damaged picture is still reported by
        // LoadToolBitmap, whatever the flag.
        const auto groupBitmap = [&] {
            const wxBitmap bitmap = LoadBitmap(bitmapName, false);
            return bitmap.IsOk() ? bitmap : defaultBitmap;
        };
        if (i < m_parameterItemValues.size()) {
            group->SetItemText(static_cast<int>(i), caption);
            if (m_parameterItemValues[i] != value) {
                m_parameterItemValues[i] = value;
                group->SetItemBitmap(static_cast<int>(i), groupBitmap());
            }
        } else {
            m_parameterItemValues.push_back(value);
            group->AddItem(id, caption, groupBitmap());
        }
        count = i + 1;
    }
    // Removes from the end, so the positions of the remaining items, and with them their ids, stay
    // valid.
    while (m_parameterItemValues.size() > count) {
        group->RemoveItem(static_cast<unsigned>(m_parameterItemValues.size() - 1));
        m_parameterItemValues.pop_back();
    }
}

// The file's base name and this window's label serve only to word the error messages.
wxBitmap TaskBarPanel::LoadBitmap(const wxString& fileName, bool reportMissing) {
    return LoadToolBitmap(GetResourceFilePath(fileName), wxFileName(fileName).GetName(), GetLabel(), this,
                          reportMissing);
}

// Takes over the window: DetachControlPanel destroys it later. It is not reparented here, so it
// must already be a child of this panel. Also false for a null window or before the sizer exists,
// and the window then stays with the caller.
bool TaskBarPanel::AttachControlPanel(wxWindow* window) {
    wxSizer* sizer = GetSizer();
    if (m_hostedPanel || !sizer || !window)
        return false;
    m_hostedPanel = window;
    // The wheel over its boxes and labels scrolls the pane.
    mvx::ScrollByWheelOver(this, window);
    sizer->Insert(1, window, 0, wxEXPAND | wxTOP | wxLEFT, kHostedBorder);
    // Laid out first, as FitPane compares the client height with the sizer's new minimum to decide
    // on room for the scroll bar.
    Relayout();
    FitPane();
    return true;
}

// Takes the window out of the sizer before destroying it, and clears the pointer before any
// layout, since the size calculations read m_hostedPanel. The pane is not made narrower again.
bool TaskBarPanel::DetachControlPanel(bool relayout) {
    wxSizer* sizer = GetSizer();
    if (!m_hostedPanel || !sizer)
        return false;
    sizer->Detach(m_hostedPanel);
    m_hostedPanel->Destroy();
    m_hostedPanel = nullptr;
    if (relayout)
        Relayout();
    return true;
}

// Afterwards the destructor has nothing to unsubscribe and UpdateParameterItems returns early. The
// groups stay in the bar and can still post their commands, which do not depend on the document.
void TaskBarPanel::DetachDocument() {
    if (m_document)
        m_document->Unsubscribe(this);
    DetachControlPanel(false);
    m_document = nullptr;
}

// To be called after a change of content. The cached best size is dropped first, then the sizer is
// laid out, and its minimum becomes the scrollable area from which the scroll bars are set.
void TaskBarPanel::Relayout() {
    InvalidateBestSize();
    if (wxSizer* sizer = GetSizer()) {
        sizer->Layout();
        SetVirtualSize(sizer->GetMinSize());
    }
    AdjustScrollbars();
    Refresh();
    if (wxWindow* parent = GetParent())
        parent->Refresh();
    // A group opened taller than the pane brings the vertical bar, which
    // takes its room from the groups: the pane grows to hold them whole
    // once the toolkit has shown the bar. A hosted panel may scroll.
    CallAfter([this] {
        // Evaluated when the queued call runs, so a panel hosted meanwhile prevents the fit. With
        // a minimum width of 240 and a 15 pixel bar leaving 225, FitPane asks for 255.
        wxSizer* laidOut = GetSizer();
        if (!m_hostedPanel && laidOut && laidOut->GetMinSize().x > GetClientSize().x)
            FitPane();
    });
}

void TaskBarPanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    // A window made lower brings the vertical bar as an opened group does
    // (above): the pane grows by its room. Only the change of height
    // counts, so that a pane the user narrowed by its sash stays so.
    wxSizer* sizer = GetSizer();
    if (!sizer)
        return;
    // Acts only on the change from fitting to not fitting. With groups 600 high, a client height
    // going from 700 to 500 queues a fit; going on from 500 to 400 does not, because
    // m_scrolledDown is already set.
    const bool scrolledDown = GetClientSize().y < sizer->GetMinSize().y;
    if (scrolledDown && !m_scrolledDown && !m_hostedPanel)
        CallAfter([this] {
            wxSizer* laidOut = GetSizer();
            if (!m_hostedPanel && laidOut && laidOut->GetMinSize().x > GetClientSize().x)
                FitPane();
        });
    m_scrolledDown = scrolledDown;
}

// Stacks the heights and takes the larger width, with room for the scroll bar whether or not it
// shows. A bar of 200 by 300 and a hosted panel of 260 by 150 with a 15 pixel scroll bar give 275
// by 450.
wxSize TaskBarPanel::DoGetBestSize() const {
    wxSize size = m_taskBar ? m_taskBar->GetBestSize() : wxSize(0, 0);
    if (m_hostedPanel) {
        const wxSize hosted = m_hostedPanel->GetBestSize();
        size.y += hosted.y;
        size.x = std::max(size.x, hosted.x);
    }
    size.x += mvx::GetVerticalScrollBarWidth(this);
    return size;
}

int TaskBarPanel::GetLeastWidth() const {
    // The sizer holds the hosted panel at its least width. The groups are
    // measured as they show now: a collapsed group's hidden items need no
    // room (the bar's best size counts them all), and the bar's own least
    // size is only brought up to date when an item comes or a group opens.
    wxSizer* sizer = GetSizer();
    int least = sizer ? sizer->GetMinSize().x : 0;
    if (m_taskBar && m_taskBar->GetSizer())
        least = std::max(least, m_taskBar->GetSizer()->GetMinSize().x);
    // Unlike DoGetBestSize, this counts the scroll bar only when the content is higher than the
    // client area.
    if (sizer && GetClientSize().y < sizer->GetMinSize().y)
        least += mvx::GetVerticalScrollBarWidth(this);
    return least;
}

// Does nothing when no AUI manager handles this panel.
void TaskBarPanel::FitPane() {
    wxAuiManager* manager = wxAuiManager::GetManager(this);
    wxSizer* sizer = GetSizer();
    if (!manager || !sizer)
        return;
    wxAuiPaneInfo& pane = manager->GetPane(this);
    // For a window it does not manage, GetPane returns a shared null entry, which must not be
    // changed.
    if (!pane.IsOk())
        return;
    wxSize size = sizer->GetMinSize();
    if (GetClientSize().y < size.y)
        size.x += mvx::GetVerticalScrollBarWidth(this);
    // A hosted panel that can flow its rows narrower asks at first for
    // its rows side by side; the main window narrows the pane from there
    // when the page beside it needs the room.
    if (m_hostedPanel)
        size.x = std::max(size.x, GetBestSize().x);
    // The raised minimum is what makes the manager widen a dock that already has a size. It is
    // lowered again only after Update, so the width just gained stays while the user is free to
    // shrink the pane.
    pane.BestSize(size).MinSize(size);
    manager->Update();
    pane.MinSize(kPaneMinimum, kPaneMinimum);
}

void TaskBarPanel::ExpandScopeGroup(bool open) {
    if (!m_taskBar)
        return;
    if (open) {
        // Recorded before the group opens, so that OnGroupExpanded finds it equal to the expanded
        // group and posts no command.
        m_lastGroup = m_oscilloscopeGroup;
        m_taskBar->ExpandGroup(m_oscilloscopeGroup);
    } else {
        m_taskBar->CollapseGroup(m_oscilloscopeGroup);
    }
}

// Sets m_lastGroup ahead of the expansion for the same reason as ExpandScopeGroup.
void TaskBarPanel::ExpandParameterGroup() {
    if (!m_taskBar || m_lastGroup == m_parameterGroup)
        return;
    m_lastGroup = m_parameterGroup;
    m_taskBar->ExpandGroup(m_parameterGroup);
}

// Zero has to be ruled out first: groups not offered also hold 0, and would otherwise match a
// closed bar and ask for a page the document lacks.
wxString TaskBarPanel::CommandOf(int group) const {
    // No group open, or a Parameter group without items: the centre keeps
    // the page it shows, a blank centre would leave the user nothing to do.
    if (group == 0)
        return wxString();
    // The command carries the value of the first item, not its position: with the values -1, 2 and
    // 5 it asks for -1.
    if (group == m_parameterGroup)
        return m_parameterItemValues.empty()
                   ? wxString()
                   : FormatCommandWithId(AppCommand::kParameterPanel, m_parameterItemValues.front());
    if (group == m_cockpitGroup)
        return MakeTextCommand(AppCommand::kCockpit);
    if (group == m_actualValuesGroup)
        return MakeTextCommand(AppCommand::kActualValuesPanel);
    if (group == m_errorGroup)
        return MakeTextCommand(AppCommand::kErrorPanel);
    if (group == m_controlGroup)
        return MakeTextCommand(AppCommand::kControlPanel);
    if (group == m_deviceUtilizationGroup)
        return MakeTextCommand(AppCommand::kDeviceUtilization);
    if (group == m_multipumpGroup)
        return MakeTextCommand(AppCommand::kMultipump);
    if (group == m_developerGroup)
        return MakeTextCommand(AppCommand::kDeveloper);
    if (group == m_oscilloscopeGroup)
        return MakeTextCommand(AppCommand::kScopePanel);
    return wxString();
}

// The event is queued as a copy, so the caller finishes its own work before the root window acts
// on the command. Without a root window the command is dropped.
void TaskBarPanel::PostToRoot(const wxString& command) {
    if (wxWindow* root = mvx::GetRootWindow(this)) {
        mvxCommandEvent event(command);
        wxPostEvent(root, event);
    }
}

void TaskBarPanel::OnGroupExpanded(wxCommandEvent&) {
    if (!m_taskBar)
        return;
    // Opened from here or by the main window (which has already shown the
    // group's page), the groups shown now take their room.
    Relayout();
    // Paints the new layout now, before the posted command is handled.
    Update();
    // Asks the bar for its state instead of using the event. When group 2 is closed this gives 0:
    // no command goes out, but m_lastGroup becomes 0, so opening group 2 again asks for its page
    // again.
    const int group = m_taskBar->GetExpandedGroup();
    if (group == m_lastGroup)
        return;
    const wxString command = CommandOf(group);
    if (!command.empty())
        PostToRoot(command);
    m_lastGroup = group;
}

// Maps the id back to a position, so the first id plus 2 is entry 2, and posts that entry's value.
// The check against the list's size ignores an id whose item has since been removed.
void TaskBarPanel::OnParameterItem(wxCommandEvent& event) {
    const int index = event.GetId() - ID_TASK_FIRST_PARAMETER_ITEM;
    if (index < 0 || index > ID_TASK_LAST_PARAMETER_ITEM - ID_TASK_FIRST_PARAMETER_ITEM ||
        static_cast<size_t>(index) >= m_parameterItemValues.size())
        return;
    PostToRoot(FormatCommandWithId(AppCommand::kParameterPanel, m_parameterItemValues[static_cast<size_t>(index)]));
}

// The notification's id travels in the event's integer. The layout follows the update because
// added or removed items change the height of the group.
void TaskBarPanel::OnDocumentNotify(wxCommandEvent& event) {
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id != SPF::Id::kCompareValuesChanged && id != SPF::Id::kCaptionsChanged)
        return;
    UpdateParameterItems();
    Relayout();
}
