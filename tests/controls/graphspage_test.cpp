#include "graphsfixture.h"

#include <set>

namespace {

using graphstest::ItemsOnSimulator;

// The page as its host builds it: every control from its attributes on the
// simulated drive, each valid, placed at its zoom.
TEST_F(ItemsOnSimulator, EveryControlOfTheGraphsPageIsBuiltOnTheSimulator) {
    InverterDocument* simulator = Simulator();
    std::set<wxString> types;
    for (const PropertyMap& attributes : graphstest::ReadPageControls(graphstest::kGraphsPage)) {
        const wxString type = attributes.GetString("type", wxString());
        SCOPED_TRACE(type);
        ControlItem* item = Create(type, attributes, simulator);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsValid()) << item->GetErrorText();
        item->SetZoom(1.0, panel->GetScreenPosition().x, panel->GetScreenPosition().y);
        EXPECT_GT(item->GetSize().GetWidth(), 0);
        types.insert(type);
    }
    const std::set<wxString> all = {L"Timer", L"Gauge", L"Tool", L"BarGraph", L"TimeGraph", L"XYGraph", L"XYTimeGraph"};
    EXPECT_EQ(types, all);
    const wxString picture = wxPathOnly(graphstest::kGraphsPage) + L"/graphs.png";
    EXPECT_TRUE(wxFileExists(picture)) << picture;
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

}  // namespace
