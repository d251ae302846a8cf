/*
 * Plots formulas over an x range and redraws them when a document variable they use changes. The
 * constructor reads ranges, colours and formulas from the attributes, subscribes to the formulas
 * and draws once. Later notifications go through OnParameterChanged, which gathers them into one
 * deferred RecomputeCurves. m_recomputePending links the two: the first sets it, the second clears
 * it.
 */
#include "controls/controlitemxygraph.h"

#include "core/clocaleguard.h"
#include "core/parameterobjectrpncalcvar.h"
#include "documents/inverterdocument.h"
#include "gui/xygraph.h"
#include "texts/apptexts.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>

// The wxWidgets class registration creates objects by name and therefore needs a default
// constructor.
wxIMPLEMENT_DYNAMIC_CLASS(ControlItemXYGraph, ControlItem);

namespace {

constexpr wchar_t kParameterPrefix[] = L"parameter:";

// The id after the prefix, its base by its own prefix ("0x" hexadecimal,
// a leading 0 octal, else decimal); false when the rest is no number.
bool ParseParameterId(const wxString& text, uint32_t& id) {
    const std::wstring wide = text.ToStdWstring();
    if (wide.empty())
        return false;
    wchar_t* end = nullptr;
    // wcstoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const unsigned long long value = std::wcstoull(wide.c_str(), &end, 0);
    // "0x10" gives 16 and "010" gives 8, while "12a" fails on the rest after the digits. The minus
    // sign needs its own test because wcstoull accepts it and wraps the value round. On failure id
    // is left unchanged.
    if (end == wide.c_str() || *end != 0 || errno == ERANGE || value > UINT32_MAX || wide[0] == L'-')
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

// The formula texts are 7-bit: a micro sign or the like becomes "_".
std::string AsciiOnly(const wxString& text) {
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out.push_back(c.GetValue() < 0x80 ? static_cast<char>(c.GetValue()) : '_');
    return out;
}

}  // namespace

ControlItemXYGraph::ControlItemXYGraph(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                       wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                       const wxString& name)
    : ControlItem(attributes, document, parent, id, attributes.GetScaledPoint(pos), attributes.GetScaledSize(size),
                  style, name) {
    if (!document) {
        SetErrorText(apptext::ErrorE1007.GetText());
        return;
    }
    // Stays in scope to the end of the constructor, so it spans the numeric attributes, the
    // formula parsing and the first drawing.
    mv::CLocaleGuard locale(LC_ALL);
    m_graph = new mvx::XYGraphControl(this, wxID_ANY, wxString(), wxPoint(0, 0), GetClientSize(),
                                      IsTransparent() ? wxTRANSPARENT_WINDOW : 0, L"XYGraphControl");
    m_samples = attributes.GetULong("samples", 0);
    m_xmin = attributes.GetDouble("xmin", 0.0);
    m_xmax = attributes.GetDouble("xmax", 1.0);
    m_ymin = attributes.GetDouble("ymin", 0.0);
    m_ymax = attributes.GetDouble("ymax", 1.0);
    // The attribute may hold a number or a reference: "parameter:0x10" takes the limit from the
    // value of parameter 16. Keeping the id in m_ymaxParameter makes RecomputeCurves read that
    // limit again on each run.
    const wxString ymaxText = attributes.GetValueAsString("ymax", wxString());
    if (ymaxText.StartsWith(kParameterPrefix)) {
        uint32_t ymaxId = 0;
        if (!ParseParameterId(ymaxText.Mid(wxStrlen(kParameterPrefix)), ymaxId) || !document->HasParameter(ymaxId)) {
            SetErrorText(apptext::ErrorE1006.GetText(L"XYGraph", L"ymax", ymaxText));
            return;
        }
        m_ymaxParameter = ymaxId;
        m_ymax = document->GetParameterDouble(ymaxId, L"value", 0.0);
    }
    m_graph->ReserveSeries(m_samples);
    m_graph->SetGridDivisions(attributes.GetULong("divcount", 10));
    m_graph->SetShowEndMarker(false);
    if (GetBackgroundColour().IsOk())
        m_graph->SetBackgroundColour(GetBackgroundColour());
    // Needs an entry for each curve, as the loop below indexes it up to kCurveCount. Attribute
    // names count from 1, so curve 0 reads color1, width1 and formula1.
    const wxColour colours[] = {*wxRED, *wxBLUE, *wxGREEN, *wxBLACK};
    for (unsigned i = 0; i < kCurveCount; ++i)
        m_graph->SetSeriesColour(i, attributes.GetColour(wxString::Format("color%u", i + 1), colours[i]));
    m_graph->SetAxisColour(attributes.GetColour("bordercolor", *wxBLACK));
    for (unsigned i = 0; i < kCurveCount; ++i)
        m_graph->SetSeriesLineWidth(i, attributes.GetLong(wxString::Format("width%u", i + 1), 1));
    mvx::ParameterObjectRPNCalcVar* variables = document->GetFormulaVariables();
    for (unsigned i = 0; i < kCurveCount; ++i) {
        const std::string text = AsciiOnly(attributes.GetValueAsString(wxString::Format("formula%u", i + 1)));
        // A formula that does not parse keeps what was parsed before the
        // error; the page shows that curve as far as it goes.
        m_formulas[i].Parse(text.c_str(), variables);
    }
    // Comes after parsing, because the subscription is made from the parsed formula.
    for (const mv::Formula& formula : m_formulas)
        document->SubscribeFormula(this, formula);
    for (unsigned i = 0; i < kCurveCount; ++i)
        m_graph->SetSeriesRange(i, m_xmin, m_ymin, m_xmax, m_ymax);
    Bind(wxEVT_COMMAND_ENTER, &ControlItemXYGraph::OnParameterChanged, this, ID_ITEM_CHANGE_NOTIFICATION);
    RecomputeCurves();
    SetValid();
}

void ControlItemXYGraph::RecomputeCurves() {
    // Cleared before the early return, so a run that draws nothing does not block later
    // notifications.
    m_recomputePending = false;
    InverterDocument* document = GetDocument();
    // At least two samples are needed, because the step divides by m_samples - 1.
    if (!m_graph || !document || m_samples < 2)
        return;
    ++m_recomputeCount;
    m_graph->ClearSeries();
    if (m_ymaxParameter != 0) {
        m_ymax = document->GetParameterDouble(m_ymaxParameter, L"value", 0.0);
        for (unsigned i = 0; i < kCurveCount; ++i)
            m_graph->SetSeriesRange(i, m_xmin, m_ymin, m_xmax, m_ymax);
    }
    mvx::ParameterObjectRPNCalcVar* variables = document->GetFormulaVariables();
    // Both ends of the range are sampled: 0 to 1 with 11 samples gives a step of 0.1, and j = 10
    // lands on 1. Computing x from the index keeps rounding errors from adding up along the curve.
    const double step = (m_xmax - m_xmin) / (m_samples - 1);
    for (uint32_t j = 0; j < m_samples; ++j) {
        const double x = m_xmin + j * step;
        for (mv::Formula& formula : m_formulas)
            formula.SetInput(x);
        // An empty formula adds no points, so its curve stays blank.
        for (unsigned k = 0; k < kCurveCount; ++k)
            if (!m_formulas[k].IsEmpty())
                m_graph->AddPoint(k, x, m_formulas[k].Evaluate(variables, nullptr));
    }
    m_graph->Refresh(true);
}

void ControlItemXYGraph::OnParameterChanged(wxCommandEvent&) {
    // A change of several variables arrives as one notification each,
    // queued together: one recomputation after the last of them does.
    if (m_recomputePending)
        return;
    m_recomputePending = true;
    // The call runs later from the event loop, and wxWidgets drops it if this window is destroyed
    // first. A direct RecomputeCurves in between clears the flag, which turns the queued call into
    // a no-op.
    CallAfter([this] {
        if (m_recomputePending)
            RecomputeCurves();
    });
}

// The base class goes first, so that GetClientSize already returns the zoomed size the graph has
// to fill. The points are kept and only drawn anew.
void ControlItemXYGraph::SetZoom(double zoom, int originX, int originY) {
    ControlItem::SetZoom(zoom, originX, originY);
    if (!m_graph)
        return;
    m_graph->SetSize(GetClientSize());
    m_graph->Move(0, 0);
    m_graph->Refresh(true);
}
