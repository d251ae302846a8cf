/*
 * Implements what the parameter widgets share: reading their attributes, taking over the
 * background, placing themselves by zoom and anchor, and acting as a drag source. The constructor
 * copies the attributes and derives the parameter id from them; sizing, placing and dragging read
 * the rest from that copy whenever they run. A drag goes from the monitor's motion handler
 * straight into OnDragStart, which blocks until the drop or cancel, records how it ended and then
 * posts the outcome to the parent. The document is held by a weak reference, so users of
 * GetDocument() check for null.
 */
#include "shell/controlitem.h"

#include "comm/spfnativeid.h"
#include "documents/inverterdocument.h"
#include "shell/dataobjects.h"

#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/utils.h>

#include <cmath>

wxDEFINE_EVENT(EVT_CONTROLITEM_DRAG_REFUSED, wxCommandEvent);
wxDEFINE_EVENT(EVT_CONTROLITEM_DRAG_ENDED, wxCommandEvent);

wxIMPLEMENT_ABSTRACT_CLASS(ControlItem, wxPanel);

namespace {

// The id that stands for the whole error list: it is no parameter a user
// can take anywhere.

int Truncate(double value) { return static_cast<int>(std::trunc(value)); }

// Motions with a button held after the press that start a drag.
constexpr unsigned kDragThreshold = 3;

}  // namespace

// Without an owner the monitor posts nothing; the start goes to the item
// directly.
ControlItem::DragMonitor::DragMonitor(ControlItem* item) : m_item(item) { SetThreshold(kDragThreshold); }

void ControlItem::DragMonitor::OnMotion(wxMouseEvent& event) {
    // Worked out before the base handler sees this motion, which is why the count is taken plus
    // one: with a threshold of 3 the test passes once GetCount() is at least 2. A motion without a
    // button held does not start a drag.
    const bool starts = m_item && IsArmed() && event.GetEventType() == wxEVT_MOTION &&
                        event.ButtonIsDown(wxMOUSE_BTN_ANY) && GetCount() + 1 >= kDragThreshold;
    DragStartMonitor::OnMotion(event);
    if (starts) {
        wxCommandEvent start(mvxEVT_DRAG_START);
        start.SetEventObject(m_item);
        // Runs OnDragStart before returning, and only on the item: the event does not travel on to
        // parent windows.
        m_item->ProcessWindowEventLocally(start);
    }
}

// Creates no window and binds nothing. The monitor's null item keeps OnMotion from starting a
// drag.
ControlItem::ControlItem() : m_dragMonitor(nullptr) {}

// Members are initialised in the order the class declares them. m_processValue is computed from
// m_parameterId, so it must stay declared after it.
ControlItem::ControlItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style | wxTAB_TRAVERSAL, name),
      m_attributes(attributes),
      m_parameterId(attributes.GetULong("paramobjid", 0)),
      m_processValue(SPF::IsProcessValueId(m_parameterId)),
      m_document(document),
      m_dragMonitor(this) {
    ApplyBackground();
    Bind(mvxEVT_DRAG_START, &ControlItem::OnDragStart, this);
    WatchForDrag(this);
}

ControlItem::~ControlItem() {
    m_dragMonitor.UnwatchAll();
    // The document may have been destroyed first; the weak reference is then null and there is
    // nothing to leave.
    if (InverterDocument* document = GetDocument())
        document->Unsubscribe(this);
    m_document = nullptr;
}

mv::Value ControlItem::GetValue() const { return mv::Value(); }

void ControlItem::SetValue(const mv::Value&) {}

void ControlItem::RequestValue() {
    // For a parameter that is not a process value, or without a document, this does nothing.
    if (InverterDocument* document = GetDocument(); document && m_processValue)
        document->ReadParameter(m_parameterId);
}

// Does not subscribe to the new document. Null is allowed and just detaches the item.
void ControlItem::AttachDocument(InverterDocument* document) {
    if (InverterDocument* old = GetDocument())
        old->Unsubscribe(this);
    m_document = document;
}

void ControlItem::ApplyBackground() {
    const wxString background = m_attributes.GetString("background", "inherit");
    wxWindow* parent = GetParent();
    if (background == "inherit" || background == "transparent") {
        // The parent's colours are copied once here; a later change of them is not followed by
        // this code.
        if (parent) {
            SetBackgroundColour(parent->GetBackgroundColour());
            SetForegroundColour(parent->GetForegroundColour());
        }
        // With wxBG_STYLE_PAINT the toolkit does not erase the background, so a transparent item's
        // paint handler has to cover the whole area itself.
        SetBackgroundStyle(background == "inherit" ? wxBG_STYLE_SYSTEM : wxBG_STYLE_PAINT);
        return;
    }
    // A text the toolkit cannot read as a colour leaves the background as
    // it is rather than painting it black.
    const wxColour colour(background);
    if (colour.IsOk())
        SetBackgroundColour(colour);
}

bool ControlItem::IsTransparent() const { return m_attributes.GetString("background", "inherit") == "transparent"; }

int ControlItem::GetValueTextWidth() const { return GetKeptTextExtent(L"88.888 ").GetWidth(); }

int ControlItem::GetLabelTextWidth() const { return GetKeptTextExtent(L"MMMMMMMMM").GetWidth(); }

wxSize ControlItem::GetRowTextSize(const wxString& caption) const {
    return wxSize(GetKeptTextExtent(caption).x + GetValueTextWidth() + GetLabelTextWidth() + 25,
                  GetKeptTextExtent(L"M").y);
}

void ControlItem::WatchForDrag(wxWindow* window) {
    if (window)
        m_dragMonitor.Watch(window);
}

void ControlItem::SetZoom(double zoom, int originX, int originY) {
    if (m_attributes.GetString("scaling", wxString()) != "no") {
        const int width = m_attributes.GetLong("width", 0);
        const int height = m_attributes.GetLong("height", 0);
        // Must come before ApplyPosition, whose anchor offset depends on the current size. Sizes
        // are cut, not rounded: a width of 41 at zoom 1.5 becomes 61. A missing width or height
        // counts as 0.
        SetSize(wxSize(Truncate(width * zoom), Truncate(height * zoom)));
    }
    ApplyPosition(zoom, originX, originY);
}

// The anchor is searched for words, so their order does not matter. For a size of 41 by 20,
// "center" gives (-20, -10), "right" (-41, 0), "bottom center" (-20, -20) and "center right" (-41,
// -10). An empty text or "top left" gives (0, 0). Bottom wins over top and right over left when
// both appear.
wxPoint ControlItem::AnchorOffset(const wxString& anchor, const wxSize& size) {
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    // Integer halves truncate toward zero: a width of 41 centres by 20.
    int x = 0;
    int y = 0;
    const bool center = anchor.Contains("center");
    if (anchor == "center") {
        x -= w / 2;
        y -= h / 2;
        return wxPoint(x, y);
    }
    if (anchor.Contains("bottom")) {
        y -= h;
        if (center)
            x -= w / 2;
    } else if (anchor.Contains("top") && center) {
        x -= w / 2;
    }
    if (anchor.Contains("right")) {
        x -= w;
        if (center)
            y -= h / 2;
    } else if (anchor.Contains("left") && center) {
        y -= h / 2;
    }
    return wxPoint(x, y);
}

void ControlItem::ApplyPosition(double zoom, int originX, int originY) {
    const wxPoint offset = AnchorOffset(m_attributes.GetString("anchor", wxString()), GetSize());
    // Zoom applies to the anchor point alone; the offset comes from the size already zoomed. With
    // x 100, zoom 1.5, anchor "right" and width 40 the left edge lies at 150 - 40 = 110 from the
    // origin.
    const int x = Truncate(m_attributes.GetLong("x", 0) * zoom) + offset.x;
    const int y = Truncate(m_attributes.GetLong("y", 0) * zoom) + offset.y;
    wxPoint point(x + originX, y + originY);
    if (wxWindow* parent = GetParent())
        point = parent->ScreenToClient(point);
    // Move() would read a coordinate of -1 as "keep the old one"; -1 is a
    // place like any other here.
    const wxSize size = GetSize();
    SetSize(point.x, point.y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
}

// Solves ApplyPosition for the origin. The zoomed coordinates must be truncated exactly as there,
// or an item would shift by a pixel when the result is passed back.
wxPoint ControlItem::GetLayoutOrigin(double zoom) const {
    wxPoint screen = GetPosition();
    if (wxWindow* parent = GetParent())
        screen = parent->ClientToScreen(screen);
    const wxPoint offset = AnchorOffset(m_attributes.GetString("anchor", wxString()), GetSize());
    const int x = Truncate(m_attributes.GetLong("x", 0) * zoom) + offset.x;
    const int y = Truncate(m_attributes.GetLong("y", 0) * zoom) + offset.y;
    return wxPoint(screen.x - x, screen.y - y);
}

void ControlItem::DrawSelectionFrame() {
    wxClientDC dc(this);
    dc.SetPen(wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(GetClientAreaOrigin(), GetClientSize());
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void ControlItem::DrawDragOverlay() {
    wxClientDC dc(this);
    dc.SetPen(wxPen(wxColour(255, 0, 0), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(wxColour(255, 0, 0), wxBRUSHSTYLE_BDIAGONAL_HATCH));
    dc.DrawRectangle(GetClientAreaOrigin(), GetClientSize());
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

wxDragResult ControlItem::RunDragDrop(wxDataObject& data, bool move) {
    wxDropSource source(data, this);
    return source.DoDragDrop(move ? wxDrag_DefaultMove : wxDrag_CopyOnly);
}

void ControlItem::OnDragStart(wxCommandEvent&) {
    const uint32_t valueId = m_attributes.GetULong("valueid", 0);
    // Without a "valueid" there is nothing to drag, and the error word is refused; neither case
    // sends an event to the parent.
    if (valueId == 0 || valueId == SPF::Id::kErrorWord2)
        return;
    const bool move = m_attributes.GetString("layout", "left") == "sidebar";
    wxDragResult result = wxDragNone;
    m_dragging = true;
    {
        // The inner scope destroys the data object as soon as the drag is over, so GetDraggedId()
        // is back to 0 before the repaint and the events below.
        DataObjectSPFNativeID data(valueId);
        result = RunDragDrop(data, move);
    }
    const wxMouseState mouse = wxGetMouseState();
    m_lastDragEnd.result = result;
    m_lastDragEnd.pointer = mouse.GetPosition();
    m_lastDragEnd.buttonHeld = mouse.LeftIsDown();
    m_lastDragEnd.escapeHeld = wxGetKeyState(WXK_ESCAPE);
    m_dragging = false;
    // Repaints at once, with m_dragging already false, so that anything drawn over the item during
    // the drag disappears.
    Refresh(true);
    Update();
    if (result == wxDragNone && GetParent()) {
        wxCommandEvent refused(EVT_CONTROLITEM_DRAG_REFUSED, static_cast<int>(valueId));
        refused.SetEventObject(this);
        // Posted rather than processed, so a host that destroys the item in response does not do
        // so while this function still uses it. A refused drag posts two events, this one first
        // and the ended event after it.
        wxPostEvent(GetParent(), refused);
    }
    if (GetParent()) {
        wxCommandEvent ended(EVT_CONTROLITEM_DRAG_ENDED, static_cast<int>(valueId));
        ended.SetEventObject(this);
        ended.SetInt(static_cast<int>(result));
        wxPostEvent(GetParent(), ended);
    }
}
