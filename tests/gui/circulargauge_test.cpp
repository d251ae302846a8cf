/*
 * Paints the gauge and the animated meter into images and checks single pixels or the bounding box
 * of a colour, or reads the numbers the controls keep in their property lists. A test fills a
 * PropertyMap, makes a control on the fixture's panel and draws it through DrawToImage. The fixed
 * pixel positions follow from the default 200 by 200 size, which gives radius 99 and centre (99,
 * 99). The meter tests share that fixture and move the pointer with hand-fed timer ticks, so they
 * do not depend on real time.
 */
#include "gui/circulargauge.h"
#include "gui/circularmeter.h"

#include "drawingtest.h"
#include "guifixture.h"

#include <wx/panel.h>

#include <cmath>
#include <limits>

namespace {

using drawingtest::DrawToImage;
using drawingtest::PixelAt;
using drawingtest::Rgb;

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

// Packed as the property lists keep colours: red | green << 8 | blue << 16.
uint32_t Packed(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// Inclusive pixel bounds. The start values are inverted, so the first hit replaces all four: one
// hit at (5, 7) gives left = right = 5 and top = bottom = 7. Without a hit, right stays at -1,
// which is what Empty looks for.
struct Box {
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

template <typename Pred>
Box BoundingBox(const wxImage& image, Pred pred) {
    Box box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (pred(PixelAt(image, x, y), x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class CircularGauge : public GuiTest {
protected:
    // The frame must exist before the panel, which takes it as parent and is deleted along with
    // it. The gauges hang below the panel in the same way, so tests can drop their pointers.
    void SetUp() override {
        GuiTest::SetUp();
        m_frame = drawingtest::MakeFrame(wxSize(500, 400));
        m_panel = new wxPanel(m_frame.get());
    }

    mvx::CircularGaugeControl* MakeGauge(const PropertyMap& properties, const wxSize& size = wxSize(200, 200)) {
        return new mvx::CircularGaugeControl(properties, m_panel, wxID_ANY, wxDefaultPosition, size);
    }

    static wxImage Draw(mvx::CircularGaugeControl* gauge, bool fill = false) {
        return DrawToImage(gauge->GetClientSize(), *wxWHITE, [&](wxDC& dc) { gauge->Draw(dc, fill); });
    }

    static PropertyMap Scale(double start, double end, double increment) {
        PropertyMap p;
        p.Set("start value", start);
        p.Set("end value", end);
        p.Set("marker increment", increment);
        return p;
    }

    drawingtest::FramePtr m_frame;
    wxPanel* m_panel = nullptr;
};

TEST_F(CircularGauge, DefaultListDrawsAPlainFaceWithTheValue) {
    mvx::CircularGaugeControl* gauge = MakeGauge(PropertyMap());
    ASSERT_EQ(gauge->GetRadius(), 99);
    const wxImage image = Draw(gauge);
    // No hub, no pointer: the middle of the face stays white.
    EXPECT_EQ(BoundingBox(image, [](Rgb c, int x, int y) { return c != kWhite && x > 60 && x < 140 && y > 40 && y < 140; })
                  .Empty(),
              true);
    // The outline runs through the disc's leftmost and topmost pixels.
    EXPECT_LT(PixelAt(image, 0, 99).r, 128);
    EXPECT_LT(PixelAt(image, 99, 0).r, 128);
    // The value "0" in light grey, its bottom 15 pixels above the dial's.
    const Box text = BoundingBox(image, [](Rgb c, int x, int y) {
        // Staying within 95 of the centre keeps the outline, which runs at about 99, out of the
        // box.
        return c != kWhite && std::hypot(x - 99, y - 99) < 95;
    });
    ASSERT_FALSE(text.Empty());
    const wxSize extent = gauge->GetTextExtent("0");
    // The dial's lowest row is 2 * 99 = 198, so text ending 15 pixels above it has 183 as its
    // exclusive bottom and 182 as its last possible row.
    EXPECT_LE(text.bottom, 2 * 99 - 15 - 1);
    EXPECT_GE(text.top, 2 * 99 - 15 - extent.y);
    EXPECT_LE(text.right, 99 + gauge->GetTextExtent("8").x / 2);
    EXPECT_GE(PixelAt(image, (text.left + text.right) / 2, (text.top + text.bottom) / 2).r, 150);
}

TEST_F(CircularGauge, PointerIsAnAntiAliasedBandFromTheCentre) {
    PropertyMap p = Scale(0, 100, 0);  // no markers: the pointer stands alone
    p.Set("value", 50.0);
    const wxImage image = Draw(MakeGauge(p));
    // Straight up, 2 pixels wide, from (99, 99) to the tip at 0.85 r.
    for (int y = 16; y <= 85; ++y) {
        // The tip lies at 99 - 0.85 * 99, about row 14.9, so row 16 is already fully covered and
        // shows no edge blending. The band fills columns 98 and 99; its neighbours 97 and 100 must
        // stay pure white.
        ASSERT_EQ(PixelAt(image, 98, y), kBlack) << y;
        ASSERT_EQ(PixelAt(image, 99, y), kBlack) << y;
        ASSERT_EQ(PixelAt(image, 97, y), kWhite) << y;
        ASSERT_EQ(PixelAt(image, 100, y), kWhite) << y;
    }
    EXPECT_EQ(PixelAt(image, 99, 12), kWhite);
    EXPECT_EQ(PixelAt(image, 99, 99), kBlack);  // hub
}

TEST_F(CircularGauge, PointerStopsTwoPercentBeyondTheScale) {
    auto draw = [this](double value) {
        PropertyMap p = Scale(0, 100, 10);
        p.Set("value", value);
        p.Set("display value", 102.0);
        return Draw(MakeGauge(p));
    };
    // The span is 100, so the pointer's limit is 100 + 2 = 102, and a value of 1000 must give the
    // same bytes as 102. The picture for 50 must differ, or the comparison would also pass with no
    // pointer drawn.
    const wxImage far = draw(1000), limit = draw(102), inside = draw(50);
    const size_t bytes = size_t(far.GetWidth()) * far.GetHeight() * 3;
    EXPECT_TRUE(std::equal(far.GetData(), far.GetData() + bytes, limit.GetData()));
    EXPECT_FALSE(std::equal(far.GetData(), far.GetData() + bytes, inside.GetData()));
}

TEST_F(CircularGauge, NanValueDrawsTheHubButNoPointer) {
    PropertyMap p = Scale(0, 100, 0);
    p.Set("value", std::nan(""));
    const wxImage image = Draw(MakeGauge(p));
    EXPECT_EQ(PixelAt(image, 99, 99), kBlack);
    EXPECT_EQ(PixelAt(image, 99, 50), kWhite);
    EXPECT_EQ(PixelAt(image, 98, 50), kWhite);
}

TEST_F(CircularGauge, ThinMarkersNeedARadiusOfFifty) {
    PropertyMap p = Scale(0, 100, 1);
    p.Set("color marker thin", Packed(0, 255, 0));
    p.Set("color marker thick", Packed(255, 0, 0));
    auto green = [](Rgb c, int, int) { return c.g > c.r + 60 && c.g > c.b + 60; };
    EXPECT_FALSE(BoundingBox(Draw(MakeGauge(p, wxSize(200, 200))), green).Empty());
    EXPECT_TRUE(BoundingBox(Draw(MakeGauge(p, wxSize(100, 100))), green).Empty());  // r = 49
    // Every tenth marker is thick: the one at 50 stands at 12 o'clock, 3
    // pixels wide from the scale radius inward.
    const wxImage image = Draw(MakeGauge(p, wxSize(200, 200)));
    EXPECT_EQ(PixelAt(image, 99, 12), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(image, 98, 12), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(image, 100, 12), (Rgb{255, 0, 0}));
}

TEST_F(CircularGauge, SecondLabelLineEndsAboveTheValue) {
    mvx::CircularGaugeControl* gauge = MakeGauge(PropertyMap());
    const int h = gauge->GetTextExtent("Motor").y;
    const int valueTop = 2 * 99 - 15 - gauge->GetTextExtent("0").y;
    PropertyMap p;
    p.Set("label", "Motor speed");
    // The row valueTop - h - 1 leaves one pixel between a first line of height h and the value, so
    // a second line placed below it would run into the number. Subtracting 99 turns the row into
    // an offset from the centre.
    p.Set("label 1 vertical offset", int32_t(valueTop - h - 1 - 99));
    p.Set("color label", Packed(255, 0, 0));
    p.Set("color value", Packed(0, 0, 255));
    gauge->SetProperties(p);
    const wxImage image = Draw(gauge);
    const Box label = BoundingBox(image, [](Rgb c, int, int) { return c.r > c.b + 60 && c.r > c.g + 60; });
    const Box value = BoundingBox(image, [](Rgb c, int, int) { return c.b > c.r + 60 && c.b > c.g + 60; });
    ASSERT_FALSE(label.Empty());
    ASSERT_FALSE(value.Empty());
    EXPECT_LT(label.bottom, value.top);
}

TEST_F(CircularGauge, RoundFaceShowsTheParentOutsideTheDisc) {
    PropertyMap p;
    p.Set("color gauge background", Packed(255, 255, 0));
    m_panel->SetBackgroundColour(wxColour(10, 100, 200));
    mvx::CircularGaugeControl* gauge = MakeGauge(p);
    // The canvas starts red, a colour neither the face nor the parent uses, so a pixel that Render
    // leaves out would show.
    const wxImage round = DrawToImage(gauge->GetClientSize(), *wxRED, [&](wxDC& dc) { gauge->Render(dc); });
    EXPECT_EQ(PixelAt(round, 3, 3), (Rgb{10, 100, 200}));
    EXPECT_EQ(PixelAt(round, 199, 199), (Rgb{10, 100, 200}));
    EXPECT_EQ(PixelAt(round, 99, 40), (Rgb{255, 255, 0}));
    m_panel->SetBackgroundColour(wxColour(90, 10, 10));
    // Nothing is set on the gauge itself, so Render has to ask the parent for its colour again.
    const wxImage later = DrawToImage(gauge->GetClientSize(), *wxRED, [&](wxDC& dc) { gauge->Render(dc); });
    EXPECT_EQ(PixelAt(later, 3, 3), (Rgb{90, 10, 10}));

    p.Set("gauge style", int32_t(1));
    gauge->SetProperties(p);
    const wxImage square = DrawToImage(gauge->GetClientSize(), *wxRED, [&](wxDC& dc) { gauge->Render(dc); });
    EXPECT_EQ(PixelAt(square, 3, 3), (Rgb{255, 255, 0}));
    EXPECT_EQ(PixelAt(square, 196, 196), (Rgb{255, 255, 0}));
}

// Face, scale and labels are kept between paints: a new value, new
// properties or a new size give the picture a fresh control would paint.
TEST_F(CircularGauge, KeptDialGivesTheFreshPicture) {
    auto render = [](mvx::CircularGaugeControl* gauge) {
        return DrawToImage(gauge->GetClientSize(), *wxRED, [&](wxDC& dc) { gauge->Render(dc); });
    };
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
    };
    for (int32_t style : {0, 1}) {
        PropertyMap p = Scale(0, 100, 5);
        p.Set("label", "Motor speed");
        p.Set("gauge style", style);
        p.Set("value", 20.0);
        mvx::CircularGaugeControl* kept = MakeGauge(p);
        const wxImage first = render(kept);
        kept->SetValue(70);
        p.Set("value", 70.0);
        EXPECT_TRUE(same(render(kept), render(MakeGauge(p)))) << "style " << style;
        // Guards against the pictures agreeing because the value is not drawn at all.
        EXPECT_FALSE(same(render(kept), first)) << "style " << style;

        p.Set("color gauge background", Packed(200, 220, 255));
        p.Set("end value", 200.0);
        kept->SetProperties(p);
        EXPECT_TRUE(same(render(kept), render(MakeGauge(p)))) << "style " << style;

        kept->SetSize(160, 160);
        EXPECT_TRUE(same(render(kept), render(MakeGauge(p, wxSize(160, 160))))) << "style " << style;
        // A font change alters the texts on the dial without touching size or properties, so it
        // has to renew the kept picture by itself.
        kept->SetFont(kept->GetFont().Bold());
        mvx::CircularGaugeControl* bold = MakeGauge(p, wxSize(160, 160));
        bold->SetFont(bold->GetFont().Bold());
        EXPECT_TRUE(same(render(kept), render(bold))) << "style " << style;
    }
}

TEST_F(CircularGauge, ColourFromHsv) {
    // Channels are cut off, not rounded: for hue 42 and saturation 0.25, green is (1 - 0.25 * 0.3)
    // * 255 = 235.9 and becomes 235. Hue 360 equals hue 0, negative hues give black, and NaN gives
    // the same red as hue 0.
    const struct {
        double h, s, v;
        Rgb rgb;
    } cases[] = {
        {231, 0.1, 1.0, {229, 233, 255}}, {42, 0.25, 1.0, {255, 235, 191}}, {120, 1, 0.5, {0, 127, 0}},
        {0, 0, 0.5, {127, 127, 127}},     {360, 1, 1, {255, 0, 0}},         {0, 1, 1, {255, 0, 0}},
        {-60, 1, 1, {0, 0, 0}},           {-1e300, 1, 1, {0, 0, 0}},        {std::nan(""), 1, 1, {255, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawingtest::ToRgb(mvx::ColourFromHSV(c.h, c.s, c.v)), c.rgb) << c.h << " " << c.s << " " << c.v;
}

// --- the meter

class CircularMeterTest : public CircularGauge {
protected:
    mvx::CircularMeter* MakeMeter(const PropertyMap& properties, const wxSize& size = wxSize(200, 200)) {
        return new mvx::CircularMeter(properties, m_panel, 123, wxDefaultPosition, size, 0, "other");
    }
    // Ticks as the meter's timer does, without waiting for it.
    static void Tick(mvx::CircularMeter* meter) {
        // This timer is never started. Notify hands its event straight to the meter, with kTimerId
        // as the id, so the step is done when Tick returns.
        wxTimer timer(meter, mvx::CircularMeter::kTimerId);
        timer.Notify();
    }
    static double Value(mvx::CircularMeter* meter) { return meter->GetProperties().GetDouble("value", -1); }
    static double Shown(mvx::CircularMeter* meter) { return meter->GetProperties().GetDouble("display value", -1); }
    // Ticks until the pointer rests; the number of ticks, or -1.
    static int Settle(mvx::CircularMeter* meter) {
        // Rest is checked before each tick, so a pointer already at rest gives 0. The bound of 200
        // turns a pointer that never settles into -1 instead of an endless loop.
        for (int ticks = 0; ticks < 200; ++ticks) {
            if (!meter->IsPointerMoving())
                return ticks;
            Tick(meter);
        }
        return -1;
    }
    static PropertyMap Limits(double lo, double hi) {
        PropertyMap p;
        p.Set("limit_lo", lo);
        p.Set("limit_hi", hi);
        return p;
    }
};

TEST_F(CircularMeterTest, TakesItsOwnIdStyleAndName) {
    mvx::CircularMeter* meter = MakeMeter(PropertyMap());
    EXPECT_EQ(meter->GetName(), "CircularMeter");
    EXPECT_NE(meter->GetId(), 123);
    EXPECT_STREQ(meter->GetClassInfo()->GetClassName(), L"CircularMeter");
    EXPECT_STREQ(meter->GetClassInfo()->GetBaseClassName1(), L"CircularGaugeControl");
}

TEST_F(CircularMeterTest, ScaleFollowsTheLimits) {
    mvx::CircularMeter* meter = MakeMeter(Limits(0, 3000));
    // Held as a reference across the SetProperties calls below, so the loop reads the renewed list
    // each time; a copy would still show 0 to 3000.
    const PropertyMap& p = meter->GetProperties();
    EXPECT_DOUBLE_EQ(p.GetDouble("start value"), 0.0);
    EXPECT_DOUBLE_EQ(p.GetDouble("end value"), 3000.0);
    EXPECT_DOUBLE_EQ(p.GetDouble("marker increment"), 100.0);
    EXPECT_EQ(p.GetType("thin marker factor"), mv::TypeLong);
    EXPECT_EQ(p.GetType("medium marker factor"), mv::TypeLong);
    EXPECT_EQ(p.GetType("thick marker factor"), mv::TypeULong);
    EXPECT_EQ(p.GetLong("thin marker factor"), 1);
    EXPECT_EQ(p.GetLong("medium marker factor"), 5);
    EXPECT_EQ(p.GetULong("thick marker factor"), 10u);
    // 141 pixels per 1000: a text at every thick marker.
    EXPECT_EQ(p.GetULong("scale text factor"), 10u);
    EXPECT_EQ(p.GetLong("scale text precision"), 0);

    // Limits of both signs widen to the larger magnitude, so -20 to 120 becomes -120 to 120.
    // Limits on one side of zero are extended to it, so -50 to -10 ends at 0. For 0 to 0.5, with
    // every tenth marker thick, the labelled steps are 10 * 0.01 = 0.1, which takes one decimal.
    const struct {
        double lo, hi, start, end, increment;
        int32_t precision;
    } cases[] = {
        {-20, 120, -120, 120, 10, 0},
        {0, 0.5, 0, 0.5, 0.01, 1},
        {-50, -10, -50, 0, 1, 0},
        {0, 1000, 0, 1000, 10, 0},
    };
    for (const auto& c : cases) {
        meter->SetProperties(Limits(c.lo, c.hi));
        EXPECT_DOUBLE_EQ(p.GetDouble("start value"), c.start) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(p.GetDouble("end value"), c.end) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(p.GetDouble("marker increment"), c.increment) << c.lo << ".." << c.hi;
        EXPECT_EQ(p.GetLong("scale text precision"), c.precision) << c.lo << ".." << c.hi;
    }
}

TEST_F(CircularMeterTest, NoScaleWithoutLimits) {
    for (const auto& [lo, hi] : {std::pair{0.0, 0.0}, std::pair{std::nan(""), 10.0}, std::pair{0.0, double(INFINITY)}}) {
        mvx::CircularMeter* meter = MakeMeter(Limits(lo, hi));
        EXPECT_DOUBLE_EQ(meter->GetProperties().GetDouble("start value", -1), 0.0);
        EXPECT_DOUBLE_EQ(meter->GetProperties().GetDouble("end value", -1), 0.0);
        meter->Destroy();
    }
}

TEST_F(CircularMeterTest, PointerGlidesThenSnaps) {
    mvx::CircularMeter* meter = MakeMeter(Limits(0, 100));
    meter->SetValue(50);
    EXPECT_DOUBLE_EQ(Shown(meter), 50.0);  // the number jumps at once
    // SetValue takes the first step itself. Each step covers 40% of what is left: 0 goes to 20,
    // then 20 + 0.4 * 30 = 32, 32 + 0.4 * 18 = 39.2 and 39.2 + 0.4 * 10.8 = 43.52.
    EXPECT_DOUBLE_EQ(Value(meter), 20.0);
    EXPECT_TRUE(meter->IsPointerMoving());
    Tick(meter);
    EXPECT_DOUBLE_EQ(Value(meter), 32.0);
    Tick(meter);
    EXPECT_DOUBLE_EQ(Value(meter), 39.2);
    Tick(meter);
    EXPECT_NEAR(Value(meter), 43.52, 1e-12);
    const int ticks = Settle(meter);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(Value(meter), 50.0);
    EXPECT_EQ(Shown(meter), 50.0);
}

TEST_F(CircularMeterTest, SettlesOnTargetsOfZeroAndBelow) {
    mvx::CircularMeter* meter = MakeMeter(Limits(-100, 100));
    // A snap distance taken as a share of the target would be zero or negative for some of these.
    // The order matters too: 0 is approached once from above and once from below.
    for (double target : {50.0, 0.0, -50.0, 0.0, 1e-9, std::nan("")}) {
        meter->SetValue(target);
        EXPECT_GE(Settle(meter), 0) << target;
        EXPECT_FALSE(meter->IsPointerMoving()) << target;
        if (!std::isnan(target)) {
            EXPECT_EQ(Value(meter), target);
        }
    }
    // After a NaN the pointer starts from the new target at once.
    meter->SetValue(30);
    // A glide cannot start from NaN, since any sum with it stays NaN, so the pointer has to jump.
    EXPECT_DOUBLE_EQ(Value(meter), 30.0);
}

TEST_F(CircularMeterTest, NewPropertiesKeepTheValue) {
    mvx::CircularMeter* meter = MakeMeter(Limits(0, 100));
    meter->SetValue(40);
    Settle(meter);
    meter->SetProperties(Limits(0, 200));
    EXPECT_DOUBLE_EQ(Value(meter), 40.0);
    EXPECT_DOUBLE_EQ(Shown(meter), 40.0);
    EXPECT_DOUBLE_EQ(meter->GetProperties().GetDouble("end value"), 200.0);
    PropertyMap own = Limits(0, 100);
    own.Set("value", 7.0);
    meter->SetProperties(own);
    // The list's own "value" moves the pointer to 7, while the printed number, absent from the
    // list, stays at 40.
    EXPECT_DOUBLE_EQ(Value(meter), 7.0);
    EXPECT_DOUBLE_EQ(Shown(meter), 40.0);
}

}  // namespace
