#pragma once

// The dial instrument: a face, a scale of thick, medium and thin markers
// with value texts along an arc, a label, the value as text, a pointer and
// a hub. Every setting is a named property of one list, so the control is
// configured from the same lists that describe parameters; the keys and
// their defaults are listed in circulargauge.cpp.

#include "core/propertymap.h"
#include "files/displayformat.h"
#include "gui/paintedwindow.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>

class wxDC;

namespace mvx {

class CircularGaugeControl : public wxControl {
public:
    CircularGaugeControl() = default;
    CircularGaugeControl(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                         const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = 0, const wxString& name = L"CircularGaugeControl");

    // The list is copied even when the window cannot be created.
    virtual bool Create(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                        const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = 0, const wxString& name = L"CircularGaugeControl");
    virtual void SetProperties(const PropertyMap& properties);
    virtual void SetValue(double value);
    void SetDisplayValue(double value);
    const PropertyMap& GetProperties() const { return m_properties; }

    // What the paint handler draws: the instrument, and outside a round
    // face the parent's background colour.
    void Render(wxDC& dc);
    // Draws the whole instrument; with fillClientRectangle a rectangular
    // face over the client area, otherwise a disc of diameter 2r.
    void Draw(wxDC& dc, bool fillClientRectangle);
    // r: half the window width less one; the dial's centre is (r, r).
    int GetRadius() const;

    // The plain window defaults: asking GTK for a control's style, as a
    // control does whenever its font is read, costs more than a paint.
    wxVisualAttributes GetDefaultAttributes() const override {
        return wxWindow::GetClassDefaultAttributes(GetWindowVariant());
    }

    bool SetFont(const wxFont& font) override;

protected:
    virtual void OnPaint(wxPaintEvent& event);
    // After a change of the list that bypasses SetProperties.
    void InvalidateDial();
    PropertyMap m_properties;

private:
    struct ValueText {
        wxString text;
        int x = 0, y = 0;
    };
    ValueText LayoutValue(wxDC& dc) const;
    // What the value text's place needs besides the value, which changes
    // only with the list and the font, as the dial does: kept with it.
    struct ValueLayout {
        DisplayFormat format;
        int widest = 0;  // the box of the widest value the scale shows
        double scaleX = 1.0, scaleY = 1.0;  // of the DC it was measured on
        bool valid = false;
    };
    const ValueLayout& GetValueLayout(wxDC& dc) const;
    bool HasScale() const;
    const wxBitmap& GetDial(const wxSize& size, bool fillClientRectangle, int valueTop);
    void DrawDial(wxDC& dc, bool fillClientRectangle, int valueTop);
    void DrawValue(wxDC& dc, const ValueText& value);

    wxBitmap m_face;  // the round face's bitmap with its disc mask
    int m_faceRadius = -1;
    wxBitmap m_dial;  // face, scale and labels of the last paint
    bool m_dialValid = false;
    bool m_dialFill = false;
    int m_dialValueTop = 0;
    mutable ValueLayout m_valueLayout;
    ParentBackground m_beneath;

    void OnEraseBackground(wxEraseEvent&) {}
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void DrawScale(wxDC& dc, double start, double end, double startAngle, double endAngle);
    void DrawLabels(wxDC& dc, int yMax);
    void DrawPointer(wxDC& dc, double start, double end, double startAngle, double endAngle);
    void DrawHub(wxDC& dc);
    double Fraction(const char* key, double def) const;

    wxDECLARE_DYNAMIC_CLASS(CircularGaugeControl);
    wxDECLARE_EVENT_TABLE();
};

// HSV to RGB: hue in degrees, saturation and value in 0..1.
wxColour ColourFromHSV(double hue, double saturation, double value);

}  // namespace mvx
