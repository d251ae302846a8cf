#pragma once

// One of the program's built-in tools (open, save, connect, read, write
// and the others of the tool table) on a panel as a picture with a
// caption. Pointing at it puts the tool's long help on the status bar and,
// after half a second, a tip with the short help; a click sends the tool's
// menu command to the top-level window, as the menu or tool bar would.

#include "documents/commandids.h"
#include "shell/controlitem.h"

#include <wx/timer.h>

namespace mvx {
class TipWindow;
class TransparentStaticBitmap;
class TransparentStaticText;
}  // namespace mvx

class ControlItemTool : public ControlItem {
public:
    static constexpr int kTipDelayMs = 500;

    ControlItemTool() = default;
    ControlItemTool(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = L"ControlItem");
    ~ControlItemTool() override;

    bool HasValue() const override { return false; }
    void SetZoom(double zoom, int originX, int originY) override;

    int GetCommandId() const { return m_commandId; }
    int GetHoverCount() const { return m_hoverCount; }
    bool IsTipOpen() const { return m_tip != nullptr; }
    bool IsTipTimerRunning() const { return m_tipTimer.IsRunning(); }
    wxWindow* GetPicture() const;
    wxWindow* GetCaption() const;

private:
    void OnMouse(wxMouseEvent& event);
    void OnTipTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void CloseTip();
    void PopStatus();

    int m_commandId = -1;
    int m_hoverCount = 0;
    wxString m_shortHelp;
    wxString m_longHelp;
    wxTimer m_tipTimer;
    mvx::TipWindow* m_tip = nullptr;
    bool m_statusPushed = false;
    mvx::TransparentStaticBitmap* m_picture = nullptr;
    mvx::TransparentStaticText* m_caption = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ControlItemTool);
};
