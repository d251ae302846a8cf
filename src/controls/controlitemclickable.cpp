/*
 * Draws a frame that reacts to the mouse and the focus, and runs one command text on a click or on
 * Enter. The constructor reads the attributes and binds the handlers only if all of them are
 * usable. The mouse handler keeps a hover count that decides both the frame colour and whether a
 * released button is a click; OnChar reaches the same Execute from the keyboard. With an empty
 * command the handlers draw nothing and pass their input on.
 */
#include "controls/controlitemclickable.h"

#include "controls/itemsupport.h"
#include "files/commandevent.h"
#include "gui/drawutils.h"
#include "gui/windowhelpers.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

namespace {

// One function shared by all items; while it is empty, Execute uses the system's browser.
std::function<void(const wxString&)>& Browser() {
    static std::function<void(const wxString&)> open;
    return open;
}

}  // namespace

ControlItemClickable::ControlItemClickable(const PropertyMap& attributes, InverterDocument* document,
                                           wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxString& name, const wxString& kind)
    : ControlItem(attributes, document, parent, id, pos, attributes.GetSize(size), style, name),
      m_command(attributes.GetString("command", wxString())) {
    // The checks stop at the first failure, and the item then keeps m_built false and gets no
    // handlers.
    if (!itemsupport::CheckPlacement(*this, kind) ||
        !itemsupport::ReadPackedColour(*this, kind, "border", m_borderColour) ||
        !itemsupport::ReadPackedColour(*this, kind, "selected", m_selectedColour))
        return;
    m_built = true;
    Bind(wxEVT_PAINT, &ControlItemClickable::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &ControlItemClickable::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &ControlItemClickable::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &ControlItemClickable::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &ControlItemClickable::OnMouse, this);
    Bind(wxEVT_MOTION, &ControlItemClickable::OnMouse, this);
    Bind(wxEVT_CHAR, &ControlItemClickable::OnChar, this);
    Bind(wxEVT_SET_FOCUS, &ControlItemClickable::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &ControlItemClickable::OnKillFocus, this);
}

void ControlItemClickable::SetBrowserForTests(std::function<void(const wxString&)> open) {
    Browser() = std::move(open);
}

void ControlItemClickable::Execute() {
    if (m_command.empty())
        return;
    if (IsWebCommand()) {
        // The busy cursor lasts until this block is left, so it covers the whole launch.
        wxBusyCursor busy;
        if (Browser())
            Browser()(m_command);
        else
            wxLaunchDefaultBrowser(m_command);
        return;
    }
    if (wxWindow* parent = GetParent()) {
        // The event is posted, not processed here, so the command runs from the event loop after
        // the mouse or key handler has returned.
        mvxCommandEvent event(m_command);
        wxPostEvent(parent, event);
    }
}

void ControlItemClickable::OnMouse(wxMouseEvent& event) {
    if (m_command.empty()) {
        event.Skip();
        return;
    }
    if (event.Entering()) {
        // Only the step from 0 to 1 changes the cursor and repaints.
        if (m_hoverCount++ == 0) {
            if (wxWindow* parent = GetParent())
                parent->SetCursor(wxCursor(wxCURSOR_HAND));
            Refresh();
        }
    } else if (event.Leaving()) {
        // The old count is compared, so this is the step from 1 to 0.
        if (m_hoverCount-- == 1) {
            if (wxWindow* parent = GetParent()) {
                parent->SetCursor(wxNullCursor);
                // GetRect is in the parent's coordinates, as RefreshRect on the parent needs.
                parent->RefreshRect(GetRect());
            }
        }
    }
    if (event.LeftUp()) {
        SetFocus();
        // A press that ends off the item is no click.
        if (m_hoverCount >= 1)
            Execute();
        return;
    }
    // Presses and moves go on to the default handling, while entering and leaving end here.
    if (!event.Entering() && !event.Leaving())
        event.Skip();
}

void ControlItemClickable::OnChar(wxKeyEvent& event) {
    if (m_command.empty()) {
        event.Skip();
        return;
    }
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        Execute();
        return;
    }
    if (!mvx::NavigateOnKey(this, event))
        event.Skip();
}

void ControlItemClickable::DrawFrame(wxDC& dc) {
    const wxRect client(wxPoint(0, 0), GetClientSize());
    {
        wxDCPenChanger keepPen(dc, *wxTRANSPARENT_PEN);
        wxDCBrushChanger keepBrush(dc, *wxTRANSPARENT_BRUSH);
        // A colour that is not set or has alpha 0 leaves the transparent pen in place, so no frame
        // shows. The pen and brush are restored at the end of the block, before the focus
        // rectangle is drawn.
        const wxColour& colour = m_hoverCount > 0 ? m_selectedColour : m_borderColour;
        if (colour.IsOk() && colour.Alpha() != 0)
            dc.SetPen(wxPen(wxColour(colour.Red(), colour.Green(), colour.Blue()), m_penWidth));
        dc.DrawRectangle(client);
    }
    if (m_focused)
        mvx::DrawFocusRect(dc, client);
}

void ControlItemClickable::OnPaint(wxPaintEvent&) {
    // The paint DC must exist even when nothing is drawn; without it Windows keeps the area
    // invalid and sends paint events again and again.
    wxPaintDC dc(this);
    if (m_command.empty())
        return;
    DrawFrame(dc);
}

void ControlItemClickable::OnSetFocus(wxFocusEvent& event) {
    if (m_command.empty()) {
        event.Skip();
        return;
    }
    m_focused = true;
    Refresh();
    event.Skip();
}

void ControlItemClickable::OnKillFocus(wxFocusEvent& event) {
    if (m_command.empty()) {
        event.Skip();
        return;
    }
    m_focused = false;
    // The parent repaints the area too, which removes the focus rectangle drawn over it.
    if (wxWindow* parent = GetParent())
        parent->RefreshRect(GetRect());
    event.Skip();
}
