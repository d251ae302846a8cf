#include "views/errorstatepanel.h"

#include "shell/makerregistry.h"

#include "comm/driveids.h"
#include "comm/replyevents.h"
#include "core/valuetext.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/makerregistry.h"
#include "texts/apptexts.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <limits>
#include <utility>

wxIMPLEMENT_ABSTRACT_CLASS(ErrorStatePanel, wxPanel);

namespace {

mvx::ResText HeadingTime(L"ErrorStatePanel", L"error time", L"Time");
mvx::ResText HeadingActiveTime(L"ErrorStatePanel", L"active time", L"Active Time");
mvx::ResText HeadingNumber(L"ErrorStatePanel", L"error number", L"Number");
mvx::ResText HeadingMessage(L"ErrorStatePanel", L"error message", L"Message");
mvx::ResText HeadingCount(L"ErrorStatePanel", L"error count", L"Count");
mvx::ResText HistoryTitle(L"ErrorStatePanel", L"Error History Frame Text", L"Error History:");
mvx::ResText ClearLabel(L"ErrorStatePanel", L"delete button", L"Clear error history");
mvx::ResText PageChronology(L"ErrorStatePanel", L"tab chronology", L"Chronology");
mvx::ResText PageCounters(L"ErrorStatePanel", L"tab counters", L"Counters");
// The history cannot be restored once the drive has cleared it.
mvx::ResText ClearQuestion(L"ErrorStatePanel", L"delete question",
                           L"This deletes the entire error history.\nThis process cannot be undone.");
mvx::ResText ClearQuestionTitle(L"ErrorStatePanel", L"delete question title", L"Delete error history");

// Entry 0 counts no error: it only shows that the drive keeps counters.
constexpr uint32_t kCountersFirst = SPF::Id::kHistogramFirstEntry + 1;
constexpr uint32_t kCountersLast = SPF::Id::kHistogramFirstEntry + SPF::Id::kHistogramEntries - 1;
constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

struct ExtraColumnSource {
    const wchar_t* property;
    uint32_t reference;
    bool mpOnly;
};

constexpr ExtraColumnSource kExtraColumnSources[] = {
    {L"f_soll", SPF::Id::kFrequencySetpoint, false},
    {L"f_soll_ramp", SPF::Id::kRampFrequency, true},
    {L"f_mech_filter", SPF::Id::kMechanicalFrequency, false},
    {L"i_motor", SPF::Id::kMotorCurrent, false},
    {L"u_motor", SPF::Id::kMotorVoltage, false},
    {L"u_zk", SPF::Id::kDcLinkVoltage, false},
    {L"p_zk", SPF::Id::kElectricalPower, false},
    {L"u_netz", SPF::Id::kMainsVoltage, false},
    {L"n_act", SPF::Id::kMotorSpeed, true},
    {L"torque", SPF::Id::kTorque, true},
    {L"igbt_temp", SPF::Id::kPowerStageTemperature, false},
    {L"innentemp", SPF::Id::kInsideTemperature, false},
};

wxString Decimal(uint32_t value) { return wxString::Format(L"%u", value); }

// A shown row holds a text per column; a wanted row may leave the last ones
// out, and they are empty.
bool SameRow(const std::vector<wxString>& shown, const std::vector<wxString>& cells) {
    for (size_t column = 0; column < shown.size(); ++column)
        if (shown[column] != (column < cells.size() ? cells[column] : wxString()))
            return false;
    return true;
}

// When the rows between an unchanged head and tail are those shown, moved
// down or up by one (a new event on top, its slot's old one gone), the
// list gets one row inserted and one deleted instead of every cell of the
// block rewritten: each written cell costs the list its redraw. After this
// the rows shown line up with the wanted ones except for the row put in,
// which is empty.
void MoveShownRows(wxListCtrl* list, const std::vector<std::vector<wxString>>& rows,
                   std::vector<std::vector<wxString>>& shown) {
    if (rows.size() != shown.size())
        return;
    size_t head = 0;
    while (head < rows.size() && SameRow(shown[head], rows[head]))
        ++head;
    size_t end = rows.size();
    while (end > head && SameRow(shown[end - 1], rows[end - 1]))
        --end;
    if (end - head < 2)
        return;
    auto shifted = [&](size_t from, size_t to, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (!SameRow(shown[from + i], rows[to + i]))
                return false;
        return true;
    };
    const size_t count = end - head - 1;
    const size_t columns = shown[head].size();
    if (shifted(head, head + 1, count)) {
        list->DeleteItem(static_cast<long>(end - 1));
        list->InsertItem(static_cast<long>(head), wxString());
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(end - 1));
        shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(head), std::vector<wxString>(columns));
    } else if (shifted(head + 1, head, count)) {
        list->DeleteItem(static_cast<long>(head));
        list->InsertItem(static_cast<long>(end - 1), wxString());
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(head));
        shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(end - 1), std::vector<wxString>(columns));
    }
}

// Makes the list show these rows, touching only the cells whose text
// differs: each refresh pass changes a few cells at most, and rebuilding
// every row makes the list measure and redraw all of them again. A cell a
// row leaves out stays empty. The selection goes, as with a new list: the
// rows it marked may now hold other entries. `written` holds what the list
// shows, one text per column, so that no cell has to be asked for its
// text; only this function writes the panel's lists. Returns the cells it
// wrote, in their places, the others empty: only those need measuring.
std::vector<std::vector<wxString>> WriteRows(wxListCtrl* list, const std::vector<std::vector<wxString>>& rows,
                                             std::vector<std::vector<wxString>>& written) {
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED))
        list->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    const long wanted = static_cast<long>(rows.size());
    while (list->GetItemCount() > wanted)
        list->DeleteItem(list->GetItemCount() - 1);
    const int columns = list->GetColumnCount();
    written.resize(static_cast<size_t>(list->GetItemCount()));
    for (std::vector<wxString>& cells : written)
        cells.resize(static_cast<size_t>(columns));
    MoveShownRows(list, rows, written);
    std::vector<std::vector<wxString>> fresh(rows.size());
    for (long row = 0; row < wanted; ++row) {
        const std::vector<wxString>& cells = rows[static_cast<size_t>(row)];
        std::vector<wxString>& put = fresh[static_cast<size_t>(row)];
        if (row >= list->GetItemCount()) {
            list->InsertItem(row, cells.empty() ? wxString() : cells[0]);
            written.emplace_back(static_cast<size_t>(columns));
            if (!cells.empty())
                written.back()[0] = put.emplace_back(cells[0]);
        }
        std::vector<wxString>& shown = written[static_cast<size_t>(row)];
        for (int column = 0; column < columns; ++column) {
            const wxString& text = static_cast<size_t>(column) < cells.size() ? cells[column] : wxString();
            if (shown[static_cast<size_t>(column)] != text) {
                list->SetItem(row, column, text);
                shown[static_cast<size_t>(column)] = text;
                put.resize(std::max(put.size(), static_cast<size_t>(column) + 1));
                put[static_cast<size_t>(column)] = text;
            }
        }
    }
    return fresh;
}

// The room a column's heading or cell text takes with the list's margins.
constexpr int kColumnMargin = 16;
// The border around the panel's parts, and the least air between the
// history's title and the operating time beside it.
constexpr int kPanelBorder = 10;
constexpr int kHeadingGap = 10;
// The characters of a long message: the room a page asks for its message
// column stops there.
constexpr int kLongMessage = 60;

}  // namespace

ErrorStatePanel::ErrorStatePanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name),
      m_document(document),
      m_historyAllowed(KESTROpc::GetAccessLevel() > KESTROpc::AccessMMI) {
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    // The rows are laid out for the columns built here, so the processor
    // that decides the columns is taken once.
    m_mp = document && (document->IsProcessorMP() || document->IsProcessorMPM());
    if (document && document->IsKestroFamily())
        BuildExtraColumns();
    BuildLayout();
    for (wxListCtrl* list : {m_chronology, m_counters}) {
        std::vector<int>& built = m_builtWidths.emplace_back();
        if (!list)
            continue;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            built.push_back(list->GetColumnWidth(column));
        mvx::RestoreListColumnWidths(list);
        list->SetColumnWidth(0, 1);
        for (int column = 1; column < list->GetColumnCount(); ++column)
            if (list->GetColumnWidth(column) != built[static_cast<size_t>(column)]) {
                m_userSized.push_back(list);
                break;
            }
        list->Bind(wxEVT_LIST_COL_END_DRAG, [this, list](wxListEvent& event) {
            m_userSized.push_back(list);
            event.Skip();
        });
        list->Bind(wxEVT_SIZE, &ErrorStatePanel::OnListSize, this);
    }
    Bind(wxEVT_COMMAND_ENTER, &ErrorStatePanel::OnReadComplete, this, ID_ERROR_STATE_NOTIFICATION);
    Bind(KestroErrorAckReplyWxEventType, &ErrorStatePanel::OnAcknowledgeReply, this);
    Bind(KestroDeleteErrorHistoryReplyWxEventType, &ErrorStatePanel::OnDeleteReply, this);
    Bind(wxEVT_BUTTON, &ErrorStatePanel::OnClearHistory, this, ID_ERROR_STATE_CLEAR);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &ErrorStatePanel::ForgetMeasures, this);
    Bind(wxEVT_DPI_CHANGED, &ErrorStatePanel::ForgetMeasures, this);
    if (document)
        document->Subscribe(this, ID_ERROR_STATE_NOTIFICATION, SPF::Id::kErrorStateBatchEnd);
    if (m_historyAllowed) {
        RefreshChronology();
        RefreshCounters();
    }
}

ErrorStatePanel::~ErrorStatePanel() {
    if (InverterDocument* document = GetDocument())
        document->Unsubscribe(this);
    size_t index = 0;
    for (wxListCtrl* list : {m_chronology, m_counters}) {
        const std::vector<int>& built = m_builtWidths[index++];
        if (!list)
            continue;
        list->Unbind(wxEVT_SIZE, &ErrorStatePanel::OnListSize, this);
        if (!IsUserSized(list))
            for (int column = 1; column < list->GetColumnCount() && static_cast<size_t>(column) < built.size();
                 ++column)
                list->SetColumnWidth(column, built[static_cast<size_t>(column)]);
        mvx::SaveListColumnWidths(list);
    }
}

void ErrorStatePanel::BuildExtraColumns() {
    InverterDocument* document = GetDocument();
    for (const ExtraColumnSource& source : kExtraColumnSources) {
        if (source.mpOnly && !m_mp)
            continue;
        if (!document->CanReadParameter(source.reference))
            continue;
        ExtraColumn column;
        column.property = source.property;
        column.title = document->GetParameterLabel(source.reference);
        column.unit = document->GetDisplayUnit(source.reference, L"value");
        column.decimals = document->GetParameterInt(source.reference, L"prec", -1);
        m_extraColumns.push_back(column);
    }
}

bool ErrorStatePanel::HasActiveTime() const { return m_mp; }

void ErrorStatePanel::BuildLayout() {
    InverterDocument* document = GetDocument();
    const int level = KESTROpc::GetAccessLevel();
    // The number, time and count columns start at their headings and grow
    // to their texts too: ten M of air each would push the message out of
    // a narrow window.
    const int wNum = HeadingWidth(this, HeadingNumber.GetText());
    // The lists start as narrow as the active errors' list (25 capital M)
    // and the message column as wide as its heading: the columns grow to the
    // texts they get (FitColumns), and the lists scroll sideways for the
    // columns the window has no room for.
    const int w25 = GetTextExtent(wxString(L'M', 25)).GetWidth();
    const int wMessage = HeadingWidth(this, HeadingMessage.GetText());

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* activeSizer = new wxBoxSizer(wxVERTICAL);
    m_activeErrors = ControlItemFactory::CreateForParameter(SPF::Id::kErrorWord2, document, PropertyMap(), this,
                                                            wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                                            L"ControlItem");
    if (m_activeErrors) {
        // At least the height the item needs for its header, some rows and
        // its button: at 100 pixels alone the rows would have no room.
        const int needed = m_activeErrors->GetSizer() ? m_activeErrors->GetSizer()->GetMinSize().GetHeight() : 0;
        m_activeErrors->SetMinSize(wxSize(w25, std::max(100, needed)));
        activeSizer->Add(m_activeErrors, 1, wxEXPAND);
    }

    m_historySizer = new wxBoxSizer(wxVERTICAL);
    m_historySizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                        wxEXPAND);
    m_heading = new wxBoxSizer(wxHORIZONTAL);
    auto* titleColumn = new wxBoxSizer(wxVERTICAL);
    titleColumn->AddStretchSpacer();
    m_historyTitle = new wxStaticText(this, wxID_ANY, HistoryTitle.GetText(), wxDefaultPosition, wxDefaultSize, 0,
                                      "staticText");
    titleColumn->Add(m_historyTitle);
    titleColumn->AddStretchSpacer();
    m_heading->Add(titleColumn, 0, wxEXPAND);
    m_heading->AddStretchSpacer();
    m_operatingTime = ControlItemFactory::CreateForParameter(SPF::Id::kOperatingTime, document, PropertyMap(), this,
                                                             wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                                             L"ControlItem");
    if (m_operatingTime)
        m_heading->Add(m_operatingTime, 0, wxEXPAND);
    m_historySizer->Add(m_heading, 0, wxEXPAND | wxTOP | wxBOTTOM, 10);

    m_notebook = new wxNotebook(this, ID_ERROR_STATE_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    m_historySizer->Add(m_notebook, 1, wxEXPAND);
    if (m_mp && level > KESTROpc::AccessUser && document && document->IsCommunicationActive()) {
        m_clear = new wxButton(this, ID_ERROR_STATE_CLEAR, ClearLabel.GetText(), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_clear, 0, 0, 0);
        m_historySizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    }

    m_chronology = new wxListCtrl(m_notebook, ID_ERROR_STATE_CHRONOLOGY, wxDefaultPosition, wxSize(w25, -1),
                                  wxLC_REPORT, wxDefaultValidator, "listCtrl");
    m_chronology->SetName("ErrorHistoryList");
    int column = 0;
    m_chronology->InsertColumn(column++, L" ", wxLIST_FORMAT_RIGHT, 1);
    m_chronology->InsertColumn(column++, HeadingTime.GetText(), wxLIST_FORMAT_RIGHT,
                               HeadingWidth(this, HeadingTime.GetText()));
    if (HasActiveTime())
        m_chronology->InsertColumn(column++, HeadingActiveTime.GetText(), wxLIST_FORMAT_RIGHT,
                                   HeadingWidth(this, HeadingActiveTime.GetText()));
    m_chronology->InsertColumn(column++, HeadingNumber.GetText(), wxLIST_FORMAT_RIGHT, wNum);
    m_chronology->InsertColumn(column++, HeadingMessage.GetText(), wxLIST_FORMAT_LEFT, wMessage);
    for (const ExtraColumn& extra : m_extraColumns)
        m_chronology->InsertColumn(column++, extra.title, wxLIST_FORMAT_RIGHT, HeadingWidth(this, extra.title));
    m_chronology->SetMinSize(wxSize(w25, 50));
    m_notebook->AddPage(m_chronology, PageChronology.GetText(), false);

    if (document && document->HasParameter(SPF::Id::kHistogramFirstEntry) && level > KESTROpc::AccessUser) {
        m_counters = new wxListCtrl(m_notebook, ID_ERROR_STATE_COUNTERS, wxDefaultPosition, wxSize(w25, -1),
                                    wxLC_REPORT, wxDefaultValidator, "listCtrl");
        m_counters->SetName("ErrorCounterList");
        m_counters->InsertColumn(0, L" ", wxLIST_FORMAT_RIGHT, 1);
        m_counters->InsertColumn(1, HeadingNumber.GetText(), wxLIST_FORMAT_RIGHT, wNum);
        m_counters->InsertColumn(2, HeadingMessage.GetText(), wxLIST_FORMAT_LEFT, wMessage);
        m_counters->InsertColumn(3, HeadingCount.GetText(), wxLIST_FORMAT_RIGHT,
                                 HeadingWidth(this, HeadingCount.GetText()));
        m_counters->SetMinSize(wxSize(w25, 50));
        m_notebook->AddPage(m_counters, PageCounters.GetText(), false);
    }
    // The notebook needs its tabs above the page, and the page the height
    // the toolkit's list asks for (its heading and scroll bars): less, and
    // the list would reach below the notebook.
    const wxSize page(w25, std::max(m_chronology->GetMinSize().GetHeight(), m_chronology->GetBestSize().GetHeight()));
    m_historySizer->GetItem(m_notebook)->SetMinSize(m_notebook->CalcSizeFromPage(page));

    m_activeItem = panelSizer->Add(activeSizer, 1, wxEXPAND | wxLEFT | wxRIGHT, kPanelBorder);
    m_historyItem = panelSizer->Add(m_historySizer, 2, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kPanelBorder);
    SetSizer(panelSizer);
    panelSizer->SetSizeHints(this);
    Layout();
}

void ErrorStatePanel::SetDocument(InverterDocument* document) {
    if (InverterDocument* old = GetDocument())
        old->Unsubscribe(this);
    m_document = document;
    // The new document's read passes end the same way.
    if (document)
        document->Subscribe(this, ID_ERROR_STATE_NOTIFICATION, SPF::Id::kErrorStateBatchEnd);
    if (m_activeErrors)
        m_activeErrors->AttachDocument(document);
}

void ErrorStatePanel::RequestValues() {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    for (uint32_t id : {SPF::Id::kStateWord1, SPF::Id::kStateWord2, SPF::Id::kErrorWord1, SPF::Id::kErrorWord2})
        document->ReadParameter(id);
    if (m_historyShown) {
        document->ReadParameter(SPF::Id::kHistogram);
        document->ReadErrorHistory();
        document->ReadParameter(SPF::Id::kOperatingTime);
    }
    document->ReadParameter(SPF::Id::kErrorStateBatchEnd);
}

void ErrorStatePanel::ShowHistory(bool show) {
    m_historyShown = m_historyAllowed && show;
    if (wxSizer* sizer = GetSizer())
        sizer->Show(m_historySizer, m_historyShown, false);
    FollowShownMinSize();
    Layout();
}

bool ErrorStatePanel::FollowShownMinSize() {
    wxSizer* sizer = GetSizer();
    if (!sizer)
        return false;
    const wxSize least = sizer->GetMinSize();
    if (least == GetMinSize())
        return false;
    SetMinSize(least);
    return true;
}

void ErrorStatePanel::InsertInChronology(std::vector<HistoryEntry>& list, const HistoryEntry& entry) {
    auto at = list.begin();
    for (; at != list.end(); ++at) {
        const bool wrapped = at->id == SPF::Id::kErrorHistoryFirst && entry.id == SPF::Id::kErrorHistoryLast;
        if ((at->timeStamp == entry.timeStamp && !wrapped) || at->timeStamp < entry.timeStamp)
            break;
    }
    list.insert(at, entry);
}

wxString ErrorStatePanel::FormatSeconds(uint32_t t) {
    return wxString::Format(L"%u:%02u:%02u", t / 3600, (t % 3600) / 60, t % 60);
}

void ErrorStatePanel::RefreshChronology() {
    InverterDocument* document = GetDocument();
    if (!m_chronology || !document)
        return;
    const bool hiddenOnesToo = KESTROpc::GetAccessLevel() > KESTROpc::AccessOEM;
    std::vector<HistoryEntry> list;
    for (uint32_t id = SPF::Id::kErrorHistoryFirst; id <= SPF::Id::kErrorHistoryLast; ++id) {
        if (!document->HasParameter(id))
            continue;
        HistoryEntry entry;
        entry.number = document->GetParameterUInt(id, L"value", 0);
        entry.timeStamp = document->GetParameterUInt(id, L"time_stamp", 0);
        entry.activeTime = document->GetParameterUInt(id, L"drive_active", 0);
        entry.visible = document->GetParameterUInt(id, L"visible_to_customer", 1);
        entry.id = id;
        if (entry.number == kEmptySlot || entry.timeStamp == 0 || (entry.visible != 1 && !hiddenOnesToo))
            continue;
        InsertInChronology(list, entry);
    }
    if (!list.empty() && list == m_chronologyEntries)
        return;
    if (m_clear)
        m_clear->Enable(!list.empty());
    // A pass mostly brings one new event: the rows of the others, read from
    // the same records, are taken over as they were formatted.
    std::vector<std::vector<wxString>> rows;
    rows.reserve(list.size());
    for (const HistoryEntry& entry : list) {
        const auto known = std::find(m_chronologyEntries.begin(), m_chronologyEntries.end(), entry);
        const size_t at = static_cast<size_t>(known - m_chronologyEntries.begin());
        rows.push_back(at < m_chronologyRows.size() ? std::move(m_chronologyRows[at]) : ChronologyRow(entry));
    }
    m_chronologyEntries = std::move(list);
    m_chronologyRows = std::move(rows);
    // Only the cells written now are measured: the columns never narrow
    // by themselves, so they hold every text measured before already, and
    // measuring every cell of the list each pass cost more than the reads.
    if (m_chronologyEntries.empty())
        FitColumns(m_chronology, WriteRows(m_chronology, {{wxString(), wxString(), apptext::TextNoErr.GetText()}},
                                           m_chronologyShown));
    else
        FitColumns(m_chronology, WriteRows(m_chronology, m_chronologyRows, m_chronologyShown));
}

bool ErrorStatePanel::IsUserSized(const wxListCtrl* list) const {
    return std::find(m_userSized.begin(), m_userSized.end(), list) != m_userSized.end();
}

void ErrorStatePanel::FitColumns(wxListCtrl* list, const std::vector<std::vector<wxString>>& shown) {
    if (!list || IsUserSized(list))
        return;
    const int message = MessageColumn(list);
    int& need = list == m_chronology ? m_chronologyMessageNeed : m_countersMessageNeed;
    // Column 0 is the one-pixel column that keeps the others right-aligned.
    for (int column = 1; column < list->GetColumnCount(); ++column) {
        // The message column may be narrower than its texts: what they need
        // is kept beside it, and grows as the others' widths do.
        int wanted = column == message ? need : list->GetColumnWidth(column);
        for (const std::vector<wxString>& cells : shown)
            if (static_cast<size_t>(column) < cells.size() && !cells[static_cast<size_t>(column)].empty())
                wanted = std::max(wanted, HeadingWidth(list, cells[static_cast<size_t>(column)]));
        if (column == message)
            need = wanted;
        else if (wanted != list->GetColumnWidth(column))
            list->SetColumnWidth(column, wanted);
    }
    FitMessageColumn(list);
    TellContentWidth();
}

int ErrorStatePanel::MessageColumn(const wxListCtrl* list) const {
    if (list == m_counters)
        return 2;
    // The blank column, the time, the active time on these processors and
    // the number come first.
    return HasActiveTime() ? 4 : 3;
}

int ErrorStatePanel::KeyColumnsWidth(const wxListCtrl* list) const {
    const int message = MessageColumn(list);
    int width = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        // The recorded values after the chronology's message lie beyond the
        // list's sideways scroll bar; the counters' count stays in view.
        if (column < message || (column > message && list == m_counters))
            width += list->GetColumnWidth(column);
    return width;
}

void ErrorStatePanel::FitMessageColumn(wxListCtrl* list) {
    if (!list || IsUserSized(list))
        return;
    const int column = MessageColumn(list);
    if (column >= list->GetColumnCount())
        return;
    const int heading = HeadingWidth(list, HeadingMessage.GetText());
    const int need = std::max(heading, list == m_chronology ? m_chronologyMessageNeed : m_countersMessageNeed);
    const int room = list->GetClientSize().x - KeyColumnsWidth(list);
    const int width = std::max(heading, std::min(need, room));
    if (list->GetColumnWidth(column) != width)
        list->SetColumnWidth(column, width);
}

void ErrorStatePanel::OnListSize(wxSizeEvent& event) {
    event.Skip();
    FitMessageColumn(dynamic_cast<wxListCtrl*>(event.GetEventObject()));
}

int ErrorStatePanel::GetWholeWidth() const { return WidthWithMessagesUpTo(std::numeric_limits<int>::max()); }

int ErrorStatePanel::GetContentWidth() const { return WidthWithMessagesUpTo(LongMessageWidth()); }

int ErrorStatePanel::LongMessageWidth() const { return HeadingWidth(this, wxString(L'x', kLongMessage)); }

int ErrorStatePanel::HeadingWidth(const wxWindow* window, const wxString& text) const {
    return m_textExtents[window].Get(window, text).GetWidth() + kColumnMargin;
}

int ErrorStatePanel::NotebookFrameWidth() const {
    if (m_notebookFrame < 0) {
        constexpr int kPage = 100;
        m_notebookFrame = m_notebook->CalcSizeFromPage(wxSize(kPage, kPage)).x - kPage;
    }
    return m_notebookFrame;
}

void ErrorStatePanel::ForgetMeasures(wxEvent& event) {
    event.Skip();
    m_notebookFrame = -1;
    m_textExtents.clear();
}

void ErrorStatePanel::TellContentWidth() {
    const int width = GetContentWidth();
    if (width == m_toldContentWidth)
        return;
    m_toldContentWidth = width;
    if (wxWindow* parent = GetParent())
        parent->Layout();
}

int ErrorStatePanel::WidthWithMessagesUpTo(int messageCap) const {
    int width = 0;
    for (const wxListCtrl* list : {m_chronology, m_counters}) {
        if (!list)
            continue;
        const int need = list == m_chronology ? m_chronologyMessageNeed : m_countersMessageNeed;
        // The list's frame, and the notebook's around its page.
        const int frame = list->GetWindowBorderSize().x + NotebookFrameWidth();
        width = std::max(width, KeyColumnsWidth(list) +
                                    std::max(std::min(need, messageCap), HeadingWidth(list, HeadingMessage.GetText())) +
                                    frame);
    }
    if (m_historyShown && m_historyTitle && m_operatingTime)
        width = std::max(width, m_historyTitle->GetBestSize().x + kHeadingGap + m_operatingTime->GetBestSize().x);
    if (m_activeErrors)
        if (auto* list = dynamic_cast<wxListCtrl*>(m_activeErrors->FindWindow(ID_ERROR_ITEM_LIST))) {
            int need = HeadingWidth(list, HeadingMessage.GetText());
            for (long row = 0; row < list->GetItemCount(); ++row)
                need = std::max(need, std::min(messageCap, HeadingWidth(list, list->GetItemText(row, 2))));
            width = std::max(width, list->GetColumnWidth(0) + list->GetColumnWidth(1) + need +
                                        list->GetWindowBorderSize().x);
        }
    return width + 2 * kPanelBorder;
}

void ErrorStatePanel::ArrangeHeading(int width) {
    if (!m_heading || !m_historyTitle || !m_operatingTime)
        return;
    const int sideBySide = m_historyTitle->GetBestSize().x + kHeadingGap + m_operatingTime->GetBestSize().x;
    const int orientation = width - 2 * kPanelBorder >= sideBySide ? wxHORIZONTAL : wxVERTICAL;
    if (m_heading->GetOrientation() == orientation)
        return;
    m_heading->SetOrientation(orientation);
    // A stacked heading is a line higher. The window around reckoned its
    // least size before this layout, so it is asked to fit again: else the
    // history's notebook would lose that line and its list reach below it.
    if (FollowShownMinSize())
        if (wxWindow* top = wxGetTopLevelParent(this))
            top->PostSizeEvent();
}

bool ErrorStatePanel::Layout() {
    ArrangeHeading(GetClientSize().x);
    // In a centre too narrow for the operating time's caption and field
    // beside each other, they come before the air at the panel's sides.
    if (m_activeItem && m_historyItem) {
        int need = 0;
        if (m_operatingTime && m_operatingTime->GetSizer())
            need = m_operatingTime->GetSizer()->GetMinSize().x;
        const int border = std::clamp((GetClientSize().x - need) / 2, 0, kPanelBorder);
        m_activeItem->SetBorder(border);
        m_historyItem->SetBorder(border);
    }
    return wxPanel::Layout();
}

std::vector<wxString> ErrorStatePanel::ChronologyRow(const HistoryEntry& entry) const {
    InverterDocument* document = GetDocument();
    std::vector<wxString> row{L" ", FormatSeconds(entry.timeStamp)};
    if (HasActiveTime())
        row.push_back(FormatSeconds(entry.activeTime));
    row.push_back(wxString::Format(L"%d", static_cast<int32_t>(entry.number)));
    wxString text;
    document->GetTemplateText(text, static_cast<int32_t>(entry.number));
    row.push_back(text);
    if (!document->HasParameter(entry.id))
        return row;
    for (const ExtraColumn& extra : m_extraColumns) {
        const double value = document->GetParameterDouble(entry.id, extra.property, 0.0);
        // A blank between number and unit, as every other value shows it.
        row.push_back(mvx::FormatValueWithUnit(extra.unit, extra.decimals, -1, wxString(), L" ", wxString(), value));
    }
    return row;
}

void ErrorStatePanel::RefreshCounters() {
    InverterDocument* document = GetDocument();
    if (!m_counters || !document)
        return;
    std::vector<CounterEntry> list;
    for (uint32_t id = kCountersFirst; id <= kCountersLast; ++id) {
        if (!document->HasParameter(id))
            continue;
        CounterEntry entry;
        entry.number = document->GetParameterUInt(id, L"value", 0);
        entry.count = document->GetParameterUInt(id, L"count", 0);
        entry.id = id;
        if (entry.count == 0)
            continue;
        list.push_back(entry);
    }
    if (!list.empty() && list == m_counterEntries)
        return;
    m_counterEntries = list;
    std::vector<std::vector<wxString>> rows;
    for (const CounterEntry& entry : list) {
        wxString text;
        document->GetTemplateText(text, static_cast<int32_t>(entry.number));
        rows.push_back({L" ", wxString::Format(L"%d", static_cast<int32_t>(entry.number)), text, Decimal(entry.count)});
    }
    if (list.empty())
        rows.push_back({wxString(), apptext::TextNoErr.GetText()});
    FitColumns(m_counters, WriteRows(m_counters, rows, m_countersShown));
}

void ErrorStatePanel::OnReadComplete(wxCommandEvent&) {
    if (!GetDocument() || !m_historyAllowed)
        return;
    RefreshChronology();
    RefreshCounters();
}

void ErrorStatePanel::OnAcknowledgeReply(KestroErrorAckReplyWxEvent& event) {
    if (event.GetResult() != 0)
        mvx::ShowError(this, apptext::ErrorE260.GetText());
}

void ErrorStatePanel::OnDeleteReply(KestroDeleteErrorHistoryReplyWxEvent& event) {
    if (event.GetResult() != 0)
        mvx::ShowError(this, apptext::ErrorE261.GetText());
}

void ErrorStatePanel::OnClearHistory(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    // Clearing cannot be undone: the program's delete question, else only a
    // Yes goes on, and No is the default.
    if (const MakerRegistry::QuestionFunction ask = MakerRegistry::GetDeleteErrorHistoryQuestion()) {
        if (!ask(this))
            return;
    } else if (mvx::ShowMessage(ClearQuestion.GetText(), this, ClearQuestionTitle.GetText(),
                                mvx::mvxMD_YES | mvx::mvxMD_NO | mvx::mvxMD_ICON_QUESTION | mvx::mvxMD_FOCUS_NO |
                                    mvx::mvxMD_ESCAPE_BUTTON2) != wxID_YES) {
        return;
    }
    document->DeleteErrorHistory(m_relay.Get(), 0);
}
