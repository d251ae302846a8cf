#pragma once

// Up to four curves y = f(x) over a fixed x interval, each a formula whose
// input is x and whose variables are parameters of the document, so that
// a curve shows a characteristic that follows the drive's settings. A
// change of any variable evaluates every formula again, once for all the
// changes that arrive together, at evenly spaced x values.

#include "core/formula.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

namespace mvx {
class XYGraphControl;
}

class ControlItemXYGraph : public ControlItem {
public:
    static constexpr unsigned kCurveCount = 4;

    ControlItemXYGraph() = default;
    ControlItemXYGraph(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = L"ControlItem");

    bool AcceptsFocus() const override { return false; }
    void SetZoom(double zoom, int originX, int originY) override;

    void RecomputeCurves();
    mvx::XYGraphControl* GetGraph() const { return m_graph; }
    int GetRecomputeCount() const { return m_recomputeCount; }
    double GetYMax() const { return m_ymax; }

private:
    void OnParameterChanged(wxCommandEvent& event);

    mvx::XYGraphControl* m_graph = nullptr;
    mv::Formula m_formulas[kCurveCount];
    double m_xmin = 0.0, m_xmax = 1.0;
    double m_ymin = 0.0, m_ymax = 1.0;
    uint32_t m_samples = 256;
    uint32_t m_ymaxParameter = 0;
    bool m_recomputePending = false;
    int m_recomputeCount = 0;

    wxDECLARE_DYNAMIC_CLASS(ControlItemXYGraph);
};
