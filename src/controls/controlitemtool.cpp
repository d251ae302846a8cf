/*
 * Shows a tool's picture over its caption and posts the tool's menu command when it is clicked.
 * The constructor looks the tool up by name and leaves only an error text if the tool or its
 * bitmap cannot be found. The item and its two children share OnMouse and a single hover count:
 * the first enter sets the cursor, the status text and the tip timer, and the last leave takes
 * them back. Status texts sit on a stack, so each push is matched by one pop.
 */
#include "controls/controlitemtool.h"

#include "gui/drawutils.h"
#include "gui/tipwindow.h"
#include "gui/transparentstatic.h"
#include "shell/tooldata.h"
#include "texts/apptexts.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemTool, ControlItem);

ControlItemTool::ControlItemTool(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                 wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style | wxTRANSPARENT_WINDOW, name),
      m_tipTimer(this, ID_TOOL_ITEM_TIP_TIMER) {
    Bind(wxEVT_TIMER, &ControlItemTool::OnTipTimer, this, ID_TOOL_ITEM_TIP_TIMER);
    const wxString toolName = attributes.GetString("tool", wxString());
    const ToolData tool(toolName);
    // An unknown name ends here, before any mouse handler is bound, so the item neither reacts to
    // pointing nor sends a command.
    if (!tool.IsKnown()) {
        SetErrorText(apptext::ErrorE1005.GetText(toolName));
        return;
    }
    m_commandId = tool.GetId();
    m_shortHelp = tool.GetShortHelp();
    m_longHelp = tool.GetLongHelp();
    const wxBitmap bitmap = tool.GetBitmap();
    if (!bitmap.IsOk()) {
        SetErrorText(apptext::ErrorE1102.GetText(toolName, tool.GetLabel(), tool.GetBitmapFileName()));
        return;
    }
    m_picture = new mvx::TransparentStaticBitmap(this, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, 0,
                                                 L"staticBitmap");
    m_caption = new mvx::TransparentStaticText(this, wxID_ANY, tool.GetLabel(), wxDefaultPosition, wxDefaultSize, 0,
                                               L"staticText");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_picture, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 5);
    sizer->Add(m_caption, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Mouse events do not travel from a child window to its parent, so the picture and the caption
    // need the handlers as well as the item. Without them, a click on the picture would do
    // nothing.
    for (wxWindow* child : {static_cast<wxWindow*>(m_picture), static_cast<wxWindow*>(m_caption)}) {
        child->Bind(wxEVT_ENTER_WINDOW, &ControlItemTool::OnMouse, this);
        child->Bind(wxEVT_LEAVE_WINDOW, &ControlItemTool::OnMouse, this);
        child->Bind(wxEVT_LEFT_UP, &ControlItemTool::OnMouse, this);
    }
    Bind(wxEVT_ENTER_WINDOW, &ControlItemTool::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &ControlItemTool::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &ControlItemTool::OnMouse, this);
    Bind(wxEVT_PAINT, &ControlItemTool::OnPaint, this);
    SetSizer(sizer);
    sizer->Fit(this);
    Layout();
    // A given width replaces the fitted one, while the height stays as the sizer set it.
    if (attributes.Has("width"))
        SetSize(attributes.GetLong("width", GetSize().GetWidth()), GetSize().GetHeight());
    SetValid();
}

// The item can be destroyed while the pointer is over it, with no leave event to follow. Its text
// is therefore taken off the status bar here, and the timer stops before the tip closes so that it
// cannot open another.
ControlItemTool::~ControlItemTool() {
    PopStatus();
    m_tipTimer.Stop();
    CloseTip();
}

wxWindow* ControlItemTool::GetPicture() const { return m_picture; }
wxWindow* ControlItemTool::GetCaption() const { return m_caption; }

void ControlItemTool::CloseTip() {
    if (m_tip) {
        m_tip->Destroy();
        m_tip = nullptr;
    }
}

// Pops only what this item pushed, since a pop too many would remove another window's text. The
// flag is cleared first, so a second call does nothing.
void ControlItemTool::PopStatus() {
    if (!m_statusPushed)
        return;
    m_statusPushed = false;
    if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this)))
        if (wxStatusBar* bar = frame->GetStatusBar())
            bar->PopStatusText(0);
}

void ControlItemTool::OnMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    wxWindow* parent = GetParent();
    if (type == wxEVT_ENTER_WINDOW) {
        // Moving from the item onto its picture gives an enter for one window and a leave for the
        // other. If the enter comes first, the count goes 1, 2, 1 and the hover effects stay
        // untouched.
        if (m_hoverCount++ == 0) {
            if (parent)
                parent->SetCursor(wxCursor(wxCURSOR_HAND));
            if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this)))
                if (wxStatusBar* bar = frame->GetStatusBar()) {
                    bar->PushStatusText(m_longHelp, 0);
                    m_statusPushed = true;
                }
            m_tipTimer.StartOnce(kTipDelayMs);
            Refresh();
        }
    } else if (type == wxEVT_LEAVE_WINDOW) {
        // The count is compared before it is lowered, so this branch runs only on the step from 1
        // to 0.
        if (m_hoverCount-- == 1) {
            if (parent)
                parent->SetCursor(wxNullCursor);
            PopStatus();
            m_tipTimer.Stop();
            CloseTip();
            // OnPaint draws nothing without a hover, so the parent repaints this area to remove
            // the raised border.
            if (parent)
                parent->RefreshRect(GetRect());
        }
    } else if (type == wxEVT_LEFT_UP) {
        m_tipTimer.Stop();
        CloseTip();
        wxWindow* top = wxGetTopLevelParent(this);
        // A button released after the pointer has left the item sends no command.
        if (top && m_hoverCount > 0) {
            wxCommandEvent command(wxEVT_MENU, m_commandId);
            // Posted, not handled at once, so the command runs after this handler has returned,
            // even if it closes the panel that holds the item.
            wxPostEvent(top, command);
        }
    } else {
        event.Skip();
    }
}

void ControlItemTool::OnTipTimer(wxTimerEvent&) {
    // Closes a tip that is still open before m_tip is overwritten, as its pointer would otherwise
    // be lost.
    CloseTip();
    m_tip = new mvx::TipWindow(this, m_shortHelp, wxRect());
}

void ControlItemTool::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (m_hoverCount > 0)
        mvx::DrawRaisedBorder(dc, GetClientRect(), 2);
}

void ControlItemTool::SetZoom(double zoom, int originX, int originY) {
    const wxSize size = GetSize();
    if (size.GetWidth() < 1 || size.GetHeight() < 1)
        return;
    ApplyPosition(zoom, originX, originY);
}
