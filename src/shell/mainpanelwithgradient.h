#pragma once

// A main panel on a light grey background painted as a vertical gradient,
// placed directly in its parent (mode 0) or inside a scrolled container of
// its own (mode 1), which is then the window its owner docks and destroys.

#include "shell/mainpanel.h"

class wxDC;
class wxScrolledWindow;
class wxSizer;

class MainPanelWithGradient : public MainPanel {
public:
    enum Mode : int32_t { ModeDirect = 0, ModeScrolled = 1 };
    // The gradient runs over the top 400 pixels, the end colour below.
    static constexpr int kGradientHeight = 400;
    static const wxColour kGradientTop;
    static const wxColour kGradientBottom;
    static const wxColour kBackground;

    MainPanelWithGradient() = default;
    MainPanelWithGradient(InverterDocument* document, wxWindow* parent, int32_t mode, const wxString& name);
    ~MainPanelWithGradient() override;

    wxWindow* GetWindow() override;
    bool Destroy() override;

    int32_t GetMode() const { return m_mode; }
    // A raised box is drawn behind this sizer's area, when set.
    void SetFramedSizer(wxSizer* sizer) { m_framedSizer = sizer; }
    // A bold title line, 1.2 times the window font.
    wxWindow* CreateTitleText(const wxString& text);

    void PaintBackground(wxWindow* window);
    // What PaintBackground draws, on any device context; the raised box
    // only when drawing the panel itself.
    void DrawBackground(wxDC& dc, bool panelItself);

private:
    void OnPaint(wxPaintEvent& event);
    void OnContainerPaint(wxPaintEvent& event);

    int32_t m_mode = ModeDirect;
    wxSizer* m_framedSizer = nullptr;
    wxScrolledWindow* m_container = nullptr;

    wxDECLARE_ABSTRACT_CLASS(MainPanelWithGradient);
    wxDECLARE_EVENT_TABLE();
};
