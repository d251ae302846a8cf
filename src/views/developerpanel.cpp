/*
 * Shows and edits the drive's lookup table and, where the document has one, its pulse map. The
 * document's parameters are the one store: edits go there through Store, the Fill methods show
 * them from there, and the Build methods pack them into the byte layouts that go to the drive and
 * into the lookup-table file. Read queues requests and is over when the header parameter is
 * announced; Write sends the table, then the map, and counts the expected replies in
 * m_pendingSends. A timer keeps the buttons in step with the connection and the activity indicator
 * with m_busy.
 */
#include "views/developerpanel.h"

#include "comm/recordlayouts.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "comm/spfrecords.h"
#include "core/value.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/kestroparameterobjectvector.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/gridcolumnwidths.h"
#include "shell/valuestyles.h"
#include "texts/apptexts.h"
#include "views/developervaluelist.h"
#include "views/lookuptableimage.h"

#include <wx/activityindicator.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace {

mvx::ResTextButton ReadText(L"Developer", L"&Read");
mvx::ResTextButton WriteText(L"Developer", L"&Write");
mvx::ResTextButton WriteLutBinText(L"Developer", L"WriteLutBin");
mvx::ResTextButton ReadLutBinText(L"Developer", L"ReadLutBin");
mvx::ResTextButton WriteParameterBinText(L"Developer", L"WriteParameterBin");
mvx::ResTextButton WriteMotorParameterBinText(L"Developer", L"WriteMotorParameterBin");
// CreateLUTGrid indexes this array by column, so it needs at least kGridSize entries.
mvx::ResText ColumnTexts[8] = {
    {L"DeveloperGrid", L"col label value 1", L"Value 1"}, {L"DeveloperGrid", L"col label value 2", L"Value 2"},
    {L"DeveloperGrid", L"col label value 3", L"Value 3"}, {L"DeveloperGrid", L"col label value 4", L"Value 4"},
    {L"DeveloperGrid", L"col label value 5", L"Value 5"}, {L"DeveloperGrid", L"col label value 6", L"Value 6"},
    {L"DeveloperGrid", L"col label value 7", L"Value 7"}, {L"DeveloperGrid", L"col label value 8", L"Value 8"},
};
mvx::ResText TooManyText(L"Developer", L"too many values", L"Too many values");
mvx::ResText TooFewText(L"Developer", L"too few values", L"Too few values");
mvx::ResText HeaderCaption(L"Developer", L"header caption", L"Lookup table header");
mvx::ResText TableCaption(L"Developer", L"table caption", L"Lookup table");
mvx::ResTextError SendLutFailedText(L"Developer", L"send lut fail", L"Sending lookup table fail!");
mvx::ResTextError SendPulsMapFailedText(L"Developer", L"send puls map fail", L"Sending Puls Map fail!");
mvx::ResTextError PartlyWrittenText(
    L"Developer", L"partly written",
    L"Page $1 of $2 (address $3) failed: the drive now holds a partly written table; pages 1 to $4 were written.");
mvx::ResTextError NothingWrittenText(L"Developer", L"nothing written",
                                     L"Page 1 of $1 (address $2) failed: nothing of the table was written.");
mvx::ResTextError NotSentText(L"Developer", L"not sent", L"The drive's communication does not take the table.");
mvx::ResTextError CannotSaveText(L"Developer", L"cannot save", L"Cannot save current contents in file '$1'.");
mvx::ResTextError CannotOpenText(L"Developer", L"cannot open", L"Cannot open file '$1'.");
mvx::ResTextError WrongSizeText(
    L"Developer", L"wrong size",
    L"File '$1' is no lookup-table file: it holds $2 bytes, a lookup table $3. Nothing was loaded.");

const wxString kWildcard = L"bin files (*.bin)|*.bin";

// Grid row k shows the parameter kLutTableNumber + k, so the row order follows the order of the
// ids. Rows 0 to 4 are numbers, row 5 is the name.
constexpr int kHeaderRows = 6;
constexpr int kNameRow = 5;
constexpr size_t kNameSize = 16;
constexpr int kGridSize = 8;

// The header fields by grid row: offset and width.
struct HeaderField {
    size_t offset;
    size_t width;
};
// The five fields fill bytes 0 to 15 without a gap (12 + 4 = 16), and the name follows at byte 16.
// A width of 2 marks the two list counts; it sets the input limit in OnHeaderCellChanging and
// picks PutU16 in BuildLUTHeader.
constexpr HeaderField kHeaderFields[5] = {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}};

// The + 1 leaves the first id of each row free for the row itself, which OnReadButton uses to ask
// for it. Row 2, column 3 gives kLutRows + 2 * kLutRowStep + 4.
constexpr uint32_t LutValueId(int row, int column) {
    return SPF::Id::kLutRows + SPF::Id::kLutRowStep * static_cast<uint32_t>(row) + static_cast<uint32_t>(column) + 1;
}

// Records of the parameter files end with these bytes.
constexpr uint8_t kRecordTrailer[4] = {0xFF, 0x00, 0xFF, 0x00};

// One chooser serves all developer panels. While it is empty, ChoosePath opens the file dialog.
DeveloperPanel::FileChooser& Chooser() {
    static DeveloperPanel::FileChooser chooser;
    return chooser;
}

// The cast makes the argument fit %llu on platforms where uint64_t is unsigned long.
wxString ToText(uint64_t n) { return wxString::Format(L"%llu", static_cast<unsigned long long>(n)); }
wxString ToHex(uint64_t n) { return wxString::Format(L"0x%llX", static_cast<unsigned long long>(n)); }

}  // namespace

void DeveloperPanel::SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

// Maps a text control's id to the description of its list, or to null for a foreign id. Callers
// that dereference the result at once pass one of the three known ids; OnValueListTextEnter takes
// the id from an event and tests it.
const DeveloperPanel::ListInfo* DeveloperPanel::FindList(int textId) {
    // A count id of 0 marks a list without a count of its own: it must be entered at full length,
    // and its row of -1 is not used. The rows 1 and 2 are the header grid rows that show the
    // counts of the other two lists.
    static const ListInfo kLists[] = {
        {ID_DEVELOPER_UNIVERSAL_TEXT, SPF::Id::kLutUniversal + 1, 256, SPF::Id::kLutUniversalCount, 1, L"UNIVERSAL",
         L"UNIVERSAL Data"},
        {ID_DEVELOPER_TERAVON_TEXT, SPF::Id::kLutTeravon + 1, 256, SPF::Id::kLutTeravonCount, 2, L"TERAVON", L"TERAVON Data"},
        {ID_DEVELOPER_PULS_MAP_TEXT, SPF::Id::kPulseMapTable, kPulsMapValues, 0, -1, L"Puls Map", L"Puls Map Data"},
    };
    for (const ListInfo& list : kLists)
        if (list.textId == textId)
            return &list;
    return nullptr;
}

// The result can be null: the pulse map's text is made only for a document with that parameter
// group, so callers test it.
wxTextCtrl* DeveloperPanel::TextOf(const ListInfo& list) const {
    switch (list.textId) {
    case ID_DEVELOPER_UNIVERSAL_TEXT: return m_universalText;
    case ID_DEVELOPER_TERAVON_TEXT: return m_teravonText;
    default: return m_pulsMapText;
    }
}

// CreateControls has to run before the buttons are enabled below and before the first OnTimer,
// which uses the buttons and the indicator without testing them.
DeveloperPanel::DeveloperPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name),
      m_document(document),
      m_timer(this, ID_DEVELOPER_TIMER) {
    // Only the header is subscribed to. OnReadButton asks for it last, so this one notice is
    // enough to reload the whole panel.
    if (document)
        document->Subscribe(this, ID_DEVELOPER_SUBSCRIPTION, SPF::Id::kLutHeader);
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    CollectLutValues();
    CreateControls();
    // The nearest scrolling ancestor becomes m_pane. The walk stops at the top-level window, so a
    // panel without a scrolling host has no pane; ShownRoom then answers 0 and FollowShownRoom
    // changes nothing.
    for (wxWindow* ancestor = parent; ancestor && !ancestor->IsTopLevel(); ancestor = ancestor->GetParent())
        if (dynamic_cast<wxScrollHelperBase*>(ancestor)) {
            m_pane = ancestor;
            break;
        }
    // In a frame of its own the panel shows whole: the rows stay one.
    if (wxWindow* pane = m_pane)
        pane->Bind(wxEVT_SIZE, &DeveloperPanel::OnPaneSize, this);
    const bool active = document && document->IsCommunicationActive();
    m_readButton->Enable(active);
    m_writeButton->Enable(active);

    Bind(wxEVT_COMMAND_ENTER, &DeveloperPanel::OnParameterChanged, this, ID_DEVELOPER_SUBSCRIPTION);
    Bind(wxEVT_TIMER, &DeveloperPanel::OnTimer, this, ID_DEVELOPER_TIMER);
    Bind(wxEVT_GRID_CELL_CHANGING, &DeveloperPanel::OnHeaderCellChanging, this, ID_DEVELOPER_HEADER_GRID);
    Bind(wxEVT_GRID_CELL_CHANGING, &DeveloperPanel::OnCoefficientCellChanging, this, ID_DEVELOPER_COEFFICIENT_GRID);
    Bind(wxEVT_GRID_CELL_CHANGING, &DeveloperPanel::OnLUTCellChanging, this, ID_DEVELOPER_LUT_GRID);
    // This binds a range of ids: the three text ids have to lie between these two, with no other
    // text control's id among them.
    Bind(wxEVT_TEXT_ENTER, &DeveloperPanel::OnValueListTextEnter, this, ID_DEVELOPER_UNIVERSAL_TEXT, ID_DEVELOPER_PULS_MAP_TEXT);
    Bind(wxEVT_BUTTON, &DeveloperPanel::OnReadButton, this, ID_DEVELOPER_READ);
    Bind(wxEVT_BUTTON, &DeveloperPanel::OnWriteButton, this, ID_DEVELOPER_WRITE);
    Bind(wxEVT_BUTTON, &DeveloperPanel::OnWriteLutBinFileButton, this, ID_DEVELOPER_WRITE_LUT_BIN);
    Bind(wxEVT_BUTTON, &DeveloperPanel::OnReadLutBinFileButton, this, ID_DEVELOPER_READ_LUT_BIN);
    Bind(wxEVT_BUTTON, &DeveloperPanel::OnWriteParameterBinFileButton, this, ID_DEVELOPER_WRITE_PARAMETER_BIN);
    Bind(wxEVT_BUTTON, &DeveloperPanel::OnWriteMotorParameterBinFileButton, this, ID_DEVELOPER_WRITE_MOTOR_PARAMETER_BIN);
    Bind(KestroSendLUTDataReplyWxEventType, &DeveloperPanel::OnSendLUTReply, this);
    Bind(KestroSendPulsMapDataReplyWxEventType, &DeveloperPanel::OnSendPulsMapReply, this);
    m_timer.Start(kTimerMs);
}

DeveloperPanel::~DeveloperPanel() {
    m_timer.Stop();
    // The pane is an ancestor and remains when only this panel is destroyed, so the size binding
    // is taken back here, as the document's subscription is below.
    if (wxWindow* pane = m_pane)
        pane->Unbind(wxEVT_SIZE, &DeveloperPanel::OnPaneSize, this);
    if (InverterDocument* document = m_document)
        document->Unsubscribe(this);
}

void DeveloperPanel::SetDocument(InverterDocument* document) {
    // The old document has to let go of the panel before the pointer changes, because the
    // destructor unsubscribes from the current document alone.
    if (InverterDocument* old = m_document)
        old->Unsubscribe(this);
    m_document = document;
}

bool DeveloperPanel::Holds(uint32_t id) const {
    InverterDocument* document = m_document;
    return document && document->HasParameter(id);
}

// Grid edits, value lists and loaded files all reach the document through here. Without a document
// the value is dropped silently.
void DeveloperPanel::Store(uint32_t id, const mv::Value& value) {
    if (InverterDocument* document = m_document)
        document->SetParameterProperty(id, L"value", value, true, nullptr, -1);
}

// --- building the controls

namespace {

// The panel's own border around its sections.
constexpr int kContentBorder = 10;

}  // namespace

void DeveloperPanel::CreateControls() {
    InverterDocument* document = m_document;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CreateHeaderGrid(), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(CreateCoefficientGrid(), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(CreateLUTGrid(), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    // The boxes take the width FollowShownRoom gives their texts.
    sizer->Add(CreateValueListBox(*FindList(ID_DEVELOPER_UNIVERSAL_TEXT), m_universalText), 0, wxLEFT | wxRIGHT | wxTOP,
               10);
    sizer->Add(CreateValueListBox(*FindList(ID_DEVELOPER_TERAVON_TEXT), m_teravonText), 0, wxLEFT | wxRIGHT | wxTOP,
               10);
    // The box is made only if the document given to the constructor has the group, since
    // CreateControls runs once.
    if (document && document->HasParameterGroup(kPulsMapGroup))
        sizer->Add(CreateValueListBox(*FindList(ID_DEVELOPER_PULS_MAP_TEXT), m_pulsMapText), 0,
                   wxLEFT | wxRIGHT | wxTOP, 10);
    // The buttons in the order of one row, broken into more rows where the
    // pane is narrower than they are (ArrangeButtons).
    auto button = [&](int id, const mvx::ResText& text) {
        auto* b = new wxButton(this, id, text.GetText(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               "button");
        // The list keeps the creation order, from which ArrangeButtons deals out the rows anew
        // each time the width changes.
        m_rowWindows.push_back(b);
        return b;
    };
    m_readButton = button(ID_DEVELOPER_READ, ReadText);
    m_writeButton = button(ID_DEVELOPER_WRITE, WriteText);
    m_writeLutBinButton = button(ID_DEVELOPER_WRITE_LUT_BIN, WriteLutBinText);
    m_readLutBinButton = button(ID_DEVELOPER_READ_LUT_BIN, ReadLutBinText);
    m_writeParameterBinButton = button(ID_DEVELOPER_WRITE_PARAMETER_BIN, WriteParameterBinText);
    m_writeMotorParameterBinButton = button(ID_DEVELOPER_WRITE_MOTOR_PARAMETER_BIN, WriteMotorParameterBinText);
    m_activity = new wxActivityIndicator(this, ID_DEVELOPER_ACTIVITY, wxDefaultPosition, wxDefaultSize, 0, "activityindicator");
    m_activity->Hide();
    m_rowWindows.push_back(m_activity);
    m_buttonRows = new wxBoxSizer(wxVERTICAL);
    // The pane's width is not asked for yet: 0 puts all buttons in one row until the first size
    // event brings FollowShownRoom.
    ArrangeButtons(0);
    sizer->Add(m_buttonRows, 0, wxLEFT | wxTOP, 10);
    SetSizer(sizer, true);
    sizer->SetSizeHints(this);
    Layout();
}

// Rows of the buttons in their order, each as many as `width` holds (at
// least one); 0: all in one row. A button keeps a 10-pixel gap to the
// next and to the row below.
void DeveloperPanel::ArrangeButtons(int width) {
    // The rows go, the windows stay.
    m_buttonRows->Clear(false);
    wxBoxSizer* row = nullptr;
    int used = 0;
    for (wxWindow* window : m_rowWindows) {
        // The indicator is counted even while it is hidden, so that showing it later does not
        // overfill the row. As the last window it has no gap after it.
        const int need = window->GetBestSize().x + (window == m_activity ? 0 : kContentBorder);
        // With a width of 300 and buttons that need 100 each, three share a row (200 + 100 is not
        // above 300) and the fourth starts the next. The test of used lets a window wider than the
        // whole width stand alone in its row.
        if (!row || (width > 0 && used > 0 && used + need > width)) {
            row = new wxBoxSizer(wxHORIZONTAL);
            m_buttonRows->Add(row);
            used = 0;
        }
        row->Add(window, 0, window == m_activity ? 0 : wxRIGHT | wxBOTTOM, kContentBorder);
        used += need;
    }
}

// Gives the width the panel's content may take in the pane, or 0 when there is no pane. A pane of
// 800 pixels with a 15-pixel bar and the panel at x = 42 gives 800 - 15 - 2 * (42 + 10) = 681.
int DeveloperPanel::ShownRoom() const {
    // Both sides of the panel's content keep the margin its left side has
    // in the pane; the room of a vertical bar is kept whether it shows.
    if (wxWindow* pane = m_pane) {
        // By the windows' own positions: the screen position of a pane the
        // main window has just narrowed lags until the toolkit shows it.
        wxPoint at;
        // A child's position counts from its parent's client area, so the client origin of each
        // window between the panel and the pane is added. The panel's own origin has no part in
        // where the panel stands.
        for (const wxWindow* w = this; w && w != pane; w = w->GetParent())
            at += w->GetPosition() + (w != this ? w->GetClientAreaOrigin() : wxPoint());
        // Scrolling shifts the children, so the position is turned back into the unscrolled one.
        // Otherwise the margin, and with it the room, would change with the scroll position.
        at = dynamic_cast<wxScrollHelperBase*>(pane)->CalcUnscrolledPosition(at);
        const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, pane);
        return pane->GetSize().x - bar - 2 * (at.x + kContentBorder);
    }
    return 0;
}

void DeveloperPanel::FollowShownRoom() {
    const int room = ShownRoom();
    // Fitting the content can itself cause more size events. An unchanged room ends here, which
    // keeps the panel from laying itself out again and again.
    if (room <= 0 || room == m_shownRoom || !GetSizer())
        return;
    m_shownRoom = room;
    ArrangeButtons(room);
    for (wxTextCtrl* text : {m_universalText, m_teravonText, m_pulsMapText})
        if (text) {
            wxWindow* box = text->GetParent();
            // The box's frame and caption around its text.
            const int frame = box->GetSize().x - text->GetSize().x;
            // A room of 681 and a box 10 pixels wider than its text give the text 671. The two
            // limits keep the width at 1 or more, also when the box has not yet been laid out
            // around its text and the difference is negative.
            text->SetMinSize(wxSize(std::max(room - std::max(frame, 0), 1), text->GetMinSize().y));
            // The box measures itself by its children as they stand: the
            // text first takes its new width.
            text->SetSize(wxSize(text->GetMinSize().x, text->GetSize().y));
            // A window caches its best size. Without this the minimum calculated below would still
            // rest on the box's old width.
            box->InvalidateBestSize();
        }
    SetMinSize(GetSizer()->CalcMin());
    // Each host keeps the least size it was fitted to; the scrolled pane
    // gets the new area after this size event.
    for (wxWindow* host = GetParent(); host && host != m_pane && !host->IsTopLevel(); host = host->GetParent())
        if (wxSizer* sizer = host->GetSizer()) {
            // The walk goes from the inside out, so each host's CalcMin already sees the new
            // minimum of the window inside it.
            host->SetMinSize(sizer->CalcMin());
            if (m_pane && host->GetParent() == m_pane)
                host->SetSize(host->GetMinSize());
            host->Layout();
        }
    Layout();
    // The call is queued on the pane itself and uses nothing of this panel, so it does no harm if
    // the panel is gone when it runs; pending calls of a destroyed pane are dropped with it.
    if (wxWindow* pane = m_pane)
        pane->CallAfter([pane] {
            pane->FitInside();
            pane->Layout();
        });
}

void DeveloperPanel::OnPaneSize(wxSizeEvent& event) {
    // Skipping lets the pane handle its own size event. The panel follows after that, through
    // CallAfter, when the pane has its new size; of several queued calls, those that find the same
    // room return at once.
    event.Skip();
    CallAfter(&DeveloperPanel::FollowShownRoom);
}

namespace {

constexpr int kValueListLines = 4;
// The value list text's frame and inner margin, above and below.
constexpr int kValueListFrame = 12;

// Each grid stands at its whole size and the page's pane scrolls them, so a
// grid has no scroll bars of its own. Shown, they were given less than no
// room while the grid was still at its first small size (GTK complained).
wxGrid* MakeWholeGrid(wxWindow* parent, int id) {
    auto* grid = new wxGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    grid->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    return grid;
}

}  // namespace

wxSizer* DeveloperPanel::CreateHeaderGrid() {
    InverterDocument* document = m_document;
    m_headerGrid = MakeWholeGrid(this, ID_DEVELOPER_HEADER_GRID);
    m_headerGrid->CreateGrid(kHeaderRows, 1);
    m_headerGrid->BeginBatch();
    m_headerGrid->SetColLabelSize(0);
    for (int k = 0; k < kHeaderRows; ++k) {
        const uint32_t id = SPF::Id::kLutTableNumber + static_cast<uint32_t>(k);
        m_headerGrid->SetRowLabelValue(k, document ? document->GetParameterString(id, L"label", wxString())
                                                   : wxString());
        // Numbers are checked by the cell-changing handler in the C
        // locale, so the cells take plain text.
        auto* editor = new wxGridCellTextEditor(k == kNameRow ? kNameSize : 0);
        // The grid takes over the editor, so each cell gets a new one and nothing deletes it here.
        // A limit of 0 leaves the number cells open; the name cell takes at most 16 characters,
        // the width of the name field.
        m_headerGrid->SetCellEditor(k, 0, editor);
    }
    // The automatic size is measured at the moment of the call, so the labels have to be set
    // before it.
    m_headerGrid->SetRowLabelSize(wxGRID_AUTOSIZE);
    FillHeaderGrid();
    m_headerGrid->EndBatch();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_headerGrid, 1, wxEXPAND);
    return sizer;
}

wxSizer* DeveloperPanel::CreateCoefficientGrid() {
    InverterDocument* document = m_document;
    m_coefficientGrid = MakeWholeGrid(this, ID_DEVELOPER_COEFFICIENT_GRID);
    m_coefficientGrid->CreateGrid(2, 1);
    m_coefficientGrid->BeginBatch();
    m_coefficientGrid->SetColLabelSize(0);
    for (int k = 0; k < 2; ++k) {
        // The two coefficients are chosen by row here, in FillCoefficientGrid and in
        // OnCoefficientCellChanging; the three must agree.
        const uint32_t id = k == 0 ? SPF::Id::kLutCoefficient1 : SPF::Id::kLutCoefficient2;
        m_coefficientGrid->SetRowLabelValue(k, document ? document->GetParameterString(id, L"label", wxString())
                                                        : wxString());
    }
    m_coefficientGrid->SetRowLabelSize(wxGRID_AUTOSIZE);
    FillCoefficientGrid();
    m_coefficientGrid->EndBatch();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_coefficientGrid, 1, wxEXPAND);
    return sizer;
}

wxSizer* DeveloperPanel::CreateLUTGrid() {
    InverterDocument* document = m_document;
    m_lutGrid = MakeWholeGrid(this, ID_DEVELOPER_LUT_GRID);
    m_lutGrid->CreateGrid(kGridSize, kGridSize);
    m_lutGrid->BeginBatch();
    for (int c = 0; c < kGridSize; ++c)
        m_lutGrid->SetColLabelValue(c, ColumnTexts[c].GetText());
    for (int r = 0; r < kGridSize; ++r) {
        wxString label = document ? document->GetParameterString(LutValueId(r, 0), L"label", wxString()) : wxString();
        // The row takes the label of its first cell, cut at the last underscore: a label "ab_c_1"
        // would give "ab_c". A label without an underscore leaves the row's label empty.
        const int underscore = label.Find(L'_', true);
        m_lutGrid->SetRowLabelValue(r, underscore == wxNOT_FOUND ? wxString() : label.Left(underscore));
    }
    FillLUTGrid();
    m_lutGrid->EndBatch();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_lutGrid, 1, wxEXPAND);
    return sizer;
}

// The text is handed back by reference into the panel's member, and must be set before
// FillValueListText, which finds the control through TextOf and would return without filling it.
wxSizer* DeveloperPanel::CreateValueListBox(const ListInfo& list, wxTextCtrl*& text) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, list.title);
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    // Only digits, commas and spaces pass, so a sign, a decimal point or a hex prefix cannot be
    // typed. The list as a whole is still checked by ParseValueList when it is stored.
    validator.SetCharIncludes(L" ,0123456789");
    // The static box is the parent, which FollowShownRoom relies on when it takes GetParent for
    // the box. Without wxTE_PROCESS_ENTER, Enter would just break the line in this multi-line
    // text.
    text = new wxTextCtrl(box->GetStaticBox(), list.textId, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_PROCESS_ENTER, validator, "text");
    // Four lines: a list longer than that scrolls, and the text's scroll bar
    // needs more height than the toolkit's two lines give it.
    text->SetMinSize(wxSize(-1, text->GetCharHeight() * kValueListLines + kValueListFrame));
    box->Add(text, 1, wxEXPAND);
    // The text belongs to the box; its Enter reaches the panel through the
    // box, as every command event goes up to the parents.
    text->Bind(wxEVT_KILL_FOCUS, &DeveloperPanel::OnValueListKillFocus, this);
    FillValueListText(list);
    return box;
}

// --- filling the controls

void DeveloperPanel::CollectLutValues() {
    m_lutValues.clear();
    InverterDocument* document = m_document;
    if (!document)
        return;
    // Ids divisible by kLutRowStep stand for whole rows and are passed over. The bound of 78 is
    // the last cell's offset for a row step of 10 (7 * 10 + 8), so it depends on that step.
    // Parameters the document lacks are left out, so a position in m_lutValues matches a cell only
    // when all 64 are there.
    for (uint32_t id = SPF::Id::kLutRows; id <= SPF::Id::kLutRows + 78; ++id)
        if (id % SPF::Id::kLutRowStep != 0 && document->HasParameter(id))
            m_lutValues.push_back(static_cast<float>(document->GetParameterDouble(id, L"value", 0.0)));
}

void DeveloperPanel::FillHeaderGrid() {
    InverterDocument* document = m_document;
    if (!m_headerGrid || !document)
        return;
    m_headerGrid->BeginBatch();
    for (int k = 0; k < kNameRow; ++k) {
        const uint32_t id = SPF::Id::kLutTableNumber + static_cast<uint32_t>(k);
        m_headerGrid->SetCellValue(k, 0, ToText(document->GetParameterUInt(id, L"value", 0)));
    }
    m_headerGrid->SetCellValue(kNameRow, 0, document->GetParameterString(SPF::Id::kLutTableName, L"value", wxString()));
    // This also takes away the mark OnValueListTextEnter puts on a count, so that method has to
    // set its mark after calling here.
    m_headerGrid->SetCellBackgroundColour(1, 0, GetEditableCellColour());
    m_headerGrid->SetCellBackgroundColour(2, 0, GetEditableCellColour());
    m_headerGrid->EndBatch();
    FitGridColumns(m_headerGrid);
}

// The grids' columns follow the values they get (a 32-bit number or a
// float with six decimals needs more than the toolkit's 80 pixels), and
// the panel's layout with them.
void DeveloperPanel::FitGridColumns(wxGrid* grid) {
    if (mvx::GrowGridColumnsToTexts(grid) && GetSizer()) {
        GetSizer()->SetSizeHints(this);
        Layout();
        // The panel's least size may have grown with the columns, so the parent has to place it
        // anew.
        if (wxWindow* parent = GetParent())
            parent->Layout();
    }
}

void DeveloperPanel::FillCoefficientGrid() {
    InverterDocument* document = m_document;
    if (!m_coefficientGrid || !document)
        return;
    m_coefficientGrid->BeginBatch();
    m_coefficientGrid->SetCellValue(
        0, 0, devnum::FormatFloat(document->GetParameterDouble(SPF::Id::kLutCoefficient1, L"value", 0)));
    m_coefficientGrid->SetCellValue(
        1, 0, devnum::FormatFloat(document->GetParameterDouble(SPF::Id::kLutCoefficient2, L"value", 0)));
    m_coefficientGrid->EndBatch();
    FitGridColumns(m_coefficientGrid);
}

void DeveloperPanel::FillLUTGrid() {
    InverterDocument* document = m_document;
    if (!m_lutGrid || !document)
        return;
    // Each cell shows its own parameter, so that a document without some of
    // the 64 leaves those cells empty rather than shifting the others.
    m_lutGrid->BeginBatch();
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c) {
            const uint32_t id = LutValueId(r, c);
            const bool held = document->HasParameter(id);
            // The cast shows the value in the precision in which BuildLUTTable sends it, a 32-bit
            // float.
            const float value = static_cast<float>(document->GetParameterDouble(id, L"value", 0.0));
            m_lutGrid->SetCellValue(r, c, held ? devnum::FormatFloat(value) : wxString());
            // A cell without a parameter behind it cannot be edited, so OnLUTCellChanging does not
            // store to an id the document lacks.
            m_lutGrid->SetReadOnly(r, c, !held);
        }
    m_lutGrid->EndBatch();
    FitGridColumns(m_lutGrid);
}

void DeveloperPanel::FillValueListText(const ListInfo& list) {
    wxTextCtrl* text = TextOf(list);
    InverterDocument* document = m_document;
    if (!text || !document)
        return;
    wxString content;
    // The last id belongs to the list: a length of 256 ends at firstId + 255. Ids the document
    // lacks are skipped, so the text then holds fewer numbers than the list's length.
    const uint32_t last = list.firstId + static_cast<uint32_t>(list.length) - 1;
    for (uint32_t id = list.firstId; id <= last; ++id) {
        if (!document->HasParameter(id))
            continue;
        content << document->GetParameterString(id, L"value", wxString());
        if (id != last)
            content << L", ";
    }
    // ChangeValue sends no text event, and the cleared mark tells OnValueListTextEnter that there
    // is nothing to store until the user types.
    text->ChangeValue(content);
    text->SetModified(false);
}

// Brings all controls to the document's state. Text typed into a list but not yet stored is
// overwritten.
void DeveloperPanel::ReloadAll() {
    CollectLutValues();
    FillHeaderGrid();
    FillCoefficientGrid();
    FillLUTGrid();
    for (int id : {ID_DEVELOPER_UNIVERSAL_TEXT, ID_DEVELOPER_TERAVON_TEXT, ID_DEVELOPER_PULS_MAP_TEXT})
        FillValueListText(*FindList(id));
}

// --- notifications and the timer

void DeveloperPanel::OnParameterChanged(wxCommandEvent& event) {
    if (static_cast<uint32_t>(event.GetInt()) != SPF::Id::kLutHeader)
        return;
    // The header was the last request of the read, so the values asked for before it have been
    // dealt with. Stopping also clears m_pendingSends.
    StopActivity();
    ReloadAll();
}

void DeveloperPanel::OnTimer(wxTimerEvent&) {
    InverterDocument* document = m_document;
    if (!document)
        return;
    // SetBusy starts or stops the animation but leaves showing it to this tick. Work that ends
    // before the next tick therefore does not make the indicator flash.
    if (m_activity->IsShown() != m_busy) {
        m_activity->Show(m_busy);
        Layout();
    }
    const bool active = document->IsCommunicationActive();
    m_readButton->Enable(active);
    m_writeButton->Enable(active);
}

void DeveloperPanel::SetBusy(bool busy) {
    m_busy = busy;
    if (busy)
        m_activity->Start();
    else
        m_activity->Stop();
}

void DeveloperPanel::StartActivity() { SetBusy(true); }

void DeveloperPanel::StopActivity() {
    // With the count at 0, a reply that still arrives takes it to -1, which OnSendLUTReply also
    // treats as finished.
    m_pendingSends = 0;
    SetBusy(false);
}

void DeveloperPanel::Refuse(const wxString& message, const wxString& caption) {
    mvx::ShowMessage(message, this, caption, mvx::kWarningOkStyle);
}

// --- editing

namespace {

// Expects a real error: anything but OutOfRange, None included, gets the text that quotes the
// input.
wxString RefusalText(devnum::ParseError error, const wxString& text) {
    return error == devnum::ParseError::OutOfRange ? apptext::ErrorE931.GetText()
                                                   : apptext::ErrorE201.GetText(L"'" + text + L"'");
}

}  // namespace

void DeveloperPanel::OnHeaderCellChanging(wxGridEvent& event) {
    const int row = event.GetRow();
    const wxString text = event.GetString();
    const uint32_t id = SPF::Id::kLutTableNumber + static_cast<uint32_t>(row);
    // The name is stored without a check here; BuildLUTHeader limits it to its 16 bytes when it is
    // packed.
    if (row == kNameRow) {
        Store(id, mv::Value(text));
        return;
    }
    // The name row has returned above, so rows 0 to 4 go on from here, the valid indexes of
    // kHeaderFields.
    if (row < 0 || row > kNameRow)
        return;
    // The two counts are 16-bit fields of the drive's header: a larger
    // number would be cut on its way there.
    const uint64_t max = kHeaderFields[row].width == 2 ? 0xFFFF : std::numeric_limits<uint32_t>::max();
    uint64_t value = 0;
    // A count of 65535 is the largest that fits. 65536 would become 0 in BuildLUTHeader's cast to
    // 16 bits.
    const devnum::ParseError error = devnum::ParseUnsigned(text, max, value);
    if (error != devnum::ParseError::None) {
        event.Veto();
        Refuse(RefusalText(error, text), HeaderCaption.GetText());
        return;
    }
    Store(id, mv::Value(static_cast<uint32_t>(value)));
    // A count entered by the user loses the mark that OnValueListTextEnter had put on it.
    if (row == 1 || row == 2)
        m_headerGrid->SetCellBackgroundColour(row, 0, GetEditableCellColour());
}

// The event comes before the grid takes the new text. A veto keeps the old text in the cell, and
// Store is not reached, so grid and document stay in step.
void DeveloperPanel::OnCoefficientCellChanging(wxGridEvent& event) {
    double value = 0;
    const devnum::ParseError error = devnum::ParseFloat(event.GetString(), value);
    if (error != devnum::ParseError::None) {
        event.Veto();
        Refuse(RefusalText(error, event.GetString()), TableCaption.GetText());
        return;
    }
    Store(event.GetRow() == 0 ? SPF::Id::kLutCoefficient1 : SPF::Id::kLutCoefficient2, mv::Value(value));
}

void DeveloperPanel::OnLUTCellChanging(wxGridEvent& event) {
    double value = 0;
    const devnum::ParseError error = devnum::ParseFloat(event.GetString(), value);
    if (error != devnum::ParseError::None) {
        event.Veto();
        Refuse(RefusalText(error, event.GetString()), TableCaption.GetText());
        return;
    }
    Store(LutValueId(event.GetRow(), event.GetCol()), mv::Value(value));
}

void DeveloperPanel::OnValueListKillFocus(wxFocusEvent& event) {
    // The text control needs the focus event for its own handling, so it is passed on.
    event.Skip();
    auto* text = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (!text)
        return;
    // Leaving the text stores it as Enter does.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, text->GetId());
    // FindList looks the list up by the event's id, which is why the made event carries the id of
    // the text. The handler is called directly, so the list is stored or refused before this
    // method returns; an unmodified text is left alone there.
    enter.SetEventObject(text);
    OnValueListTextEnter(enter);
}

void DeveloperPanel::OnValueListTextEnter(wxCommandEvent& event) {
    const ListInfo* list = FindList(event.GetId());
    if (!list || !m_document || m_storingList)
        return;
    wxTextCtrl* text = TextOf(*list);
    // A refused text keeps its modified mark, so the next Enter or loss of focus checks it again.
    if (!text || !text->IsModified())
        return;
    // A refusal's message box takes the focus from the text, which would
    // store it again.
    m_storingList = true;
    // Resets the flag on each way out, the early returns of the refusals included. A flag left set
    // would block the storing of lists from then on.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_storingList};
    const wxString content = text->GetValue();
    const size_t tokens = devnum::CountTokens(content);
    // The number of tokens is checked before their contents, so a list that is both too long and
    // badly written is reported as too long.
    if (tokens > list->length) {
        Refuse(TooManyText.GetText(), list->caption);
        return;
    }
    // A list without a count must be complete, because nothing could tell the drive how many of
    // its values are meant. The other two may be short.
    if (list->countId == 0 && tokens < list->length) {
        Refuse(TooFewText.GetText(), list->caption);
        return;
    }
    const devnum::ValueList parsed = devnum::ParseValueList(content);
    if (parsed.error != devnum::ParseError::None) {
        Refuse(RefusalText(parsed.error, parsed.badToken), list->caption);
        return;
    }
    std::vector<uint32_t> values = parsed.values;
    // Missing values become zeros. Three numbers typed into the UNIVERSAL list make 256 values,
    // 253 of them 0, and the count is then set to 256; the user puts in 3 if the drive is to use
    // just those.
    values.resize(list->length, 0);
    StoreValueList(*list, values);
    if (list->countId != 0) {
        // Every one of the list's values has just been set, so the count
        // says all of them; the marked cell asks the user to put the
        // number the drive is to use.
        Store(list->countId, mv::Value(static_cast<uint32_t>(list->length)));
        FillHeaderGrid();
        FillValueListText(*list);
        // The mark comes after FillHeaderGrid, which would paint the cell in the editable colour
        // again.
        m_headerGrid->SetCellBackgroundColour(list->countRow, 0, GetHighlightColour());
        m_headerGrid->ForceRefresh();
    }
    // FillValueListText has already cleared the mark of a list with a count. The pulse map's text
    // is not filled again, so it needs this line.
    text->SetModified(false);
}

// Stores up to the shorter of the two lengths: surplus values are ignored, and with too few the
// rest of the list keeps its old values. The callers pass full-length lists.
void DeveloperPanel::StoreValueList(const ListInfo& list, const std::vector<uint32_t>& values) {
    for (size_t i = 0; i < values.size() && i < list.length; ++i)
        Store(list.firstId + static_cast<uint32_t>(i), mv::Value(values[i]));
}

// --- reading and writing the drive

void DeveloperPanel::OnReadButton(wxCommandEvent&) {
    InverterDocument* document = m_document;
    if (!document)
        return;
    StartActivity();
    document->ReadParameter(SPF::Id::kLutCoefficient1);
    document->ReadParameter(SPF::Id::kLutCoefficient2);
    // One request for each row, by the row's own id, the one that LutValueId leaves free with its
    // + 1.
    for (int r = 0; r < kGridSize; ++r)
        document->ReadParameter(SPF::Id::kLutRows + SPF::Id::kLutRowStep * static_cast<uint32_t>(r));
    document->ReadParameter(SPF::Id::kLutUniversal);
    document->ReadParameter(SPF::Id::kLutTeravon);
    if (document->HasParameterGroup(kPulsMapGroup))
        document->ReadParameter(SPF::Id::kPulseMap);
    // Reads complete in queue order: the header's arrival ends the read.
    document->ReadParameter(SPF::Id::kLutHeader);
}

void DeveloperPanel::OnWriteButton(wxCommandEvent&) {
    InverterDocument* document = m_document;
    if (!document)
        return;
    StartActivity();
    m_pendingSends = 0;
    // Table and header are built from the document, so a list still being edited goes out only if
    // it has been stored. If the table is not accepted, the pulse map is not sent either.
    if (!document->SendLookupTable(BuildLUTTable(), BuildLUTHeader(), m_relay.Get())) {
        StopActivity();
        mvx::ShowError(this, SendLutFailedText.GetText() + L"\n" + NotSentText.GetText(), nullptr,
                       mvx::kErrorBoxStyle);
        return;
    }
    // From here on a reply is expected. The count stays at 1 when no pulse map follows, so the
    // table's reply ends the activity, and becomes 2 when one does.
    ++m_pendingSends;
    // Only a whole pulse map goes to the drive: values the document does
    // not hold would overwrite the drive's with zeros.
    if (!document->HasParameterGroup(kPulsMapGroup))
        return;
    for (uint32_t i = 0; i < kPulsMapValues; ++i)
        if (!document->HasParameter(SPF::Id::kPulseMapTable + i))
            return;
    // If the map is not accepted, the activity goes on, because the table is already on its way
    // and its reply will end it.
    if (!document->SendPulseMap(BuildPulsMap(), m_relay.Get())) {
        mvx::ShowError(this, SendPulsMapFailedText.GetText() + L"\n" + NotSentText.GetText(), nullptr,
                       mvx::kErrorBoxStyle);
        return;
    }
    ++m_pendingSends;
}

namespace {

// The failing page of a table write, as the command reports it.
wxString PageFailureText(const wxCommandEvent& event, size_t size) {
    // Rounds up, so that a partly filled last page counts. If a page held 256 bytes, 1000 bytes
    // would make (1000 + 255) / 256 = 4 pages.
    const size_t pages = (size + SPF::Page::kSize - 1) / SPF::Page::kSize;
    // The event counts pages from 0, the message from 1. A value of 2 reads as page 3 failed and
    // pages 1 to 2 written; 0 means the first page failed, so nothing was written.
    const long failed = event.GetInt();
    const wxString address = ToHex(static_cast<uint64_t>(event.GetExtraLong()));
    if (failed <= 0)
        return NothingWrittenText.GetText(ToText(pages), address);
    return PartlyWrittenText.GetText(ToText(static_cast<uint64_t>(failed) + 1), ToText(pages), address,
                                     ToText(static_cast<uint64_t>(failed)));
}

}  // namespace

void DeveloperPanel::OnSendLUTReply(KestroSendLUTDataReplyWxEvent& event) {
    if (event.GetResult() != 0) {
        StopActivity();
        mvx::ShowError(this,
                       SendLutFailedText.GetText() + L"\n" + PageFailureText(event, LookupTableImage::kSize),
                       nullptr, mvx::kErrorBoxStyle);
        return;
    }
    // With table and map sent, a good table reply takes the count from 2 to 1 and the indicator
    // runs on until the map's reply. With the table alone it goes from 1 to 0 and stops.
    if (--m_pendingSends <= 0)
        StopActivity();
}

void DeveloperPanel::OnSendPulsMapReply(KestroSendPulsMapDataReplyWxEvent& event) {
    // The map is sent last, so its reply ends the activity, whatever its result and the count.
    StopActivity();
    if (event.GetResult() != 0)
        mvx::ShowError(this,
                       SendPulsMapFailedText.GetText() + L"\n" +
                           PageFailureText(event, KestroSetSendPulsMapCommand::kMapSize),
                       nullptr, mvx::kErrorBoxStyle);
}

// Packs the header parameters into the 32 bytes that go before the table. It starts from zeros, so
// a parameter the document lacks, or a missing document, leaves zero bytes. The drive, the
// lookup-table file and the proposed file names all use this result.
KestroSetSendLUTCommand::Header DeveloperPanel::BuildLUTHeader() const {
    KestroSetSendLUTCommand::Header header{};
    InverterDocument* document = m_document;
    if (!document)
        return header;
    for (int k = 0; k < kNameRow; ++k) {
        const uint32_t id = SPF::Id::kLutTableNumber + static_cast<uint32_t>(k);
        if (!document->HasParameter(id))
            continue;
        const uint32_t value = document->GetParameterUInt(id, L"value", 0);
        if (kHeaderFields[k].width == 2)
            SPF::PutU16(header.data(), kHeaderFields[k].offset, static_cast<uint16_t>(value));
        else
            SPF::PutU32(header.data(), kHeaderFields[k].offset, value);
    }
    if (document->HasParameter(SPF::Id::kLutTableName)) {
        // The buffer has one byte more than the field and starts as zeros. Just its first 16 bytes
        // go into the header, at bytes 16 to 31, so no terminator follows a name that fills the
        // field.
        char name[kNameSize + 1] = {};
        SPF::CopyTextToBuffer(document->GetParameterString(SPF::Id::kLutTableName, L"value", wxString()), name,
                              kNameSize);
        std::copy(name, name + kNameSize, header.begin() + 16);
    }
    return header;
}

KestroSetSendLUTCommand::Table DeveloperPanel::BuildLUTTable() const {
    KestroSetSendLUTCommand::Table table{};
    InverterDocument* document = m_document;
    if (!document)
        return table;
    auto value = [&](uint32_t id) { return document->GetParameterDouble(id, L"value", 0.0); };
    // Offsets count from the start of the table, without the header: the coefficients take bytes 0
    // to 7 and the values follow row by row. Row 2, column 3 lies at 8 + 4 * 19 = 84. Cells
    // without a parameter stay 0.
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            if (document->HasParameter(LutValueId(r, c)))
                SPF::PutF32(table.data(), 8 + 4 * static_cast<size_t>(kGridSize * r + c),
                            static_cast<float>(value(LutValueId(r, c))));
    if (document->HasParameter(SPF::Id::kLutCoefficient1))
        SPF::PutF32(table.data(), 0, static_cast<float>(value(SPF::Id::kLutCoefficient1)));
    if (document->HasParameter(SPF::Id::kLutCoefficient2))
        SPF::PutF32(table.data(), 4, static_cast<float>(value(SPF::Id::kLutCoefficient2)));
    // Writes the first n values the document holds, closing up over missing ones: with a count of
    // 3 and the second parameter missing, the values of ids 1, 3 and 4 of the list go to places 0,
    // 1 and 2. The remaining places stay 0, and so does the whole list if there is no count
    // parameter.
    auto putList = [&](uint32_t countId, const ListInfo& list, size_t offset) {
        if (!document->HasParameter(countId))
            return;
        // The mask keeps what fits the header's 16-bit count, and the list's length caps the rest:
        // 300 becomes 256.
        const size_t n = std::min<size_t>(document->GetParameterUInt(countId, L"value", 0) & 0xFFFF, list.length);
        size_t next = 0;
        for (uint32_t i = 0; i < list.length && next < n; ++i) {
            const uint32_t id = list.firstId + i;
            if (!document->HasParameter(id))
                continue;
            SPF::PutU32(table.data(), offset + 4 * next, document->GetParameterUInt(id, L"value", 0));
            ++next;
        }
    };
    // LookupTableImage counts its offsets from the start of the header, this table from its own
    // start, hence the 32 bytes less.
    putList(SPF::Id::kLutUniversalCount, *FindList(ID_DEVELOPER_UNIVERSAL_TEXT), LookupTableImage::kUniversalOffset - 32);
    putList(SPF::Id::kLutTeravonCount, *FindList(ID_DEVELOPER_TERAVON_TEXT), LookupTableImage::kTeravonOffset - 32);
    return table;
}

// A value the document lacks would be sent as 0 from here, which is why OnWriteButton first checks
// that all of them are present.
KestroSetSendPulsMapCommand::PulsMap DeveloperPanel::BuildPulsMap() const {
    KestroSetSendPulsMapCommand::PulsMap map{};
    InverterDocument* document = m_document;
    if (!document)
        return map;
    for (uint32_t i = 0; i < kPulsMapValues; ++i)
        SPF::PutU32(map.data(), 4 * i, document->GetParameterUInt(SPF::Id::kPulseMapTable + i, L"value", 0));
    return map;
}

// --- the bin files

wxString DeveloperPanel::DefaultFileName(const wxString& suffix) const {
    // Goes through the packed header, so the name is cut as it is for the drive. Number 12, name
    // "abc" and suffix "-Parameter" make "12-abc-Parameter". The number is shown signed, so
    // 0xFFFFFFFF reads as -1.
    const KestroSetSendLUTCommand::Header header = BuildLUTHeader();
    const int32_t number = static_cast<int32_t>(SPF::GetU32(header.data(), size_t{0}));
    const wxString name = SPF::BytesToText(header.data() + 16, kNameSize);
    // The name comes from the drive: it must not lead the path elsewhere.
    return mvx::MakeSafeFileName(wxString::Format(L"%i", number) + L"-" + name + suffix);
}

// Returns an empty string when the user cancels, which callers take as nothing to do. A chooser
// that has been set replaces the dialog altogether, its overwrite prompt included.
wxString DeveloperPanel::ChoosePath(bool save, const wxString& title, const wxString& defaultName) {
    if (Chooser())
        return Chooser()(save, title, defaultName);
    const long style = save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
    wxFileDialog dialog(this, title, wxString(), defaultName, kWildcard, style, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

namespace {

// The message goes in as an argument of "%s", so a percent sign in the path is not read as a
// format.
void ReportSaveFailure(const wxString& path) { wxLogError(L"%s", CannotSaveText.GetText(path)); }

}  // namespace

// Writes the table as the document holds it, without asking the drive. A failure is reported here;
// the result only tells the caller of it.
bool DeveloperPanel::WriteLutBinFile(const wxString& path) {
    LookupTableImage image(BuildLUTHeader(), BuildLUTTable());
    // The file flag is added to the image's flags, so their other bits stay. The document's flags
    // parameter is not touched.
    const uint32_t flags = SPF::GetU32(image.Data(), LookupTableImage::kFlagsOffset);
    SPF::PutU32(image.Data(), LookupTableImage::kFlagsOffset, flags | LookupTableImage::kFileFlag);
    if (image.Write(path) != LookupTableImage::FileError::None) {
        ReportSaveFailure(path);
        return false;
    }
    return true;
}

bool DeveloperPanel::ReadLutBinFile(const wxString& path) {
    LookupTableImage image;
    size_t size = 0;
    switch (image.Read(path, size)) {
    case LookupTableImage::FileError::None: break;
    case LookupTableImage::FileError::WrongSize:
        wxLogError(L"%s", WrongSizeText.GetText(path, ToText(size), ToText(LookupTableImage::kSize)));
        return false;
    default: wxLogError(L"%s", CannotOpenText.GetText(path)); return false;
    }
    // Reached only after a successful read, so a file that cannot be opened or has the wrong size
    // leaves the document as it was.
    StoreImage(image);
    ReloadAll();
    return true;
}

void DeveloperPanel::StoreImage(const LookupTableImage& image) {
    // The header offsets are those of kHeaderFields, and the name's is the one in BuildLUTHeader.
    // A change of the layout has to be made in all of these places.
    const uint8_t* b = image.Data();
    Store(SPF::Id::kLutTableNumber, mv::Value(SPF::GetU32(b, size_t{0})));
    Store(SPF::Id::kLutTableVersion, mv::Value(SPF::GetU32(b, size_t{8})));
    Store(SPF::Id::kLutFlags, mv::Value(SPF::GetU32(b, size_t{12})));
    Store(SPF::Id::kLutUniversalCount, mv::Value(uint32_t{SPF::GetU16(b, size_t{4})}));
    Store(SPF::Id::kLutTeravonCount, mv::Value(uint32_t{SPF::GetU16(b, size_t{6})}));
    Store(SPF::Id::kLutTableName, mv::Value(SPF::BytesToText(b + 16, kNameSize)));
    Store(SPF::Id::kLutCoefficient1, mv::Value(SPF::GetF32(b, LookupTableImage::kCoefficientsOffset)));
    Store(SPF::Id::kLutCoefficient2, mv::Value(SPF::GetF32(b, LookupTableImage::kCoefficientsOffset + 4)));
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            Store(LutValueId(r, c),
                  mv::Value(SPF::GetF32(b, LookupTableImage::kValuesOffset + 4 * static_cast<size_t>(8 * r + c))));
    // Takes the whole list from the image, also what lies beyond the count, so the document's old
    // values do not linger behind the new ones.
    auto list = [&](int textId, size_t offset) {
        std::vector<uint32_t> values(LookupTableImage::kListLength);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = SPF::GetU32(b, offset + 4 * i);
        StoreValueList(*FindList(textId), values);
    };
    list(ID_DEVELOPER_UNIVERSAL_TEXT, LookupTableImage::kUniversalOffset);
    list(ID_DEVELOPER_TERAVON_TEXT, LookupTableImage::kTeravonOffset);
    // A lookup-table file holds no pulse map: the document's stays as it
    // was, so that the next Write does not overwrite the drive's.
}

bool DeveloperPanel::WriteParameterBinFile(const wxString& path, bool motorOnly) {
    InverterDocument* document = m_document;
    auto* vector = document ? dynamic_cast<KestroParameterObjectVector*>(document->GetParameterVector()) : nullptr;
    mvx::IdList ids;
    if (document && motorOnly)
        document->GetMotorParameterIds(ids);
    else if (document)
        document->GetParameterIdsOfGroup2(ids);
    // Sorting gives the file ascending ids, whatever order the document lists them in.
    std::sort(ids.begin(), ids.end());
    std::string bytes;
    for (uint32_t id : ids) {
        SPF::ParameterRecord record;
        // A parameter for which no record can be made is left out, and its trailer with it, so the
        // file holds whole records only.
        if (!vector || !vector->MakeSPFParameter(SPF::GetReadKey(id), record))
            continue;
        // The string serves as a byte buffer: each record adds kSize + 4 bytes. It is passed on
        // with its length, since the trailer's zero bytes would end a C string early.
        bytes.append(reinterpret_cast<const char*>(record.bytes), SPF::ParameterRecord::kSize);
        bytes.append(reinterpret_cast<const char*>(kRecordTrailer), sizeof kRecordTrailer);
    }
    // All records are gathered first and handed over in one call, so a failure while they are
    // being made cannot leave half a file.
    if (mvx::WriteFileAtomically(path, {std::string_view(bytes)}) != mvx::ReplaceFileError::None) {
        ReportSaveFailure(path);
        return false;
    }
    return true;
}

// An empty path means the user cancelled. WriteLutBinFile reports its own failures, so its result
// is not used here.
void DeveloperPanel::OnWriteLutBinFileButton(wxCommandEvent&) {
    const wxString path = ChoosePath(true, WriteLutBinText.GetText(), DefaultFileName(wxString()));
    if (!path.empty())
        WriteLutBinFile(path);
}

void DeveloperPanel::OnReadLutBinFileButton(wxCommandEvent&) {
    const wxString path = ChoosePath(false, ReadLutBinText.GetText(), wxString());
    if (!path.empty())
        ReadLutBinFile(path);
}

void DeveloperPanel::OnWriteParameterBinFileButton(wxCommandEvent&) {
    // All three save dialogs carry the lookup-table button's title.
    const wxString path = ChoosePath(true, WriteLutBinText.GetText(), DefaultFileName(L"-Parameter"));
    if (!path.empty())
        WriteParameterBinFile(path, false);
}

// Differs from the handler above in the suffix and in asking for the motor parameters alone.
void DeveloperPanel::OnWriteMotorParameterBinFileButton(wxCommandEvent&) {
    const wxString path = ChoosePath(true, WriteLutBinText.GetText(), DefaultFileName(L"-Motor-Parameter"));
    if (!path.empty())
        WriteParameterBinFile(path, true);
}
