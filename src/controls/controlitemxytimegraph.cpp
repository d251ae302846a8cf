/*
 * Samples parameters of the document in pairs from a repeating timer and hands them to a graph
 * child window as points. Each tick runs Step(), which asks the document to read the parameters
 * and then takes the points through AddPoints(), directly for a short period or by way of a
 * one-shot second timer for a longer one. The points come from the values the document holds at
 * that moment, not from the read calls. The pause flag, toggled from the context menu, stops the
 * points but not the reads.
 */
#include "controls/controlitemxytimegraph.h"

#include "controls/controlitemtimegraph.h"
#include "core/clocaleguard.h"
#include "documents/inverterdocument.h"
#include "gui/popupmenu.h"
#include "gui/xygraph.h"
#include "texts/apptexts.h"

#include <clocale>
#include <cmath>
#include <limits>

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemXYTimeGraph, ControlItem);

// Two checks end the construction early, with an error text set, no timer running and SetValid()
// not reached. Without a document m_graph stays null too, which is why the other methods test it;
// a bad sampling rate leaves an empty graph in place.
ControlItemXYTimeGraph::ControlItemXYTimeGraph(const PropertyMap& attributes, InverterDocument* document,
                                               wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style, const wxString& name)
    : ControlItem(attributes, document, parent, id, attributes.GetScaledPoint(pos), attributes.GetScaledSize(size),
                  style, name),
      m_timer(this, ID_TIME_GRAPH_TIMER),
      m_delayTimer(this, ID_TIME_GRAPH_DELAY_TIMER) {
    for (unsigned i = 0; i < 4; ++i) {
        // The attribute names count from 1, so index 0 takes "x1id" and "y1id". An absent id
        // becomes 0, which Step() does not read.
        m_xIds[i] = attributes.GetULong(wxString::Format("x%uid", i + 1), 0);
        m_yIds[i] = attributes.GetULong(wxString::Format("y%uid", i + 1), 0);
    }
    if (!document) {
        SetErrorText(apptext::ErrorE1007.GetText());
        return;
    }
    mv::CLocaleGuard locale(LC_ALL);
    m_graph = new mvx::XYGraphControl(this, wxID_ANY, wxString(), wxPoint(0, 0), GetClientSize(),
                                      IsTransparent() ? wxTRANSPARENT_WINDOW : 0, L"XYGraphControl");
    m_graph->ReserveSeries(attributes.GetULong("samples", 0));
    if (GetBackgroundColour().IsOk())
        m_graph->SetBackgroundColour(GetBackgroundColour());
    const wxColour colours[] = {*wxRED, *wxBLUE, *wxGREEN, *wxBLACK};
    for (unsigned i = 0; i < 4; ++i) {
        m_graph->SetSeriesColour(i, attributes.GetColour(wxString::Format("color%u", i + 1), colours[i]));
        m_graph->SetSeriesLineWidth(i, attributes.GetLong(wxString::Format("width%u", i + 1), 1));
    }
    m_graph->SetAxisColour(attributes.GetColour("bordercolor", *wxBLACK));
    const double xmin = attributes.GetDouble("xmin", 0.0);
    const double xmax = attributes.GetDouble("xmax", 1.0);
    const double ymin = attributes.GetDouble("ymin", 0.0);
    const double ymax = attributes.GetDouble("ymax", 1.0);
    for (unsigned i = 0; i < 2; ++i)
        m_graph->SetSeriesRange(i, xmin, ymin, xmax, ymax);
    // The rate is a period in seconds. Its default of -1 fails the test below, so an absent
    // attribute is reported like a bad one. The least value, 0.001, becomes 1 ms, so the cast to
    // int further down cannot give a period of 0.
    const double samplingRate = attributes.GetDouble("samplingRate", -1.0);
    // NaN and infinity fail the test too: neither gives a period.
    if (!(samplingRate >= kLeastSamplingRate) || !std::isfinite(samplingRate)) {
        SetErrorText(apptext::ErrorE1009.GetText(L"samplingRate"));
        return;
    }
    Bind(wxEVT_TIMER, &ControlItemXYTimeGraph::OnTimer, this, ID_TIME_GRAPH_TIMER);
    Bind(wxEVT_TIMER, &ControlItemXYTimeGraph::OnDelayTimer, this, ID_TIME_GRAPH_DELAY_TIMER);
    Bind(wxEVT_CONTEXT_MENU, &ControlItemXYTimeGraph::OnContextMenu, this);
    Bind(wxEVT_MENU, &ControlItemXYTimeGraph::OnPause, this, ID_TIME_GRAPH_PAUSE);
    // A period beyond int's milliseconds is cut to the longest one.
    const double period = std::min(samplingRate * 1000, static_cast<double>(std::numeric_limits<int>::max()));
    // Started once the handlers are bound. The cast drops fractions of a millisecond: 0.0625 s is
    // 62.5 and runs at 62 ms.
    m_timer.Start(static_cast<int>(period), wxTIMER_CONTINUOUS);
    SetValid();
}

// Both timers send their events to this item, so they stop before any part of it is destroyed.
ControlItemXYTimeGraph::~ControlItemXYTimeGraph() {
    m_timer.Stop();
    m_delayTimer.Stop();
}

void ControlItemXYTimeGraph::Step() {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    // The reads come before the pause test, so a paused item goes on requesting its values.
    for (unsigned i = 0; i < 4; ++i) {
        if (m_xIds[i] != 0)
            document->ReadParameter(m_xIds[i]);
        if (m_yIds[i] != 0)
            document->ReadParameter(m_yIds[i]);
    }
    if (m_paused)
        return;
    // A slow period lets the answers come in before the points are taken;
    // the GUI thread goes on meanwhile.
    if (m_timer.GetInterval() > kSlowPeriodMs) {
        // A delay already under way is left alone, since starting it again would push the sample
        // back. With a period of 200 ms the points follow about 100 ms after the reads, ahead of
        // the next tick; at exactly 150 ms Step() takes them itself.
        if (!m_delayTimer.IsRunning())
            m_delayTimer.StartOnce(kSlowSampleDelayMs);
        return;
    }
    AddPoints();
}

// Tests the pause again because the user can pause between Step() and the end of the delay.
void ControlItemXYTimeGraph::AddPoints() {
    InverterDocument* document = GetDocument();
    if (!document || !m_graph || m_paused)
        return;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (unsigned i = 0; i < 2; ++i) {
        if (m_xIds[i] == 0 || !document->HasParameter(m_xIds[i]))
            continue;
        // NaN is the fallback where no number is available, because a 0 would look like a measured
        // value.
        const double x = document->GetParameterValue(m_xIds[i], L"value", mv::Value()).GetDouble(kNaN);
        const double y = document->GetParameterValue(m_yIds[i], L"value", mv::Value()).GetDouble(kNaN);
        m_graph->AddPoint(i, x, y);
    }
    m_graph->Refresh(true);
}

void ControlItemXYTimeGraph::OnTimer(wxTimerEvent&) { Step(); }

void ControlItemXYTimeGraph::OnDelayTimer(wxTimerEvent&) { AddPoints(); }

void ControlItemXYTimeGraph::OnContextMenu(wxContextMenuEvent&) {
    mvx::PopupMenu menu(this);
    menu.AppendCheckItem(ID_TIME_GRAPH_PAUSE, timegraphtext::Pause.GetText(), timegraphtext::PauseHelp.GetText());
    menu.Check(ID_TIME_GRAPH_PAUSE, m_paused);
    menu.Popup();
}

// The curve is cleared on resuming, not on pausing: it stays on view during the pause, and points
// from before the gap do not mix with new ones.
void ControlItemXYTimeGraph::TogglePause() {
    const bool wasPaused = m_paused;
    m_paused = !m_paused;
    if (wasPaused && m_graph)
        m_graph->ClearSeries();
}

void ControlItemXYTimeGraph::OnPause(wxCommandEvent&) { TogglePause(); }

void ControlItemXYTimeGraph::SetZoom(double zoom, int originX, int originY) {
    // The base class goes first, so that the client size read below is the one that holds after
    // the zoom.
    ControlItem::SetZoom(zoom, originX, originY);
    if (!m_graph)
        return;
    m_graph->SetSize(GetClientSize());
    m_graph->Move(0, 0);
    m_graph->Refresh(true);
}
