#include "scope/oscilloscopediagrampanel.h"

#include "core/scopedata.h"
#include "core/valuetext.h"
#include "files/filedialogwildcard.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/drawutils.h"
#include "gui/polylineraster.h"
#include "gui/popupmenu.h"
#include "gui/textwrapper.h"
#include "gui/windowhelpers.h"
#include "scope/oscilloscopemenu.h"
#include "scope/scopecolumns.h"
#include "scope/scopeids.h"
#include "scope/scopetables.h"
#include "scope/scopetexts.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// One counter for every diagram of the process: long recordings are
// redrawn every a-th tick, counted across all of them.
int g_tickCounter = 0;

wxString ValueText(const ScopeChannelInfo& info, double value) {
    return mvx::FormatValueWithUnit(info.GetUnit(), info.GetPrecision(), 0, wxString(), wxS(" "), wxString(), value);
}

int32_t Milliseconds(double seconds) {
    return int32_t(std::clamp(std::floor(seconds * 1000 + 0.0005), -2.0e9, 2.0e9));
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(OscilloscopeDiagramPanel, MainPanel);

wxBEGIN_EVENT_TABLE(OscilloscopeDiagramPanel, MainPanel)
    EVT_PAINT(OscilloscopeDiagramPanel::OnPaint)
    EVT_ERASE_BACKGROUND(OscilloscopeDiagramPanel::OnEraseBackground)
    EVT_SIZE(OscilloscopeDiagramPanel::OnSize)
    EVT_MOTION(OscilloscopeDiagramPanel::OnMotion)
    EVT_ENTER_WINDOW(OscilloscopeDiagramPanel::OnPointerCrossing)
    EVT_LEAVE_WINDOW(OscilloscopeDiagramPanel::OnPointerCrossing)
    EVT_MOUSEWHEEL(OscilloscopeDiagramPanel::OnWheel)
    EVT_CONTEXT_MENU(OscilloscopeDiagramPanel::OnContextMenu)
    EVT_KEY_DOWN(OscilloscopeDiagramPanel::OnKeyDown)
    EVT_MENU(wxID_COPY, OscilloscopeDiagramPanel::OnCopy)
    EVT_TIMER(ID_SCOPE_REFRESH_TIMER, OscilloscopeDiagramPanel::OnTimer)
    EVT_IDLE(OscilloscopeDiagramPanel::OnIdle)
wxEND_EVENT_TABLE()

OscilloscopeDiagramPanel::OscilloscopeDiagramPanel() { Init(); }

OscilloscopeDiagramPanel::OscilloscopeDiagramPanel(mvx::ScopeData* data, InverterDocument* document,
                                                   wxWindow* parent, const wxPoint& pos, const wxSize& size,
                                                   long style, const wxString& name)
    : m_data(data) {
    Init();
    Create(document, parent, name);
    SetWindowStyle(GetWindowStyle() | style);
    if (pos != wxDefaultPosition || size != wxDefaultSize)
        SetSize(wxRect(pos, size));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxFont(wxFontInfo(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize())
                       .Family(wxFONTFAMILY_SWISS)));
    m_timer.SetOwner(this, ID_SCOPE_REFRESH_TIMER);
    m_menu = std::make_unique<OscilloscopeMenu>(this, document);
    SetMinSize(wxSize(250, 250));
    int32_t period = 0;
    if (!mvx::ReadWindowSetting(this, "UpdateInterval", &period) || period <= 0) {
        period = 100;
        mvx::WriteWindowSetting(this, "UpdateInterval", period);
    }
    m_refreshPeriod = period;
    m_topLevel = mvx::GetTopLevelParent(this);
    if (m_topLevel) {
        m_topLevel->Bind(wxEVT_MENU, &OscilloscopeDiagramPanel::OnCopy, this, wxID_COPY);
        m_topLevel->Bind(wxEVT_MENU, &OscilloscopeDiagramPanel::OnExportImage, this, ID_SCOPE_EXPORT_IMAGE);
    }
    // A press sets the marker; only a press that moves on starts a drag,
    // so that a click stays a click.
    m_drag.SetOwner(this);
    m_drag.Watch(this);
    Bind(mvxEVT_DRAG_PRESSED, &OscilloscopeDiagramPanel::OnDragPressed, this);
    Bind(mvxEVT_DRAG_START, &OscilloscopeDiagramPanel::OnDragStart, this);
    m_timer.Start(m_refreshPeriod);
}

OscilloscopeDiagramPanel::~OscilloscopeDiagramPanel() {
    if (m_topLevel) {
        m_topLevel->Unbind(wxEVT_MENU, &OscilloscopeDiagramPanel::OnCopy, this, wxID_COPY);
        m_topLevel->Unbind(wxEVT_MENU, &OscilloscopeDiagramPanel::OnExportImage, this, ID_SCOPE_EXPORT_IMAGE);
    }
    m_timer.Stop();
    m_drag.UnwatchAll();
    m_menu.reset();
}

void OscilloscopeDiagramPanel::Init() {
    m_colours = {wxColour(192, 192, 192), *wxWHITE, *wxBLACK, wxColour(192, 192, 192), wxColour(192, 192, 192),
                 *wxWHITE, *wxBLACK};
    // Its idle handler wakes the refresh timer.
    mvx::AskForIdleEvents(this);
}

void OscilloscopeDiagramPanel::SetScopeData(mvx::ScopeData* data) {
    m_data = data;
    if (!data)
        m_timer.Stop();
}

void OscilloscopeDiagramPanel::SetColour(unsigned index, const wxColour& colour) {
    if (index < kColourRoles)
        m_colours[index] = colour;
}

wxColour OscilloscopeDiagramPanel::GetColour(unsigned index) const {
    return m_colours[index < kColourRoles ? index : 0];
}

// --- drawing

void OscilloscopeDiagramPanel::RefreshRecords() {
    const std::vector<uint32_t>& valid = m_data->GetValidChannels();
    m_channelCount = unsigned(std::min<size_t>(valid.size(), m_records.size()));
    for (unsigned i = 0; i < m_records.size(); ++i) {
        ChannelRecord& r = m_records[i];
        if (i >= m_channelCount || !m_data->IsChannelValid(valid[i])) {
            r = ChannelRecord();
            continue;
        }
        const uint32_t c = valid[i];
        const ScopeChannelInfo& info = m_data->GetChannelInfo(c);
        r.index = int32_t(c);
        r.colour = info.GetColour();
        r.shown = m_data->IsChannelShown(c);
        r.upperLimit = ValueText(info, m_data->GetUpperLimit(c));
        r.lowerLimit = ValueText(info, m_data->GetLowerLimit(c));
        r.label = info.GetName() + ": " + info.GetPerDivText();
    }
}

wxString OscilloscopeDiagramPanel::WrapComment(const wxString& comment, int width) {
    return mvx::WrapToText(this, comment, std::max(0, width));
}

// The labels, limits and comment are measured with the toolkit's text
// shaping, which cost more than the rest of a refresh of the recording;
// during a recording they rarely change.
void OscilloscopeDiagramPanel::LayoutWhenChanged(wxDC& dc) {
    LayoutInputs now;
    now.client = GetClientSize();
    now.font = dc.GetFont();
    now.graphics = dc.GetGraphicsContext() != nullptr;
    for (unsigned i = 0; i < m_channelCount; ++i) {
        now.texts[3 * i] = m_records[i].label;
        now.texts[3 * i + 1] = m_records[i].upperLimit;
        now.texts[3 * i + 2] = m_records[i].lowerLimit;
    }
    if (const wxDateTime started = m_data->GetStartTime(); started.IsValid())
        now.comment = started.Format("%x %X    ");
    now.comment += m_data->GetComment();
    if (m_layoutCount > 0 && now == m_laidOut)
        return;
    Layout(dc, now.comment);
    m_laidOut = std::move(now);
    ++m_layoutCount;
}

void OscilloscopeDiagramPanel::Layout(wxDC& dc, const wxString& comment) {
    wxRect r(wxPoint(0, 0), GetClientSize());
    mvx::DeflateRect(r, 10, 10, 10, 10);
    wxSize label(12, 12), limit(12, 12);
    for (unsigned i = 0; i < m_channelCount; ++i) {
        const wxSize l = dc.GetTextExtent(m_records[i].label);
        label.x = std::max(label.x, l.x);
        label.y = std::max(label.y, l.y);
        for (const wxString* t : {&m_records[i].upperLimit, &m_records[i].lowerLimit}) {
            const wxSize e = dc.GetTextExtent(*t);
            limit.x = std::max(limit.x, e.x);
            limit.y = std::max(limit.y, e.y);
        }
    }
    m_limitLineHeight = limit.y;
    m_levelBar = mvx::CutRectTop(r, 13);
    m_levelBar.height = 8;
    m_groundColumn = mvx::CutRectLeft(r, 14);
    for (wxRect& cell : m_labelCells)
        cell = wxRect();
    if (m_channelCount > 0) {
        const int w = label.x + 10;
        const int perRow = std::max(1, (r.width + 10) / w);
        const int rows = int(m_channelCount - 1) / perRow + 1;
        const wxRect strip = mvx::CutRectBottom(r, rows * (label.y + 5) - 5);
        for (unsigned i = 0; i < m_channelCount; ++i)
            m_labelCells[i] = wxRect(strip.x + int(i % unsigned(perRow)) * w,
                                     strip.y + int(i / unsigned(perRow)) * (label.y + 5), w, label.y + 5);
    }
    mvx::DeflateRect(r, 0, 0, 0, 5);
    // The comment says what was recorded: it takes the whole width below
    // the diagram and as many lines as it needs, never cut at the edge.
    m_commentLines = WrapComment(comment, r.width);
    const int commentHeight = m_commentLines.empty() ? 12 : dc.GetMultiLineTextExtent(m_commentLines).y;
    m_commentRow = mvx::CutRectBottom(r, std::max(12, commentHeight));
    mvx::DeflateRect(r, 0, 0, 0, 5);
    m_limitColumn = mvx::CutRectRight(r, limit.x);
    mvx::DeflateRect(r, 0, 0, 5, 0);
    m_timeLabels = mvx::CutRectBottom(r, 12);
    mvx::DeflateRect(r, 0, 0, 5, 5);
    m_diagram = r;
    m_groundColumn.height = std::max(0, m_diagram.GetBottom() + 1 - m_groundColumn.y);
    m_limitColumn.height = std::max(0, m_diagram.GetBottom() + 1 - m_limitColumn.y);
    m_levelBar.x = m_diagram.x;
    m_levelBar.width = m_diagram.width;
    const int shrink = m_diagram.width * 25 / 100;
    mvx::DeflateRect(m_levelBar, shrink, 0, shrink, 0);
}

void OscilloscopeDiagramPanel::Draw(wxDC& dc) { DrawPicture(dc, false); }

void OscilloscopeDiagramPanel::DrawRefresh(wxDC& dc) { DrawPicture(dc, true); }

void OscilloscopeDiagramPanel::DrawPicture(wxDC& dc, bool keptBackground) {
    const wxSize client = GetClientSize();
    // Pixel-exact lines, as a scope shows them: smoothing a curve of a few
    // thousand segments costs the toolkit more than the whole frame may.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetFont(GetFont());
    if (!m_data || client.x < 200 || client.y < 200) {
        dc.SetPen(mvx::MakePen(m_colours[Border]));
        dc.SetBrush(mvx::MakeBrush(m_colours[Background]));
        dc.DrawRectangle(wxPoint(0, 0), client);
        return;
    }
    RefreshRecords();
    LayoutWhenChanged(dc);
    m_data->SetDiagramSize(m_diagram.width, m_diagram.height);
    const int32_t changes = m_data->Update();
    if (m_refreshing)
        m_drawnChanges = changes;
    if (keptBackground)
        DrawBackgroundWhenChanged(dc);
    else
        DrawBackground(dc);

    if (m_levelBar.width > 0 && m_levelBar.height > 0) {
        dc.SetPen(mvx::MakePen(m_colours[LevelOutline]));
        dc.SetBrush(mvx::MakeBrush(m_colours[LevelBar]));
        const double d = m_data->GetDuration();
        double a = 1, b = 0;
        if (d != 0) {
            a = (m_data->GetTimeAxisEnd() - m_data->GetTimeAxisStart()) / d;
            b = m_data->GetTimeAxisStart() / d;
        }
        mvx::DrawLevelBar(dc, m_levelBar, m_colours[LevelBar], a, b);
    }

    int32_t mode = 0;
    const wxString end = mv::FormatDuration(Milliseconds(m_data->GetTimeAxisEnd()), m_durationFormat, &mode);
    mv::DurationFormat startFormat = m_durationFormat;
    startFormat.mode = mode;
    const wxString start = mv::FormatDuration(Milliseconds(m_data->GetTimeAxisStart()), startFormat);
    DrawTimes(dc, start, end, keptBackground);

    DrawCurves(dc);
    DrawMarker(dc);
}

void OscilloscopeDiagramPanel::DrawBackground(wxDC& dc) {
    dc.SetPen(mvx::MakePen(m_colours[Border]));
    dc.SetBrush(mvx::MakeBrush(m_colours[Background]));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    mvx::DrawScaleGrid(dc, m_diagram, mvx::MakePen(m_colours[Grid]), mvx::MakePen(m_colours[Grid], 1, wxPENSTYLE_DOT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(m_colours[TextBackground]);
    for (unsigned i = 0; i < m_channelCount; ++i) {
        const ChannelRecord& r = m_records[i];
        if (!r.shown)
            continue;
        dc.SetTextForeground(r.colour);
        dc.SetPen(mvx::MakePen(r.colour));
        const int y0 = m_data->GetOrigin(uint32_t(r.index)).y + m_groundColumn.y;
        if (y0 >= m_groundColumn.y && y0 <= m_groundColumn.GetBottom()) {
            const wxPoint top = mvx::DrawGroundSymbol(dc, wxRect(m_groundColumn.x, y0, 12, 12));
            dc.DrawLine(top.x, top.y, m_diagram.x, top.y);
        }
        dc.DrawText(r.label, m_labelCells[i].GetTopLeft());
        if (m_limitColumn.width > 0 && m_limitColumn.height > 0) {
            dc.DrawText(r.upperLimit, m_limitColumn.x, m_limitColumn.y + int(i) * m_limitLineHeight - 3);
            dc.DrawText(r.lowerLimit, m_limitColumn.x,
                        m_limitColumn.y + m_limitColumn.height + (int(i) - int(m_channelCount)) * m_limitLineHeight + 1);
        }
    }
    dc.SetTextForeground(m_colours[Text]);
    dc.DrawLabel(m_commentLines, m_commentRow, wxALIGN_LEFT | wxALIGN_TOP);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// The times at the axis' ends move with the time axis, not with every
// refresh: a refresh lays their row, drawn once over a copy of the kept
// background, until they or the background change.
void OscilloscopeDiagramPanel::DrawTimes(wxDC& dc, const wxString& start, const wxString& end, bool kept) {
    auto draw = [&](wxDC& to, const wxRect& row) {
        to.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        to.SetTextBackground(m_colours[TextBackground]);
        to.SetTextForeground(m_colours[Text]);
        to.DrawLabel(end, row, wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
        to.DrawLabel(start, row, wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
        to.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    };
    if (!kept || m_timeLabels.IsEmpty()) {
        draw(dc, m_timeLabels);
        return;
    }
    if (!m_times.IsOk() || m_timesBackground != m_backgroundCount || m_timesShown[0] != start ||
        m_timesShown[1] != end) {
        // Taller than the row by a line either way: a time's box may be
        // taller than the row it is centred on.
        const int margin = GetCharHeight();
        m_timesRect = wxRect(m_timeLabels).Inflate(0, margin).Intersect(wxRect(m_background.GetLogicalSize()));
        m_times = wxBitmap();
        m_times.CreateWithDIPSize(m_timesRect.GetSize(), m_background.GetScaleFactor());
        wxMemoryDC times(m_times);
        if (wxGraphicsContext* gc = times.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        times.SetFont(dc.GetFont());
        times.DrawBitmap(m_background, -m_timesRect.x, -m_timesRect.y, false);
        wxRect row = m_timeLabels;
        row.Offset(-m_timesRect.x, -m_timesRect.y);
        draw(times, row);
        times.SelectObject(wxNullBitmap);
        m_timesShown = {start, end};
        m_timesBackground = m_backgroundCount;
    }
    dc.DrawBitmap(m_times, m_timesRect.x, m_timesRect.y, false);
}

// Shaping the labels, limits and comment cost the toolkit more on every
// refresh of a recording than the rest of the picture; they, the grid and
// the ground markers change only with the layout, the colours, the
// channels shown or their origins.
void OscilloscopeDiagramPanel::DrawBackgroundWhenChanged(wxDC& dc) {
    BackgroundInputs now;
    now.client = GetClientSize();
    now.font = dc.GetFont();
    now.layout = m_layoutCount;
    now.colours = m_colours;
    now.channels = m_channelCount;
    for (unsigned i = 0; i < m_channelCount; ++i) {
        const ChannelRecord& r = m_records[i];
        now.channelColours[i] = r.colour;
        now.shown[i] = r.shown;
        now.ground[i] = r.shown ? m_data->GetOrigin(uint32_t(r.index)).y : 0;
    }
    if (!m_background.IsOk() || now != m_backgroundShows) {
        // At the screen's own scale: texts stay as sharp as drawn directly.
        const double scale = GetDPIScaleFactor();
        if (!m_background.IsOk() || m_background.GetLogicalSize() != now.client ||
            m_background.GetScaleFactor() != scale) {
            m_background = wxBitmap();
            m_background.CreateWithDIPSize(now.client, scale);
        }
        wxMemoryDC background(m_background);
        if (wxGraphicsContext* gc = background.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        background.SetFont(dc.GetFont());
        DrawBackground(background);
        background.SelectObject(wxNullBitmap);
        m_backgroundShows = std::move(now);
        ++m_backgroundCount;
    }
    dc.DrawBitmap(m_background, 0, 0, false);
}

// The curves are rasterised into a bitmap of the diagram's size and laid
// over the grid in one piece: a vector renderer strokes a curve of a few
// thousand segments far slower than one frame allows. Pixels the curves do
// not touch stay transparent. The bitmap is kept while the diagram keeps
// its size: one made anew, and an image converted into it, on every
// refresh of a recording cost more than drawing the curves. Only the band
// of rows the curves reached last time is cleared, and only the band they
// reach now is laid over.
void OscilloscopeDiagramPanel::DrawCurves(wxDC& dc) {
    const uint32_t count = m_data->GetPointCount();
    if (count == 0 || m_diagram.width <= 0 || m_diagram.height <= 0)
        return;
    if (m_reduced.size() < m_channelCount)
        m_reduced.resize(m_channelCount);
    int top = m_diagram.height, bottom = -1;
    for (unsigned i = 0; i < m_channelCount; ++i) {
        std::vector<wxPoint>& reduced = m_reduced[i];
        reduced.clear();
        const ChannelRecord& r = m_records[i];
        if (!r.shown)
            continue;
        const wxPoint* points = m_data->GetPoints(uint32_t(r.index));
        if (!points)
            continue;
        scopecolumns::Reduce(points, count, m_diagram.width, reduced);
        for (const wxPoint& p : reduced) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    // Lines between points stay between their ends' rows.
    top = std::max(top, 0);
    bottom = std::min(bottom, m_diagram.height - 1);
    if (top > bottom)
        return;
    const wxSize size(m_diagram.width, m_diagram.height);
    bool fresh = false;
    if (!m_curveBitmap.IsOk() || m_curveBitmap.GetSize() != size) {
        m_curveBitmap = wxBitmap(size, 32);
        m_curveBitmap.UseAlpha();
        ++m_curveBitmapCount;
        fresh = true;
    }
    bool drawn = false;
    {
        wxAlphaPixelData data(m_curveBitmap);
        if (!data)
            return;
        auto* pixels = reinterpret_cast<unsigned char*>(data.GetPixels().m_ptr);
        const size_t stride = size_t(data.GetRowStride());
        const size_t rowBytes = size_t(size.x) * wxAlphaPixelFormat::SizePixel;
        // What the curves reached last time goes back to transparent; a new
        // bitmap holds whatever its memory held.
        const int clearFrom = fresh ? 0 : m_curveRowsTop, clearTo = fresh ? size.y - 1 : m_curveRowsBottom;
        for (int y = std::max(clearFrom, 0); y <= std::min(clearTo, size.y - 1); ++y)
            std::memset(pixels + size_t(y) * stride, 0, rowBytes);
        m_curveRowsTop = top;
        m_curveRowsBottom = bottom;
        mvx::PixelLayout layout;
        layout.bytes = wxAlphaPixelFormat::SizePixel;
        layout.red = wxAlphaPixelFormat::RED;
        layout.green = wxAlphaPixelFormat::GREEN;
        layout.blue = wxAlphaPixelFormat::BLUE;
        layout.alpha = wxAlphaPixelFormat::ALPHA;
        const wxRect band(0, top, m_diagram.width, bottom - top + 1);
        mvx::PolylineRaster raster(pixels, size, stride, layout, band);
        for (unsigned i = 0; i < m_channelCount; ++i) {
            const std::vector<wxPoint>& reduced = m_reduced[i];
            if (reduced.empty())
                continue;
            raster.DrawPolyline(reduced.data(), reduced.size(), m_records[i].colour, 1);
            drawn = true;
        }
    }
    if (!drawn)
        return;
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        // Laid over inside the band only: the overlay costs by the pixel.
        gc->PushState();
        gc->Clip(m_diagram.x, m_diagram.y + top, m_diagram.width, bottom - top + 1);
        gc->DrawBitmap(m_curveBitmap, m_diagram.x, m_diagram.y, size.x, size.y);
        gc->PopState();
    } else {
        dc.DrawBitmap(m_curveBitmap, m_diagram.x, m_diagram.y, true);
    }
}

void OscilloscopeDiagramPanel::DrawMarker(wxDC& dc) {
    if (m_marker < 0 || m_data->GetSampleCount() == 0 || uint64_t(m_marker) < m_data->GetFirstIndex() ||
        uint64_t(m_marker) > m_data->GetLastIndex())
        return;
    const uint32_t c = m_data->GetValidChannels().empty() ? 0 : m_data->GetValidChannels().front();
    const wxPoint* points = m_data->GetPoints(c);
    const uint64_t at = uint64_t(m_marker) - m_data->GetFirstIndex();
    if (!points || at >= m_data->GetPointCount())
        return;
    const int x = points[at].x;
    if (x < 0 || x >= m_diagram.width)
        return;
    dc.SetPen(mvx::MakePen(m_colours[Text], 1, wxPENSTYLE_SHORT_DASH));
    dc.DrawLine(m_diagram.x + x, m_diagram.y, m_diagram.x + x, m_diagram.GetBottom() + 1);
}

wxRect OscilloscopeDiagramPanel::ChangingRect() const {
    wxRect r = m_diagram;
    r.Inflate(1);  // the marker reaches a row below the diagram
    if (!m_levelBar.IsEmpty())
        r.Union(m_levelBar);
    // Set by every paint over the kept background, which a tick follows.
    if (!m_timesRect.IsEmpty())
        r.Union(m_timesRect);
    return r.Intersect(wxRect(GetClientSize()));
}

void OscilloscopeDiagramPanel::OnPaint(wxPaintEvent&) {
    const int layouts = m_layoutCount, backgrounds = m_backgroundCount;
    {
        wxAutoBufferedPaintDC dc(this);
        // What reaches the screen counts as drawn; a picture made for a
        // copy or a file does not.
        m_refreshing = true;
        DrawRefresh(dc);
        m_refreshing = false;
    }
    // A tick's paint covers only what a tick changes. When it found the
    // layout or the background changed (new labels, limits, a new scale),
    // the rest of the picture follows with the next paint.
    if ((m_layoutCount != layouts || m_backgroundCount != backgrounds) &&
        GetUpdateRegion().Contains(wxRect(GetClientSize())) != wxInRegion)
        Refresh(true);
    // The sample under a resting pointer moves on with the recording.
    if (m_pointerInside && m_data)
        ShowReadOut(m_pointer);
}

void OscilloscopeDiagramPanel::OnSize(wxSizeEvent& event) {
    Refresh(true);
    event.Skip();
}

// --- refresh and read-out

void OscilloscopeDiagramPanel::OnTimer(wxTimerEvent&) {
    if (!m_data)
        return;
    int a = 0;
    const double perDiv = m_data->GetTimePerDiv();
    const uint32_t samples = m_data->GetSampleCount();
    if (perDiv > 60 || samples > 10000) {
        a = 2;
        if (perDiv > 600 || samples > 20000)
            a = perDiv > 3600 ? 10 : 4;
    }
    ++g_tickCounter;
    const bool running = m_data->GetState() == mvx::ScopeData::Running;
    if (m_data->GetChangeCounter() == m_drawnChanges && !(g_tickCounter >= a && running)) {
        // Nothing records and nothing is left to draw: every tick from now
        // on would only wake the program. The idle pass after a change
        // starts the timer again.
        if (!running)
            m_timer.Stop();
        return;
    }
    // Drawn when the toolkit paints next, and the read-out follows there:
    // forcing the paint here and asking the display where the pointer is
    // waited for the display server three times on every tick. Only what a
    // tick changes is painted: laying down the whole kept background and
    // bringing the whole panel to the screen cost as much as the curves.
    if (m_layoutCount > 0 && m_background.IsOk() && !m_diagram.IsEmpty())
        RefreshRect(ChangingRect(), true);
    else
        Refresh(true);
    g_tickCounter = 0;
}

void OscilloscopeDiagramPanel::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Every change of the model comes from an event, and an idle pass
    // follows each one: the change is drawn on the next tick as before.
    if (m_data && !m_timer.IsRunning() &&
        (m_data->GetChangeCounter() != m_drawnChanges || m_data->GetState() == mvx::ScopeData::Running))
        m_timer.Start(m_refreshPeriod);
}

wxString OscilloscopeDiagramPanel::MakeReadOut(const wxPoint& p) const {
    if (!m_data)
        return wxString();
    const int64_t k = m_data->FindPointAtX(p.x - m_diagram.x);
    if (k < 0) {
        if (!m_diagram.Contains(p) || m_diagram.width <= 0)
            return wxString();
        const double start = m_data->GetTimeAxisStart();
        const double end = m_data->GetTimeAxisEnd();
        const double t = std::floor(((end - start) / m_diagram.width * (p.x - m_diagram.x) + start) * 1000);
        const double interval = m_data->GetSampleInterval();
        double snapped = t;
        if (interval > 0) {
            const double n = std::floor(t * 0.001 / interval + 0.5);
            snapped = std::floor(n * 1000 * interval + 0.5);
        }
        return scopetext::Time.GetText() + " = " +
               mv::FormatDuration(int32_t(std::clamp(snapped, -2.0e9, 2.0e9)), m_durationFormat);
    }
    wxString text = scopetext::Time.GetText() + " = " +
                    mv::FormatDuration(Milliseconds(m_data->GetSampleTime(uint32_t(k))), m_durationFormat);
    for (uint32_t c = 0; c < m_data->GetChannelCount(); ++c) {
        if (!m_data->IsChannelValid(c))
            continue;
        const ScopeChannelInfo& info = m_data->GetChannelInfo(c);
        text += "\n" + info.GetName() + " = " + ValueText(info, m_data->GetSampleValue(c, uint32_t(k)));
    }
    return text;
}

void OscilloscopeDiagramPanel::ShowReadOut(const wxPoint& p) {
    const wxString text = MakeReadOut(p);
    if (text.empty()) {
        UnsetToolTip();
        return;
    }
    if (GetToolTipText() != text)
        SetToolTip(text);
}

void OscilloscopeDiagramPanel::OnMotion(wxMouseEvent& event) {
    m_pointer = event.GetPosition();
    m_pointerInside = true;
    if (m_data)
        ShowReadOut(m_pointer);
    event.Skip();
}

void OscilloscopeDiagramPanel::OnPointerCrossing(wxMouseEvent& event) {
    m_pointer = event.GetPosition();
    m_pointerInside = event.Entering();
    event.Skip();
}

// --- zoom, shift and marker

double OscilloscopeDiagramPanel::MarkerOrCentreTime() const {
    if (m_marker >= 0 && m_data->GetSampleCount() > 0 && uint64_t(m_marker) <= m_data->GetLastIndex())
        return m_data->GetSampleTime(uint32_t(m_marker));
    return (m_data->GetTimeAxisStart() + m_data->GetTimeAxisEnd()) / 2;
}

bool OscilloscopeDiagramPanel::ZoomTime(int steps, double anchorSeconds) {
    if (!m_data || steps == 0)
        return false;
    const double start = m_data->GetTimeAxisStart();
    const double end = m_data->GetTimeAxisEnd();
    const double v = m_data->GetTimePerDiv();
    const auto rows = scopetables::TimePerDivTable();
    double next = v;
    if (steps > 0) {
        // Coarser only while part of the recording is out of view.
        if (m_data->GetDuration() <= (end - start) + 0.05)
            return false;
        next = rows[scopetables::TimePerDivRowUp(v)].seconds;
    } else {
        next = rows[scopetables::TimePerDivRowDown(v, m_data->GetSampleInterval(), false)].seconds;
    }
    if (next == v)
        return false;
    const unsigned divisions = m_data->GetHorizontalDivisions();
    const double fraction = end > start ? std::clamp((anchorSeconds - start) / (end - start), 0.0, 1.0) : 0.5;
    const double position = std::floor(fraction * divisions - anchorSeconds / next + 0.5);
    m_data->SetTimePerDiv(next);
    m_data->SetTimePosition(scopetables::ClampTimePosition(position, divisions, m_data->GetDuration(), next));
    Refresh(false);
    return true;
}

bool OscilloscopeDiagramPanel::ShiftTime(int divisions) {
    if (!m_data)
        return false;
    const double old = m_data->GetTimePosition();
    const double moved = scopetables::ClampTimePosition(old - divisions, m_data->GetHorizontalDivisions(),
                                                        m_data->GetDuration(), m_data->GetTimePerDiv());
    if (moved == old)
        return false;
    m_data->SetTimePosition(moved);
    Refresh(false);
    return true;
}

void OscilloscopeDiagramPanel::SetMarker(int64_t sample) {
    if (m_data && sample >= 0 && m_data->GetSampleCount() > 0)
        sample = std::clamp<int64_t>(sample, m_data->GetFirstIndex(), m_data->GetLastIndex());
    else
        sample = -1;
    if (sample == m_marker)
        return;
    m_marker = sample;
    Refresh(false);
}

void OscilloscopeDiagramPanel::OnKeyDown(wxKeyEvent& event) {
    if (!m_data) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case '+':
    case '=':
    case WXK_NUMPAD_ADD: ZoomTime(-1, MarkerOrCentreTime()); return;
    case '-':
    case WXK_NUMPAD_SUBTRACT: ZoomTime(1, MarkerOrCentreTime()); return;
    case WXK_PAGEUP: ShiftTime(-1); return;
    case WXK_PAGEDOWN: ShiftTime(1); return;
    case WXK_LEFT:
    case WXK_RIGHT: {
        const int64_t step = (event.ShiftDown() ? 10 : 1) * (event.GetKeyCode() == WXK_LEFT ? -1 : 1);
        if (m_marker < 0)
            SetMarker(m_data->FindSampleAtTime(MarkerOrCentreTime()));
        else
            SetMarker(std::max<int64_t>(0, m_marker + step));
        return;
    }
    case WXK_HOME: SetMarker(m_data->GetFirstIndex()); return;
    case WXK_END: SetMarker(m_data->GetLastIndex()); return;
    case WXK_ESCAPE: SetMarker(-1); return;
    default: event.Skip();
    }
}

void OscilloscopeDiagramPanel::OnWheel(wxMouseEvent& event) {
    if (!m_data || event.GetWheelRotation() == 0 || m_diagram.width <= 0) {
        event.Skip();
        return;
    }
    const double start = m_data->GetTimeAxisStart();
    const double end = m_data->GetTimeAxisEnd();
    const double fraction = std::clamp(double(event.GetX() - m_diagram.x) / m_diagram.width, 0.0, 1.0);
    // Away from the user zooms in, towards the user out.
    ZoomTime(event.GetWheelRotation() > 0 ? -1 : 1, start + fraction * (end - start));
}

void OscilloscopeDiagramPanel::OnDragPressed(wxCommandEvent&) {
    SetFocus();
    if (!m_data)
        return;
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    if (m_diagram.Contains(p))
        SetMarker(m_data->FindPointAtX(p.x - m_diagram.x));
}

void OscilloscopeDiagramPanel::OnDragStart(wxCommandEvent&) {
    wxBitmap bitmap;
    CreateBitmap(bitmap);
    if (!bitmap.IsOk())
        return;
    wxBitmapDataObject data(bitmap);
    wxDropSource source(data, this);
    source.DoDragDrop(wxDrag_CopyOnly);
}

// --- picture

void OscilloscopeDiagramPanel::CreateBitmap(wxBitmap& bitmap) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    bitmap.Create(size);
    wxMemoryDC dc(bitmap);
    Draw(dc);
    dc.SelectObject(wxNullBitmap);
}

void OscilloscopeDiagramPanel::CopyToClipboard() {
    wxBitmap bitmap;
    CreateBitmap(bitmap);
    if (!bitmap.IsOk() || !wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Close();
}

bool OscilloscopeDiagramPanel::SaveImage(const wxString& path, wxBitmapType type, wxString* error) {
    wxBitmap bitmap;
    CreateBitmap(bitmap);
    if (type == wxBITMAP_TYPE_PNG && !wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream stream;
    if (!bitmap.IsOk() || !bitmap.ConvertToImage().SaveFile(stream, type)) {
        if (error)
            *error = wxString();
        return false;
    }
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    if (mvx::WriteFileAtomically(path, {std::string_view(bytes)}) == mvx::ReplaceFileError::None)
        return true;
    if (error)
        *error = wxString(std::strerror(errno));
    return false;
}

void OscilloscopeDiagramPanel::ExportImage() {
    FileDialogWildcard filter;
    filter.AddImageType(wxBITMAP_TYPE_PNG);
    filter.AddImageType(wxBITMAP_TYPE_BMP);
    wxString folder;
    mvx::ReadWindowSetting(this, "PathImageFiles", &folder);
    wxFileDialog dialog(this, scopetext::TitleSaveImage.GetText(), folder, wxString(), filter.GetText(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    mvx::WriteWindowSetting(this, "PathImageFiles", dialog.GetDirectory().wc_str());
    const wxBitmapType type = dialog.GetFilterIndex() == 1 ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_PNG;
    wxString error;
    if (!SaveImage(dialog.GetPath(), type, &error))
        mvx::ShowError(this, scopetext::SaveFailed.GetText(dialog.GetPath()) + "\n" + error);
}

void OscilloscopeDiagramPanel::OnCopy(wxCommandEvent&) { CopyToClipboard(); }
void OscilloscopeDiagramPanel::OnExportImage(wxCommandEvent&) { ExportImage(); }

void OscilloscopeDiagramPanel::OnContextMenu(wxContextMenuEvent&) {
    if (!m_data)
        return;
    mvx::PopupMenu menu(m_topLevel ? m_topLevel : this);
    menu.Append(wxID_COPY, mvx::libtext::MenuEditCopy.GetText(), mvx::libtext::HelpEditCopy.GetText());
    OscilloscopeMenu::CreateMenu(GetDocument(), &menu);
    menu.Popup();
}
