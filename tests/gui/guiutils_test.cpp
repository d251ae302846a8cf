/*
 * Tests the drawing, version, sizer and clipboard helpers of the GUI library. The rectangle and
 * version helpers run through tables of inputs and expected results, with the case named in the
 * failure message. Drawing helpers paint on an off-screen canvas whose pixels are then read back,
 * so a canvas is drawn on first and turned into an image last.
 */
#include "gui/drawutils.h"
#include "gui/guiutils.h"
#include "gui/versioninfo.h"

#include "guifixture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

class GuiUtils : public GuiTest {};

// The text holds four numbers split by commas. The second is padded to two digits, so 5 gives
// "3.05". The third picks a suffix: 1 to 26 become a to z, 105 gives alpha 5, 203 gives beta 3,
// and 301 counts from 300 and gives "a". Values such as 27, 99, 300 or -5 add nothing. The build
// number is taken from the last field on its own, so "3, 40" has build 40 but no version, while
// dots instead of commas yield neither.
TEST_F(GuiUtils, VersionTextFromFileVersion) {
    const struct {
        const char* fileVersion;
        const wchar_t* version;
        const wchar_t* build;
    } cases[] = {
        {"3, 40, 0, 2899", L"3.40", L"2899"},
        {"3, 5, 0, 1", L"3.05", L"1"},
        {"3,40,1,7", L"3.40a", L"7"},
        {"3,40,26,7", L"3.40z", L"7"},
        {"3,40,27,7", L"3.40", L"7"},
        {"3,40,99,7", L"3.40", L"7"},
        {"3,40,105,7", L"3.40\u03b15", L"7"},
        {"3,40,203,7", L"3.40\u03b23", L"7"},
        {"3,40,301,7", L"3.40a", L"7"},
        {"3,40,300,7", L"3.40", L"7"},
        {"3,40,-5,7", L"3.40", L"7"},
        {"3.40.0.2899", L"Version nicht verf\u00fcgbar!", L"Buildnummer nicht verf\u00fcgbar!"},
        {"", L"Version nicht verf\u00fcgbar!", L"Buildnummer nicht verf\u00fcgbar!"},
        {"3, 4x, 0, 12", L"Version nicht verf\u00fcgbar!", L"12"},
        {"3, 40", L"Version nicht verf\u00fcgbar!", L"40"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mvx::FileVersionTextFrom(c.fileVersion), c.version) << c.fileVersion;
        EXPECT_EQ(mvx::BuildNumberTextFrom(c.fileVersion), c.build) << c.fileVersion;
    }
}

TEST_F(GuiUtils, ProgramVersionComesFromTheBuild) {
    const wxString fileVersion = mvx::GetVersionInfoString("FileVersion");
    EXPECT_EQ(fileVersion, KESTRO_FILE_VERSION);
    EXPECT_EQ(mvx::GetFileVersionText(), mvx::FileVersionTextFrom(fileVersion));
    EXPECT_EQ(mvx::GetBuildNumberText(), mvx::BuildNumberTextFrom(fileVersion));
    // An unknown key returns the same German text as a version that can't be parsed, not an empty
    // string.
    EXPECT_EQ(mvx::GetVersionInfoString("NoSuchValue"), L"Version nicht verf\u00fcgbar!");
}

// An invalid colour gives a transparent pen or brush, whatever style was asked for.
TEST_F(GuiUtils, PensAndBrushesFallBackToTransparent) {
    EXPECT_EQ(mvx::MakePen(wxColour(), 3, wxPENSTYLE_SOLID).GetStyle(), wxPENSTYLE_TRANSPARENT);
    wxPen pen = mvx::MakePen(*wxRED, 3, wxPENSTYLE_DOT);
    EXPECT_EQ(pen.GetColour(), *wxRED);
    EXPECT_EQ(pen.GetWidth(), 3);
    EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_DOT);
    EXPECT_EQ(mvx::MakeBrush(wxColour()).GetStyle(), wxBRUSHSTYLE_TRANSPARENT);
    EXPECT_EQ(mvx::MakeBrush(*wxBLUE).GetColour(), *wxBLUE);
    EXPECT_EQ(mvx::MakeBrush(*wxBLUE).GetStyle(), wxBRUSHSTYLE_SOLID);
}

// A cutter returns the strip and shrinks the rectangle passed in by the same amount. Cutting 3
// from the left of x 10, width 30 returns x 10, width 3 and leaves x 13, width 27. The full width
// may be cut, leaving width 0. A size of zero, below zero or beyond the rectangle leaves it
// untouched and returns an empty strip at its corner.
TEST_F(GuiUtils, RectangleCutters) {
    using Cut = wxRect (*)(wxRect&, int);
    const struct {
        const char* name;
        Cut cut;
        int n;
        wxRect strip, rest;
    } cases[] = {
        {"left", mvx::CutRectLeft, 3, {10, 20, 3, 40}, {13, 20, 27, 40}},
        {"left whole", mvx::CutRectLeft, 30, {10, 20, 30, 40}, {40, 20, 0, 40}},
        {"left zero", mvx::CutRectLeft, 0, {10, 20, 0, 0}, {10, 20, 30, 40}},
        {"left negative", mvx::CutRectLeft, -2, {10, 20, 0, 0}, {10, 20, 30, 40}},
        {"left too wide", mvx::CutRectLeft, 31, {10, 20, 0, 0}, {10, 20, 30, 40}},
        {"right", mvx::CutRectRight, 5, {35, 20, 5, 40}, {10, 20, 25, 40}},
        {"top", mvx::CutRectTop, 4, {10, 20, 30, 4}, {10, 24, 30, 36}},
        {"top too high", mvx::CutRectTop, 41, {10, 20, 0, 0}, {10, 20, 30, 40}},
        {"bottom", mvx::CutRectBottom, 6, {10, 54, 30, 6}, {10, 20, 30, 34}},
    };
    for (const auto& c : cases) {
        wxRect r(10, 20, 30, 40);
        EXPECT_EQ(c.cut(r, c.n), c.strip) << c.name;
        EXPECT_EQ(r, c.rest) << c.name;
    }
    // The amounts run left, top, right, bottom: x is 10 - 1 = 9, y is 10 - 2 = 8, width 10 + 1 + 3
    // = 14 and height 10 + 2 + 4 = 16. Deflating by the same amounts undoes it exactly.
    wxRect r(10, 10, 10, 10);
    mvx::InflateRect(r, 1, 2, 3, 4);
    EXPECT_EQ(r, wxRect(9, 8, 14, 16));
    mvx::DeflateRect(r, 1, 2, 3, 4);
    EXPECT_EQ(r, wxRect(10, 10, 10, 10));
}

// The percentage is the share of each outer part, and the middle gets what remains: 10 % of 100
// leaves 80. At 50 % the middle is emptied, and -1 gives the same halves. A part that gets nothing
// keeps its old position and only loses its size, so the rectangles are filled with odd values
// beforehand to show it.
TEST_F(GuiUtils, SplitRectByPercent) {
    wxRect left(1, 1, 1, 1), middle(2, 2, 2, 2), right(3, 3, 3, 3);
    mvx::SplitRectByPercent(50, wxRect(0, 0, 101, 10), left, middle, right);
    EXPECT_EQ(left, wxRect(0, 0, 50, 10));
    EXPECT_EQ(right, wxRect(50, 0, 50, 10));  // column 100 is in neither half
    EXPECT_EQ(middle, wxRect(2, 2, 0, 0));
    mvx::SplitRectByPercent(-1, wxRect(0, 0, 100, 10), left, middle, right);
    EXPECT_EQ(left.width, 50);
    mvx::SplitRectByPercent(10, wxRect(0, 0, 100, 10), left, middle, right);
    EXPECT_EQ(left, wxRect(0, 0, 10, 10));
    EXPECT_EQ(middle, wxRect(10, 0, 80, 10));
    EXPECT_EQ(right, wxRect(90, 0, 10, 10));
    left = right = wxRect(5, 5, 5, 5);
    mvx::SplitRectByPercent(0, wxRect(0, 0, 100, 10), left, middle, right);
    EXPECT_EQ(middle, wxRect(0, 0, 100, 10));
    EXPECT_EQ(left, wxRect(5, 5, 0, 0));
    EXPECT_EQ(right, wxRect(5, 5, 0, 0));
}

// Draws on a white bitmap and reads pixels back.
class Canvas {
public:
    Canvas(int w, int h) : m_bitmap(w, h, 24) {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
    }
    wxMemoryDC& dc() { return m_dc; }
    // The bitmap is taken out of the DC before it is converted, since it should not be read while
    // still selected. Nothing can be drawn on the canvas after this call.
    wxImage Image() {
        m_dc.SelectObject(wxNullBitmap);
        return m_bitmap.ConvertToImage();
    }

private:
    // Declared before the DC so that it is destroyed after it; the DC may still have the bitmap
    // selected.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// Compares exactly, so a pixel blended by antialiasing does not count as the colour.
bool IsColour(const wxImage& image, int x, int y, const wxColour& c) {
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
}

// Length and offset are fractions of the bar. 0.5 + 0.7 = 1.2 runs past the end and sets the high
// mark; an offset below zero sets the low mark even if the bar ends inside, as with -0.2 + 0.5 =
// 0.3. A negative length from offset 0 counts as in range.
TEST_F(GuiUtils, LevelBarMarksOutOfRange) {
    const struct {
        double length, offset;
        bool inRange, lowMark, highMark;
    } cases[] = {
        {0.5, 0.2, true, false, false},
        {0.7, 0.5, false, false, true},
        {0.5, -0.2, false, true, false},
        {0.2, -0.5, false, true, false},
        {0.2, 1.5, false, false, true},
        {-1.0, 0.0, true, false, false},
    };
    for (const auto& c : cases) {
        // A new canvas for each case, because marks of the previous one would remain and Image()
        // has ended its use.
        Canvas canvas(120, 30);
        canvas.dc().SetPen(*wxBLACK_PEN);
        canvas.dc().SetBrush(*wxGREEN_BRUSH);
        const wxPen pen = canvas.dc().GetPen();
        bool result = mvx::DrawLevelBar(canvas.dc(), wxRect(10, 5, 100, 20), *wxRED, c.length, c.offset);
        EXPECT_EQ(result, c.inRange) << c.length << " " << c.offset;
        EXPECT_EQ(canvas.dc().GetBrush().GetColour(), *wxGREEN) << "brush restored";
        EXPECT_EQ(canvas.dc().GetPen().GetColour(), pen.GetColour()) << "pen restored";
        wxImage image = canvas.Image();
        // inner area: x 12 .. 107; low mark at 11..12, high mark at 108..109
        EXPECT_EQ(IsColour(image, 11, 15, *wxRED), c.lowMark) << c.length << " " << c.offset;
        EXPECT_EQ(IsColour(image, 109, 15, *wxRED), c.highMark) << c.length << " " << c.offset;
    }
}

// Saved states form a stack and are numbered upwards. Restoring -1 takes back the latest one, here
// the second, and removes it; restoring by number then reaches the first.
TEST_F(GuiUtils, DcStatesComeBack) {
    Canvas canvas(20, 20);
    wxDC& dc = canvas.dc();
    dc.SetPen(*wxRED_PEN);
    dc.SetTextForeground(*wxBLUE);
    int first = mvx::SaveDCState(dc);
    dc.SetPen(*wxGREEN_PEN);
    int second = mvx::SaveDCState(dc);
    EXPECT_EQ(second, first + 1);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxGREEN);
    mvx::RestoreDCState(dc, -1);
    EXPECT_EQ(dc.GetPen().GetColour(), wxGREEN_PEN->GetColour());
    EXPECT_EQ(dc.GetTextForeground(), *wxBLUE);
    mvx::RestoreDCState(dc, first);
    EXPECT_EQ(dc.GetPen().GetColour(), wxRED_PEN->GetColour());
    dc.SetPen(*wxBLACK_PEN);
    mvx::RestoreDCState(dc, first);  // used up: nothing happens
    EXPECT_EQ(dc.GetPen().GetColour(), wxBLACK_PEN->GetColour());
}

TEST_F(GuiUtils, GridLinesAndMarkersDrawWhereTheyShould) {
    Canvas canvas(50, 50);
    canvas.dc().SetPen(*wxBLACK_PEN);
    // Two columns and four rows over 41 pixels: lines stand 40 / 2 = 20 and 40 / 4 = 10 pixels
    // apart, and the closing ones fall on pixel 40, still inside the rectangle.
    mvx::DrawGridLines(canvas.dc(), wxRect(0, 0, 41, 41), 2, 4);
    mvx::DrawCrossMarker(canvas.dc(), wxPoint(45, 45));
    wxImage image = canvas.Image();
    for (int y : {0, 10, 20, 30, 40})
        EXPECT_TRUE(IsColour(image, 5, y, *wxBLACK)) << y;
    for (int x : {0, 20, 40})
        EXPECT_TRUE(IsColour(image, x, 5, *wxBLACK)) << x;
    EXPECT_FALSE(IsColour(image, 5, 5, *wxBLACK));
    // The cross reaches 5 pixels left and up and 6 right and down; its ends
    // may be blended, so look just inside them.
    EXPECT_TRUE(IsColour(image, 42, 45, *wxBLACK));
    EXPECT_TRUE(IsColour(image, 49, 45, *wxBLACK));
    EXPECT_TRUE(IsColour(image, 45, 42, *wxBLACK));
    EXPECT_TRUE(IsColour(image, 45, 49, *wxBLACK));
    // Seven pixels left of the centre, so beyond the arm of five.
    EXPECT_TRUE(IsColour(image, 38, 45, *wxWHITE));
}

TEST_F(GuiUtils, SizerItemWithMinimumSize) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "sizer");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(frame, wxID_ANY, "x");
    // A missing sizer or window returns null and adds nothing, so the label is still free to be
    // added below.
    EXPECT_EQ(mvx::AddToSizerWithMinSize(nullptr, 10, 10, label, wxALL), nullptr);
    EXPECT_EQ(mvx::AddToSizerWithMinSize(sizer, 10, 10, nullptr, wxALL), nullptr);
    wxSizerItem* item = mvx::AddToSizerWithMinSize(sizer, 120, 33, label, wxALL);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetMinSize(), wxSize(120, 33));
    EXPECT_EQ(label->GetMinSize(), wxSize(120, 33));
    // No border width is passed in; the helper supplies 5 itself.
    EXPECT_EQ(item->GetBorder(), 5);
    EXPECT_EQ(item->GetProportion(), 0);
    // Hands the sizer to the frame, which deletes it along with itself.
    frame->SetSizer(sizer);
    frame->Destroy();
}

TEST_F(GuiUtils, ClipboardText) {
    // The umlaut shows that text outside ASCII survives the round trip.
    EXPECT_TRUE(mvx::SetClipboardText(L"Drehmoment \u00fcber Grenze"));
    EXPECT_EQ(mvx::GetClipboardText(), L"Drehmoment \u00fcber Grenze");
}

}  // namespace
