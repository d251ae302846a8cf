#include "controls/controlitemgauge.h"

#include "documents/inverterdocument.h"
#include "gui/circularmeter.h"
#include "texts/apptexts.h"

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemGauge, ControlItem);

namespace {

// The instrument reads its colours as red | green << 8 | blue << 16 (the
// alpha byte on top is not looked at), which is wxColour's RGBA packing.
mv::Value Packed(const wxColour& colour) { return mv::Value(static_cast<uint32_t>(colour.GetRGBA())); }

}  // namespace

ControlItemGauge::ControlItemGauge(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                   wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : ControlItem(attributes, document, parent, id, attributes.GetScaledPoint(pos), attributes.GetScaledSize(size),
                  style | wxTRANSPARENT_WINDOW, name),
      m_basePointSize(GetFont().GetPointSize()) {
    Bind(wxEVT_COMMAND_ENTER, &ControlItemGauge::OnValueChanged, this, ID_ITEM_CHANGE_NOTIFICATION);
    Bind(wxEVT_COMMAND_ENTER, &ControlItemGauge::OnDescriptionChanged, this, ID_GAUGE_DESCRIPTION_NOTIFICATION);
    if (!document) {
        SetErrorText(apptext::ErrorE1007.GetText());
        return;
    }
    PropertyMap properties;
    if (!BuildMeterProperties(properties))
        return;
    m_meter = new mvx::CircularMeter(properties, this, wxID_ANY, wxPoint(0, 0), GetSize());
    UpdateValue();
    document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, GetParameterId());
    document->Subscribe(this, ID_GAUGE_DESCRIPTION_NOTIFICATION, SPF::Id::kDocumentState);
    SetValid();
}

bool ControlItemGauge::BuildMeterProperties(PropertyMap& properties) {
    InverterDocument* document = GetDocument();
    if (!document)
        return false;
    const uint32_t id = GetParameterId();
    properties.Set("label", document->GetParameterLabel(id));
    properties.Set("unit", document->GetDisplayUnit(id, L"value"));
    properties.Set("prec", document->GetParameterValue(id, L"prec", mv::Value()));
    if (!document->HasParameter(id)) {
        SetErrorText(apptext::ErrorE1008.GetText(GetAttributes().GetValueAsString("paramobjid", L"-")));
        return false;
    }
    m_scaleLow = document->GetParameterDouble(id, L"scale_lo", 0.0);
    m_scaleHigh = document->GetParameterDouble(id, L"scale_hi", 0.0);
    properties.Set("limit_lo", m_scaleLow);
    properties.Set("limit_hi", m_scaleHigh);
    // The page gives its limits as texts; the meter wants numbers.
    for (const char* limit : {"limit_lo", "limit_hi"})
        if (GetAttributes().Has(limit))
            properties.Set(limit, GetAttributes().GetDouble(limit, properties.GetDouble(limit, 0.0)));
    const bool connected = document->IsConnectionOpen();
    properties.Set("color pointer", Packed(connected ? *wxRED : *wxLIGHT_GREY));
    properties.Set("color label", Packed(wxColour(96, 96, 96)));
    properties.Set("color value",
                   Packed(connected ? GetAttributes().GetColour("color", wxColour(0, 0, 128)) : *wxLIGHT_GREY));
    if (properties.GetDouble("limit_lo", -1.0) == 0.0)
        properties.Set("end angle", 90.0);
    properties.Set("show extra unit", true);
    return true;
}

void ControlItemGauge::UpdateValue() {
    if (InverterDocument* document = GetDocument(); m_meter && document)
        m_meter->SetValue(document->GetParameterDouble(GetParameterId(), L"value", 0.0));
}

void ControlItemGauge::Rebuild(uint32_t id) {
    InverterDocument* document = GetDocument();
    if (!m_meter || !document || document->IsPropertyModified(id, L"value"))
        return;
    PropertyMap properties;
    BuildMeterProperties(properties);
    m_meter->SetProperties(properties);
    UpdateValue();
}

void ControlItemGauge::OnValueChanged(wxCommandEvent& event) {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    const uint32_t id = GetParameterId();
    if (document->GetParameterDouble(id, L"scale_lo", 0.0) == m_scaleLow &&
        document->GetParameterDouble(id, L"scale_hi", 0.0) == m_scaleHigh)
        UpdateValue();
    else
        Rebuild(static_cast<uint32_t>(event.GetInt()));
}

void ControlItemGauge::OnDescriptionChanged(wxCommandEvent& event) { Rebuild(static_cast<uint32_t>(event.GetInt())); }

void ControlItemGauge::SetZoom(double zoom, int originX, int originY) {
    ControlItem::SetZoom(zoom, originX, originY);
    if (!m_meter)
        return;
    const int fontSize = GetAttributes().GetLong("fontsize", m_basePointSize);
    int points = static_cast<int>(std::trunc(fontSize * zoom * 1.2 + 0.5));
    const int least = static_cast<int>(std::trunc(0.7 * m_basePointSize));
    if (points < least)
        points = least;
    wxFont font = GetFont();
    font.SetPointSize(points);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    m_meter->SetFont(font);
    m_meter->SetSize(GetSize());
    m_meter->Move(0, 0);
}
