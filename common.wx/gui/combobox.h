#pragma once

// A read-only combo box whose items are the texts of a value table and
// carry the table's numbers, so that callers select and read numbers.

#include <wx/clntdata.h>
#include <wx/combobox.h>

#include <cstdint>

namespace mvx {

// The number an item of the combo box stands for.
class LongValueData : public wxClientData {
public:
    explicit LongValueData(int32_t value) : m_value(value) {}
    int32_t GetValue() const { return m_value; }

private:
    int32_t m_value;
};

enum { ComboBoxId = 6049 };

class ComboBox : public wxComboBox {
public:
    ComboBox() = default;

    // Always window id 6049 and style wxCB_READONLY; the id and the five
    // arguments after the value are not used.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& valueTable, const wxString& value,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxComboBoxNameStr);

    // Keeps the items whose texts are still wanted, in table order, and
    // renews the numbers of all.
    void SetValueTable(const wxString& valueTable);
    bool HasSelection() const { return GetSelection() != wxNOT_FOUND; }
    // The fallback (-1) without a selection or a number.
    int32_t GetSelectedValue() const;
    // Selects the first item with the number, without a selection event.
    bool SelectValue(int32_t number);
    void ResetStoredValue() { m_fallback = -1; }

private:
    int32_t m_fallback = -1;

    wxDECLARE_DYNAMIC_CLASS(ComboBox);
};

}  // namespace mvx
