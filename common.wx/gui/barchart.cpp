#include "gui/barchart.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/numformatter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

const wxColour wxBarChartCtrl::kBarColour(66, 84, 245);

namespace {

constexpr int kMargin = 6;
constexpr int kTickLength = 4;
// The share of its slot that a bar fills.
constexpr double kBarShare = 0.7;

// The smallest of 1, 2, 2.5 or 5 times a power of ten that holds `value`.
double NiceCeiling(double value) {
    if (!(value > 0))
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * power >= value * (1 - 1e-12))
            return step * power;
    return 10.0 * power;
}

// What the charts measure, by font: the charts of a view measure the same
// category labels and tick texts at every redraw and in each of their
// charts, and every measurement lays the text out anew. Charts draw on the
// GUI thread only.
class TextMeasures {
public:
    // The font of the dc, looked up once per layout.
    explicit TextMeasures(wxDC& dc) : m_dc(dc), m_font(FontEntry(dc)) {}

    int Width(const wxString& text) {
        auto found = m_font.widths.find(text);
        if (found != m_font.widths.end())
            return found->second;
        const int width = m_dc.GetTextExtent(text).GetWidth();
        m_font.widths.emplace(text, width);
        return width;
    }

    // The label cut with an ellipsis until it fits the width (empty when
    // not even the ellipsis does).
    const wxString& FitLabel(const wxString& label, int width) {
        auto& byWidth = m_font.fitted[label];
        auto found = byWidth.find(width);
        if (found == byWidth.end())
            found = byWidth.emplace(width, Fit(label, width)).first;
        return found->second;
    }

    // The label in lines of whole words that fit the width, at most
    // `maxLines` of them, joined by line feeds; a word wider than the width,
    // or the words the last line has no room for, end in an ellipsis.
    const wxString& WrapLabel(const wxString& label, int width, int maxLines) {
        auto& byWidth = m_font.fitted[label];
        const int key = -(width * 8 + maxLines) - 1;  // apart from FitLabel's widths
        auto found = byWidth.find(key);
        if (found == byWidth.end())
            found = byWidth.emplace(key, Wrap(label, width, maxLines)).first;
        return found->second;
    }

    // The widest line of a wrapped label.
    int LinesWidth(const wxString& text) {
        int widest = 0;
        for (const wxString& line : wxSplit(text, L'\n', 0))
            widest = std::max(widest, Width(line));
        return widest;
    }

private:
    wxString Wrap(const wxString& label, int width, int maxLines) {
        std::vector<wxString> lines;
        wxString current;
        for (const wxString& word : wxSplit(label, L' ', 0)) {
            if (word.empty())
                continue;
            const wxString longer = current.empty() ? word : current + L" " + word;
            if (current.empty() || Width(longer) <= width) {
                current = longer;
            } else {
                lines.push_back(current);
                current = word;
            }
        }
        if (!current.empty())
            lines.push_back(current);
        if (maxLines > 0 && lines.size() > static_cast<size_t>(maxLines)) {
            for (size_t k = static_cast<size_t>(maxLines); k < lines.size(); ++k)
                lines[static_cast<size_t>(maxLines) - 1] << L" " << lines[k];
            lines.resize(static_cast<size_t>(maxLines));
        }
        wxString text;
        for (const wxString& line : lines) {
            const wxString fitted = Fit(line, width);
            if (fitted.empty())
                continue;
            if (!text.empty())
                text << L"\n";
            text << fitted;
        }
        return text;
    }

    struct Font {
        std::unordered_map<wxString, int, wxStringHash, wxStringEqual> widths;
        std::unordered_map<wxString, std::unordered_map<int, wxString>, wxStringHash, wxStringEqual> fitted;
    };

    static Font& FontEntry(wxDC& dc) {
        static std::unordered_map<wxString, Font, wxStringHash, wxStringEqual> fonts;
        // Bounded: a view shows a handful of fonts and texts.
        constexpr size_t kMaxFonts = 8;
        constexpr size_t kMaxTexts = 4096;
        const wxString key = dc.GetFont().IsOk() ? dc.GetFont().GetNativeFontInfoDesc() : wxString();
        auto found = fonts.find(key);
        if (found != fonts.end() && found->second.widths.size() + found->second.fitted.size() < kMaxTexts)
            return found->second;
        if (found != fonts.end())
            found->second = Font();
        else if (fonts.size() >= kMaxFonts)
            fonts.clear();
        return fonts[key];
    }

    wxString Fit(const wxString& label, int width) {
        if (Width(label) <= width)
            return label;
        // One measurement gives the widths of all beginnings of the label.
        const wxString ellipsis = L"\u2026";
        const int room = width - Width(ellipsis);
        wxArrayInt widths;
        if (room < 0 || !m_dc.GetPartialTextExtents(label, widths))
            return wxString();
        size_t n = 0;
        while (n < widths.size() && widths[n] <= room)
            ++n;
        // Kerning across the cut may add a pixel: step back until it fits.
        while (n > 0 && Width(label.Left(n) + ellipsis) > width)
            --n;
        return n > 0 || Width(ellipsis) <= width ? label.Left(n) + ellipsis : wxString();
    }

    wxDC& m_dc;
    Font& m_font;
};

}  // namespace

wxBarChartCtrl::wxBarChartCtrl(wxWindow* parent, wxWindowID id, const wxChartsCategoricalData& data,
                               const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, "barChart"), m_data(data) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxBarChartCtrl::OnPaint, this);
}

void wxBarChartCtrl::SetData(const wxChartsCategoricalData& data) {
    m_data = data;
    m_pictureValid = false;
    Refresh();
}

namespace {

// Operating times come in seconds: their axis reads as the tables do, in
// hours, minutes and seconds, and ends at a round number of hours.
bool IsSeconds(const wxString& unit) { return unit == L"s"; }

constexpr double kSecondsPerHour = 3600;

wxString ClockText(double seconds) {
    const unsigned long long whole = seconds > 0 ? static_cast<unsigned long long>(std::llround(seconds)) : 0;
    return wxString::Format(L"%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
}

}  // namespace

wxString wxBarChartCtrl::TickText(double value, double step, const wxString& unit) {
    if (IsSeconds(unit))
        return ClockText(value);
    // The decimals the step needs: a step of 2.5 shows one, of 0.25 two.
    int decimals = 0;
    for (double scaled = step; decimals < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled);
         scaled *= 10)
        ++decimals;
    wxString text = wxNumberFormatter::ToString(value, decimals, wxNumberFormatter::Style_WithThousandsSep);
    if (!unit.empty())
        text << L" " << unit;
    return text;
}

namespace {

wxString UnitOf(const wxChartsCategoricalData& data) {
    return data.GetDatasets().empty() || !data.GetDatasets().front() ? wxString() : data.GetDatasets().front()->GetUnit();
}

}  // namespace

std::vector<double> wxBarChartCtrl::ValuesOf(const wxChartsCategoricalData& data) {
    std::vector<double> values(data.GetCategories().size(), 0.0);
    if (!data.GetDatasets().empty() && data.GetDatasets().front()) {
        const std::vector<double>& set = data.GetDatasets().front()->GetData();
        for (size_t i = 0; i < values.size() && i < set.size(); ++i)
            values[i] = set[i];
    }
    return values;
}

wxBarChartCtrl::Layout wxBarChartCtrl::ComputeLayout(const wxChartsCategoricalData& data, const wxSize& size,
                                                    wxDC& dc) {
    // A label takes up to three lines under its bar before it is cut.
    constexpr int kMaxLabelLines = 3;
    Layout layout;
    TextMeasures measures(dc);
    const std::vector<double> values = ValuesOf(data);
    const int textHeight = dc.GetCharHeight();
    double highest = 0;
    for (double v : values)
        highest = std::max(highest, v);
    layout.axisMax = IsSeconds(UnitOf(data)) && highest > kSecondsPerHour
                         ? NiceCeiling(highest / kSecondsPerHour) * kSecondsPerHour
                         : NiceCeiling(highest);
    const size_t n = values.size();
    auto labelOf = [&](size_t i) { return i < data.GetCategories().size() ? data.GetCategories()[i] : wxString(); };

    // The top tick's text stands half above the plot.
    const int top = kMargin + (textHeight + 1) / 2;
    int bottom = 0;
    double slot = 0;
    // The plot for labels of `lines` lines: its height decides the ticks,
    // the ticks' texts the room left of it, and that room the slots.
    auto place = [&](int lines) {
        bottom = size.GetHeight() - kMargin - lines * textHeight - kMargin;
        const int plotHeight = std::max(0, bottom - top);
        // As many ticks as the height holds with a line of space between them.
        int steps = 1;
        for (int candidate : {10, 5, 4, 2, 1})
            if (plotHeight / candidate >= textHeight + 4) {
                steps = candidate;
                break;
            }
        layout.ticks.clear();
        int tickWidth = 0;
        for (int k = 0; k <= steps; ++k) {
            layout.ticks.push_back(layout.axisMax * k / steps);
            tickWidth = std::max(tickWidth, measures.Width(TickText(layout.ticks.back(), layout.axisMax / steps,
                                                                    UnitOf(data))));
        }
        const int left = kMargin + tickWidth + kTickLength + 2;
        const int right = size.GetWidth() - kMargin;
        layout.plot = wxRect(left, top, std::max(0, right - left), plotHeight);
        slot = n ? static_cast<double>(layout.plot.width) / n : 0.0;
    };
    // Two pixels of air on each side keep neighbouring labels apart.
    auto room = [&] { return static_cast<int>(std::floor(slot)) - 4; };
    place(1);
    int lines = 1;
    if (room() > 0)
        for (size_t i = 0; i < n; ++i)
            lines = std::max<int>(lines, wxSplit(measures.WrapLabel(labelOf(i), room(), kMaxLabelLines), L'\n', 0)
                                             .size());
    if (lines > 1)
        place(lines);

    for (size_t i = 0; i < n; ++i) {
        const int barWidth = static_cast<int>(std::floor(slot * kBarShare));
        const int x = layout.plot.x + static_cast<int>(std::lround(i * slot + (slot - barWidth) / 2.0));
        const double share = std::clamp(values[i] / layout.axisMax, 0.0, 1.0);
        const int height = static_cast<int>(std::lround(share * layout.plot.height));
        layout.bars.emplace_back(x, layout.plot.y + layout.plot.height - height, barWidth, height);

        const wxString shown = room() > 0 ? measures.WrapLabel(labelOf(i), room(), lines) : wxString();
        const int width = measures.LinesWidth(shown);
        const int count = shown.empty() ? 0 : static_cast<int>(wxSplit(shown, L'\n', 0).size());
        const int centre = layout.plot.x + static_cast<int>(std::lround(i * slot + slot / 2.0));
        layout.labels.push_back(shown);
        layout.labelRects.emplace_back(centre - width / 2, bottom + kMargin, width, count * textHeight);
    }
    return layout;
}

void wxBarChartCtrl::Draw(const wxChartsCategoricalData& data, wxDC& dc, const wxSize& size,
                          const wxColour& background, const wxColour& text) {
    const Layout layout = ComputeLayout(data, size, dc);
    const wxRect& plot = layout.plot;
    const int baseline = plot.y + plot.height;
    auto tickY = [&](double value) {
        return baseline - static_cast<int>(std::lround(value / layout.axisMax * plot.height));
    };
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
        if (!gc)
            return;
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->SetBrush(wxBrush(background));
        gc->DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
        gc->SetPen(wxPen(wxColour(225, 225, 225)));
        for (double tick : layout.ticks)
            gc->StrokeLine(plot.x, tickY(tick) + 0.5, plot.x + plot.width, tickY(tick) + 0.5);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->SetBrush(wxBrush(kBarColour));
        for (const wxRect& bar : layout.bars)
            if (bar.height > 0)
                gc->DrawRectangle(bar.x, bar.y, bar.width, bar.height);
        gc->SetPen(wxPen(wxColour(128, 128, 128)));
        gc->StrokeLine(plot.x - 0.5, plot.y, plot.x - 0.5, baseline);
        gc->StrokeLine(plot.x - kTickLength, baseline + 0.5, plot.x + plot.width, baseline + 0.5);
    }
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int textHeight = dc.GetCharHeight();
    TextMeasures measures(dc);
    const double step = layout.ticks.size() > 1 ? layout.ticks[1] - layout.ticks[0] : layout.axisMax;
    for (double tick : layout.ticks) {
        const wxString t = TickText(tick, step, UnitOf(data));
        const int w = measures.Width(t);
        dc.DrawText(t, plot.x - kTickLength - 2 - w, tickY(tick) - textHeight / 2);
    }
    // Each line of a label centred under its bar.
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        const wxRect& place = layout.labelRects[i];
        int y = place.y;
        for (const wxString& line : wxSplit(layout.labels[i], L'\n', 0)) {
            dc.DrawText(line, place.x + (place.width - measures.Width(line)) / 2, y);
            y += textHeight;
        }
    }
}

void wxBarChartCtrl::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    if (!m_pictureValid || m_picture.GetSize() != size || m_pictureBackground != GetBackgroundColour() ||
        m_pictureText != GetForegroundColour() || m_pictureFont != GetFont()) {
        m_picture = wxBitmap(size, 24);
        wxMemoryDC memory(m_picture);
        memory.SetFont(GetFont());
        Draw(m_data, memory, size, GetBackgroundColour(), GetForegroundColour());
        m_pictureValid = true;
        m_pictureBackground = GetBackgroundColour();
        m_pictureText = GetForegroundColour();
        m_pictureFont = GetFont();
        ++m_pictureDraws;
    }
    dc.DrawBitmap(m_picture, 0, 0);
}
