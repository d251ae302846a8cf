// A value dragged with the real pointer from one cell of the grid onto
// another: taken when the units agree, refused when they differ.

#include "gridfixture.h"

#include "comm/driveids.h"
#include "documents/propertynames.h"
#include "gui/mousetest.h"
#include "shell/dataobjects.h"



#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using gridtest::GridTest;

namespace {

using SPF::Id::kMaxFrequency;  // Hz
using SPF::Id::kRampUpTime;    // s

// Moves the pointer from the press to the target while the toolkit's drag
// loop runs, which the test itself cannot do: the loop runs inside the
// grid's handler of the press, and the program's own timers wait for it.
// A thread of its own moves the pointer through the X server, in steps,
// and lets the button go once the pointer has rested over the target; the
// release is repeated until the test says the drag has ended, for a drag
// that took the first one before it had the pointer. Every stage has its
// own limit, so the button never stays down.
class DragScript {
public:
    DragScript(const wxPoint& from, const wxPoint& to) : m_from(from), m_to(to) {}
    ~DragScript() { Join(); }
    void Start() { m_thread = std::thread([this] { Run(); }); }
    void Began() { m_began = true; }
    void Ended() { m_ended = true; }
    void Join() {
        m_ended = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool HasBegun() const { return m_began; }

private:
    static void Xdo(const wxString& command) {
        const wxString line = "xdotool " + command + " >/dev/null 2>&1";
        if (std::system(line.utf8_str()) != 0)
            return;
    }
    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void MoveTo(const wxPoint& at) { Xdo(wxString::Format("mousemove %d %d", at.x, at.y)); }
    void Run() {
        // Pixels past the grid's threshold, inside the source cell.
        for (int i = 1; i <= 40 && !m_began; ++i) {
            MoveTo(m_from + wxPoint(std::min(4 * i, 24), 0));
            Pause(50);
        }
        if (m_began) {
            constexpr int kSteps = 10;
            for (int i = 1; i <= kSteps; ++i) {
                MoveTo(wxPoint(m_from.x + (m_to.x - m_from.x) * i / kSteps, m_from.y + (m_to.y - m_from.y) * i / kSteps));
                Pause(40);
            }
            for (int i = 0; i < 6; ++i) {
                MoveTo(m_to + wxPoint(i % 2, 0));
                Pause(60);
            }
        }
        for (int i = 0; i < 30; ++i) {
            Xdo("mouseup 1");
            if (m_ended)
                break;
            Pause(200);
            MoveTo(m_to + wxPoint(i % 2, 1));
        }
    }

    wxPoint m_from;
    wxPoint m_to;
    std::atomic<bool> m_began{false};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

class GridPointerDrag : public GridTest {
protected:
    wxPoint CentreOf(uint32_t id, const wchar_t* key) {
        const wxRect cell = grid->CellToRect(grid->FindRow(id), grid->FindColumn(key));
        int x = 0;
        int y = 0;
        grid->CalcScrolledPosition(cell.GetLeft() + cell.GetWidth() / 2, cell.GetTop() + cell.GetHeight() / 2, &x, &y);
        return wxPoint(x, y);
    }
};

TEST_F(GridPointerDrag, AValueIsDroppedOnACellOfTheSameUnitOnly) {
    KestroDeviceDocument* doc = OpenFile();
    ASSERT_TRUE(doc->IsDataSetSelectEnabled());
    InverterParameterObjectVector& v = Vector();
    struct Case {
        const char* name;
        uint32_t source;
        uint32_t target;
        double expected;  // "value_2" of the target afterwards
    };
    const Case cases[] = {
        {"same unit", kMaxFrequency, kMaxFrequency, 50},
        {"other unit", kRampUpTime, kMaxFrequency, 40},
    };
    DragScript* current = nullptr;
    grid->Bind(wxEVT_GRID_CELL_BEGIN_DRAG, [&current](wxGridEvent& e) {
        if (current)
            current->Began();
        e.Skip();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.SetProperty(kMaxFrequency, prop::kValue, mv::Value(50.0));
        v.SetProperty(kMaxFrequency, prop::kValue2, mv::Value(40.0));
        v.SetProperty(kRampUpTime, prop::kValue, mv::Value(3.0));
        grid->SetupParValue(doc, -1);
        frame->Raise();
        ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); })) << "the frame did not come to the front";
        grid->MakeCellVisible(grid->FindRow(c.source), 0);
        grid->MakeCellVisible(grid->FindRow(c.target), 0);
        guitest::Yield();
        wxWindow* cells = grid->GetGridWindow();
        const wxPoint from = CentreOf(c.source, prop::kValue);
        const wxPoint to = CentreOf(c.target, prop::kValue2);
        ASSERT_TRUE(mousetest::MoveTo(cells, from)) << "the pointer did not reach the source cell";
        // In screen coordinates: the thread reads no window.
        DragScript script(cells->ClientToScreen(from), cells->ClientToScreen(to));
        current = &script;
        mousetest::Press();
        script.Start();
        const bool ended = guitest::WaitFor([&] { return script.HasBegun() && !DataObjectValue::HasDraggedUnit(); }, 10000);
        script.Ended();
        script.Join();
        current = nullptr;
        EXPECT_TRUE(script.HasBegun()) << "no drag began";
        EXPECT_TRUE(ended) << "the drag did not end";
        if (c.expected == 50) {
            EXPECT_TRUE(guitest::WaitFor([&] { return doc->GetParameterDouble(c.target, prop::kValue2, 0) == 50; }))
                << "the value was not dropped";
        }
        guitest::Yield();
        EXPECT_EQ(doc->GetParameterDouble(c.target, prop::kValue2, 0), c.expected);
        // The pointer leaves the grid, so that the next case starts afresh.
        ASSERT_TRUE(mousetest::MoveTo(frame, wxPoint(5, 5)));
    }
}

}  // namespace
