/*
 * Shows the pumps of a multi-pump group in a table with a column per pump, or a sentence telling
 * why there is no table. UpdateMode chooses between the two and starts or stops the poll timer to
 * match. Each tick queues reads, whose notifications reach OnParameterChanged; it rewrites the
 * table and the acknowledge button from the values stored in the document and, for three of the
 * ids, chooses the mode again. The sentence is wrapped to the width in view and wrapped anew when
 * that width changes while it is shown.
 */
#include "views/multipumppanel.h"

#include "comm/driveids.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/gridcolumnwidths.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/arrstr.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <bit>

wxIMPLEMENT_CLASS(MultiPumpPanel, wxPanel);

namespace {

const wchar_t kDomain[] = L"Multipump";
mvx::ResTextButton AcknowledgeText(kDomain, L"&Acknowledge slave errores");
mvx::ResText NotInModeText(kDomain, L"not in mode", L"Not in multipump mode.");
mvx::ResText SlaveText(kDomain, L"config slave", L"Configured as slave.");
mvx::ResText SlaveEmergencyText(kDomain, L"config slave em", L"Configured as slave with emergency mode.");
mvx::ResText InactiveText(kDomain, L"inactive", L"Inactive");
mvx::ResText FunctionText(kDomain, L"function", L"Function");
mvx::ResText AddressText(kDomain, L"address", L"Address");
mvx::ResText StatusText(kDomain, L"status", L"Status");
mvx::ResText TargetSpeedText(kDomain, L"target speed", L"Target speed");
mvx::ResText ActualSpeedText(kDomain, L"actual speed", L"Actual speed");
mvx::ResText OperatingHoursText(kDomain, L"operating hours", L"Operating hours");
mvx::ResText TargetPressureText(kDomain, L"target pressure", L"Target pressure");
mvx::ResText ActualPressureText(kDomain, L"actual pressure", L"Actual pressure");
mvx::ResText MasterText(kDomain, L"master", L"Master");
mvx::ResText SecondMasterText(kDomain, L"secound master", L"Secound Master");
mvx::ResText SlaveFunctionText(kDomain, L"slave", L"Slave");
mvx::ResText TimeoutText(kDomain, L"timeout", L"Timeout");

// Rows of the table.
enum Row { RowFunction, RowAddress, RowStatus, RowTargetSpeed, RowActualSpeed, RowTime, RowTargetP, RowActualP };

constexpr uint32_t kMultiPumpMode = 4;
constexpr uint32_t kFunctionMaster = 1;
constexpr uint32_t kFunctionSecondMaster = 2;
constexpr uint32_t kStateRunning = 3;
constexpr uint32_t kStateFaulted = 5;
// Only picks the text of a running pump that has speed; as a state read from the drive, 7 lies
// above kLastKnownState and is rejected.
constexpr uint32_t kStateRunningWithSpeed = 7;
constexpr uint32_t kLastKnownState = 6;

// The percentage factor as the drive's single-precision constant.
constexpr double kPercent = static_cast<double>(0.01f);

const wxColour kOrange(255, 128, 0);
const wxColour kDarkGreen(0, 176, 80);
const wxColour kWhite(255, 255, 255);
const wxColour kInactiveGrey(192, 192, 192);

// The options are compared as whole values, not tested as bits: 1 is the second master, 2 the
// emergency mode and 3 both. A value of 5 counts as neither.
bool SecondMasterConfigured(uint32_t options) { return options == 1 || options == 3; }
bool EmergencyConfigured(uint32_t options) { return options == 2 || options == 3; }

// Only state 3 looks at `moving`: dark green with speed, bright green without. States above 6 fall
// to white.
wxColour StateColour(uint32_t state, bool moving) {
    switch (state) {
    case 0:
    case 1:
    case 6: return kOrange;
    case 2: return wxColour(152, 255, 152);
    case 3: return moving ? kDarkGreen : wxColour(0, 255, 0);
    case 4: return wxColour(0, 255, 255);
    case 5: return wxColour(255, 64, 64);
    default: return kWhite;
    }
}

wxString FormatValue(double value, const wxString& unit) { return wxString::Format(L"%.2f", value) + L" " + unit; }

// Begins a batch of table changes and ends it on every way out.
class TableBatch {
public:
    explicit TableBatch(wxGrid* grid) : m_grid(grid) { m_grid->BeginBatch(); }
    ~TableBatch() { m_grid->EndBatch(); }
    // A copy would call EndBatch a second time for one BeginBatch.
    TableBatch(const TableBatch&) = delete;
    TableBatch& operator=(const TableBatch&) = delete;

private:
    wxGrid* m_grid;
};

}  // namespace

MultiPumpPanel::MultiPumpPanel(InverterDocument* document, wxWindow* parent, const wxPoint&, const wxSize&, long,
                               const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name),
      m_document(document),
      m_pollTimer(this, ID_MULTI_PUMP_TIMER) {
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    CreateControls();
    // The stored widths go in after CreateControls, which gives every column the same width and
    // would otherwise overwrite them.
    mvx::RestoreGridColumnWidths(m_statusTable);
    Subscribe();
    Bind(KestroAckMultipumpErrorsReplyWxEventType, &MultiPumpPanel::OnAcknowledgeReply, this);
    Bind(wxEVT_BUTTON, &MultiPumpPanel::OnAcknowledge, this, ID_MULTI_PUMP_ACKNOWLEDGE);
    Bind(wxEVT_COMMAND_ENTER, &MultiPumpPanel::OnParameterChanged, this, ID_ITEM_CHANGE_NOTIFICATION);
    Bind(wxEVT_TIMER, &MultiPumpPanel::OnTimer, this, ID_MULTI_PUMP_TIMER);
    Bind(wxEVT_SIZE, &MultiPumpPanel::OnWatchedSize, this);
    // The room for the sentence comes from the nearest scrolling ancestor, whose width can change
    // while this panel's does not. So its size events are watched besides the panel's own; without
    // such an ancestor m_watchedPane stays unset.
    for (wxWindow* ancestor = parent; ancestor && !ancestor->IsTopLevel(); ancestor = ancestor->GetParent())
        if (dynamic_cast<wxScrollHelperBase*>(ancestor)) {
            m_watchedPane = ancestor;
            ancestor->Bind(wxEVT_SIZE, &MultiPumpPanel::OnWatchedSize, this);
            break;
        }
}

MultiPumpPanel::~MultiPumpPanel() {
    if (wxWindow* pane = m_watchedPane)
        pane->Unbind(wxEVT_SIZE, &MultiPumpPanel::OnWatchedSize, this);
    m_pollTimer.Stop();
    if (InverterDocument* document = m_document)
        document->Unsubscribe(this);
    // The grid is a child window and still exists here: children go in the base class's
    // destructor.
    mvx::SaveGridColumnWidths(m_statusTable);
}

// All five ids arrive under one command id, and the handler tells them apart by the event's
// integer. The record and the pump count refresh the table and the button; the other three also
// choose the mode.
void MultiPumpPanel::Subscribe() {
    InverterDocument* document = m_document;
    if (!document)
        return;
    for (uint32_t id : {SPF::Id::kMultipumpRecord, SPF::Id::kOperatingMode, SPF::Id::kMultipumpFunction, SPF::Id::kMultipumpOptions, SPF::Id::kPumpCount})
        document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, id);
}

void MultiPumpPanel::SetDocument(InverterDocument* document) {
    // The old document is left before m_document changes, as it is reachable only through that
    // member.
    if (InverterDocument* old = m_document)
        old->Unsubscribe(this);
    m_document = document;
    // A panel moved to another drive follows that drive: without its own
    // subscriptions it would poll a document whose answers never reach it.
    Subscribe();
    // The new document may already hold other mode values, so the choice between table and
    // sentence is made at once and not at the next notification.
    if (document)
        UpdateMode();
    else
        m_pollTimer.Stop();
}

void MultiPumpPanel::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_modeText = new wxStaticText(this, wxID_ANY, NotInModeText.GetText(), wxDefaultPosition, wxDefaultSize, 0,
                                  "staticText");
    sizer->Add(m_modeText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kModeTextMargin);
    sizer->Add(CreateStatusTable(), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_acknowledgeButton = new wxButton(this, ID_MULTI_PUMP_ACKNOWLEDGE, AcknowledgeText.GetText(), wxDefaultPosition,
                                       wxDefaultSize, 0, wxDefaultValidator, "button");
    sizer->Add(m_acknowledgeButton, 0, wxALL, 10);
    // Needs the text, the table and the button to exist. It also comes before SetSizer on purpose
    // of order: the first wrap finds no sizer, stores the size of the text and stops there, and
    // SetSizeHints below then works with that size.
    UpdateMode();
    SetSizer(sizer, true);
    sizer->SetSizeHints(this);
    Layout();
}

wxSizer* MultiPumpPanel::CreateStatusTable() {
    const int width = mvx::GetTextExtent(this, L"MMMMMMMMMMMMMMMMMMMM").GetWidth();
    m_statusTable = new wxGrid(this, ID_MULTI_PUMP_TABLE, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    {
        // The grid must have its rows and columns before labels, cells and sizes can be set.
        m_statusTable->CreateGrid(kRows, kColumns, wxGrid::wxGridSelectCells);
        TableBatch batch(m_statusTable);
        m_statusTable->SetColLabelSize(0);
        m_statusTable->EnableEditing(false);
        const mvx::ResText* labels[kRows] = {&FunctionText,      &AddressText,        &StatusText,
                                             &TargetSpeedText,   &ActualSpeedText,    &OperatingHoursText,
                                             &TargetPressureText, &ActualPressureText};
        for (int r = 0; r < kRows; ++r)
            m_statusTable->SetRowLabelValue(r, labels[r]->GetText());
        for (int c = 0; c < kColumns; ++c) {
            // These are starting values. The fill methods later rewrite the function cell of
            // column 1, while the addresses, counted from 1, stay as set here.
            m_statusTable->SetCellValue(RowFunction, c, c == 0 ? MasterText.GetText() : SlaveFunctionText.GetText());
            m_statusTable->SetCellValue(RowAddress, c, wxString::Format(L"%d", c + 1));
            // Only the first two columns can belong to a master and show pressures; the others
            // keep the dash.
            if (c >= 2) {
                m_statusTable->SetCellValue(RowTargetP, c, L"-");
                m_statusTable->SetCellValue(RowActualP, c, L"-");
            }
        }
        // Sized after the labels are set, since the automatic width is measured from them.
        m_statusTable->SetRowLabelSize(wxGRID_AUTOSIZE);
        for (int c = 0; c < kColumns; ++c)
            m_statusTable->SetColSize(c, width);
        // Taller than the other rows because the status cell can list errors on lines of their own
        // below the state.
        m_statusTable->SetRowSize(RowStatus, 100);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_statusTable, 1, wxEXPAND);
    return sizer;
}

// A sentence in one line would make the panel as wide as the sentence and
// push its end out of a narrow pane: it asks only for its longest word
// and breaks into lines at the width the user sees. In a scrolling pane
// that is the pane's, less the margins on both sides of the text.
int MultiPumpPanel::ModeTextRoom() const {
    for (wxWindow* ancestor = GetParent(); ancestor && !ancestor->IsTopLevel(); ancestor = ancestor->GetParent())
        if (auto* scroll = dynamic_cast<wxScrollHelperBase*>(ancestor)) {
            // The unscrolled position keeps the margin the same however far the pane is scrolled.
            // With the text 42 pixels in and a pane 400 wide, the room is 400 - 2 * 42 = 316.
            const wxPoint at = scroll->CalcUnscrolledPosition(ancestor->ScreenToClient(m_modeText->GetScreenPosition()));
            return ancestor->GetClientSize().GetWidth() - 2 * at.x;
        }
    return GetClientSize().GetWidth() - 2 * kModeTextMargin;
}

// Runs in three steps: break the sentence at the room in view, fix the resulting size as the
// text's least size, and hand a changed size up through the hosts. m_modeLabel keeps the sentence
// without line breaks, so each pass starts from the whole text.
void MultiPumpPanel::WrapModeText() {
    if (!m_modeText)
        return;
    int longestWord = 0;
    for (const wxString& word : wxSplit(m_modeLabel, L' ', 0))
        longestWord = std::max(longestWord, m_modeText->GetTextExtent(word).GetWidth());
    // Wrap writes line breaks into the label, so the unbroken sentence is put back first;
    // otherwise the breaks of a narrower pass would remain in a wider one.
    m_modeText->SetLabel(m_modeLabel);
    const int room = ModeTextRoom();
    // The longest word is the lower limit: in a room of 50 with a word of 80, the text is wrapped
    // at 80.
    if (room > 0)
        m_modeText->Wrap(std::max(room, longestWord));
    m_modeText->SetMinSize(wxDefaultSize);
    // The cached best size may belong to the text before wrapping.
    m_modeText->InvalidateBestSize();
    wxSize want = m_modeText->GetBestSize();
    // Before its host is shown the room is unknown: the longest word then.
    if (room <= 0)
        want.x = longestWord;
    const bool same = want == m_lastModeTextSize;
    m_lastModeTextSize = want;
    m_modeText->SetMinSize(want);
    // Setting the label resizes the text to its best size: the panel puts
    // it back into its row.
    if (same || !GetSizer()) {
        Layout();
        return;
    }
    // Only their least sizes: fitting them would also shrink them.
    SetMinClientSize(GetSizer()->CalcMin());
    for (wxWindow* host = GetParent(); host && !host->IsTopLevel(); host = host->GetParent()) {
        if (dynamic_cast<wxScrollHelperBase*>(host)) {
            host->Layout();
            host->FitInside();
            break;
        }
        if (wxSizer* sizer = host->GetSizer()) {
            host->SetMinClientSize(sizer->CalcMin());
            host->Layout();
        }
    }
    Layout();
}

void MultiPumpPanel::OnWatchedSize(wxSizeEvent& event) {
    event.Skip();
    // A wrap can itself cause size events. Comparing the room with the last one ends that circle,
    // and a change of height alone wraps nothing.
    if (m_modeText && m_modeText->IsShown() && ModeTextRoom() != m_modeRoom) {
        m_modeRoom = ModeTextRoom();
        // Put off until this size event is done, as wrapping lays out the very windows being
        // sized.
        CallAfter(&MultiPumpPanel::WrapModeText);
    }
}

// A missing document reads as 0, as does the default handed to the document. The mode is then not
// multi-pump and the pump count is 0.
uint32_t MultiPumpPanel::UInt(uint32_t id) const {
    InverterDocument* document = m_document;
    return document ? document->GetParameterUInt(id, L"value", 0) : 0;
}

double MultiPumpPanel::Double(uint32_t id) const {
    InverterDocument* document = m_document;
    return document ? document->GetParameterDouble(id, L"value", 0.0) : 0.0;
}

wxString MultiPumpPanel::Unit(uint32_t id) const {
    InverterDocument* document = m_document;
    return document ? document->GetParameterString(id, L"unit", wxString()) : wxString();
}

// The count comes from the drive and is used as a column index, so it is capped at the columns the
// grid has.
uint32_t MultiPumpPanel::PumpCount() const {
    return std::min<uint32_t>(UInt(SPF::Id::kPumpCount), static_cast<uint32_t>(kColumns));
}

// A table needs mode 4 and a master's role. Function 1 is enough by itself; function 2 needs
// options 1 or 3. So function 2 with options 2 shows the emergency slave sentence, and with
// options 0 the plain slave sentence.
void MultiPumpPanel::UpdateMode() {
    const uint32_t mode = UInt(SPF::Id::kOperatingMode);
    const uint32_t function = UInt(SPF::Id::kMultipumpFunction);
    const uint32_t options = UInt(SPF::Id::kMultipumpOptions);
    wxString text;
    bool table = false;
    if (mode != kMultiPumpMode)
        text = NotInModeText.GetText();
    else if (function == kFunctionMaster || (function == kFunctionSecondMaster && SecondMasterConfigured(options)))
        table = true;
    else
        text = EmergencyConfigured(options) ? SlaveEmergencyText.GetText() : SlaveText.GetText();
    if (table) {
        m_modeText->Hide();
        m_statusTable->Show();
        m_acknowledgeButton->Show();
        // Starting a running timer begins its interval anew, so repeated notifications could hold
        // off the next poll.
        if (!m_pollTimer.IsRunning())
            m_pollTimer.Start(kPollMs);
    } else {
        m_modeLabel = text;
        // Shown before wrapping, so that the hosts' sizers count the text: a sizer leaves hidden
        // windows out.
        m_modeText->Show();
        WrapModeText();
        m_statusTable->Hide();
        m_acknowledgeButton->Hide();
        if (m_pollTimer.IsRunning())
            m_pollTimer.Stop();
    }
}

void MultiPumpPanel::OnTimer(wxTimerEvent&) {
    InverterDocument* document = m_document;
    if (!document)
        return;
    // The record last: reads complete in queue order, so its notification
    // finds the five values already stored.
    for (uint32_t id : {SPF::Id::kProcessInput1, SPF::Id::kProcessInput2, SPF::Id::kPressureSetpoint,
                        SPF::Id::kActualPressure, SPF::Id::kFrequencySetpoint, SPF::Id::kMultipumpRecord})
        document->ReadParameter(id);
}

void MultiPumpPanel::OnParameterChanged(wxCommandEvent& event) {
    if (!m_document)
        return;
    // The cells are rewritten even while the table is hidden, so it is current when UpdateMode
    // shows it.
    UpdateTable();
    UpdateAcknowledgeButton();
    const uint32_t id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kOperatingMode || id == SPF::Id::kMultipumpFunction || id == SPF::Id::kMultipumpOptions)
        UpdateMode();
}

// The error words of the pumps lie at consecutive ids, so pump k is found by adding k to the
// first. One non-zero word in a counted pump enables the button.
void MultiPumpPanel::UpdateAcknowledgeButton() {
    bool errors = false;
    for (uint32_t k = 0; k < PumpCount(); ++k)
        errors = errors || UInt(SPF::Id::kPumpErrorWord1 + k) != 0 || UInt(SPF::Id::kPumpErrorWord2 + k) != 0;
    m_acknowledgeButton->Enable(errors);
}

// The function picks the column that is this drive's own: 0 for the master, 1 for the second
// master. For a slave the cells stay as they are.
void MultiPumpPanel::UpdateTable() {
    const uint32_t function = UInt(SPF::Id::kMultipumpFunction);
    if (function == kFunctionMaster)
        FillAsMaster();
    else if (function == kFunctionSecondMaster && SecondMasterConfigured(UInt(SPF::Id::kMultipumpOptions)))
        FillAsSecondMaster();
}

// The results stay in two members, which the fill methods put into this drive's own column, so
// this must run before they do.
void MultiPumpPanel::UpdatePressureTexts() {
    const uint32_t source = UInt(SPF::Id::kPressureSource);
    if (source == 0 || source == 1) {
        const uint32_t low = source == 0 ? SPF::Id::kProcessInput1Low : SPF::Id::kProcessInput2Low;
        const uint32_t high = source == 0 ? SPF::Id::kProcessInput1High : SPF::Id::kProcessInput2High;
        const uint32_t input = source == 0 ? SPF::Id::kProcessInput1 : SPF::Id::kProcessInput2;
        const double lo = Double(low);
        // The setpoint is a percentage of the input's range and is scaled to its unit: with a
        // range from 2 to 10 and a setpoint of 50, (10 - 2) * 50 * 0.01 + 2 gives 6.00.
        const double target = (Double(high) - lo) * Double(SPF::Id::kPressureSetpoint) * kPercent + lo;
        m_targetPressureText = FormatValue(target, Unit(input));
        m_actualPressureText = FormatValue(Double(input), Unit(input));
    } else {
        // With any other source there is no input range to scale by, so both values stay
        // percentages.
        m_targetPressureText = wxString::Format(L"%.2f", Double(SPF::Id::kPressureSetpoint)) + L" %";
        m_actualPressureText = wxString::Format(L"%.2f", Double(SPF::Id::kActualPressure)) + L" %";
    }
}

// Returns what follows the state text in the cell: nothing without a fault, the timeout line for a
// fault with both words empty, else the number of errors and a line for each.
wxString MultiPumpPanel::FormatPumpErrors(uint32_t pump) const {
    if (UInt(SPF::Id::kPumpFault + pump) == 0)
        return wxString();
    const uint32_t e1 = UInt(SPF::Id::kPumpErrorWord1 + pump);
    const uint32_t e2 = UInt(SPF::Id::kPumpErrorWord2 + pump);
    if (e1 == 0 && e2 == 0)
        return L" (1):\n" + TimeoutText.GetText();
    wxString text = wxString::Format(L" (%d):", std::popcount(e1) + std::popcount(e2));
    InverterDocument* document = m_document;
    // The number of an error is the word's first number plus the bit. Words 5 and 1 give " (3):"
    // with lines for 1, 3 and 32. Bit 31 of the first word would also come to 32, the second
    // word's first number.
    auto appendLines = [&](uint32_t word, int32_t first) {
        // Bit 31 counts but names no error.
        for (int32_t b = 0; b <= 30; ++b) {
            if ((word >> b & 1u) == 0)
                continue;
            wxString errorText;
            if (document)
                document->GetTemplateText(errorText, first + b);
            text << L"\n" << (first + b) << L": " << errorText;
        }
    };
    appendLines(e1, 1);
    appendLines(e2, 32);
    return text;
}

// Fills status, speeds and time of one column. False means a state above 6: the cell has then
// turned white, its texts are the old ones, and the callers leave the columns after it as they
// were.
bool MultiPumpPanel::FillStatusCell(int column, uint32_t pump, double speed) {
    uint32_t state = UInt(SPF::Id::kPumpState + pump);
    // A fault outranks the reported state, so a pump reported as running turns red and does not
    // count as moving.
    if (UInt(SPF::Id::kPumpFault + pump) != 0)
        state = kStateFaulted;
    const bool moving = state == kStateRunning && speed != 0.0;
    m_statusTable->SetCellBackgroundColour(RowStatus, column, StateColour(state, moving));
    if (state > kLastKnownState)
        return false;
    wxString stateText;
    if (InverterDocument* document = m_document)
        document->GetStateText(stateText, static_cast<int32_t>(moving ? kStateRunningWithSpeed : state));
    // State and errors share one cell, the errors on the lines below.
    m_statusTable->SetCellValue(RowStatus, column, stateText + FormatPumpErrors(pump));
    const wxString unit = Unit(SPF::Id::kFrequencySetpoint);
    m_statusTable->SetCellValue(RowTargetSpeed, column, FormatValue(Double(SPF::Id::kFrequencySetpoint), unit));
    m_statusTable->SetCellValue(RowActualSpeed, column, FormatValue(Double(SPF::Id::kPumpSpeed + pump), unit));
    m_statusTable->SetCellValue(RowTime, column, SPF::FormatRunTime(UInt(SPF::Id::kPumpOperatingTime + pump)));
    return true;
}

bool MultiPumpPanel::FillPumpColumn(uint32_t pump) {
    const int column = static_cast<int>(pump);
    if (!FillStatusCell(column, pump, Double(SPF::Id::kPumpSpeed + pump)))
        return false;
    // Columns 0 and 1 may still hold pressures from a time when they were this drive's own, so the
    // dashes are written again.
    m_statusTable->SetCellValue(RowTargetP, column, L"-");
    m_statusTable->SetCellValue(RowActualP, column, L"-");
    return true;
}

void MultiPumpPanel::FillInactiveColumn(int column) {
    m_statusTable->SetCellValue(RowStatus, column, InactiveText.GetText());
    m_statusTable->SetCellBackgroundColour(RowStatus, column, kInactiveGrey);
    // The loop relies on the order of the Row values: it covers target speed to actual pressure
    // and leaves function and address alone.
    for (int r = RowTargetSpeed; r <= RowActualP; ++r)
        m_statusTable->SetCellValue(r, column, L"-");
}

void MultiPumpPanel::FillAsMaster() {
    const uint32_t n = PumpCount();
    const uint32_t options = UInt(SPF::Id::kMultipumpOptions);
    UpdatePressureTexts();
    TableBatch batch(m_statusTable);
    // This drive's own column is filled first; if its state is unknown, nothing else in the table
    // changes.
    if (!FillStatusCell(0, 0, Double(SPF::Id::kMotorCurrent)))
        return;
    m_statusTable->SetCellValue(RowTargetP, 0, m_targetPressureText);
    m_statusTable->SetCellValue(RowActualP, 0, m_actualPressureText);
    if (SecondMasterConfigured(options)) {
        m_statusTable->SetCellValue(RowFunction, 1, SecondMasterText.GetText());
        // Exactly one of the two masters is dark green, the active one, and the other orange.
        const bool active = UInt(SPF::Id::kPumpActiveMaster) == 1;
        m_statusTable->SetCellBackgroundColour(RowFunction, 0, active ? kDarkGreen : kOrange);
        m_statusTable->SetCellBackgroundColour(RowFunction, 1, active ? kOrange : kDarkGreen);
    } else {
        // Undoes the label and colours left from a time when a second master was configured.
        m_statusTable->SetCellValue(RowFunction, 1, SlaveFunctionText.GetText());
        m_statusTable->SetCellBackgroundColour(RowFunction, 0, kWhite);
        m_statusTable->SetCellBackgroundColour(RowFunction, 1, kWhite);
    }
    for (uint32_t i = 1; i < n; ++i)
        if (!FillPumpColumn(i))
            return;
    // With 3 pumps, column 3 and those after it are marked inactive. The cast keeps the comparison
    // signed: with a count of 0, j ends at -1, which as an unsigned number would pass as large and
    // never end the loop.
    for (int j = kColumns - 1; j >= static_cast<int>(n); --j)
        FillInactiveColumn(j);
}

void MultiPumpPanel::FillAsSecondMaster() {
    const uint32_t n = PumpCount();
    m_statusTable->SetCellValue(RowFunction, 1, SecondMasterText.GetText());
    UpdatePressureTexts();
    TableBatch batch(m_statusTable);
    if (!FillStatusCell(1, 1, Double(SPF::Id::kMotorCurrent)))
        return;
    m_statusTable->SetCellValue(RowTargetP, 1, m_targetPressureText);
    m_statusTable->SetCellValue(RowActualP, 1, m_actualPressureText);
    // The mirror image of FillAsMaster: it reads the flag of pump 1, which lies one id after that
    // of pump 0.
    const bool active = UInt(SPF::Id::kPumpActiveMaster + 1) == 1;
    m_statusTable->SetCellBackgroundColour(RowFunction, 1, active ? kDarkGreen : kOrange);
    m_statusTable->SetCellBackgroundColour(RowFunction, 0, active ? kOrange : kDarkGreen);
    // Column 1 is this drive's own and already filled; FillPumpColumn would replace its pressures
    // with dashes.
    for (uint32_t i = 0; i < n; ++i)
        if (i != 1 && !FillPumpColumn(i))
            return;
    for (int j = kColumns - 1; j >= static_cast<int>(n); --j)
        if (j != 1)
            FillInactiveColumn(j);
}

void MultiPumpPanel::OnAcknowledge(wxCommandEvent&) {
    // The reply arrives later as an event, handled by OnAcknowledgeReply.
    if (InverterDocument* document = m_document)
        document->AcknowledgeMultipumpErrors(m_relay.Get());
}

void MultiPumpPanel::OnAcknowledgeReply(KestroAckMultipumpErrorsReplyWxEvent& event) {
    // Only a failure is reported. After a success, table and button follow with the next parameter
    // notification.
    if (event.GetResult() != 0)
        mvx::ShowError(this, apptext::ErrorE262.GetText(), nullptr, mvx::kErrorBoxStyle);
}
