/*
 * Lists the drive's errors and warnings, decoded from two state words and two error words, under a
 * header with their number. The constructor builds the controls for one of two layouts, subscribes
 * to the watched parameters and fills the list. Each notification leads to UpdateFromDocument,
 * which compares the four words with those of the last call and, on a change, rebuilds the count,
 * the rows and the state of the reset button. In the side bar layout the list and the button are
 * hidden while the count is 0. Attaching another document resets the remembered words to force a
 * rebuild.
 */
#include "controls/controlitemerror.h"

#include "shell/sidebarpanel.h"

#include "comm/driveids.h"
#include "comm/spfnativeid.h"
#include "documents/inverterdocument.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <bit>

namespace {

mvx::ResTextMenu HeadingNumber(L"ControlItemError", L"error number", L"Number");
mvx::ResTextMenu HeadingMessage(L"ControlItemError", L"error message", L"Message");
mvx::ResTextMenu ResetLabel(L"ControlItemError", L"reset button", L"Reset");
mvx::ResText HeaderText(L"ControlItemError", L"errorNo", L"Number of errors: $1");
mvx::ResText WarningSuffix(L"ControlItemError", L"warning", L" (Warning)");

// Measured in the item's font, this gives the width of the list and of its message column, so both
// follow the font.
const wchar_t* const kW25 = L"MMMMMMMMMMMMMMMMMMMMMMMMM";
// Bit i of a word-1 pair stands for error i + 1, of a word-2 pair for i + 32.
constexpr int32_t kFirstCodeOfWord1 = 1;
constexpr int32_t kFirstCodeOfWord2 = 32;

wxString HeaderFor(int count) { return HeaderText.GetText(wxString::Format(L"%d", count)); }

// Room for the column headings, one whole row and a horizontal scroll bar
// (the user may widen the columns beyond the list). With less the list has
// no page, and a key in it trips the toolkit.
int ListMinHeight(wxListCtrl* list) {
    int row = list->GetCharHeight();
    // A row has a rectangle only once it exists, so a blank one is inserted, measured and removed.
    // The list must still be empty here, because the clean-up deletes all rows.
    list->InsertItem(0, L" ");
    wxRect rect;
    if (list->GetItemRect(0, rect))
        row = std::max(row, rect.height);
    list->DeleteAllItems();
    return wxRendererNative::Get().GetHeaderButtonHeight(list) + row +
           wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, list) + list->GetWindowBorderSize().y;
}

}  // namespace

ControlItemError::ControlItemError(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                   wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    SPF::AddErrorListIds(m_watched);
    const wxString layout = GetAttributes().GetString("layout", "left");
    // Without a document that has a device port there is no reset button, so later code tests
    // m_reset before using it.
    const bool withButton = document && document->HasDevicePort();
    const int w25 = GetTextExtent(kW25).GetWidth();

    m_header = new wxStaticText(this, wxID_ANY, HeaderFor(0));
    m_list = new wxListCtrl(this, ID_ERROR_ITEM_LIST, wxDefaultPosition, wxSize(w25, 50), wxLC_REPORT | wxSUNKEN_BORDER,
                            wxDefaultValidator, "listCtrl");
    m_list->SetName("ErrorStateList");
    // The first column holds only a blank and is one pixel wide; AddRow puts the number into
    // column 1 and the message into column 2.
    m_list->InsertColumn(0, L" ", wxLIST_FORMAT_RIGHT, 1);
    m_list->InsertColumn(1, HeadingNumber.GetText(), wxLIST_FORMAT_RIGHT,
                         GetTextExtent(HeadingNumber.GetText()).GetWidth() + 30);
    m_list->InsertColumn(2, HeadingMessage.GetText(), wxLIST_FORMAT_LEFT, w25);
    // The columns are inserted before this, so the height is measured on a list that already has
    // its headings.
    m_list->SetMinSize(wxSize(w25, std::max(50, ListMinHeight(m_list))));
    if (withButton)
        m_reset = new wxButton(this, ID_ERROR_ITEM_RESET, ResetLabel.GetText(), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto buttonRow = [this] {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddStretchSpacer();
        row->Add(m_reset, 0, 0, 0);
        return row;
    };
    if (layout == "sidebar") {
        m_sideBar = true;
        const int flags = wxLEFT | wxTOP | wxBOTTOM;
        sizer->Add(m_header, 0, flags, 5);
        sizer->Add(m_list, 0, flags, 5);
        if (m_reset)
            sizer->Add(buttonRow(), 0, flags, 5);
        // The side bar opens what a double-click on an item names.
        m_header->Bind(wxEVT_LEFT_DCLICK, &ControlItemError::ForwardDoubleClick, this);
        m_list->Bind(wxEVT_LEFT_DCLICK, &ControlItemError::ForwardDoubleClick, this);
    } else if (layout == "left") {
        sizer->Add(m_header, 0, wxTOP | wxBOTTOM, 5);
        // The proportion of 1 gives the list the height the header and the button leave; in the
        // side bar it keeps its own height.
        sizer->Add(m_list, 1, wxEXPAND | wxTOP | wxBOTTOM, 5);
        if (m_reset)
            sizer->Add(buttonRow(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    } else {
        // The sizer belongs to no window yet, so it has to be deleted by hand. The item stays
        // invalid, with no handlers and no subscriptions.
        delete sizer;
        ShowDefaultCaseError(0, __FILE__, __LINE__);
        return;
    }
    SetSizer(sizer);
    Fit();
    Layout();

    Bind(wxEVT_COMMAND_ENTER, &ControlItemError::OnParameterChanged, this, ID_FIELD_ITEM_CHANGE_NOTIFICATION);
    Bind(wxEVT_BUTTON, &ControlItemError::OnReset, this, ID_ERROR_ITEM_RESET);
    // With a parameter id but no document the item stays invalid. With id 0 it is filled and
    // becomes valid, but follows no changes.
    if (GetParameterId() != 0) {
        if (!document)
            return;
        for (uint32_t watched : m_watched)
            document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, watched);
    }
    // Stored widths are restored before the size handler is bound; from then on a resize sets the
    // message column anew.
    mvx::RestoreListColumnWidths(m_list);
    m_list->Bind(wxEVT_SIZE, &ControlItemError::OnListSize, this);
    UpdateFromDocument();
    SetValid();
}

ControlItemError::~ControlItemError() {
    if (m_list)
        mvx::SaveListColumnWidths(m_list);
}

void ControlItemError::RequestValue() {
    // This only asks for the values; the rows change when a notification reaches
    // OnParameterChanged.
    if (InverterDocument* document = GetDocument())
        for (uint32_t id : m_watched)
            document->ReadParameter(id);
}

void ControlItemError::AttachDocument(InverterDocument* document) {
    ControlItem::AttachDocument(document);
    // An item whose constructor stopped early is not subscribed to the new document either.
    if (!document || !IsValid())
        return;
    if (GetParameterId() != 0)
        for (uint32_t watched : m_watched)
            document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, watched);
    // The rows of the old document tell nothing of the new one.
    m_lastState1 = m_lastState2 = m_lastError1 = m_lastError2 = 0xFFFFFFFFu;
    // The remembered words are all ones at this point, so new words of 0, say, count as changed
    // and the rows are rebuilt.
    UpdateFromDocument();
}

// In the side bar the list is hidden while there are no errors, and the item then takes no focus.
bool ControlItemError::AcceptsFocus() const { return m_list && m_list->IsEnabled() && m_list->IsShown(); }

wxSize ControlItemError::DoGetBestSize() const {
    wxSize best(GetKeptTextExtent(L"XXXXXXXXXXX").x + GetLabelTextWidth() + 25, GetKeptTextExtent(L"M").y);
    // A host that gives the item its best size gives it room for the
    // header, the list and the button, not one line.
    if (wxSizer* sizer = GetSizer())
        best.IncTo(sizer->GetMinSize());
    return best;
}

// The message column takes what the list's other columns leave, so that it
// ends at the list's edge instead of beyond it.
void ControlItemError::OnListSize(wxSizeEvent& event) {
    // Skipping lets the list's own size handling run as well.
    event.Skip();
    if (!m_list || m_list->GetColumnCount() < 3)
        return;
    const int others = m_list->GetColumnWidth(0) + m_list->GetColumnWidth(1);
    const int heading = GetKeptTextExtent(HeadingMessage.GetText()).x + 20;
    // A client width of 300 with other columns of 1 and 79 leaves 220 for the message, unless the
    // heading plus 20 needs more.
    const int room = std::max(heading, m_list->GetClientSize().GetWidth() - others);
    if (m_list->GetColumnWidth(2) != room)
        m_list->SetColumnWidth(2, room);
}

void ControlItemError::OnParameterChanged(wxCommandEvent&) { UpdateFromDocument(); }

void ControlItemError::OnReset(wxCommandEvent&) {
    // The reply rises to the parent, which reports a failure; the list
    // follows when the drive reports new words. Through the relay: the page
    // may close before the drive answers.
    if (InverterDocument* document = GetDocument())
        document->AcknowledgeError(m_relay.Get());
}

void ControlItemError::ForwardDoubleClick(wxMouseEvent& event) {
    wxWindow* parent = GetParent();
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!parent || !source)
        return;
    wxMouseEvent forwarded(event);
    // The position is relative to the control that was clicked, so it goes by way of screen
    // coordinates into those of the parent.
    forwarded.SetPosition(parent->ScreenToClient(source->ClientToScreen(event.GetPosition())));
    forwarded.SetEventObject(parent);
    forwarded.SetId(parent->GetId());
    parent->GetEventHandler()->ProcessEvent(forwarded);
}

void ControlItemError::ShowListInSideBar(bool show) {
    m_list->Show(show);
    if (m_reset)
        m_reset->Show(show);
    // Hidden controls take no room in the sizer, so this shrinks or grows the item and its minimum
    // size to what is now shown.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    // The side bar keeps its scrolled size with its column.
    if (auto* sideBar = dynamic_cast<SideBarPanel*>(GetParent()))
        sideBar->UpdateLayout();
    else if (wxWindow* parent = GetParent())
        parent->Layout();
}

void ControlItemError::UpdateFromDocument() {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    // A word the document cannot supply reads as 0, that is, as no error.
    const uint32_t s1 = document->GetParameterUInt(SPF::Id::kStateWord1, L"value", 0);
    const uint32_t s2 = document->GetParameterUInt(SPF::Id::kStateWord2, L"value", 0);
    const uint32_t e1 = document->GetParameterUInt(SPF::Id::kErrorWord1, L"value", 0);
    const uint32_t e2 = document->GetParameterUInt(SPF::Id::kErrorWord2, L"value", 0);
    // Unchanged words leave the rows, and with them the user's selection.
    if (s1 == m_lastState1 && s2 == m_lastState2 && e1 == m_lastError1 && e2 == m_lastError2)
        return;
    m_lastState1 = s1;
    m_lastState2 = s2;
    m_lastError1 = e1;
    m_lastError2 = e2;
    // A warning is a state bit without its error bit: states 6 and errors 4 leave warning 2.
    m_warnings1 = s1 & ~e1;
    m_warnings2 = s2 & ~e2;
    // In this family the second error word is one error code rather than a set of bits, so the
    // count is 0 or 1. Otherwise errors and warnings share no bit, so adding their bit counts
    // counts nothing twice within a word: states 6 and errors 4 make two entries.
    const bool pendaro = document->IsPendaroFamily();
    if (pendaro)
        m_count = e2 != 0 ? 1 : 0;
    else
        m_count = std::popcount(e1) + std::popcount(m_warnings1) + std::popcount(e2) + std::popcount(m_warnings2);

    // Visibility changes only when the count moves to or from 0, which spares the parent a new
    // layout on other changes.
    if (m_sideBar && m_list) {
        if (m_count > 0 && !m_list->IsShown())
            ShowListInSideBar(true);
        else if (m_count == 0 && m_list->IsShown())
            ShowListInSideBar(false);
    }
    if (m_list)
        m_list->DeleteAllItems();
    m_header->SetLabel(HeaderFor(m_count));
    if (m_count == 0)
        AddRow(wxString(), apptext::TextNoErr.GetText(), false, false);
    if (m_reset) {
        // Reset is offered only when an error is recorded and no recorded error is still present
        // in the state words. Errors 4 with states 0 enable the button; errors 4 with states 4 do
        // not, nor do warnings alone.
        const bool active = (e1 & s1) != 0 || (e2 & s2) != 0;
        m_reset->Enable(!active && (e1 != 0 || e2 != 0));
    }
    if (pendaro) {
        if (e2 != 0) {
            wxString text;
            document->GetTemplateText(text, static_cast<int32_t>(e2));
            AddRow(wxString::Format(L"%u", e2), text, false, false);
        }
        return;
    }
    struct Pair {
        uint32_t errors, states, warnings;
        int32_t firstCode;
    };
    // Bit 0 of the first pair is code 1, and bit 3 of the second is 32 + 3 = 35.
    const Pair pairs[] = {{e1, s1, m_warnings1, kFirstCodeOfWord1}, {e2, s2, m_warnings2, kFirstCodeOfWord2}};
    for (const Pair& pair : pairs) {
        // All 32 bits: every bit the header counts has its row.
        for (int bit = 0; bit < 32; ++bit) {
            const uint32_t mask = 1u << bit;
            if (((pair.errors | pair.states) & mask) == 0)
                continue;
            const int32_t code = pair.firstCode + bit;
            wxString text;
            document->GetTemplateText(text, code);
            // Bold marks what the state word still reports, so a warning is always bold and an
            // error that has gone away is plain.
            AddRow(wxString::Format(L"%d", code), text, (pair.states & mask) != 0, (pair.warnings & mask) != 0);
        }
    }
}

void ControlItemError::AddRow(const wxString& number, const wxString& message, bool bold, bool warning) {
    // The side bar stops at kSideBarRows rows, while the header still gives the full count.
    if (!m_list || (m_sideBar && m_list->GetItemCount() >= kSideBarRows))
        return;
    const long row = m_list->InsertItem(m_list->GetItemCount(), L" ");
    m_list->SetItem(row, 1, number);
    m_list->SetItem(row, 2, warning ? message + WarningSuffix.GetText() : message);
    if (bold) {
        // The change is made on a copy, because wxNORMAL_FONT is shared by the whole program.
        wxFont font = *wxNORMAL_FONT;
        font.SetStyle(wxFONTSTYLE_NORMAL);
        font.SetWeight(wxFONTWEIGHT_BOLD);
        m_list->SetItemFont(row, font);
    }
}
