/*
 * Shows a parameter as a bar scaled against a second parameter, and redraws it whenever the
 * document reports a change of either. The constructor checks the document and the parameter,
 * builds the bar, fills it once and then subscribes to both ids. Notifications arrive at
 * OnValueChanged, which has UpdateBar read everything afresh, so no value is cached here. Zooming
 * only changes the font and the size of the bar.
 */
#include "controls/controlitembargraph.h"

#include "core/valuetext.h"
#include "documents/inverterdocument.h"
#include "gui/bargraph.h"
#include "texts/apptexts.h"

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemBarGraph, ControlItem);

ControlItemBarGraph::ControlItemBarGraph(const PropertyMap& attributes, InverterDocument* document,
                                         wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxString& name)
    : ControlItem(attributes, document, parent, id, attributes.GetScaledPoint(pos), attributes.GetScaledSize(size),
                  style, name),
      m_basePointSize(GetFont().GetPointSize()) {
    // Both early returns leave the item without a bar and without SetValid, which is why UpdateBar
    // and SetZoom test m_bar.
    if (!document) {
        SetErrorText(apptext::ErrorE1007.GetText());
        return;
    }
    if (!document->HasParameter(GetParameterId())) {
        SetErrorText(apptext::ErrorE1008.GetText(attributes.GetValueAsString("paramobjid", L"-")));
        return;
    }
    m_maxValueId = attributes.GetULong("maxValueID", 0);
    const bool transparent = IsTransparent();
    m_bar = new mvx::BarGraphControl(this, wxID_ANY, wxString(), wxPoint(0, 0), GetClientSize(),
                                     transparent ? wxTRANSPARENT_WINDOW : 0, L"BarGraphControl");
    m_bar->SetBarBorderWidth(attributes.GetLong("barBorderWidth", 15), false);
    m_bar->SetBarColour(attributes.GetColour("colorBarGraph", *wxBLUE), false);
    m_bar->SetBorderHeight(attributes.GetLong("borderHeight", 15), false);
    m_bar->SetCenterGapHeight(attributes.GetLong("centerGapHeight", 15), false);
    m_bar->SetTextBorderWidth(attributes.GetLong("textBorderWidth", 15), false);
    m_bar->SetTextColour(attributes.GetColour("colorText", *wxBLACK), false);
    m_bar->SetTextAlignment(wxALIGN_CENTER_HORIZONTAL, false);
    m_bar->SetMaximum(kFullBar, false);
    m_bar->SetValue(0, false);
    if (!transparent)
        m_bar->SetBackgroundColour(GetBackgroundColour());
    Bind(wxEVT_COMMAND_ENTER, &ControlItemBarGraph::OnValueChanged, this, ID_ITEM_CHANGE_NOTIFICATION);
    UpdateBar();
    // The maximum is subscribed even when no parameter holds it: the
    // document then simply never notifies id 0.
    document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, m_maxValueId);
    document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, GetParameterId());
    SetValid();
}

int ControlItemBarGraph::BarLength(double value, double maximum) {
    // The negated comparisons are also true for NaN, which a test for "<= 0" would let through to
    // the integer cast.
    if (!(maximum > 0.0) || !(value > 0.0))
        return 0;
    // A value of 25 with a maximum of 200 gives 25 * 10000 / 200 = 1250, an eighth of the bar.
    const double length = value * kFullBar / maximum;
    // Also catches a ratio that overflows to infinity.
    if (!(length < kFullBar))
        return kFullBar;
    return static_cast<int>(length);
}

void ControlItemBarGraph::UpdateBar() {
    InverterDocument* document = GetDocument();
    if (!document || !m_bar)
        return;
    const uint32_t id = GetParameterId();
    // The last argument is the fallback: with 100 as maximum and 50 as value the bar stands at
    // 5000, half full.
    const double maximum = document->GetParameterDouble(m_maxValueId, L"value", 100.0);
    const double value = document->GetParameterDouble(id, L"value", 50.0);
    const int32_t decimals = document->GetParameterInt(id, L"prec", -1);
    const int32_t width = document->GetParameterInt(id, L"display double width", -1);
    const wxString unit = document->GetDisplayUnit(id, L"value");
    m_bar->SetValue(BarLength(value, maximum), false);
    m_bar->SetText(mvx::FormatFixed(width, unit, L" ", wxString(), value, decimals), false);
    // One repaint is asked for after both the length and the text are in place.
    m_bar->Refresh();
}

void ControlItemBarGraph::OnValueChanged(wxCommandEvent&) { UpdateBar(); }

void ControlItemBarGraph::SetZoom(double zoom, int originX, int originY) {
    ControlItem::SetZoom(zoom, originX, originY);
    if (!m_bar)
        return;
    wxFont font = m_bar->GetFont();
    // The size is worked out from the font size at construction, so repeated zooming adds up no
    // rounding errors. It never falls below 70 percent: a base of 12 gives 18 at zoom 1.5, but 8
    // instead of 6 at zoom 0.5.
    font.SetPointSize(std::max(static_cast<int>(m_basePointSize * 0.7),
                               static_cast<int>(m_basePointSize * zoom + 0.5)));
    m_bar->SetFont(font);
    m_bar->SetSize(GetClientSize());
    m_bar->Move(0, 0);
}
