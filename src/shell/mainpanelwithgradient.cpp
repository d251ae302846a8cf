/*
 * Paints a panel's background as a vertical grey gradient and lets the panel sit either directly
 * in its parent or in a scrolled window created here. The mode passed to the constructor decides
 * which, and GetWindow then yields the outer window that the layout and Destroy work on. Paint
 * events of the panel and of the container both pass through PaintBackground to DrawBackground,
 * which measures by the outer window so that both surfaces get the same gradient.
 */
#include "shell/mainpanelwithgradient.h"

#include "gui/drawutils.h"

#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

const wxColour MainPanelWithGradient::kGradientTop(220, 222, 226);
const wxColour MainPanelWithGradient::kGradientBottom(238, 242, 245);
const wxColour MainPanelWithGradient::kBackground(232, 232, 232);

wxIMPLEMENT_ABSTRACT_CLASS(MainPanelWithGradient, MainPanel);

wxBEGIN_EVENT_TABLE(MainPanelWithGradient, MainPanel)
    EVT_PAINT(MainPanelWithGradient::OnPaint)
wxEND_EVENT_TABLE()

MainPanelWithGradient::MainPanelWithGradient(InverterDocument* document, wxWindow* parent, int32_t mode,
                                             const wxString& name)
    : m_mode(mode) {
    if (mode == ModeScrolled) {
        m_container = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");
        // The base was default-constructed, so the window itself comes into being here, and the
        // container must exist first to be its parent.
        Create(document, m_container, name);
        m_container->SetScrollRate(20, 20);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(this, 0, 0, 0);
        m_container->SetSizer(sizer);
        sizer->SetSizeHints(m_container);
        // The sizer adds the panel with proportion 0 and no expand flag, so a larger container
        // shows bare space beside and below it; that space gets the same background through this
        // handler.
        m_container->Bind(wxEVT_PAINT, &MainPanelWithGradient::OnContainerPaint, this);
    } else {
        Create(document, parent, name);
    }
    SetBackgroundColour(kBackground);
}

MainPanelWithGradient::~MainPanelWithGradient() {
    // The container paints through this panel; it must not after the panel.
    if (m_container)
        m_container->Unbind(wxEVT_PAINT, &MainPanelWithGradient::OnContainerPaint, this);
}

wxWindow* MainPanelWithGradient::GetWindow() {
    if (m_mode == ModeScrolled && m_container)
        return m_container;
    return this;
}

bool MainPanelWithGradient::Destroy() {
    // The panel is the container's child, so destroying the container takes the panel with it.
    if (m_mode == ModeScrolled && m_container)
        return m_container->Destroy();
    return MainPanel::Destroy();
}

wxWindow* MainPanelWithGradient::CreateTitleText(const wxString& text) { return MakePanelTitle(this, text); }

void MainPanelWithGradient::PaintBackground(wxWindow* window) {
    // A wxPaintDC may be created only while the window's own paint event is being handled.
    wxPaintDC dc(window);
    DrawBackground(dc, window == this);
}

void MainPanelWithGradient::DrawBackground(wxDC& dc, bool panelItself) {
    wxWindow* shown = GetWindow();
    const wxPoint origin = shown->GetClientAreaOrigin();
    const wxSize size = shown->GetClientSize();
    dc.GradientFillLinear(wxRect(origin.x, origin.y, size.x, kGradientHeight), kGradientTop, kGradientBottom,
                          wxSOUTH);
    if (size.y > kGradientHeight) {
        // Without an outline: a pen leaves the corner pixel out on GTK.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kGradientBottom));
        // A wxRect made from two points includes both corners. With origin 0,0 and a client area
        // of 600 x 500 it spans x 0 to 599 and y 399 to 499, so it overlaps the gradient's last
        // row and leaves no gap.
        dc.DrawRectangle(wxRect(wxPoint(origin.x, origin.y + kGradientHeight - 1),
                                wxPoint(origin.x + size.x - 1, origin.y + size.y - 1)));
    }
    if (panelItself && m_framedSizer) {
        const wxRect box(m_framedSizer->GetPosition(), m_framedSizer->GetSize());
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.SetPen(wxPen(GetBackgroundColour(), 1));
        dc.DrawRectangle(box);
        mvx::DrawRaisedBorder(dc, box, 1);
    }
}

void MainPanelWithGradient::OnPaint(wxPaintEvent&) { PaintBackground(this); }

void MainPanelWithGradient::OnContainerPaint(wxPaintEvent&) { PaintBackground(m_container); }
