#include "graphsfixture.h"

#include "files/languagetexts.h"

#include <set>
#include <vector>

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

// The page's items side by side in either language and at the page's least
// and natural zoom: a caption or button that grows with its translation
// must not reach under its neighbour.
TEST_F(ItemsOnSimulator, NoTwoControlsOfTheGraphsPageOverlap) {
    InverterDocument* simulator = Simulator();
    for (bool german : {false, true}) {
        // The program's own German table and page file: its button texts
        // are what grow.
        if (german) {
            ASSERT_TRUE(mvx::LoadTextFile(L"de|de_DE|3|" + mvx::GetResourcePath(L"kestro.text.csv"), nullptr, false));
        }
        const wxString page = german ? wxPathOnly(graphstest::kGraphsPage) + L"/graphs.de_DE.xml" : graphstest::kGraphsPage;
        std::vector<ControlItem*> items;
        std::vector<wxString> types;
        for (const PropertyMap& attributes : graphstest::ReadPageControls(page)) {
            types.push_back(attributes.GetString("type", wxString()));
            items.push_back(Create(types.back(), attributes, simulator));
            ASSERT_NE(items.back(), nullptr);
        }
        for (double zoom : {0.8, 1.0}) {
            SCOPED_TRACE(wxString::Format("%s, zoom %.1f", german ? "German" : "English", zoom));
            for (ControlItem* item : items)
                item->SetZoom(zoom, panel->GetScreenPosition().x, panel->GetScreenPosition().y);
            for (size_t i = 0; i < items.size(); ++i)
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const wxRect common = items[i]->GetRect().Intersect(items[j]->GetRect());
                    EXPECT_TRUE(common.IsEmpty()) << types[i] << " " << items[i]->GetRect().x << ","
                                                  << items[i]->GetRect().GetRight() << " and " << types[j] << " "
                                                  << items[j]->GetRect().x << "," << items[j]->GetRect().GetRight();
                }
        }
        for (ControlItem* item : items)
            item->Destroy();
    }
    mvx::ClearTranslations();
}

}  // namespace
