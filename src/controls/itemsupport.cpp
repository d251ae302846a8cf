/*
 * Helpers that the control items call while they build their rows, show values and write them
 * back. The attribute readers share one scheme: test whether the entry converts, set the item's
 * error text if not, and tell the caller by the result whether to go on. Writes have two error
 * paths, one for the result returned at once and one for a reply event that comes later, and both
 * end in the same error box. DataSetMarker keeps state of its own: Build() must have made its
 * picture before selection changes have any effect.
 */
#include "controls/itemsupport.h"

#include "core/colour.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "gui/checkbox.h"
#include "shell/controlitem.h"
#include "shell/valuestyles.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cmath>

namespace itemsupport {

namespace {

// Held inside a function, so it is constructed on first use whatever the order of static
// initialisation. An empty function means the system clock.
std::function<uint64_t()>& Clock() {
    static std::function<uint64_t()> clock;
    return clock;
}

// An attribute converts when the getter ignores its default: two getters
// with different defaults agree only on a converted value.
template <typename Get>
bool Converts(const PropertyMap& attributes, const char* name, Get get) {
    // ReadLong() tries the defaults 0 and 1: a text "12" gives 12 both times and passes, and so
    // does "0", while "abc" gives 0 and then 1 and fails. An absent attribute counts as converted,
    // so the caller's own default applies.
    return !attributes.Has(name) || get(false) == get(true);
}

// The result is false in every case, so that a reader can report the error and return in one
// statement.
bool Fail(ControlItem& item, const wxString& kind, const char* name) {
    item.SetErrorText(InvalidAttributeText(kind, name, item.GetAttributes().GetValueAsString(name)));
    return false;
}

}  // namespace

wxString InvalidAttributeText(const wxString& kind, const wxString& name, const wxString& text) {
    return apptext::ErrorE1006.GetText(kind, name, text);
}

// The default goes into `out` first, so it also stands there after a failure; ReadLong() leaves
// `out` untouched in that case. Callers should use `out` only after a true result.
bool ReadBool(ControlItem& item, const wxString& kind, const char* name, bool def, bool& out) {
    const PropertyMap& attributes = item.GetAttributes();
    out = def;
    if (!attributes.Has(name))
        return true;
    // A control-panel file gives every attribute as text: its words count
    // as the boolean they name.
    if (attributes.HasType(name, mv::TypeString)) {
        const wxString text = attributes.GetString(name);
        // The comparison is exact, so "True" is not taken here and has to pass the general
        // conversion test below.
        if (text == "true" || text == "false") {
            out = text == "true";
            return true;
        }
    }
    if (!Converts(attributes, name, [&](bool second) { return attributes.GetBool(name, second); }))
        return Fail(item, kind, name);
    out = attributes.GetBool(name, def);
    return true;
}

bool ReadLong(ControlItem& item, const wxString& kind, const char* name, int32_t def, int32_t& out) {
    const PropertyMap& attributes = item.GetAttributes();
    if (!Converts(attributes, name, [&](bool second) { return attributes.GetLong(name, second ? 1 : 0); }))
        return Fail(item, kind, name);
    out = attributes.GetLong(name, def);
    return true;
}

bool ReadDouble(ControlItem& item, const wxString& kind, const char* name, double def, double& out) {
    const PropertyMap& attributes = item.GetAttributes();
    if (!Converts(attributes, name, [&](bool second) { return attributes.GetDouble(name, second ? 1.0 : 0.0); }))
        return Fail(item, kind, name);
    out = attributes.GetDouble(name, def);
    // Infinity and NaN can pass the conversion test, since both calls may agree on them, so they
    // are refused here. By then `out` already holds the value.
    return std::isfinite(out) || Fail(item, kind, name);
}

bool ReadPackedColour(ControlItem& item, const wxString& kind, const char* name, wxColour& out) {
    const PropertyMap& attributes = item.GetAttributes();
    // The test reads the entry as an unsigned number, the form in which the colour is packed,
    // because GetColour() is called without a default that could be compared.
    if (!Converts(attributes, name, [&](bool second) { return attributes.GetULong(name, second ? 1u : 0u); }))
        return Fail(item, kind, name);
    out = attributes.GetColour(name);
    return true;
}

// The numbers read are thrown away; what counts is whether they convert. The check stops at the
// first failure, so the error text names that attribute and is not overwritten by a later one.
bool CheckPlacement(ControlItem& item, const wxString& kind) {
    int32_t number = 0;
    double factor = 0.0;
    for (const char* name : {"x", "y", "width", "height"})
        if (!ReadLong(item, kind, name, 0, number))
            return false;
    return ReadDouble(item, kind, "scaling factor", 1.0, factor);
}

void ReplaceAttribute(PropertyMap& attributes, const char* name, const mv::Value& value) {
    attributes.Remove(name);
    attributes.Set(name, value);
}

bool CheckLayout(const wxString& layout, const char* sourceFile, int line) {
    if (layout == "left" || layout == "sidebar")
        return true;
    ShowDefaultCaseError(0, wxString::FromUTF8(sourceFile), line);
    return false;
}

wxString NumberTextOf(const InverterDocument* document, uint32_t parameterId, bool group2Only) {
    if (!document)
        return wxString();
    if (group2Only) {
        // The upper 16 bits of an id are its group: 0x00020015 gives 2 and goes on, 0x00030015
        // gives 3 and returns the empty text.
        if ((parameterId >> 16) != 2)
            return wxString();
        return document->GetParameterString(parameterId, "kestro_id", "?.?");
    }
    return document->GetParameterString(parameterId, "kestro_id", wxString());
}

int DefaultTextFieldHeight(wxWindow* parent) {
    auto* probe = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "text");
    const int height = probe->GetSize().y;
    // The probe is a real child of the parent for a moment, and windows are removed through
    // Destroy(), not delete.
    probe->Destroy();
    return height;
}

// A check box takes precedence: when one is given, the number text is not looked at.
void AddCheckBoxColumn(wxSizer* row, int numberColumnWidth, mvx::CheckBox* checkBox, wxStaticText* numberText) {
    if (checkBox) {
        const int boxWidth = checkBox->GetSize().x;
        // The odd pixel goes to the right: a 16 pixel box in a 41 pixel column gets 12 before and
        // 13 after. A box wider than the column makes the differences zero or negative, and no
        // spacer is added.
        const int before = (numberColumnWidth - boxWidth) / 2;
        const int after = numberColumnWidth - boxWidth - before;
        if (before > 0)
            row->AddSpacer(before);
        row->Add(checkBox, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
        if (after > 0)
            row->AddSpacer(after);
        return;
    }
    if (numberText) {
        // A row without a number keeps no empty column for one: the side
        // bar is as narrow as its rows, and its air is the page's room.
        if (numberText->GetLabel().empty()) {
            // Left out of the sizer, the control would otherwise stay visible at its initial
            // position.
            numberText->Hide();
            return;
        }
        // The -1 leaves the height to the control's own best size.
        numberText->SetMinSize(wxSize(numberColumnWidth, -1));
        row->Add(numberText, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    }
}

// Each path sets both font and colour, so a field that is no longer modified loses its earlier
// look. Among modified values, the document's having a device port decides between the device and
// the file look.
void ApplyValueStyle(wxWindow* field, const InverterDocument& document, uint32_t parameterId,
                     const wxString& property) {
    if (document.IsPropertyModified(parameterId, property)) {
        if (document.HasDevicePort()) {
            field->SetFont(GetModifiedValueFont());
            field->SetForegroundColour(GetModifiedValueColour());
        } else {
            field->SetFont(GetModifiedFileValueFont());
            field->SetForegroundColour(GetModifiedFileValueColour());
        }
        return;
    }
    field->SetFont(GetValueFont());
    field->SetForegroundColour(GetValueColour());
}

void ShowWriteError(ControlItem* item, int32_t result) {
    InverterDocument* document = item->GetDocument();
    if (!document)
        return;
    wxString text;
    document->FormatParameterError(text, result, item->GetParameterId());
    mvx::ShowError(item, text);
}

// Without a document nothing is written and the answer is 0, the same as for success. The item is
// passed along as the receiver of the reply, which its handler can give to ShowReplyError().
int32_t WriteProperty(ControlItem* item, const wxString& property, const mv::Value& value, int replyId) {
    InverterDocument* document = item->GetDocument();
    if (!document)
        return 0;
    const int32_t result = document->SetParameterProperty(item->GetParameterId(), property, value, true, item, replyId);
    if (result != 0)
        ShowWriteError(item, result);
    return result;
}

// The reply carries the result code in the event's extra long; 0 means there is nothing to show.
void ShowReplyError(ControlItem* item, const wxCommandEvent& event) {
    if (event.GetExtraLong() != 0 && item->GetDocument())
        ShowWriteError(item, static_cast<int32_t>(event.GetExtraLong()));
}

// The system clock can be set back while the program runs, so two readings need not rise. The
// results are unsigned, and a caller that subtracts them has to allow for that.
uint64_t NowMs() {
    if (Clock())
        return Clock()();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void SetClockForTests(std::function<uint64_t()> clock) { Clock() = std::move(clock); }

// Each early return leaves m_control null, which turns OnSelectionChanged() into a no-op. The
// marker handles no events itself: the item receives the notification and has to pass it on.
void DataSetMarker::Build(ControlItem* item, wxSizer* row, const wxString& property) {
    InverterDocument* document = item->GetDocument();
    const uint32_t id = item->GetParameterId();
    if (!document || (id >> 16) != 2 || !document->IsDataSetSelectEnabled() ||
        document->GetParameterBool(id, "no_data_set", false))
        return;
    const wxString* tip = nullptr;
    if (property == "value") {
        m_dataSet = 1;
        m_activePath = GetDataSet1BitmapPath(true);
        m_inactivePath = GetDataSet1BitmapPath(false);
        tip = &apptext::TextDataSet1.GetText();
    } else if (property == "value_2") {
        m_dataSet = 2;
        m_activePath = GetDataSet2BitmapPath(true);
        m_inactivePath = GetDataSet2BitmapPath(false);
        tip = &apptext::TextDataSet2.GetText();
    } else {
        return;
    }
    m_item = item;
    m_lastSelection = document->GetDataSetSelection();
    m_active = IsActiveFor(m_lastSelection);
    const wxBitmap picture(m_active ? m_activePath : m_inactivePath, wxBITMAP_TYPE_ANY);
    if (!picture.IsOk())
        return;
    m_control = new wxStaticBitmap(item, wxID_ANY, picture, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    m_control->SetToolTip(*tip);
    row->Add(m_control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Subscribed last, so an item whose picture did not load gets no notifications for it.
    document->Subscribe(item, ID_DATA_SET_NOTIFICATION, SPF::Id::kActiveDataSet);
}

// Selection 0 marks both sets as active. With selection 2 the marker of "value_2" is active and
// that of "value" is not.
bool DataSetMarker::IsActiveFor(int32_t selection) const { return selection == 0 || selection == m_dataSet; }

void DataSetMarker::OnSelectionChanged() {
    InverterDocument* document = m_item ? m_item->GetDocument() : nullptr;
    if (!document || !m_control)
        return;
    const int32_t selection = document->GetDataSetSelection();
    // An unchanged selection ends here, which saves loading the bitmap from its path again.
    if (selection == m_lastSelection)
        return;
    m_lastSelection = selection;
    m_active = IsActiveFor(selection);
    const wxBitmap picture(m_active ? m_activePath : m_inactivePath, wxBITMAP_TYPE_ANY);
    // If the new picture does not load, the old one stays, although m_active already has the new
    // state.
    if (picture.IsOk())
        m_control->SetBitmap(picture);
}

void SetToolTipText(wxWindow* window, const wxString& text) {
    if (!window || window->GetToolTipText() == text)
        return;
    if (text.empty())
        window->UnsetToolTip();
    else
        window->SetToolTip(text);
}

}  // namespace itemsupport
