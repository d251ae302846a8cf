// All drawn instruments and bars together on one frame, painted by the
// toolkit on a real window as a control panel shows them.
#include "gui/bargraph.h"
#include "gui/circularmeter.h"
#include "gui/gradientbutton.h"
#include "gui/statusbar.h"
#include "gui/taskbar.h"
#include "gui/taskbaritemgroup.h"
#include "gui/xygraph.h"

#include "drawingtest.h"
#include "guifixture.h"

#include <wx/artprov.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cmath>
#include <map>

namespace {

class InstrumentPanel : public GuiTest {};

// Packs a colour with red in the lowest byte, then green, then blue: (255, 250, 225) becomes
// 0xE1FAFF. Each part must lie in 0 to 255, as a larger one would spill into the next.
uint32_t Packed(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// Builds the controls first, then counts their paint events, and only then shows the frame, so
// that the very first paint is counted too.
TEST_F(InstrumentPanel, EveryControlPaintsOnAShownFrame) {
    drawingtest::FramePtr frame = drawingtest::MakeFrame(wxSize(1000, 640));
    auto* panel = new wxPanel(frame.get());
    panel->SetBackgroundColour(wxColour(236, 236, 236));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    panel->SetSizer(row);

    auto* bar = new mvx::TaskBar(panel);
    row->Add(bar, 0, wxEXPAND | wxALL, 4);
    const wxBitmap icon = wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MENU, wxSize(16, 16));
    // The number returned here, not the 101 passed in, is what finds and expands the group and
    // what the last check compares.
    const int drive = bar->AddGroup(101, "group", "Drive");
    auto* group = dynamic_cast<mvx::TaskBarItemGroup*>(bar->FindGroup(drive));
    group->AddItem(201, "Connect", icon);
    group->AddItem(202, "Read parameters", icon);
    group->AddItem(203, "Record signals", icon);
    const int files = bar->AddGroup(102, "group", "Files");
    dynamic_cast<mvx::TaskBarItemGroup*>(bar->FindGroup(files))->AddItem(301, "Open", icon);
    bar->ExpandGroup(drive);

    auto* column = new wxBoxSizer(wxVERTICAL);
    // The only entry of the row with a proportion, so the graph column takes the spare width.
    row->Add(column, 1, wxEXPAND | wxALL, 4);
    auto* graph = new mvx::XYGraphControl(panel, wxID_ANY, "graph", wxDefaultPosition, wxSize(420, 300));
    graph->SetBackgroundColour(*wxWHITE);
    graph->ReserveSeries(400);
    const wxColour colours[] = {*wxRED, *wxBLUE, wxColour(0, 150, 0)};
    // The amplitudes are 1, 0.75 and 0.5, so the curves stay inside the range of -1.2 to 1.2, and
    // x runs from 0 to 399 within 0 to 400. Each series gets as many points as were reserved.
    for (unsigned s = 0; s < 3; ++s) {
        graph->SetSeriesRange(s, 0, -1.2, 400, 1.2);
        graph->SetSeriesColour(s, colours[s]);
        graph->SetSeriesLineWidth(s, s == 0 ? 2 : 1);
        for (int i = 0; i < 400; ++i)
            graph->AddPoint(s, i, std::sin(i * 0.02 * (s + 1)) * (1.0 - 0.25 * s));
    }
    column->Add(graph, 1, wxEXPAND);
    auto* button = new wxGradientButton(panel, wxID_ANY, "Gradient button", wxDefaultPosition, wxSize(160, 28));
    column->Add(button, 0, wxTOP, 8);

    PropertyMap speed;
    speed.Set("limit_lo", 0.0);
    speed.Set("limit_hi", 3000.0);
    speed.Set("label", "Motor speed");
    speed.Set("unit", "rpm");
    speed.Set("show extra unit", true);
    speed.Set("color label", Packed(90, 90, 90));
    auto* meter = new mvx::CircularMeter(speed, panel, wxID_ANY, wxDefaultPosition, wxSize(240, 240));
    // Set after construction, so the pointer has to travel to 1730 and the test must wait for it
    // below. The gauge gets its value through its property map instead.
    meter->SetValue(1730);
    PropertyMap load;
    load.Set("start value", -50.0);
    load.Set("end value", 50.0);
    load.Set("marker increment", 10.0);
    load.Set("thick marker factor", uint32_t(5));
    load.Set("scale text factor", uint32_t(1));
    load.Set("value", 12.5);
    load.Set("gauge style", int32_t(1));
    load.Set("color gauge background", Packed(255, 250, 225));
    load.Set("label", "Torque");
    auto* gauge = new mvx::CircularGaugeControl(load, panel, wxID_ANY, wxDefaultPosition, wxSize(160, 160));
    auto* gauges = new wxBoxSizer(wxVERTICAL);
    gauges->Add(meter, 0, wxALL, 4);
    gauges->Add(gauge, 0, wxALL, 4);
    row->Add(gauges, 0, wxEXPAND);

    auto* level = new mvx::BarGraphControl(panel, wxID_ANY, "DC link 62 %", wxDefaultPosition, wxSize(110, 400));
    level->SetBackgroundColour(wxColour(250, 250, 250));
    level->SetMaximum(100, false);
    level->SetValue(62, false);
    level->SetBarColour(wxColour(70, 130, 200), false);
    row->Add(level, 0, wxALL, 4);

    auto* status = new mvx::StatusBar(frame.get());
    frame->SetStatusBar(status);
    status->SetStatusText("Ready");
    status->SetConnectionState(mvx::StatusBar::Connected);
    // ChangeValue sets the text without sending a text event, as SetValue would.
    status->GetTextField(5)->ChangeValue("Drive 1");
    status->GetGaugeField()->SetValue(40);

    std::map<wxWindow*, int> paints;
    // The window pointer is captured by value, since the loop variable changes with each pass,
    // while the map is shared by reference.
    for (wxWindow* w : std::initializer_list<wxWindow*>{graph, meter, gauge, level, button, group->GetHeaderButton()})
        w->Bind(wxEVT_PAINT, [&paints, w](wxPaintEvent& e) {
            ++paints[w];
            // Handlers bound at run time are called before the control's own; without Skip the
            // event would end here and the control would not draw itself.
            e.Skip();
        });
    ASSERT_TRUE(drawingtest::ShowAndSettle(frame.get()));
    frame->Layout();
    // A window enters the map with its first paint, so six entries mean that each of the six
    // listed windows was painted at least once.
    EXPECT_TRUE(guitest::WaitFor([&] { return paints.size() == 6; }));
    // The meter's pointer glides to its value and comes to rest.
    EXPECT_TRUE(guitest::WaitFor([&] { return !meter->IsPointerMoving(); }, 5000));
    // The value given to SetValue can be read back from the meter's properties once the pointer
    // rests.
    EXPECT_DOUBLE_EQ(meter->GetProperties().GetDouble("value"), 1730.0);
    EXPECT_EQ(bar->GetExpandedGroup(), drive);
}

}  // namespace
