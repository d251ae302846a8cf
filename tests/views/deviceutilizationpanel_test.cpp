// The device utilisation panel and its hosts against the drive peer: the
// counters as times in the tables, the series behind the pie and the bar
// charts following each block that arrives, the chart visibility rules,
// and a panel moved between documents.

#include "controls/errorpeerfixture.h"
#include "gui/barchart.h"
#include "views/deviceutilizationframe.h"
#include "views/deviceutilizationmainpanel.h"
#include "views/deviceutilizationpanel.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/radiobox.h>

#include <algorithm>

namespace {

using errortest::ErrorPeerTest;

drivepeer::Bytes Words(const std::vector<uint32_t>& words) {
    drivepeer::Bytes bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return bytes;
}

class DeviceUtilizationPanelTest : public ErrorPeerTest {
protected:
    // Load block 1 (indexes 31.. and 41..) and block 2 (51.. and 61..).
    void SetLoad(const std::vector<uint32_t>& block1, const std::vector<uint32_t>& block2) {
        peer->WithState([&](drivepeer::DriveState& s) {
            s.tables[205] = Words(block1);
            s.tables[206] = Words(block2);
        });
    }
    DeviceUtilizationPanel* MakePanel() {
        auto* panel = new DeviceUtilizationPanel(document.get(), host, "panel");
        Place(panel);
        return panel;
    }
    static std::vector<double> Values(const std::vector<wxChartSliceData>& slices) {
        std::vector<double> values;
        for (const wxChartSliceData& s : slices) values.push_back(s.GetValue());
        return values;
    }
    static std::vector<double> Doubles(const std::vector<uint32_t>& words, size_t first, size_t count) {
        return std::vector<double>(words.begin() + first, words.begin() + first + count);
    }
};

const std::vector<uint32_t> kBlock1 = {3600, 59, 360000, 1, 2, 3, 4, 10, 20, 30, 40, 50, 60, 70};
const std::vector<uint32_t> kBlock2 = {100, 200, 300, 400, 500, 600, 700, 7, 6, 5, 4, 3, 2, 1};

TEST_F(DeviceUtilizationPanelTest, TheTablesShowTheCountersAsTimes) {
    Connect();
    SetLoad(kBlock1, kBlock2);
    DeviceUtilizationPanel* panel = MakePanel();
    wxGrid* load = panel->GetUtilizationGrid();
    ASSERT_TRUE(guitest::WaitFor([&] { return load->GetCellValue(0, 0) == L"1:00:00"; }, 20000))
        << "the load table was not filled from the drive";
    EXPECT_EQ(load->GetCellValue(1, 0), L"0:00:59");
    EXPECT_EQ(load->GetCellValue(2, 0), L"100:00:00");
    EXPECT_EQ(load->GetCellValue(0, 1), L"0:00:10");
    EXPECT_EQ(load->GetCellValue(0, 2), L"0:01:40");
    EXPECT_EQ(load->GetCellValue(6, 3), L"0:00:01");
    // Each heading names the series its column shows: indexes 31.. are the
    // rated motor current's, 41.. the inverter's.
    EXPECT_EQ(load->GetColLabelValue(0), L"Motor current");
    EXPECT_EQ(load->GetColLabelValue(1), L"Inverter current");
    EXPECT_EQ(load->GetColLabelValue(2), L"Nominal power");
    EXPECT_EQ(load->GetColLabelValue(3), L"Nominal frequency");
    EXPECT_EQ(panel->GetTemperatureGrid()->GetNumberRows(), 8);
    // Series 1 takes the labels of 31.. and the values of 41...
    ASSERT_TRUE(guitest::WaitFor([&] { return Values(panel->GetSeries(1)) == Doubles(kBlock1, 7, 7); }));
    EXPECT_EQ(panel->GetSeries(1)[3].GetColor(), DeviceUtilizationPanel::SliceColour(3));
}

// A drive of many hours: the columns grow to the run times they show.
TEST_F(DeviceUtilizationPanelTest, TheColumnsGrowToLongRunTimes) {
    Connect();
    std::vector<uint32_t> many(kBlock1.size(), 0xFFFFFFF0u);
    SetLoad(many, many);
    // The temperature block (its nine words) as well.
    peer->WithState([&](drivepeer::DriveState& s) { s.tables[204] = Words(std::vector<uint32_t>(9, 0xFFFFFFF0u)); });
    DeviceUtilizationPanel* panel = MakePanel();
    for (wxGrid* grid : {panel->GetTemperatureGrid(), panel->GetUtilizationGrid()}) {
        ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetCellValue(1, 0) == L"1193046:28:00"; }, 20000))
            << "the table was not filled from the drive";
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
            int wanted = grid->GetColLabelSize() > 0 ? grid->GetTextExtent(grid->GetColLabelValue(c)).GetWidth() : 0;
            for (int r = 0; r < grid->GetNumberRows(); ++r)
                wanted = std::max(wanted, grid->GetTextExtent(grid->GetCellValue(r, c)).GetWidth());
            EXPECT_GE(grid->GetColSize(c), wanted + 4) << "column " << c;
        }
    }
}

TEST_F(DeviceUtilizationPanelTest, TheChartsFollowNewCounters) {
    Connect();
    SetLoad(std::vector<uint32_t>(14, 0), std::vector<uint32_t>(14, 0));
    DeviceUtilizationPanel* panel = MakePanel();
    wxBarChartCtrl* power = panel->GetBarChart(2);
    ASSERT_TRUE(power);
    SetLoad(kBlock1, kBlock2);
    document->ReadParameter(0x1E001E);
    document->ReadParameter(0x1E0032);
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return wxBarChartCtrl::ValuesOf(power->GetData()) == Doubles(kBlock2, 0, 7); }, 20000))
        << "the bar chart kept its old values";
    EXPECT_EQ(wxBarChartCtrl::ValuesOf(panel->GetBarChart(0)->GetData()), Doubles(kBlock1, 0, 7));
    EXPECT_EQ(power->GetData().GetDatasets().front()->GetName(), L"Motornennleistung");
    // The pie shows the chosen series once the queued choice has run.
    panel->GetChartChoice()->SetSelection(2);
    wxCommandEvent choose(wxEVT_CHOICE, ID_UTILIZATION_CHOICE);
    panel->GetChartChoice()->ProcessWindowEvent(choose);
    EXPECT_EQ(Values(panel->GetPieData()->GetSlices()), Doubles(kBlock2, 0, 7));
}

TEST_F(DeviceUtilizationPanelTest, OneChartIsVisibleAtATime) {
    Connect();
    DeviceUtilizationPanel* panel = MakePanel();
    auto select = [&](int type, int choice) {
        panel->GetChartType()->SetSelection(type);
        panel->GetChartChoice()->SetSelection(choice);
        wxCommandEvent event(wxEVT_RADIOBOX, ID_UTILIZATION_CHART_TYPE);
        panel->GetChartType()->ProcessWindowEvent(event);
    };
    select(1, 3);
    for (size_t i = 0; i < DeviceUtilizationPanel::kSeriesCount; ++i)
        EXPECT_EQ(panel->GetBarChart(i)->IsShown(), i == 3) << "bar chart " << i;
    EXPECT_FALSE(panel->GetPieChart()->IsShown());
    select(0, 3);
    EXPECT_TRUE(panel->GetPieChart()->IsShown());
    for (size_t i = 0; i < DeviceUtilizationPanel::kSeriesCount; ++i)
        EXPECT_FALSE(panel->GetBarChart(i)->IsShown()) << "bar chart " << i;
}

TEST_F(DeviceUtilizationPanelTest, APanelMovesToAnotherDocument) {
    Connect();
    SetLoad(std::vector<uint32_t>(14, 0), std::vector<uint32_t>(14, 0));
    DeviceUtilizationPanel* panel = MakePanel();
    wxGrid* load = panel->GetUtilizationGrid();
    ASSERT_TRUE(guitest::WaitFor([&] { return load->GetCellValue(0, 2) == L"0:00:00"; }, 20000));
    // Detached with a block on its way: the panel keeps what it showed.
    SetLoad(kBlock1, kBlock2);
    errortest::PassWatcher watcher(document.get(), 0x1E0032);
    document->ReadParameter(0x1E0032);
    panel->SetDocument(nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return watcher.count > 0; }, 20000));
    guitest::Yield();
    EXPECT_EQ(load->GetCellValue(0, 2), L"0:00:00");
    // Given the document again, it follows its blocks.
    panel->SetDocument(document.get());
    document->ReadParameter(0x1E0032);
    ASSERT_TRUE(guitest::WaitFor([&] { return load->GetCellValue(0, 2) == L"0:01:40"; }, 20000))
        << "the panel did not follow the document it was given";
}

TEST_F(DeviceUtilizationPanelTest, TheHostsHoldThePanel) {
    Connect();
    auto* frame = new DeviceUtilizationFrame(document.get(), nullptr, nullptr, L"DeviceUtilization");
    wxWeakRef<DeviceUtilizationFrame> alive(frame);
    ASSERT_TRUE(frame->GetUtilizationPanel());
    EXPECT_EQ(frame->GetUtilizationPanel()->GetDocument(), document.get());
    ASSERT_TRUE(frame->GetMenuBar());
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), L"&Device Utilization");
    frame->SetDocument(nullptr);
    EXPECT_FALSE(frame->GetUtilizationPanel()->GetDocument());
    frame->Destroy();
    ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));

    auto* main = new DeviceUtilizationMainPanel(document.get(), host, "panel");
    Place(main);
    ASSERT_TRUE(main->GetUtilizationPanel());
    main->SetDocument(nullptr);
    EXPECT_FALSE(main->GetUtilizationPanel()->GetDocument());
}

// In a centre just wider than its title and the margin before it, the
// title shows whole and ends in view.
TEST_F(DeviceUtilizationPanelTest, TheTitleShowsWholeInANarrowCentre) {
    Connect();
    // Sized by hand: a centre squeezes it below its least size, as the
    // main window's narrow centre does.
    auto* main = new DeviceUtilizationMainPanel(document.get(), host, "panel");
    wxWindow* title = nullptr;
    for (wxWindow* child : main->GetChildren())
        if (child->GetName() == "staticText")
            title = child;
    ASSERT_TRUE(title);
    const int best = title->GetBestSize().x;
    for (int width : {best + 120, best + 60, best + 44}) {
        SCOPED_TRACE(width);
        main->SetSize(wxSize(width, 500));
        main->Layout();
        guitest::Yield();
        EXPECT_GE(title->GetSize().x, best);
        EXPECT_LE(title->GetRect().GetRight(), main->GetClientSize().x);
    }
}

}  // namespace
