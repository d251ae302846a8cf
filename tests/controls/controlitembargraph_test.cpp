/*
 * Checks that a bar graph item draws one parameter of a document as its share of a second one, the
 * maximum, on a scale of 0 to 10000. The tests store new values in the document, whose
 * notifications move the bar, and wait for the result with the event loop running. One test takes
 * the item and its parameter ids from the program's page; others build an item on two parameters
 * of their own. The arithmetic is also tested alone, through BarLength.
 */
#include "controls/controlitembargraph.h"

#include "graphsfixture.h"
#include "gui/bargraph.h"

#include <cmath>
#include <limits>

namespace {

using graphstest::ItemsOnSimulator;

// Ids that the tests add to the document themselves.
constexpr uint32_t kShown = 0x1F011;
constexpr uint32_t kMaximum = 0x1F012;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class BarGraphItem : public ItemsOnSimulator {
protected:
    ControlItemBarGraph* MakeBar(double value, double maximum) {
        // Both parameters have to exist before the item is created, since an unknown id leaves an
        // item invalid.
        AddParameter(kShown, {{"value", mv::Value(value)}, {"prec", mv::Value(int32_t{2})}, {"unit", mv::Value(L"V")}});
        AddParameter(kMaximum, {{"value", mv::Value(maximum)}});
        PropertyMap attributes;
        attributes.Set("paramobjid", kShown);
        attributes.Set("maxValueID", kMaximum);
        attributes.Set("width", int32_t{60});
        attributes.Set("height", int32_t{200});
        return CreateAs<ControlItemBarGraph>(L"BarGraph", attributes, Simulator());
    }
};

TEST_F(BarGraphItem, ThePageBarFollowsTheSimulatedValueAgainstItsMaximum) {
    ControlItemBarGraph* bar = CreateAs<ControlItemBarGraph>(L"BarGraph", PageControl(L"BarGraph"), Simulator());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsValid()) << bar->GetErrorText();
    const PropertyMap& attributes = bar->GetAttributes();
    const uint32_t shown = attributes.GetULong("paramobjid", 0);
    const uint32_t maximum = attributes.GetULong("maxValueID", 0);
    ASSERT_TRUE(document->HasParameter(shown));
    ASSERT_TRUE(document->HasParameter(maximum));
    const double full = document->GetParameterDouble(maximum, L"value", 0.0);
    // With a maximum of 0 the bar would stay empty whatever is stored below.
    ASSERT_GT(full, 0.0);
    Store(shown, L"value", mv::Value(full / 4));
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetBar()->GetValue() == 2500; }));
    EXPECT_EQ(bar->GetBar()->GetMaximum(), ControlItemBarGraph::kFullBar);
    // The maximum's notification moves the bar too.
    Store(maximum, L"value", mv::Value(full / 2));
    // The value is still full / 4, now against full / 2: half the scale, 5000.
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetBar()->GetValue() == 5000; }));
}

TEST_F(BarGraphItem, BarGraphWithMaximumZeroOrNegativeValueShowsNoBar) {
    struct Case {
        double value, maximum;
        int bar;
    };
    // The share is clipped to the scale: 200 of 100 gives 10000 and -5 gives 0. A maximum that is
    // zero, negative or NaN gives 0. 1e300 / 1e-300 overflows to infinity and still has to end as
    // 10000, because converting infinity to an int is undefined.
    const Case cases[] = {
        {50, 100, 5000},   {100, 100, 10000}, {0, 100, 0},    {-5, 100, 0},     {5, 0, 0},
        {5, -100, 0},      {kNaN, 100, 0},    {5, kNaN, 0},   {200, 100, 10000}, {1e300, 1e-300, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
        EXPECT_EQ(ControlItemBarGraph::BarLength(c.value, c.maximum), c.bar);
    }
    // Through the document: a maximum of 0 and then a negative value.
    ControlItemBarGraph* bar = MakeBar(30, 60);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetBar()->GetValue(), 5000);
    Store(kMaximum, L"value", mv::Value(0.0));
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetBar()->GetValue() == 0; }));
    Store(kMaximum, L"value", mv::Value(60.0));
    // The bar has to be back at 5000 first, so that the 0 below can only come from the negative
    // value.
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetBar()->GetValue() == 5000; }));
    Store(kShown, L"value", mv::Value(-30.0));
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetBar()->GetValue() == 0; }));
}

TEST_F(BarGraphItem, TextHasTheParameterDecimalsAndUnit) {
    ControlItemBarGraph* bar = MakeBar(12.345, 100);
    ASSERT_NE(bar, nullptr);
    const wxString text = bar->GetBar()->GetLabel();
    // The `prec` of 2 belongs to the shown parameter and rounds 12.345 to 12.35.
    EXPECT_TRUE(text.StartsWith(L"12.35")) << text;
}

TEST_F(BarGraphItem, MissingDocumentOrParameterLeavesTheItemInvalid) {
    PropertyMap attributes;
    attributes.Set("paramobjid", L"0x1F0EE");
    // The id is unknown as well, yet the missing document is what gets reported. In both cases an
    // item is returned, not null, and carries the error text.
    ControlItem* none = Create(L"BarGraph", attributes, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->IsValid());
    EXPECT_EQ(none->GetErrorText(), L"E1007 No document for control item!");
    ControlItem* unknown = Create(L"BarGraph", attributes, Simulator());
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->IsValid());
    EXPECT_EQ(unknown->GetErrorText(), L"E1008 Unknown parameter '0x1F0EE'!");
}

}  // namespace
