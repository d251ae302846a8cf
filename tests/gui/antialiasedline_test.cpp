/*
 * Draws lines into small memory images and compares single pixels with coverages worked out by
 * hand. Line paints red on white, ChangedPixels gathers what differs from the background, and
 * RedOverWhite gives the colour expected for a coverage. Some tests pin exact pixels; others
 * compare two drawings that must agree, such as mirrored, reversed or shifted lines. Degenerate
 * end points must leave the image blank.
 */
#include "gui/antialiasedline.h"

#include "drawingtest.h"
#include "guifixture.h"

#include <cmath>
#include <set>
#include <utility>

namespace {

using drawingtest::DrawToImage;
using drawingtest::PixelAt;
using drawingtest::Rgb;

class AntiAliasedLine : public GuiTest {};

const wxSize kSize(60, 50);
const Rgb kWhite{255, 255, 255};
const wxColour kRed(255, 0, 0);

wxImage Line(double x0, double y0, double x1, double y1, int width) {
    return DrawToImage(kSize, *wxWHITE,
                       [&](wxDC& dc) { mvx::DrawAntiAliasedLine(dc, kRed, x0, y0, x1, y1, width); });
}

// Returns (x, y) pairs. A pixel blended with coverage 0 keeps its white and so counts as
// unchanged.
std::set<std::pair<int, int>> ChangedPixels(const wxImage& image) {
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (PixelAt(image, x, y) != kWhite)
                changed.insert({x, y});
    return changed;
}

// Red over white with the blending rule of the line.
Rgb RedOverWhite(double coverage) {
    // The line's share is truncated before the sum, then the sum again. At coverage 0.5 red is
    // 127.5 + 127 = 254.5, cut to 254, and the other channels are 127, so even red on red loses a
    // step.
    const int mixed = static_cast<int>(std::trunc(255 * (1 - coverage) + std::trunc(255 * coverage)));
    const int plain = static_cast<int>(std::trunc(255 * (1 - coverage)));
    return {mixed, plain, plain};
}

TEST_F(AntiAliasedLine, RoundsHalfAwayFromZero) {
    // The negative halves matter: floor(x + 0.5) would turn -2.5 into -2 instead of -3.
    const std::pair<double, int> cases[] = {{2.5, 3}, {-2.5, -3}, {0.0, 0}, {2.4, 2}, {-2.4, -2}, {0.5, 1}};
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(mvx::NearestInt(x), expected) << x;
}

TEST_F(AntiAliasedLine, BlendsEachChannelWithTheCoverage) {
    const wxImage image = DrawToImage(kSize, wxColour(100, 150, 200), [](wxDC& dc) {
        // Green shows the double truncation: 112.5 + 63 = 175.5 gives 175, while adding the
        // untruncated 63.75 would give 176.
        mvx::BlendPixel(dc, 3, 4, wxColour(0, 255, 50), 0.25);
        mvx::BlendPixel(dc, 5, 4, wxColour(0, 255, 50), 1.0);
        mvx::BlendPixel(dc, 7, 4, wxColour(0, 255, 50), 0.0);
    });
    // 100 x 0.75 + 0; 150 x 0.75 + trunc(63.75); 200 x 0.75 + trunc(12.5)
    EXPECT_EQ(PixelAt(image, 3, 4), (Rgb{75, 175, 162}));
    EXPECT_EQ(PixelAt(image, 5, 4), (Rgb{0, 255, 50}));
    EXPECT_EQ(PixelAt(image, 7, 4), (Rgb{100, 150, 200}));
}

TEST_F(AntiAliasedLine, HorizontalBandOfTwoRows) {
    const wxImage image = Line(10.0, 20.0, 30.0, 20.0, 2);
    std::set<std::pair<int, int>> expected;
    for (int x = 11; x <= 29; ++x) {
        expected.insert({x, 19});  // blended with coverage 1
        expected.insert({x, 20});  // solid
        EXPECT_EQ(PixelAt(image, x, 19), (Rgb{255, 0, 0})) << x;
        EXPECT_EQ(PixelAt(image, x, 20), (Rgb{255, 0, 0})) << x;
    }
    // Row 21 is blended with coverage 0 and the end columns stay untouched.
    EXPECT_EQ(ChangedPixels(image), expected);
}

TEST_F(AntiAliasedLine, DiagonalBandIsThreePixelsHigh) {
    // Gradient 1: the band is NearestInt(2 x sqrt 2) = 3 pixels, centred on
    // the line, with half-covered pixels above and below.
    const wxImage image = Line(10.0, 10.0, 30.0, 30.0, 2);
    for (int x = 11; x <= 29; ++x) {
        // At x = 11 intery is 9.5: row 9 is half covered, rows 10 and 11 are solid, and row 12
        // takes the remaining half.
        const int top = x - 2;  // intery = 10 - 1.5 + (x - 10)
        EXPECT_EQ(PixelAt(image, x, top), RedOverWhite(0.5)) << x;
        EXPECT_EQ(PixelAt(image, x, top + 1), (Rgb{255, 0, 0})) << x;
        EXPECT_EQ(PixelAt(image, x, top + 2), (Rgb{255, 0, 0})) << x;
        EXPECT_EQ(PixelAt(image, x, top + 3), RedOverWhite(0.5)) << x;
        EXPECT_EQ(PixelAt(image, x, top - 1), kWhite) << x;
        EXPECT_EQ(PixelAt(image, x, top + 4), kWhite) << x;
    }
    // 19 columns of 4 rows make 76 pixels; the count rules out strays outside the loop, including
    // the end columns 10 and 30.
    EXPECT_EQ(ChangedPixels(image).size(), 19u * 4u);
}

TEST_F(AntiAliasedLine, SteepLineMirrorsTheShallowOne) {
    const wxImage shallow = Line(10.0, 20.5, 40.0, 31.0, 2);
    const wxImage steep = Line(20.5, 10.0, 31.0, 40.0, 2);
    // Two blank images would also mirror each other, so the line must have left a mark first.
    ASSERT_FALSE(ChangedPixels(shallow).empty());
    // Both indexes stop at the height, 50, because x serves as a row in the shallow image. Going
    // up to the width of 60 would read below its last row.
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.y; ++x)
            ASSERT_EQ(PixelAt(steep, x, y), PixelAt(shallow, y, x)) << x << "," << y;
}

TEST_F(AntiAliasedLine, DirectionDoesNotMatter) {
    for (int width : {1, 2, 3}) {
        const wxImage forward = Line(5.3, 7.7, 52.1, 30.2, width);
        const wxImage backward = Line(52.1, 30.2, 5.3, 7.7, width);
        ASSERT_FALSE(ChangedPixels(forward).empty());
        // Compares the raw RGB data, three bytes a pixel, so a difference of one step in one
        // channel fails. The fractional end points make rounding that depends on the direction
        // show up.
        EXPECT_TRUE(forward.IsOk() && std::equal(forward.GetData(), forward.GetData() + kSize.x * kSize.y * 3,
                                                 backward.GetData()))
            << "width " << width;
    }
}

TEST_F(AntiAliasedLine, ThinLineBlendsItsEndColumns) {
    // g = 0.185, W = 1. First end: xa = 10, ya = 20.3 - 0.5 = 19.8, gap 0.5;
    // second end: xb = 30, yb = 24.0, gap 0.5.
    const wxImage image = Line(10.0, 20.3, 30.0, 24.0, 1);
    // The fraction of 19.8 is 0.8, which splits the end column between two rows: row 19 gets 0.2 x
    // 0.5 = 0.1 and row 20 gets 0.8 x 0.5 = 0.4, where 0.5 is the gap. At the second end the
    // fraction is 0, so row 24 takes the whole 0.5.
    const double fa = (20.3 - 0.5) - 19;
    EXPECT_EQ(PixelAt(image, 10, 19), RedOverWhite((1 - fa) * 0.5));
    EXPECT_EQ(PixelAt(image, 10, 20), RedOverWhite(fa * 0.5));
    EXPECT_EQ(PixelAt(image, 30, 24), RedOverWhite(0.5));
    EXPECT_EQ(PixelAt(image, 30, 25), kWhite);  // coverage 0
    // The first end lies half a pixel higher than the line: the band's
    // shift applies to it only.
    EXPECT_EQ(PixelAt(image, 10, 21), kWhite);
}

TEST_F(AntiAliasedLine, EqualEndPointsDrawNothing) {
    // With both differences zero a slope would be 0/0. The result must be nothing, not a dot, at
    // whole and at fractional positions.
    for (int width : {1, 2, 5}) {
        EXPECT_TRUE(ChangedPixels(Line(20.0, 20.0, 20.0, 20.0, width)).empty()) << width;
        EXPECT_TRUE(ChangedPixels(Line(20.4, 7.5, 20.4, 7.5, width)).empty()) << width;
    }
}

TEST_F(AntiAliasedLine, NonFiniteEndPointsDrawNothing) {
    // Neither NaN nor infinity has a defined conversion to int, so such a line must end before a
    // pixel position is formed from it.
    EXPECT_TRUE(ChangedPixels(Line(NAN, 20.0, 30.0, 20.0, 2)).empty());
    EXPECT_TRUE(ChangedPixels(Line(10.0, 20.0, INFINITY, 20.0, 2)).empty());
}

}  // namespace

namespace {

// A DC with a moved origin is drawn pixel by pixel, the others through one
// bitmap of the line's box: both give the same pixels.
TEST_F(AntiAliasedLine, PixelByPixelGivesTheSamePixels) {
    for (int width : {1, 2, 4}) {
        // The coloured background makes each blended pixel depend on the colour beneath it, so
        // both ways of drawing must pick up the same background.
        const wxImage whole = DrawToImage(kSize, wxColour(30, 200, 90), [&](wxDC& dc) {
            mvx::DrawAntiAliasedLine(dc, kRed, 12.3, 8.8, 47.1, 33.4, width);
        });
        const wxImage moved = DrawToImage(kSize, wxColour(30, 200, 90), [&](wxDC& dc) {
            dc.SetDeviceOrigin(3, 2);
            // The end points are reduced by the origin's shift: 12.3 - 3 = 9.3 lands at device
            // position 12.3 again, which lets the images be compared without an offset.
            mvx::DrawAntiAliasedLine(dc, kRed, 12.3 - 3, 8.8 - 2, 47.1 - 3, 33.4 - 2, width);
        });
        for (int y = 0; y < kSize.y; ++y)
            for (int x = 0; x < kSize.x; ++x)
                ASSERT_EQ(PixelAt(whole, x, y), PixelAt(moved, x, y)) << x << "," << y << " width " << width;
    }
}

}  // namespace
