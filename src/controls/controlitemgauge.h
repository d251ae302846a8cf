#pragma once

// A drive parameter as a round pointer instrument. The instrument draws
// itself from a property list; the item builds that list from the
// parameter's description (label, unit, precision, scale limits), its own
// attributes and whether the drive is connected, and keeps the pointer on
// the parameter's value.

#include "comm/driveids.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

namespace mvx {
class CircularMeter;
}

class ControlItemGauge : public ControlItem {
public:
    // Its notification tells the items that parameter descriptions or the
    // connection changed.

    ControlItemGauge() = default;
    ControlItemGauge(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxString& name = L"ControlItem");

    bool AcceptsFocus() const override { return false; }
    void SetZoom(double zoom, int originX, int originY) override;

    mvx::CircularMeter* GetMeter() const { return m_meter; }
    // The meter's list as the item builds it now (empty without a
    // document); false, with E1008 set, when the parameter is missing.
    bool BuildMeterProperties(PropertyMap& properties);

private:
    void UpdateValue();
    void Rebuild(uint32_t id);
    void OnValueChanged(wxCommandEvent& event);
    void OnDescriptionChanged(wxCommandEvent& event);

    mvx::CircularMeter* m_meter = nullptr;
    int m_basePointSize = 0;
    double m_scaleLow = 0.0;
    double m_scaleHigh = 0.0;

    wxDECLARE_DYNAMIC_CLASS(ControlItemGauge);
};
