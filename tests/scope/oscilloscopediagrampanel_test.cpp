// The diagram drawn into a picture from a known recording and read back at
// its pixels: the square wave's edges on their columns, the marker on its
// sample, the level bar at the part in view; zoom and marker by keys and
// the pointer; the picture saved and read back.

#include "scope/oscilloscopediagrampanel.h"

#include "gui/windowhelpers.h"
#include "scoperecording.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using scopetest::MakeRecording;

bool IsRed(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
}

// The channel colour within one pixel of (x, y), for lines the toolkit may
// place half a pixel either way.
bool RedNear(const wxImage& image, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (IsRed(image, x + dx, y + dy))
                return true;
    return false;
}

bool IsDark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64 && image.GetBlue(x, y) < 64;
}

class DiagramTest : public ::testing::Test {
protected:
    void SetUp() override {
        recording = MakeRecording(1000);
        frame = new wxFrame(nullptr, wxID_ANY, "diagram", wxPoint(20, 20), wxSize(640, 480));
        // On a host of its own, so that the frame's layout never sizes it.
        host = new wxPanel(frame);
        panel = new OscilloscopeDiagramPanel(recording.data.get(), nullptr, host);
        frame->Show();
        panel->Show();
        // A size of its own: the frame's client area comes with the window
        // manager's answer, at a time of its choosing.
        panel->SetSize(600, 440);
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetClientSize() == wxSize(600, 440); }, 5000))
            << "the panel never got its size";
    }
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
    }
    // The boxes the panel painted, for a test that watches its paints: the
    // fixture's, since a paint can still come while the frame goes, after
    // the test's own variables are gone.
    std::vector<wxRect> painted;
    wxImage Picture() {
        wxBitmap bitmap;
        panel->CreateBitmap(bitmap);
        return bitmap.ConvertToImage();
    }
    // Where the model puts sample time t and value v of channel 0.
    int ColumnOf(double t) const {
        const wxRect& d = panel->GetDiagramRect();
        const mvx::ScopeData& m = *recording.data;
        return d.x + int(std::floor(m.GetTimeOriginX() + t * (d.width - 1) / (10 * m.GetTimePerDiv())));
    }
    int RowOf(double v) const {
        const wxRect& d = panel->GetDiagramRect();
        const mvx::ScopeData& m = *recording.data;
        return d.y + int(std::floor(m.GetValueOriginY(0) - v * (d.height - 1) / (10 * m.GetScalePerDiv(0))));
    }

    scopetest::Recording recording;
    wxFrame* frame = nullptr;
    wxPanel* host = nullptr;
    OscilloscopeDiagramPanel* panel = nullptr;
};

TEST_F(DiagramTest, SquareWaveEdgesLandOnTheirColumns) {
    const wxImage image = Picture();
    ASSERT_TRUE(image.IsOk());
    const wxRect& d = panel->GetDiagramRect();
    ASSERT_GT(d.width, 300);
    const int high = RowOf(1.0);
    const int low = RowOf(-1.0);
    ASSERT_GT(low - high, 40);
    // Edges every second: 1 s down, 2 s up, ... each a vertical line on
    // the column of its sample, flat levels between them.
    for (int edge = 1; edge <= 9; ++edge) {
        const int x = ColumnOf(edge * 1.0);
        const bool down = edge % 2 == 1;
        SCOPED_TRACE(edge);
        EXPECT_TRUE(RedNear(image, x, (high + low) / 2)) << "edge line";
        EXPECT_FALSE(RedNear(image, x - 6, (high + low) / 2)) << "nothing before the edge";
        EXPECT_TRUE(RedNear(image, x - 6, down ? high : low)) << "level before";
        EXPECT_TRUE(RedNear(image, x + 6, down ? low : high)) << "level after";
        EXPECT_FALSE(RedNear(image, x + 6, down ? high : low)) << "no level after";
    }
    // Inside the diagram only: nothing red right of the last sample.
    EXPECT_FALSE(RedNear(image, d.GetRight() - 1, high));
}

// The refresh timer wakes the program only while something records or is
// left to draw; a change made while it rests is drawn on its next tick.
TEST_F(DiagramTest, RefreshTimerRestsWhileNothingRecordsOrChanges) {
    // As in the program, where idle events reach only the windows that ask.
    mvx::SendIdleEventsOnlyWhereAsked();
    struct AllIdleAgain {
        ~AllIdleAgain() { wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL); }
    } allIdleAgain;
    mvx::ScopeData& m = *recording.data;
    ASSERT_EQ(m.GetState(), mvx::ScopeData::Stopped);
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsRefreshTimerRunning(); }, 5000))
        << "the refresh timer keeps running over a stopped recording";
    m.SetTimePerDiv(0.5);
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(panel->IsRefreshTimerRunning()) << "a change did not wake the refresh";
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsRefreshTimerRunning(); }, 5000))
        << "the refresh timer did not rest once the change was drawn";
    m.SetState(mvx::ScopeData::Running);
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(panel->IsRefreshTimerRunning()) << "a started recording did not wake the refresh";
    const wxStopWatch watch;
    ASSERT_TRUE(guitest::WaitFor([&] { return watch.Time() > 5 * panel->GetRefreshPeriod(); }, 5000));
    EXPECT_TRUE(panel->IsRefreshTimerRunning()) << "the refresh rests while the recording runs";
    m.SetState(mvx::ScopeData::Stopped);
}

TEST_F(DiagramTest, MarkerSitsOnItsSample) {
    for (int64_t sample : {150, 425, 777}) {
        panel->SetMarker(sample);
        const wxImage image = Picture();
        const int x = ColumnOf(sample * 0.01);
        const wxRect& d = panel->GetDiagramRect();
        auto darkInColumn = [&](int column) {
            int n = 0;
            for (int y = d.y; y < d.GetBottom(); ++y)
                n += IsDark(image, column, y) ? 1 : 0;
            return n;
        };
        int best = 0;
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max(best, darkInColumn(x + dx));
        EXPECT_GT(best, d.height / 4) << sample;
        EXPECT_LT(darkInColumn(x + 8), d.height / 10) << sample;
    }
    panel->SetMarker(-1);
    EXPECT_EQ(panel->GetMarker(), -1);
    panel->SetMarker(5000);
    EXPECT_EQ(panel->GetMarker(), 999) << "clamped to the last sample";
}

TEST_F(DiagramTest, LevelBarShowsThePartInView) {
    struct Case {
        double perDiv, position;
        double from, to;  // fractions of the bar that are filled
    };
    // The recording lasts 10 s.
    const Case cases[] = {{1, 0, 0.0, 1.0}, {0.5, 0, 0.0, 0.5}, {0.5, -10, 0.5, 1.0}, {0.2, -20, 0.4, 0.6}};
    for (const Case& c : cases) {
        recording.data->SetTimePerDiv(c.perDiv);
        recording.data->SetTimePosition(c.position);
        const wxImage image = Picture();
        const wxRect bar = panel->GetLevelBarRect();
        ASSERT_GT(bar.width, 40);
        const int y = bar.y + bar.height / 2;
        auto filled = [&](double f) {
            const int x = bar.x + 2 + int(f * (bar.width - 5));
            return image.GetRed(x, y) < 230;
        };
        SCOPED_TRACE(c.perDiv);
        for (double f = 0.05; f < 1.0; f += 0.1) {
            const bool inside = f > c.from + 0.03 && f < c.to - 0.03;
            const bool outside = f < c.from - 0.03 || f > c.to + 0.03;
            if (inside) {
                EXPECT_TRUE(filled(f)) << f;
            }
            if (outside) {
                EXPECT_FALSE(filled(f)) << f;
            }
        }
    }
}

// A comment longer than the panel is wide goes on over more lines below
// the diagram; none of it is drawn past the right margin.
TEST_F(DiagramTest, LongCommentWrapsInsideThePanel) {
    recording.data->SetComment(
        "Simulated drive: start, ramp to fifty hertz, hold for five seconds, ramp down again and stop, all with "
        "the motor at its rated load");
    const wxImage image = Picture();
    const wxRect row = panel->GetCommentRect();
    EXPECT_GT(row.height, panel->GetCharHeight()) << "the comment is not on more lines";
    EXPECT_LT(row.GetBottom(), image.GetHeight());
    int rightmost = -1;
    for (int y = row.y; y <= row.GetBottom(); ++y)
        for (int x = 0; x < image.GetWidth() - 1; ++x)
            if (IsDark(image, x, y))
                rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, row.x) << "no comment drawn";
    EXPECT_LT(rightmost, image.GetWidth() - 10) << "the comment runs into the right margin";
}

// Measuring the texts costs a refresh more than the rest of it: a drawing
// lays the panel out again only when a label, a limit, the comment or the
// size changed, and then shows the change.
TEST_F(DiagramTest, LaysOutAgainOnlyWhenWhatItMeasuresChanges) {
    mvx::ScopeData& m = *recording.data;
    Picture();
    const int first = panel->GetLayoutCount();
    Picture();
    Picture();
    EXPECT_EQ(panel->GetLayoutCount(), first) << "an unchanged drawing measured its texts again";
    const wxString upper = panel->GetChannelRecord(0).upperLimit;
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
    } cases[] = {
        {"limits", [&] { m.SetScalePerDiv(50, 0); },
         [&] { return panel->GetChannelRecord(0).upperLimit != upper; }},
        {"comment",
         [&] {
             m.SetComment("Simulated drive: start, ramp to fifty hertz, hold for five seconds, ramp down again "
                          "and stop, all with the motor at its rated load");
         },
         [&] { return panel->GetCommentRect().height > panel->GetCharHeight(); }},
        {"size",
         [&] {
             panel->SetSize(500, 400);
             ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetClientSize() == wxSize(500, 400); }, 5000));
         },
         [&] { return panel->GetDiagramRect().GetRight() < 500; }},
    };
    for (const auto& c : cases) {
        const int before = panel->GetLayoutCount();
        c.change();
        Picture();
        EXPECT_EQ(panel->GetLayoutCount(), before + 1) << c.what;
        EXPECT_TRUE(c.shown()) << c.what << " not shown";
    }
}

TEST_F(DiagramTest, ReadOutGivesTheNearestSample) {
    Picture();
    const wxRect& d = panel->GetDiagramRect();
    const wxString text = panel->MakeReadOut(wxPoint(ColumnOf(2.5), d.y + 10));
    EXPECT_TRUE(text.StartsWith("Time = ")) << text;
    EXPECT_NE(text.Find("\nSpeed = "), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("\nCurrent = "), wxNOT_FOUND) << text;
    EXPECT_EQ(panel->MakeReadOut(wxPoint(2, 2)), wxString());
}

// A tick of a running recording paints what a tick changes: the curves,
// the level bar and the times, not the labels and limits beside them. A
// tick that changes the limits paints the whole panel.
TEST_F(DiagramTest, ATickPaintsWhatItChangesAndTheWholePanelWhenTheLimitsChange) {
    mvx::ScopeData& m = *recording.data;
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted.push_back(panel->GetUpdateRegion().GetBox());
        event.Skip();
    });
    panel->Refresh();
    ASSERT_TRUE(guitest::WaitFor([&] { return !painted.empty() && !panel->IsRefreshTimerRunning(); }, 5000));
    const wxRect whole(panel->GetClientSize());
    const wxRect changing = wxRect(panel->GetDiagramRect()).Inflate(1).Union(panel->GetLevelBarRect());
    ASSERT_LT(changing.GetBottom(), whole.GetBottom() - 2 * panel->GetCharHeight());
    m.SetState(mvx::ScopeData::Running);
    struct Stop {
        mvx::ScopeData& m;
        ~Stop() { m.SetState(mvx::ScopeData::Stopped); }
    } stop{m};
    painted.clear();
    ASSERT_TRUE(guitest::WaitFor([&] { return painted.size() >= 2; }, 5000)) << "no tick painted";
    for (const wxRect& box : painted) {
        SCOPED_TRACE(testing::Message() << box.x << "," << box.y << " " << box.width << "x" << box.height);
        EXPECT_GE(box.x, changing.x);
        EXPECT_GE(box.y, changing.y);
        EXPECT_LT(box.GetBottom(), whole.GetBottom() - 2 * panel->GetCharHeight()) << "the labels below";
    }
    m.SetScalePerDiv(m.GetScalePerDiv(0) * 2, 0);
    painted.clear();
    const auto paintedWhole = [&] { return std::find(painted.begin(), painted.end(), whole) != painted.end(); };
    EXPECT_TRUE(guitest::WaitFor(paintedWhole, 5000)) << "new limits did not paint the whole panel";
}

// The read-out under a resting pointer follows the recording on each
// refresh, taken from where the panel last saw the pointer: the refresh
// does not ask the display (the real pointer is away from the frame here).
TEST_F(DiagramTest, ReadOutFollowsTheRecordingWhereThePanelLastSawThePointer) {
    mvx::ScopeData& m = *recording.data;
    wxUIActionSimulator sim;
    sim.MouseMove(frame->ClientToScreen(wxPoint(-30, -30)));
    guitest::Yield();
    Picture();
    const wxRect& d = panel->GetDiagramRect();
    const wxPoint p(ColumnOf(2.5), d.y + 10);
    auto cross = [&](wxEventType type) {
        wxMouseEvent event(type);
        event.SetPosition(p);
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
    };
    cross(wxEVT_ENTER_WINDOW);
    cross(wxEVT_MOTION);
    const wxString before = panel->MakeReadOut(p);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(panel->GetToolTipText(), before);
    m.SetTimePerDiv(0.5);
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return panel->GetToolTipText() != before && panel->GetToolTipText() == panel->MakeReadOut(p); }, 5000))
        << "the read-out stayed \"" << panel->GetToolTipText() << "\"";
    // Once the pointer has left, a refresh leaves the read-out alone.
    const wxString left = panel->GetToolTipText();
    cross(wxEVT_LEAVE_WINDOW);
    m.SetTimePerDiv(1.0);
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsRefreshTimerRunning(); }, 5000)) << "the change was not drawn";
    EXPECT_NE(panel->MakeReadOut(p), left);
    EXPECT_EQ(panel->GetToolTipText(), left);
}

// The curves' bitmap is made once for a size and kept across refreshes;
// what the curves covered before is cleared, so a moved curve leaves
// nothing behind; a new size gets a new bitmap.
TEST_F(DiagramTest, CurveBitmapIsKeptWhileTheSizeStaysAndMovedCurvesLeaveNothing) {
    mvx::ScopeData& m = *recording.data;
    const wxImage first = Picture();
    const int made = panel->GetCurveBitmapCount();
    ASSERT_GT(made, 0);
    const int x = ColumnOf(1.5);  // on the low level between the first two edges
    const int oldLow = RowOf(-1.0);
    ASSERT_TRUE(RedNear(first, x, oldLow));
    m.SetScalePerDiv(1.0, 0);
    const int newLow = RowOf(-1.0);
    ASSERT_GT(newLow + 10, 0);
    ASSERT_LT(newLow, oldLow - 10);
    for (int refresh = 0; refresh < 3; ++refresh) {
        SCOPED_TRACE(refresh);
        const wxImage moved = Picture();
        EXPECT_EQ(panel->GetCurveBitmapCount(), made) << "a refresh at the same size made a new bitmap";
        EXPECT_TRUE(RedNear(moved, x, newLow)) << "the moved curve is missing";
        EXPECT_FALSE(RedNear(moved, x, oldLow)) << "the curve's old place was kept";
    }
    panel->SetSize(500, 400);
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetClientSize() == wxSize(500, 400); }, 5000));
    const wxImage smaller = Picture();
    EXPECT_EQ(panel->GetCurveBitmapCount(), made + 1) << "a new size kept the old bitmap";
    EXPECT_TRUE(RedNear(smaller, ColumnOf(1.5), RowOf(-1.0)));
    EXPECT_TRUE(RedNear(smaller, ColumnOf(2.5), RowOf(1.0)));
}

// A refresh lays the curves, the level bar and the times at the axis' ends
// over a kept background (grid, labels, limits, comment, ground markers):
// drawn once while what it shows stays, again when that changed, and the
// picture is always the one a full drawing gives.
TEST_F(DiagramTest, RefreshKeepsTheBackgroundUntilWhatItShowsChanges) {
    // Room for more samples, and in view when they come.
    scopetest::Recording growing = MakeRecording(1000, 4000);
    mvx::ScopeData& m = *growing.data;
    m.SetTimePerDiv(2.0);
    panel->SetScopeData(growing.data.get());
    recording = std::move(growing);
    uint32_t samples = 1000;
    auto record = [&](uint32_t more) {
        std::vector<double> row(4);
        for (uint32_t end = samples + more; samples < end; ++samples) {
            row = {scopetest::Square(samples), scopetest::Ramp(samples), 0.0, 0.0};
            recording.raw->AddSamplesWithStamp(row, scopetest::kStart + samples * scopetest::kStep);
        }
    };
    auto draw = [&](bool refresh) {
        wxBitmap bitmap(panel->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            if (refresh)
                panel->DrawRefresh(dc);
            else
                panel->Draw(dc);
        }
        return bitmap.ConvertToImage();
    };
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * size_t(a.GetWidth()) * size_t(a.GetHeight()), b.GetData());
    };
    wxImage shown = draw(true);
    int drawn = panel->GetBackgroundCount();
    ASSERT_EQ(drawn, 1);
    EXPECT_TRUE(same(shown, draw(false))) << "the first refresh differs from a full drawing";
    const struct {
        const char* what;
        std::function<void()> change;
        bool background;  // the background shows it
    } cases[] = {
        {"nothing", [] {}, false},
        {"more samples", [&] { record(300); }, false},
        {"time zoom", [&] { ASSERT_TRUE(panel->ZoomTime(-1, 6.0)); }, false},
        {"time shift", [&] { m.SetTimePosition(m.GetTimePosition() - 1); }, false},
        {"scale", [&] { m.SetScalePerDiv(1.0, 0); }, true},
        {"ground", [&] { m.SetPosition(2, 0); }, true},
        {"grid colour", [&] { panel->SetColour(OscilloscopeDiagramPanel::Grid, wxColour(0, 160, 0)); }, true},
        {"channel hidden", [&] { m.ShowChannel(1, false); }, true},
        {"comment", [&] { m.SetComment("Ramp at rated load"); }, true},
        {"size",
         [&] {
             panel->SetSize(520, 400);
             ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetClientSize() == wxSize(520, 400); }, 5000));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const wxImage refreshed = draw(true);
        const wxImage full = draw(false);
        EXPECT_TRUE(same(refreshed, full)) << "a refresh differs from a full drawing";
        EXPECT_EQ(panel->GetBackgroundCount(), drawn + (c.background ? 1 : 0))
            << (c.background ? "the background was not drawn anew" : "the background was drawn anew");
        if (std::string(c.what) != "nothing") {
            EXPECT_FALSE(same(refreshed, shown)) << "the refresh still shows the last picture";
        }
        drawn = panel->GetBackgroundCount();
        shown = refreshed;
        // Once more without a change: the background stays.
        EXPECT_TRUE(same(draw(true), refreshed));
        EXPECT_EQ(panel->GetBackgroundCount(), drawn);
    }
}

TEST_F(DiagramTest, ZoomStepsAlongTheTableAndKeepsTheAnchor) {
    mvx::ScopeData& m = *recording.data;
    // The whole recording is in view: coarser is refused.
    EXPECT_FALSE(panel->ZoomTime(1, 5.0));
    ASSERT_TRUE(panel->ZoomTime(-1, 5.0));
    EXPECT_DOUBLE_EQ(m.GetTimePerDiv(), 0.5);
    EXPECT_NEAR((m.GetTimeAxisStart() + m.GetTimeAxisEnd()) / 2, 5.0, 0.5);
    ASSERT_TRUE(panel->ZoomTime(-1, 5.0));
    EXPECT_DOUBLE_EQ(m.GetTimePerDiv(), 0.2);
    ASSERT_TRUE(panel->ZoomTime(1, 5.0));
    ASSERT_TRUE(panel->ZoomTime(1, 5.0));
    EXPECT_DOUBLE_EQ(m.GetTimePerDiv(), 1.0);
    EXPECT_DOUBLE_EQ(m.GetTimePosition(), 0.0);
    // Zooming in at the left end keeps the start in view.
    ASSERT_TRUE(panel->ZoomTime(-1, 0.0));
    EXPECT_DOUBLE_EQ(m.GetTimeAxisStart(), 0.0);
    EXPECT_TRUE(panel->ShiftTime(3));
    EXPECT_DOUBLE_EQ(m.GetTimePosition(), -3.0);
    EXPECT_TRUE(panel->ShiftTime(-5));
    EXPECT_DOUBLE_EQ(m.GetTimePosition(), 0.0) << "never before the start";
    EXPECT_FALSE(panel->ShiftTime(-1));
}

// Simulated keys and pointer: run alone, 20 times, under the X display.
TEST_F(DiagramTest, KeysAndPointerZoomAndMoveTheMarker) {
    mvx::ScopeData& m = *recording.data;
    Picture();
    // The simulated keys go where the window manager puts the keyboard.
    frame->Raise();
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }, 5000)) << "the frame never got the keyboard";
    panel->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == panel; }, 5000)) << "no focus";
    wxUIActionSimulator sim;
    sim.Char('+');
    ASSERT_TRUE(guitest::WaitFor([&] { return m.GetTimePerDiv() == 0.5; }, 5000)) << "'+' did not zoom in";
    sim.Char('-');
    ASSERT_TRUE(guitest::WaitFor([&] { return m.GetTimePerDiv() == 1.0; }, 5000)) << "'-' did not zoom out";
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetMarker() == 500; }, 5000))
        << "the first arrow puts the marker in the middle, at " << panel->GetMarker();
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetMarker() == 501; }, 5000)) << panel->GetMarker();
    sim.Char(WXK_LEFT, wxMOD_SHIFT);
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetMarker() == 491; }, 5000)) << panel->GetMarker();
    sim.Char(WXK_HOME);
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetMarker() == 0; }, 5000)) << panel->GetMarker();

    // A click on the diagram puts the marker on the sample under it.
    const wxRect& d = panel->GetDiagramRect();
    const int x = ColumnOf(3.0);
    sim.MouseMove(panel->ClientToScreen(wxPoint(x, d.y + d.height / 3)));
    guitest::Yield();
    sim.MouseClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return std::abs(panel->GetMarker() - 300) <= 1; }, 5000))
        << "click set the marker to " << panel->GetMarker();
    sim.MouseMove(frame->ClientToScreen(wxPoint(-30, -30)));
    guitest::Yield();
}

TEST_F(DiagramTest, SavedPictureReadsBackWithItsSize) {
    wxImage::AddHandler(new wxPNGHandler);
    const wxString dir = testenv::MakeTempDir();
    for (wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_BMP}) {
        const wxString path = dir + (type == wxBITMAP_TYPE_PNG ? "/d.png" : "/d.bmp");
        wxString error;
        ASSERT_TRUE(panel->SaveImage(path, type, &error)) << error;
        wxImage back;
        ASSERT_TRUE(back.LoadFile(path, type));
        EXPECT_EQ(back.GetSize(), panel->GetClientSize());
        const wxImage drawn = Picture();
        const int x = ColumnOf(0.5);
        const int y = RowOf(1.0);
        EXPECT_EQ(RedNear(back, x, y), RedNear(drawn, x, y));
        EXPECT_TRUE(RedNear(back, x, y));
    }
}

TEST_F(DiagramTest, FailedPictureSaveSaysSoAndKeepsTheOldFile) {
    const std::string dir = testenv::MakeTempDir();
    const std::string path = dir + "/old.bmp";
    ASSERT_TRUE(testenv::WriteFileBytes(path, "the old picture"));
    wxString error;
    // A full disk: the new picture cannot be written.
    EXPECT_TRUE(testenv::WithFileSizeLimit(4096, [&] { return !panel->SaveImage(path, wxBITMAP_TYPE_BMP, &error); }));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testenv::ReadFileBytes(path), "the old picture");
    EXPECT_FALSE(panel->SaveImage(dir + "/missing/d.png", wxBITMAP_TYPE_PNG, &error));
}

TEST_F(DiagramTest, DetachedOrSmallDiagramDrawsOnlyTheBackground) {
    panel->SetScopeData(nullptr);
    wxImage image = Picture();
    const wxSize s = image.GetSize();
    EXPECT_EQ(image.GetRed(s.x / 2, s.y / 2), 255);
    panel->SetScopeData(recording.data.get());
    panel->SetSize(180, 300);
    image = Picture();
    for (int x = 1; x < image.GetWidth() - 1; x += 7)
        for (int y = 1; y < image.GetHeight() - 1; y += 7)
            ASSERT_FALSE(IsRed(image, x, y));
}

TEST_F(DiagramTest, MissingUpdateIntervalIsWrittenWithItsDefault) {
    EXPECT_EQ(panel->GetRefreshPeriod(), 100);
}

}  // namespace
