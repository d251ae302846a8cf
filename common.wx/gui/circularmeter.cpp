#include "gui/circularmeter.h"

#include "gui/windowhelpers.h"

#include <algorithm>
#include <cmath>

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(CircularMeter, CircularGaugeControl);

wxBEGIN_EVENT_TABLE(CircularMeter, CircularGaugeControl)
    EVT_SIZE(CircularMeter::OnSize)
    EVT_TIMER(CircularMeter::kTimerId, CircularMeter::OnTimer)
wxEND_EVENT_TABLE()

namespace {

// The pointer covers this share of the remaining distance per tick: after
// 10 ticks (0.5 s) less than 1 % of a jump is left.
constexpr double kStepShare = 0.4;
constexpr double kSettledStep = 0.0001;
constexpr double kSettledShare = 0.001;

// "Nice" mantissas of the scale's end: 1.2, 1.5, halves up to 3, then
// whole numbers.
double NiceMantissa(double q) {
    if (q <= 1.2)
        return 1.2;
    if (q <= 1.5)
        return 1.5;
    if (q <= 3.0)
        return std::ceil(2.0 * q) / 2.0;
    return std::ceil(q);
}

}  // namespace

CircularMeter::CircularMeter() : m_timer(this, kTimerId) {}

CircularMeter::CircularMeter(const PropertyMap& properties, wxWindow* parent, wxWindowID, const wxPoint& position,
                             const wxSize& size, long, const wxString&)
    : m_timer(this, kTimerId) {
    Create(properties, parent, wxID_ANY, position, size, 0, L"CircularMeter");
}

bool CircularMeter::Create(const PropertyMap& properties, wxWindow* parent, wxWindowID id, const wxPoint& position,
                           const wxSize& size, long style, const wxString& name) {
    const bool created = CircularGaugeControl::Create(properties, parent, id, position, size, style, name);
    AutoScale(m_properties);
    InvalidateDial();
    return created;
}

void CircularMeter::SetProperties(const PropertyMap& properties) {
    PropertyMap copy(properties);
    copy.SetFrom("value", m_properties, PropertyMap::AddIfMissing);
    copy.SetFrom("display value", m_properties, PropertyMap::AddIfMissing);
    AutoScale(copy);
    CircularGaugeControl::SetProperties(copy);
}

void CircularMeter::SetValue(double value) {
    m_target = value;
    SetDisplayValue(value);  // the number jumps, the pointer follows
    if (!m_timer.IsRunning()) {
        StepPointer();
        m_timer.Start(kTickMilliseconds, wxTIMER_CONTINUOUS);
    }
}

void CircularMeter::StepPointer() {
    if (std::isnan(m_current)) {
        m_step = 0.0;
        m_current = m_target;
    } else {
        m_step = kStepShare * (m_target - m_current);
        m_current += m_step;
    }
    CircularGaugeControl::SetValue(m_current);
}

bool CircularMeter::HasSettled() const {
    // A pointer that is not shown has nowhere to go.
    if (!std::isfinite(m_target))
        return true;
    // The share of the target alone would never hold for a target of 0, so
    // the distance bound does not fall below the step bound.
    const double bound = std::max(kSettledShare * std::fabs(m_target), kSettledStep);
    return std::fabs(m_current - m_target) < bound && std::fabs(m_step) < kSettledStep;
}

void CircularMeter::OnTimer(wxTimerEvent&) {
    StepPointer();
    if (!HasSettled())
        return;
    m_current = m_target;
    m_step = 0.0;
    m_timer.Stop();
    CircularGaugeControl::SetValue(m_target);
    SetDisplayValue(m_target);
}

void CircularMeter::OnSize(wxSizeEvent& event) {
    AutoScale(m_properties);
    InvalidateDial();
    event.Skip();
}

void CircularMeter::AutoScale(PropertyMap& list) {
    auto set = [&list](const char* key, const mv::Value& value) { list.Set(key, value, PropertyMap::SetOrAdd); };
    const double lo = list.GetDouble("limit_lo", 0.0), hi = list.GetDouble("limit_hi", 0.0);
    const double m = std::max(std::fabs(hi), std::fabs(lo));
    if (m == 0.0 || !std::isfinite(lo) || !std::isfinite(hi)) {
        set("start value", mv::Value(0.0));
        set("end value", mv::Value(0.0));
        return;
    }
    double p = std::pow(10.0, std::floor(std::log10(m)));
    double q = m / p;
    if (q < 1.001) {
        p /= 10.0;
        q *= 10.0;
    }
    q = NiceMantissa(q);
    const double top = p * q;
    const double start = lo < 0 ? -top : 0.0, end = hi > 0 ? top : 0.0;
    set("start value", mv::Value(start));
    set("end value", mv::Value(end));

    // Pixels per p along a 270-degree arc at 0.9 of the radius, with the
    // window height as the diameter.
    const double n = (end - start) / p;
    double ppp = n > 0 ? GetSize().y * 3.14 * 0.9 * 0.75 / n : 0.0;
    struct Row {
        double minPixels, increment;
        int32_t thin, medium;
        uint32_t thick;
    };
    // In every row increment x thick factor = p.
    static const Row rows[] = {
        {40, 0.1, 1, 5, 10},
        {25, 0.2, 1, 0, 5},
        {5, 0.5, 0, 1, 2},
        {-1, 1.0, 0, 0, 1},
    };
    const Row* row = rows;
    while (!(ppp > row->minPixels) && row->minPixels >= 0)
        ++row;
    set("marker increment", mv::Value(p * row->increment));
    set("thin marker factor", mv::Value(row->thin));
    set("medium marker factor", mv::Value(row->medium));
    set("thick marker factor", mv::Value(row->thick));

    uint32_t base = row->thick;
    if (q <= 1.5) {
        ppp /= row->thick;
        base = 1;
    }
    const double w0 = mvx::GetTextExtent(this, L"0.").x;
    uint32_t textFactor = 10 * base;
    if (ppp > 5 * w0)
        textFactor = base;
    else if (ppp > 2 * w0)
        textFactor = 2 * base;
    else if (ppp > w0)
        textFactor = (q >= 5.0 || q <= 1.5) ? 5 * base : 10 * base;
    set("scale text factor", mv::Value(textFactor));

    const double t = list.GetULong("scale text factor", 0) * list.GetDouble("marker increment", 0.0);
    int32_t precision = 0;
    if (t > 0 && t < 1.0)
        precision = static_cast<int32_t>(-std::floor(std::log10(t)));
    set("scale text precision", mv::Value(precision));
}

}  // namespace mvx
