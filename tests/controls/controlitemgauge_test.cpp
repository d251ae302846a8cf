/*
 * Checks gauge items by creating them on a document and reading back the property map of the meter
 * behind each one, so no pixels are looked at. A value stored in the document or answered by the
 * simulated drive reaches that map through events, which is why the tests poll for it instead of
 * comparing at once. The fixture registers its own pressure parameter, and the scale, label and
 * colours expected later come from that parameter, from the item's attributes and from the kind of
 * document. Scale limits are tested both at creation and after a change to the parameter.
 */
#include "controls/controlitemgauge.h"

#include "graphsfixture.h"
#include "gui/circularmeter.h"

namespace {

using graphstest::ItemsOnSimulator;

constexpr uint32_t kGaugeValue = 0x1F021;

class GaugeItem : public ItemsOnSimulator {
protected:
    // The parameter must be in the document before the item is created, because the item looks it
    // up by the id in "paramobjid". The map is taken by value, so a caller can use one map for
    // several gauges.
    ControlItemGauge* MakeGauge(InverterDocument* doc, double scaleLo, double scaleHi, PropertyMap attributes = {}) {
        doctest::AddCleanObject(*doc->GetParameterVector(), kGaugeValue,
                                {{"value", mv::Value(5.0)},
                                 {"label", mv::Value(L"Pressure")},
                                 {"scale_lo", mv::Value(scaleLo)},
                                 {"scale_hi", mv::Value(scaleHi)}});
        attributes.Set("paramobjid", kGaugeValue);
        attributes.Set("width", int32_t{200});
        attributes.Set("height", int32_t{200});
        return CreateAs<ControlItemGauge>(L"Gauge", attributes, doc);
    }
    static const PropertyMap& Meter(ControlItemGauge* gauge) { return gauge->GetMeter()->GetProperties(); }
    // A colour missing from the map reads as 0, which is black. The mask drops the top byte, so
    // the result compares directly with the 24-bit value from Packed.
    static uint32_t Colour(ControlItemGauge* gauge, const char* name) {
        return Meter(gauge).GetULong(name, 0) & 0xFFFFFF;
    }
    static uint32_t Packed(const wxColour& c) { return c.GetRGB(); }
};

TEST_F(GaugeItem, ThePageGaugeShowsTheSimulatedParameter) {
    ControlItemGauge* gauge = CreateAs<ControlItemGauge>(L"Gauge", PageControl(L"Gauge"), Simulator());
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->IsValid()) << gauge->GetErrorText();
    const uint32_t id = gauge->GetParameterId();
    EXPECT_EQ(Meter(gauge).GetString("label", L"?"), document->GetParameterLabel(id));
    // The two fallbacks differ on purpose: if the limit were missing on both sides, -1 against 0.0
    // would still fail.
    EXPECT_EQ(Meter(gauge).GetDouble("limit_hi", -1), document->GetParameterDouble(id, L"scale_hi", 0.0));
    Store(id, L"value", mv::Value(12.5));
    EXPECT_TRUE(guitest::WaitFor([&] { return Meter(gauge).GetDouble("display value", 0.0) == 12.5; }));
    // Connected: a red pointer.
    EXPECT_EQ(Colour(gauge, "color pointer"), Packed(*wxRED));
    // The drive's own answers move it as well.
    EXPECT_TRUE(guitest::WaitFor([&] {
        // The request is repeated on each poll, so one unchanged answer does not end the wait.
        gauge->RequestValue();
        // The fallback equals the value stored above, so a missing value counts as not yet moved.
        const double value = document->GetParameterDouble(id, L"value", 12.5);
        return value != 12.5 && Meter(gauge).GetDouble("display value", 0.0) == value;
    }, 10000)) << "the gauge did not follow the drive: " << document->GetParameterDouble(id, L"value", 0.0);
}

TEST_F(GaugeItem, ScaleLimitsAndEndAngleFollowParameterAndAttributes) {
    struct Case {
        double scaleLo, scaleHi;
        const wchar_t* limitLo;  // the item's attribute, or none
        double expectLo, expectHi;
        bool endAngle;
    };
    // The end angle is set just for the case whose lower limit comes out as 0. A scale from -100
    // has none, and neither has the last case, where the attribute "10" overrides the parameter's
    // 0.
    const Case cases[] = {
        {0, 100, nullptr, 0, 100, true},
        {-100, 100, nullptr, -100, 100, false},
        {0, 100, L"10", 10, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleLo << " " << (c.limitLo ? "with" : "without") << " limit_lo");
        PropertyMap attributes;
        if (c.limitLo)
            attributes.Set("limit_lo", c.limitLo);
        ControlItemGauge* gauge = MakeGauge(Simulator(), c.scaleLo, c.scaleHi, attributes);
        ASSERT_NE(gauge, nullptr);
        ASSERT_TRUE(gauge->IsValid());
        EXPECT_EQ(Meter(gauge).GetDouble("limit_lo", -1), c.expectLo);
        EXPECT_EQ(Meter(gauge).GetDouble("limit_hi", -1), c.expectHi);
        EXPECT_EQ(Meter(gauge).Has("end angle"), c.endAngle);
        EXPECT_TRUE(Meter(gauge).GetBool("show extra unit", false));
        // The next round registers the same parameter id with another scale, so this gauge goes
        // first.
        gauge->Destroy();
    }
}

TEST_F(GaugeItem, WithoutAConnectionPointerAndValueAreGrey) {
    PropertyMap attributes;
    // Green has the same number in RGB and BGR byte order, so it matches wxColour(0, 255, 0)
    // either way.
    attributes.Set("color", uint32_t{0x00FF00});
    ControlItemGauge* disconnected = MakeGauge(FileDocument(), 0, 100, attributes);
    ASSERT_NE(disconnected, nullptr);
    EXPECT_EQ(Colour(disconnected, "color pointer"), Packed(*wxLIGHT_GREY));
    // The attribute asks for green, but grey wins while there is no connection; the same map gives
    // green on the simulator below.
    EXPECT_EQ(Colour(disconnected, "color value"), Packed(*wxLIGHT_GREY));
    ControlItemGauge* connected = MakeGauge(Simulator(), 0, 100, attributes);
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(Colour(connected, "color pointer"), Packed(*wxRED));
    EXPECT_EQ(Colour(connected, "color value"), Packed(wxColour(0, 255, 0)));
    EXPECT_EQ(Colour(connected, "color label"), Packed(wxColour(96, 96, 96)));
}

TEST_F(GaugeItem, ChangedLimitsRebuildTheListUnlessTheValueIsModified) {
    ControlItemGauge* gauge = MakeGauge(Simulator(), 0, 100);
    ASSERT_NE(gauge, nullptr);
    Store(kGaugeValue, L"scale_hi", mv::Value(200.0));
    EXPECT_TRUE(guitest::WaitFor([&] { return Meter(gauge).GetDouble("limit_hi", -1) == 200.0; }));
    // A value the user changed and did not write keeps the old list.
    document->GetParameterVector()->MarkPropertyModified(kGaugeValue, L"value");
    Store(kGaugeValue, L"scale_hi", mv::Value(300.0));
    // A change that must not happen cannot be polled for. Pending events get their turn first,
    // otherwise the old limit of 200 would be read before the change to 300 had a chance to
    // arrive.
    Settle();
    EXPECT_EQ(Meter(gauge).GetDouble("limit_hi", -1), 200.0);
}

TEST_F(GaugeItem, MissingDocumentOrParameterLeavesTheItemInvalid) {
    PropertyMap attributes;
    // Even without a document an item comes back, carrying the reason in its error text.
    ControlItem* none = Create(L"Gauge", attributes, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetErrorText(), L"E1007 No document for control item!");
    // No "paramobjid" is set here, and the message shows "-" in place of the parameter.
    ControlItem* unknown = Create(L"Gauge", attributes, Simulator());
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->IsValid());
    EXPECT_EQ(unknown->GetErrorText(), L"E1008 Unknown parameter '-'!");
}

}  // namespace
