/*
 * Fills a read-only drop-down from a value table and keeps each entry's number as client data
 * beside its text. Callers can thus read and set the selection by number, whatever the wording.
 */
#include "gui/combobox.h"

#include "core/valuetable.h"

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(ComboBox, wxComboBox);

bool ComboBox::Create(wxWindow* parent, wxWindowID, const wxString& valueTable, const wxString& value,
                      const wxPoint&, const wxSize&, long, const wxValidator&, const wxString&) {
    const bool created = wxComboBox::Create(parent, ComboBoxId, value, wxDefaultPosition, wxDefaultSize, 0,
                                            nullptr, wxCB_READONLY, wxDefaultValidator, "mvxComboBox");
    SetValueTable(valueTable);
    // Repeated after the fill, because a read-only box can only select a text already in its list.
    SetValue(value);
    return created;
}

void ComboBox::SetValueTable(const wxString& valueTable) {
    const mv::ValueTable table(valueTable);
    const unsigned n = static_cast<unsigned>(table.GetCount());
    for (unsigned i = 0; i < n; ++i) {
        const wxString text = table.GetTextAt(i, wxString());
        // The control takes ownership and deletes the object with its entry or on replacement.
        auto* data = new LongValueData(table.GetValue(i));
        if (i < GetCount() && GetString(i) == text) {
            SetClientObject(i, data);
            continue;
        }
        const int found = FindString(text);
        // Entries before i are already final, so only a later match is pulled up by deleting those
        // between: old A, B, C with new C, A deletes A and B, then inserts A anew.
        if (found != wxNOT_FOUND && static_cast<unsigned>(found) > i) {
            for (int k = found; k > static_cast<int>(i); --k)
                Delete(i);
            SetClientObject(i, data);
        } else {
            Insert(text, i, data);
        }
    }
    while (GetCount() > n)
        Delete(n);
}

int32_t ComboBox::GetSelectedValue() const {
    const int selection = GetSelection();
    if (selection == wxNOT_FOUND)
        return m_fallback;
    const auto* data = dynamic_cast<const LongValueData*>(GetClientObject(static_cast<unsigned>(selection)));
    return data ? data->GetValue() : m_fallback;
}

// With duplicate numbers the first entry wins; without a match the selection stays as it was.
bool ComboBox::SelectValue(int32_t number) {
    for (unsigned i = 0; i < GetCount(); ++i) {
        const auto* data = dynamic_cast<const LongValueData*>(GetClientObject(i));
        if (data && data->GetValue() == number) {
            SetSelection(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

}  // namespace mvx
