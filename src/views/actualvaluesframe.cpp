/*
 * Builds a window of control items for one drive's values and requests their reading. The
 * functions in actualvalues choose the parameter ids and split them into columns; BuildColumns
 * lays these out and leaves creating each item to a callback, for which the frame passes its own
 * AddItemForParameter. The first idle pass and the refresh timer both end in RequestValues, which
 * asks the items for their values and then reads a batch-end parameter whose notification arrives
 * in OnActivity. The context menu stores the index of the clicked item for the sidebar command
 * that follows.
 */
#include "views/actualvaluesframe.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "comm/spfnativeid.h"
#include "documents/inverterdocument.h"
#include "files/restext.h"
#include "gui/flowsizer.h"
#include "gui/refreshtimerctrl.h"
#include "gui/statusbar.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/inverterview.h"
#include "texts/apptexts.h"
#include "views/viewframeparts.h"

#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace {

mvx::ResTextMenu FileMenuTitle(L"ActualValuesFrame", L"File", L"&Actual Values");

}  // namespace

namespace actualvalues {

std::vector<uint32_t> FirstColumnIds() {
    using namespace SPF::Id;
    std::vector<uint32_t> ids = {kHardwareEnable, kDigitalInput1, kDigitalInput2,     kDigitalInput3,
                                 kDigitalInput4,  kDigitalInput5, kDeviceStateEntry6, kMotorThermistor,
                                 kExternalFault,  kDipSwitches,   kSafeTorqueOff1,    kSafeTorqueOff2};
    // Both ends are included, so the loop relies on the ids between kDriveEnabled and
    // kLastInputFlag being consecutive. The two loops below depend on their ranges in the same
    // way.
    for (uint32_t id = Pendaro::Id::kDriveEnabled; id <= Pendaro::Id::kLastInputFlag; ++id)
        ids.push_back(id);
    ids.push_back(0);
    for (uint32_t id = kRelay1; id <= kVirtualOutput2; ++id)
        ids.push_back(id);
    for (uint32_t id = Pendaro::Id::kDriveRelay1; id <= Pendaro::Id::kLastOutputFlag; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<uint32_t> SecondColumnIds(const InverterDocument& document) {
    using namespace SPF::Id;
    std::vector<uint32_t> ids = {kPotentiometer, kAnalogInput1};
    // The analog input itself is listed in either case; only its signal item depends on the
    // document having the parameter.
    if (document.HasParameter(kAnalogInput1))
        ids.push_back(kAnalogInput1Signal);
    ids.push_back(kAnalogInput2);
    if (document.HasParameter(kAnalogInput2))
        ids.push_back(kAnalogInput2Signal);
    ids.insert(ids.end(), {kProcessInput1, kProcessInput2, 0, kPotentiometerInput});
    return ids;
}

std::vector<size_t> FrameColumnSizes(size_t n) {
    size_t columns = 2;
    // Rounding up puts the odd item in an earlier column: 7 ids give 4 and 3. With 31 ids half
    // would be 16, so three columns of 11, 11 and 9 are made. The limit of 15 does not hold for
    // three columns: 46 ids give 16, 16 and 14.
    size_t k = (n + 1) / 2;
    if (k > 15) {
        columns = 3;
        k = (n + 2) / 3;
    }
    std::vector<size_t> sizes;
    size_t left = n;
    for (size_t j = 0; j < columns; ++j) {
        // The minimum keeps the unsigned `left` from wrapping when the last column is short. An
        // empty list still yields two entries, both 0.
        const size_t take = std::min(k, left);
        sizes.push_back(take);
        left -= take;
    }
    return sizes;
}

std::vector<size_t> PanelColumnSizes(size_t n) {
    constexpr size_t kMost = 500;
    std::vector<size_t> sizes;
    // For example, 1200 ids give 500, 500 and 200. For 0 the loop never runs and the result has no
    // column, unlike FrameColumnSizes.
    for (size_t left = n; left > 0; left -= std::min(kMost, left))
        sizes.push_back(std::min(kMost, left));
    return sizes;
}

// Keeps the document's order for the ordinary ids. Of the error-list ids only the first is
// reported and later ones are dropped: with E1 and E2 as such ids, the list 7, E1, 8, E2 gives 7,
// 8 and errorListId E1.
std::vector<uint32_t> ColumnActualValueIds(const InverterDocument& document, uint32_t& errorListId) {
    mvx::IdList actual;
    document.GetActualValueIds(actual);
    errorListId = 0;
    std::vector<uint32_t> ids;
    for (uint32_t id : actual) {
        if (!SPF::IsErrorListId(id))
            ids.push_back(id);
        else if (errorListId == 0)
            errorListId = id;
    }
    return ids;
}

void BuildColumns(mvx::FlowSizer* row, InverterDocument* document, wxWindow* measure,
                  const std::function<std::vector<size_t>(size_t)>& sizes,
                  const std::function<void(wxSizer*, uint32_t)>& add) {
    if (!document)
        return;
    const int spacer = viewparts::TextFieldSpacerHeight(measure);
    // A 0 in these two lists becomes a square gap and is not passed to `add`. The second list
    // needs the document, hence the null check above.
    for (const std::vector<uint32_t>& ids : {FirstColumnIds(), SecondColumnIds(*document)}) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (uint32_t id : ids)
            if (id == 0)
                column->Add(spacer, spacer);
            else
                add(column, id);
        row->Add(column, 0, wxALL, 10);
    }
    uint32_t errorListId = 0;
    const std::vector<uint32_t> actual = ColumnActualValueIds(*document, errorListId);
    // Runs on across the columns, so each takes the ids that follow the previous column's last
    // one. The second test in the inner loop stops the reading at the end of the list should the
    // sizes add up to more.
    size_t next = 0;
    for (size_t count : sizes(actual.size())) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (size_t i = 0; i < count && next < actual.size(); ++i)
            add(column, actual[next++]);
        // A column of size 0 is added too, with its border, as when FrameColumnSizes splits an
        // empty list.
        row->Add(column, 0, wxALL, 10);
    }
    if (errorListId != 0) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        add(column, errorListId);
        row->Add(column, 0, wxALL, 10);
    }
}

}  // namespace actualvalues

wxIMPLEMENT_CLASS(ActualValuesFrame, InverterDocViewFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(ActualValuesFrame, InverterDocViewFrame)
    EVT_CONTEXT_MENU(ActualValuesFrame::OnContextMenu)
    EVT_COMMAND(ID_ACTUAL_VALUES_REFRESH, mvxEVT_REFRESH_TIMER, ActualValuesFrame::OnRefreshTimer)
    EVT_MENU(ID_ADD_TO_SIDEBAR, ActualValuesFrame::OnAddToSidebar)
    EVT_COMMAND_ENTER(ID_ACTUAL_VALUES_ACTIVITY, ActualValuesFrame::OnActivity)
wxEND_EVENT_TABLE()
// clang-format on

ActualValuesFrame::ActualValuesFrame(InverterDocument* document, wxView* view, wxWindow* parent,
                                     const wxString& title, const wxPoint& pos, const wxSize& size,
                                     const wxString& name)
    : ToolViewFrame(document, view, parent, title, pos, size, wxDEFAULT_FRAME_STYLE, name, ExitMode::CloseOnly) {
    viewparts::CreateStatusBar(this, document);
    SetMenus(viewframe::NewFileMenu(), FileMenuTitle.GetText(), m_manuals, ID_ACTUAL_VALUES_MANUALS);
    mvx::RestoreWindowPosition(this);
    // Without a device port there is no tool bar and so no refresh control; the values are then
    // requested by the first idle pass or by a direct call of RequestValues.
    if (document && document->HasDevicePort())
        BuildToolBar(document);
    BuildPanel(document);
    const wxSize fitted = GetSize();
    // BuildPanel has fitted the frame to its content. The thickness of both scroll bars is added
    // so that they need not take room from the columns.
    SetSize(fitted.GetWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X),
            fitted.GetHeight() + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y));
    // Replaces the minimum that SetSizeHints took from the content's size; otherwise the user
    // could not make the frame smaller and scroll.
    SetMinSize(wxSize(400, 300));
    // The notification comes back under this command id, which the event table leads to
    // OnActivity.
    if (document)
        document->Subscribe(this, ID_ACTUAL_VALUES_ACTIVITY, SPF::Id::kActualValuesBatchEnd);
}

ActualValuesFrame::~ActualValuesFrame() { mvx::SaveWindowGeometry(this); }

void ActualValuesFrame::BuildToolBar(InverterDocument* document) {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, wxID_ANY, L"toolbar");
    bar->InsertStretchableSpace(0);
    // The Pendaro family gets an empty bar with no timer control. BuildPanel shows these drives a
    // hint instead, under the same device port condition.
    if (!document->IsPendaroFamily()) {
        auto* refresh =
            new mvx::RefreshTimerCtrl(bar, ID_ACTUAL_VALUES_REFRESH, wxDefaultPosition, wxDefaultSize, 0, L"text");
        bar->AddControl(refresh, wxString());
        refresh->SetMinimumPeriod(0.2);
    }
    // wxWidgets needs this call after the controls are added, or they are not laid out.
    bar->Realize();
}

void ActualValuesFrame::BuildPanel(InverterDocument* document) {
    // m_panel stays null in this case, which is why OnContextMenu tests it.
    if (!document)
        return;
    m_panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                                   L"panel");
    m_panel->SetFocus();
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    auto* content = new wxBoxSizer(wxVERTICAL);
    if (document->IsPendaroFamily() && document->HasDevicePort()) {
        auto* tip = new wxStaticText(m_panel, wxID_ANY, apptext::TextActualValuesTip.GetText(), wxDefaultPosition,
                                     wxDefaultSize, 0, L"staticText");
        wxFont font = m_panel->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
        font.SetStyle(wxFONTSTYLE_ITALIC);
        tip->SetFont(font);
        tip->SetForegroundColour(wxColour(255, 255, 0));
        content->Add(tip, 0, wxALL, 20);
    }
    auto* row = new mvx::FlowSizer;
    // The items become children of m_panel, so the panel has to exist before the columns are
    // built.
    actualvalues::BuildColumns(row, document, this, &actualvalues::FrameColumnSizes,
                               [this](wxSizer* column, uint32_t id) { AddItemForParameter(column, id); });
    content->Add(row, 0, 0);
    mvx::FollowWidth(row, m_panel, 0);
    m_panel->SetSizer(content);
    // Must follow the panel's SetSizer, since the fitted size comes from the panel's content.
    frameSizer->SetSizeHints(this);
    Layout();
    // Set only after the fitting: once a scroll rate is given, wxWidgets no longer counts the
    // content in the panel's best size, and the frame would come out too small.
    m_panel->SetScrollRate(20, 20);
}

void ActualValuesFrame::AddItemForParameter(wxSizer* sizer, uint32_t id) {
    viewparts::AddItemForParameter(m_panel, GetInverterDocument(), sizer, id, m_items);
}

void ActualValuesFrame::OnInternalIdle() {
    InverterDocViewFrame::OnInternalIdle();
    if (!m_firstIdlePending)
        return;
    // Cleared before the request and whatever its outcome: if there is no view or document at this
    // moment, the first pass is not tried again from here.
    m_firstIdlePending = false;
    RequestValues();
}

void ActualValuesFrame::RequestValues() {
    InverterDocument* document = GetInverterDocument();
    if (!HasView() || !document)
        return;
    for (ControlItem* item : m_items)
        item->RequestValue();
    // Reads complete in queue order: this one's notification ends the pass.
    document->ReadParameter(SPF::Id::kActualValuesBatchEnd);
}

void ActualValuesFrame::OnRefreshTimer(wxCommandEvent&) { RequestValues(); }

void ActualValuesFrame::OnActivity(wxCommandEvent&) {
    if (HasView())
        SignalActivity();
}

void ActualValuesFrame::OnContextMenu(wxContextMenuEvent& event) {
    if (!m_panel)
        return;
    // Items are looked up in the panel's client coordinates, while the menu call below is also
    // given the point in the frame's.
    const wxPoint point = m_panel->ScreenToClient(event.GetPosition());
    const int index = viewparts::ItemAt(m_items, point);
    if (index < 0)
        return;
    // Kept for OnAddToSidebar, which runs later as a command of its own and has no click position.
    // A click beside the items returns above and leaves the earlier index as it was.
    m_contextItem = index;
    viewparts::ShowItemMenu(this, m_items, point, ScreenToClient(event.GetPosition()));
}

void ActualValuesFrame::OnAddToSidebar(wxCommandEvent&) { viewparts::AddToSidebar(this, m_items, m_contextItem); }

InverterDocViewFrame* MakeActualValuesFrame(InverterDocument* document, InverterView* view, wxWindow* parent,
                                           const wxString& title, const wxString& name) {
    return new ActualValuesFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, name);
}
