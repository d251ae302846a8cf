/*
 * Draws polylines into small white images or raw pixel buffers and compares the set of coloured
 * pixels with the expected set. Working with sets of (x, y) makes the order of drawing and pixels
 * painted twice irrelevant. Simple shapes are compared with pixels written out by hand. Harder
 * ones are compared with a second drawing of the same points, segment by segment or into a
 * wxImage. Clips smaller than the image show that nothing is painted beyond them.
 */
#include "gui/polylineraster.h"

#include "drawingtest.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

wxImage White(int w = 60, int h = 60) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 255, 255, 255);
    return image;
}

// White also has red 255, so green 0 is what tells a drawn pixel from the background. A blended
// pixel would not be counted.
Pixels Red(const wxImage& image) {
    Pixels red;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0)
                red.insert({x, y});
    return red;
}

// The default clip is the whole 60 by 60 image, matching the default size of White.
Pixels Draw(const std::vector<wxPoint>& points, int width = 1, const wxRect& clip = wxRect(0, 0, 60, 60)) {
    wxImage image = White();
    mvx::PolylineRaster(image, clip).DrawPolyline(points.data(), points.size(), *wxRED, width);
    return Red(image);
}

TEST(PolylineRaster, SegmentsIncludeBothEnds) {
    Pixels row, column, diagonal;
    for (int x = 10; x <= 20; ++x)
        row.insert({x, 5});
    for (int y = 3; y <= 9; ++y)
        column.insert({7, y});
    // Runs from (30, 10) at i = 0 to (22, 18) at i = 8, one step left for each step down.
    for (int i = 0; i <= 8; ++i)
        diagonal.insert({30 - i, 10 + i});
    EXPECT_EQ(Draw({{10, 5}, {20, 5}}), row);
    // Drawn from bottom to top, yet the pixels are those of the column built from top to bottom.
    EXPECT_EQ(Draw({{7, 9}, {7, 3}}), column);
    EXPECT_EQ(Draw({{30, 10}, {22, 18}}), diagonal);
    // The exact heights at x = 1 to 4 are 0.4, 0.8, 1.2 and 1.6, which round to rows 0, 1, 1 and
    // 2.
    EXPECT_EQ(Draw({{0, 0}, {5, 2}}), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    // A single point has no segment but still paints its pixel.
    EXPECT_EQ(Draw({{4, 4}}), (Pixels{{4, 4}}));
    EXPECT_TRUE(Draw({}).empty());
}

TEST(PolylineRaster, ColumnRunsCoverTheirSegmentsExactly) {
    // The fixed seed repeats the same points from run to run, so a failure can be reproduced.
    std::mt19937 random(7);
    // Heights from -10 to 70 pass both the image and the clip rows 3 to 42, so many segments are
    // cut at the top or bottom.
    std::uniform_int_distribution<int> y(-10, 70), step(0, 2);
    std::vector<wxPoint> points;
    int x = -5;
    for (int i = 0; i < 400; ++i) {
        // Moves on for one draw in three, about three points per column. From -5, some 133 steps
        // take x well past the last clip column, 51.
        x += step(random) == 0 ? 1 : 0;  // mostly several points per column
        points.push_back({x, y(random)});
    }
    for (int width : {1, 2, 3}) {
        wxImage one = White();
        mvx::PolylineRaster(one, wxRect(2, 3, 50, 40)).DrawPolyline(points.data(), points.size(), *wxRED, width);
        wxImage each = White();
        mvx::PolylineRaster reference(each, wxRect(2, 3, 50, 40));
        // Drawing the points in pairs gives the rasteriser no run of several points in a column to
        // merge, so this is the plain result the whole polyline must equal.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            reference.DrawPolyline(&points[i], 2, *wxRED, width);
        EXPECT_EQ(Red(one), Red(each)) << "width " << width;
        // Two empty pictures would also compare equal.
        EXPECT_FALSE(Red(one).empty());
    }
}

TEST(PolylineRaster, NothingOutsideTheClip) {
    // Covers columns and rows 10 to 39; 40 is already outside.
    const wxRect clip(10, 10, 30, 30);
    Pixels row;
    for (int x = 10; x <= 39; ++x)
        row.insert({x, 20});
    // Far ends are cut away before the walk, so this is quick.
    EXPECT_EQ(Draw({{-1000000, 20}, {1000000, 20}}, 1, clip), row);
    // Row 50 lies below the clip, and the line after it stays far to the left, so neither may
    // leave a pixel at a border.
    EXPECT_TRUE(Draw({{-1000000, 50}, {1000000, 50}}, 1, clip).empty());
    EXPECT_TRUE(Draw({{-1000000, -1000000}, {-999999, 1000000}}, 1, clip).empty());
    // The pen has to be clipped as well as the line: at (10, 10) a width of 3 covers 9 to 11, and
    // column and row 9 must be dropped.
    for (const auto& [px, py] : Draw({{5, 5}, {55, 55}, {5, 55}, {10, 10}}, 3, clip))
        EXPECT_TRUE(clip.Contains(px, py)) << px << "," << py;
}

TEST(PolylineRaster, WidePenIsASquareAroundEachPixel) {
    Pixels band;
    // A width of 3 reaches one pixel to each side, so columns 10 to 20 become 9 to 21 and row 20
    // becomes rows 19 to 21.
    for (int x = 9; x <= 21; ++x)
        for (int y = 19; y <= 21; ++y)
            band.insert({x, y});
    EXPECT_EQ(Draw({{10, 20}, {20, 20}}, 3), band);
    // An even width reaches one pixel further right and down.
    EXPECT_EQ(Draw({{10, 10}}, 2), (Pixels{{10, 10}, {11, 10}, {10, 11}, {11, 11}}));
    // Width 0 paints the same single pixel as width 1.
    EXPECT_EQ(Draw({{10, 10}}, 0), (Pixels{{10, 10}}));
}

// Raw pixels of other layouts, rows padded as a bitmap's may be: the same
// pixels as in an image, each in its layout's byte order with an opaque
// alpha where the layout has one; the padding and the pixels around stay.
TEST(PolylineRaster, RawPixelsGetTheSamePixelsInTheirLayout) {
    const std::vector<wxPoint> points = {{5, 5}, {30, 12}, {30, 40}, {31, 2}, {58, 58}};
    // The numbers are the bytes per pixel, then the offsets of red, green, blue and alpha within a
    // pixel; -1 says there is no alpha. In BGRA, red is at offset 2 and blue at 0.
    const struct {
        const char* what;
        mvx::PixelLayout layout;
    } layouts[] = {
        {"RGBA", {4, 0, 1, 2, 3}},
        {"BGRA", {4, 2, 1, 0, 3}},
        {"ARGB", {4, 1, 2, 3, 0}},
        {"RGB", {3, 0, 1, 2, -1}},
    };
    const wxRect clip(2, 3, 50, 40);
    for (int width : {1, 3}) {
        // The wxImage drawing serves as the reference. Its background has red 255, so red 200
        // identifies a drawn pixel.
        const Pixels expected = [&] {
            wxImage image = White();
            mvx::PolylineRaster(image, clip).DrawPolyline(points.data(), points.size(), wxColour(200, 10, 20), width);
            Pixels drawn;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 60; ++x)
                    if (image.GetRed(x, y) == 200)
                        drawn.insert({x, y});
            return drawn;
        }();
        ASSERT_FALSE(expected.empty());
        for (const auto& [what, layout] : layouts) {
            SCOPED_TRACE(testing::Message() << what << ", width " << width);
            // Eight spare bytes end each row, so a four-byte layout has a stride of 248 instead of
            // 240. Code that took the width for the stride would shift the rows.
            const size_t stride = 60 * size_t(layout.bytes) + 8;
            // The filler 0x55 is 85, which differs from the colour's 200, 10 and 20 and from the
            // alpha 255, so an untouched byte can be told from a written one.
            std::vector<unsigned char> pixels(stride * 60, 0x55);
            mvx::PolylineRaster(pixels.data(), wxSize(60, 60), stride, layout, clip)
                .DrawPolyline(points.data(), points.size(), wxColour(200, 10, 20), width);
            Pixels drawn;
            for (int y = 0; y < 60; ++y) {
                const unsigned char* row = pixels.data() + size_t(y) * stride;
                for (size_t pad = 60 * size_t(layout.bytes); pad < stride; ++pad)
                    ASSERT_EQ(row[pad], 0x55) << "padding of row " << y;
                for (int x = 0; x < 60; ++x) {
                    const unsigned char* p = row + size_t(x) * size_t(layout.bytes);
                    if (p[layout.red] == 0x55)
                        continue;
                    EXPECT_EQ(p[layout.red], 200);
                    EXPECT_EQ(p[layout.green], 10);
                    EXPECT_EQ(p[layout.blue], 20);
                    // Without alpha the offset is -1 and would read the byte before the pixel.
                    if (layout.alpha >= 0) {
                        EXPECT_EQ(p[layout.alpha], 255);
                    }
                    drawn.insert({x, y});
                }
            }
            EXPECT_EQ(drawn, expected);
        }
    }
}

}  // namespace
