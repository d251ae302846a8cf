#pragma once

// The base of every widget that shows or writes one drive parameter: value
// texts, edit and choice rows, LEDs, gauges, graphs, buttons, images,
// static texts. An item keeps its attributes (from a control-panel file or
// from the factory), is bound to one parameter of one document by
// "paramobjid", places itself by zoom and anchor, and is a drag source for
// its "valueid". The kinds live in src/controls and register themselves
// with ControlItemFactory (shell/controlitemfactory.h); the hosts (pages,
// side bar, views) live in the shell and above.

#include "core/propertymap.h"
#include "core/value.h"
#include "gui/dragstartmonitor.h"
#include "gui/windowhelpers.h"

#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <cstdint>

class InverterDocument;

// Sent to the item's parent when a drag from the item ended with no target
// taking the data; the event's id is the item's "valueid".
wxDECLARE_EVENT(EVT_CONTROLITEM_DRAG_REFUSED, wxCommandEvent);
// The side bar's name for the same event: its item was dragged out.
inline const wxEventTypeTag<wxCommandEvent>& EVT_CONTROL_ITEM_DRAGGED_OUT = EVT_CONTROLITEM_DRAG_REFUSED;
// Sent to the item's parent after every drag from the item; the event's id
// is the "valueid", its integer the drag result. GTK ends a drop where no
// window takes the data and a drag cancelled with Escape alike, so a host
// that must tell them apart looks at ControlItem::GetLastDragEnd.
wxDECLARE_EVENT(EVT_CONTROLITEM_DRAG_ENDED, wxCommandEvent);

class ControlItem : public wxPanel {
public:
    ControlItem();
    ControlItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~ControlItem() override;

    // The widget's value; a null value for kinds without a widget value.
    virtual mv::Value GetValue() const;
    // Shows a value in the widget.
    virtual void SetValue(const mv::Value& value);
    // Asks the document for a priority read of a process value.
    virtual void RequestValue();
    // Leaves the old document's notifications, then keeps the new one.
    virtual void AttachDocument(InverterDocument* document);
    // False only for the placeholder that stands for an id no kind fits.
    virtual bool IsKnownType() const { return true; }
    // False for the static kinds, so that a host needs no value requests.
    virtual bool HasValue() const { return true; }
    // Resizes by "width"/"height" times zoom (unless "scaling" is "no") and
    // places the item as ApplyPosition does.
    virtual void SetZoom(double zoom, int originX, int originY);
    virtual ControlItem* GetControlItem() { return this; }

    PropertyMap& GetAttributes() { return m_attributes; }
    const PropertyMap& GetAttributes() const { return m_attributes; }
    InverterDocument* GetDocument() const { return m_document.get(); }
    uint32_t GetParameterId() const { return m_parameterId; }
    bool IsProcessValue() const { return m_processValue; }

    bool IsValid() const { return m_valid; }
    void SetValid() { m_valid = true; }
    wxString GetErrorText() const { return m_errorText; }
    void SetErrorText(const wxString& text) { m_errorText = text; }

    bool IsTransparent() const;
    bool IsDragging() const { return m_dragging; }

    // Taken the moment the toolkit's drag loop returned: a drop releases
    // the button, Escape ends the drag with the button still held.
    struct DragEnd {
        wxDragResult result = wxDragNone;
        wxPoint pointer;  // screen coordinates
        bool buttonHeld = false;
        bool escapeHeld = false;
    };
    const DragEnd& GetLastDragEnd() const { return m_lastDragEnd; }

    // Widths of "88.888 " and of nine capital M in the item's font; the
    // kinds size their value and label fields by them.
    int GetValueTextWidth() const;
    int GetLabelTextWidth() const;
    // A text's extent in the item's font, measured once while the font
    // stays: the sizers ask the items for their best size at every layout.
    wxSize GetKeptTextExtent(const wxString& text) const { return m_textExtents.Get(this, text); }
    // The least size of a row of a caption and a value and a label field,
    // one line high: where the kinds' best sizes start.
    wxSize GetRowTextSize(const wxString& caption) const;

    // Lets a drag start on a child control too.
    void WatchForDrag(wxWindow* window);

    // Puts the item's anchor point at the zoomed ("x", "y") relative to an
    // origin in screen coordinates.
    void ApplyPosition(double zoom, int originX, int originY);
    // The origin for which ApplyPosition with this zoom leaves the item
    // where it is.
    wxPoint GetLayoutOrigin(double zoom) const;
    // The item's top-left corner relative to the anchor point, for its
    // current size (pure arithmetic, shared by the two above).
    static wxPoint AnchorOffset(const wxString& anchor, const wxSize& size);

    // A blue dotted frame over the client area; a refresh removes it.
    void DrawSelectionFrame();
    // A red frame with backward-diagonal hatching: the item being dragged.
    void DrawDragOverlay();

protected:
    // Runs the toolkit's drag and drop of `data` from this item (moving by
    // default when `move`, else copying only) and gives its result.
    virtual wxDragResult RunDragDrop(wxDataObject& data, bool move);

private:
    // The toolkit starts a drag only while it still handles the mouse
    // event that started it; a posted start comes too late and ends at
    // once with nobody taking the data. This monitor hands its start to
    // the item inside the motion event instead.
    class DragMonitor : public mvx::DragStartMonitor {
    public:
        explicit DragMonitor(ControlItem* item);
        void OnMotion(wxMouseEvent& event) override;

    private:
        ControlItem* m_item;
    };

    void ApplyBackground();
    void OnDragStart(wxCommandEvent& event);

    mutable mvx::KeptTextExtents m_textExtents;
    PropertyMap m_attributes;
    uint32_t m_parameterId = 0;
    bool m_processValue = false;
    bool m_valid = false;
    wxString m_errorText;
    wxWeakRef<InverterDocument> m_document;
    DragMonitor m_dragMonitor;
    bool m_dragging = false;
    DragEnd m_lastDragEnd;

    wxDECLARE_DYNAMIC_CLASS(ControlItem);
};
