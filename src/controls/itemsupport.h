#pragma once

// What several item kinds of this folder share: reading the number,
// colour and boolean attributes of a control-panel file strictly (a text
// that does not convert is the file's fault and is reported, never
// replaced by a default), the "layout" check, and the pieces of the
// caption rows of the LED, choice and edit items.

#include <wx/string.h>

#include <cstdint>
#include <functional>

class ControlItem;
class InverterDocument;
class PropertyMap;
namespace mv {
class Value;
}
class wxBitmap;
class wxColour;
class wxCommandEvent;
class wxSizer;
class wxStaticBitmap;
class wxStaticText;
class wxWindow;

namespace mvx {
class CheckBox;
}

namespace itemsupport {

// "E1006 Control '<kind>' has invalid value for attribute '<name>': '<text>'!"
wxString InvalidAttributeText(const wxString& kind, const wxString& name, const wxString& text);

// Each reads one attribute into `out` (the default when it is absent) and
// answers true; when the attribute is there but does not convert, it sets
// the item's error text to the E1006 text and answers false.
bool ReadBool(ControlItem& item, const wxString& kind, const char* name, bool def, bool& out);
bool ReadLong(ControlItem& item, const wxString& kind, const char* name, int32_t def, int32_t& out);
bool ReadDouble(ControlItem& item, const wxString& kind, const char* name, double def, double& out);
// A colour packed as 0xAARRGGBB in an unsigned number; absent: transparent
// black.
bool ReadPackedColour(ControlItem& item, const wxString& kind, const char* name, wxColour& out);

// The numbers every placed item is given: "x", "y", "width", "height" and
// "scaling factor"; false with the E1006 text for the first that does not
// convert.
bool CheckPlacement(ControlItem& item, const wxString& kind);

// Puts a value of its own type in place of the entry, whatever type the
// entry had (a file's attributes are texts, and an entry keeps its type
// on a plain Set).
void ReplaceAttribute(PropertyMap& attributes, const char* name, const mv::Value& value);

// "left" or "sidebar"; any other text shows the program's unexpected
// default case error (value 0, this source file and line) and answers
// false.
bool CheckLayout(const wxString& layout, const char* sourceFile, int line);

// The displayed parameter number: the "kestro_id" property; `group2Only`
// gives the empty text for parameters outside group 2 and "?.?" as
// default there.
wxString NumberTextOf(const InverterDocument* document, uint32_t parameterId, bool group2Only);

// The height of a default single-line text field, measured on a temporary
// one.
int DefaultTextFieldHeight(wxWindow* parent);

// The first column of a "sidebar" row: the check box centred in the
// number column, or, without a check box, the number text control at
// least that wide; none for a row without a number.
void AddCheckBoxColumn(wxSizer* row, int numberColumnWidth, mvx::CheckBox* checkBox, wxStaticText* numberText);

// The font and colour of a value field: modified (device or file look) or
// current.
void ApplyValueStyle(wxWindow* field, const InverterDocument& document, uint32_t parameterId,
                     const wxString& property);

// The document's text for a write result, in an error box over the item.
void ShowWriteError(ControlItem* item, int32_t result);
// Writes one property of the item's parameter to the drive through the
// document, a later failure coming back to the item as `replyId`; a
// refused or failed write is shown at once. The document's result (0: ok,
// 1: refused, the widget should show the document's value again).
int32_t WriteProperty(ControlItem* item, const wxString& property, const mv::Value& value, int replyId);
// A failure that the drive reported later for one of the item's writes.
void ShowReplyError(ControlItem* item, const wxCommandEvent& event);

// The clock of the stale-value rule: milliseconds since 1970-01-01 UTC.
// Tests put a clock of their own in; null restores the system clock.
// A window's tool tip set only when its text changes (an empty text
// removes it): each set makes the toolkit look anew for a tip to show, and
// items that set theirs with every refresh kept the window's tips from
// showing, or left one on screen after the pointer had left.
void SetToolTipText(wxWindow* window, const wxString& text);

uint64_t NowMs();
void SetClockForTests(std::function<uint64_t()> clock);

// The data-set picture of a "sidebar" row (choice and edit): which data
// set the item shows, which set the drive has active, and the picture that
// follows it.
class DataSetMarker {
public:
    // Prepares the pictures when the parameter lies in group 2, the
    // document has data-set selection on, the parameter is no "no_data_set"
    // one and the property is "value" or "value_2"; adds the picture to
    // the row and subscribes the item to the selection (window id
    // ID_DATA_SET_NOTIFICATION) when the chosen picture loads.
    void Build(ControlItem* item, wxSizer* row, const wxString& property);
    // On the selection's change event.
    void OnSelectionChanged();
    wxStaticBitmap* GetControl() const { return m_control; }
    bool ShowsActive() const { return m_active; }

private:
    bool IsActiveFor(int32_t selection) const;

    ControlItem* m_item = nullptr;
    wxStaticBitmap* m_control = nullptr;
    wxString m_activePath;
    wxString m_inactivePath;
    int m_dataSet = 0;
    int32_t m_lastSelection = 0;
    bool m_active = false;
};

}  // namespace itemsupport
