#pragma once

// A parameter's value as a bar whose length is the value relative to a
// second parameter that holds the maximum, with the value and its unit as
// text in the bar.

#include "documents/commandids.h"
#include "shell/controlitem.h"

namespace mvx {
class BarGraphControl;
}

class ControlItemBarGraph : public ControlItem {
public:
    // The bar control's scale: a full bar.
    static constexpr int kFullBar = 10000;

    ControlItemBarGraph() = default;
    ControlItemBarGraph(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = L"ControlItem");

    bool AcceptsFocus() const override { return false; }
    void SetZoom(double zoom, int originX, int originY) override;

    void UpdateBar();
    mvx::BarGraphControl* GetBar() const { return m_bar; }
    // The bar length for a value and a maximum on the control's scale: 0
    // for a maximum that is not above 0, a value that is not above 0 and
    // NaN; a full bar for a value beyond the maximum.
    static int BarLength(double value, double maximum);

private:
    void OnValueChanged(wxCommandEvent& event);

    mvx::BarGraphControl* m_bar = nullptr;
    uint32_t m_maxValueId = 0;
    int m_basePointSize = 0;

    wxDECLARE_DYNAMIC_CLASS(ControlItemBarGraph);
};
