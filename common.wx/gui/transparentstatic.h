#pragma once

// Static controls that paint only their picture or label and never their
// background, for gradient or custom-painted panels.

#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace mvx {

class TransparentStaticBitmap : public wxStaticBitmap {
public:
    TransparentStaticBitmap() = default;
    // Id, position, size and style are not used: the control takes its
    // bitmap's size and a transparent style.
    TransparentStaticBitmap(wxWindow* parent, int id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = 0,
                            const wxString& name = wxStaticBitmapNameStr);

    bool HasTransparentBackground() override { return true; }

protected:
    virtual void OnPaint(wxPaintEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TransparentStaticBitmap);
    wxDECLARE_EVENT_TABLE();
};

class TransparentStaticText : public wxStaticText {
public:
    TransparentStaticText() = default;
    TransparentStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0,
                          const wxString& name = wxStaticTextNameStr);

    bool HasTransparentBackground() override { return true; }
    // The parent repaints the area of the old label, so no rest of a
    // longer text stays behind.
    void SetLabel(const wxString& label) override;

protected:
    // The extent of the label as this control draws it, in its own font:
    // the toolkit's label widget learns of a new font only when it is next
    // styled, which leaves a text set in a larger font cut.
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    wxDECLARE_DYNAMIC_CLASS(TransparentStaticText);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
