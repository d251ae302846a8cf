// The parameter grid's column widths in a narrow window and between runs:
// the name column gives way so that the value columns stay in view, and
// only the widths the user chose are kept for the next run.

#include "comm/driveids.h"
#include "documents/propertynames.h"
#include "gridfixture.h"
#include "gui/gridtextlines.h"
#include "gui/windowhelpers.h"
#include "shell/kestropc.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using gridtest::GridTest;

class GridWidths : public GridTest {
protected:
    static bool Stored(int column) {
        int width = 0;
        return wxConfigBase::Get()->Read(wxString::Format("/LastRun/GridParValue/Column%d", column), &width);
    }
};

// In windows too narrow for every name whole but wide enough for the
// names' floor beside the values: the names give way, and the other
// columns take the room their texts need.
TEST_F(GridWidths, TheNameColumnGivesWayToTheValueColumnsInANarrowWindow) {
    for (const int frameWidth : {600, 560}) {
        SCOPED_TRACE(frameWidth);
        wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
        frame->SetSize(wxSize(frameWidth, 400));
        frame->Layout();
        grid->SetupParValue(OpenFile(), -1);
        // Until the grid has its place in the narrower window: the window
        // manager's answers pass through odd sizes on the way.
        int last = -1;
        wxStopWatch still;
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                const int now = grid->GetClientSize().x;
                if (now != last) {
                    last = now;
                    still.Start();
                }
                return now > frameWidth - 160 && now <= frameWidth && still.Time() > 300;
            },
            10000))
            << grid->GetClientSize().x;
        const int name = grid->FindColumn(prop::kLabel);
        ASSERT_GE(name, 0);
        int right = grid->GetRowLabelSize();
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
            right += grid->GetColSize(c);
            const wxString title = grid->GetColLabelValue(c);
            if (title.StartsWith(L"Value")) {
                EXPECT_LE(right, grid->GetClientSize().x) << "column " << title << " is out of view";
            }
        }
        EXPECT_GE(grid->GetColSize(name), grid->GetTextExtent(grid->GetColLabelValue(name)).GetWidth());
    }
}

// However narrow the window, a row is read by its name: the name column
// gives way no further than the longest name shows, up to its first 24
// letters; in a wide window it takes the rest.
TEST_F(GridWidths, TheNameColumnKeepsTheLongestNameUpToTwentyFourLetters) {
    for (const int frameWidth : {900, 480, 320}) {
        SCOPED_TRACE(frameWidth);
        wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
        frame->SetSize(wxSize(frameWidth, 400));
        frame->Layout();
        grid->SetupParValue(OpenFile(), -1);
        guitest::WaitFor([&] { return grid->GetClientSize().x <= frameWidth; }, 5000);
        guitest::Yield();
        const int name = grid->FindColumn(prop::kLabel);
        ASSERT_GE(name, 0);
        ASSERT_GT(grid->GetNumberRows(), 0);
        wxClientDC dc(grid->GetGridWindow());
        int longest = 0;
        wxString longestName;
        for (int row = 0; row < grid->GetNumberRows(); ++row) {
            dc.SetFont(grid->GetCellFont(row, name));
            const wxString shown = grid->GetCellValue(row, name).Left(24);
            if (dc.GetTextExtent(shown).x > longest) {
                longest = dc.GetTextExtent(shown).x;
                longestName = shown;
            }
        }
        EXPECT_GE(grid->GetColSize(name), longest + 4) << "\"" << longestName << "\" is cut";
        if (frameWidth == 900) {
            int all = grid->GetRowLabelSize();
            for (int c = 0; c < grid->GetNumberCols(); ++c)
                all += grid->GetColSize(c);
            EXPECT_GE(all, grid->GetClientSize().x - 1) << "the name column leaves the window's width unused";
        }
    }
}

// Value columns whose titles are wider than their values: in a window too
// narrow for the titles on one line, the titles take two lines and the
// columns come into view as wide as their values and their titles' words;
// in a window wide enough, the titles are back on one line.
TEST_F(GridWidths, TitlesTakeTwoLinesInAWindowTooNarrowForThemOnOne) {
    wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
    frame->SetSize(wxSize(900, 400));
    frame->Layout();
    grid->ShowValueDifferences(OpenFile(), {SPF::Id::kMaxFrequency, SPF::Id::kRampUpTime});
    ASSERT_EQ(grid->GetNumberRows(), 2);
    const int oneLineWidth = grid->GetAllColumnsWidth();
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetLabelFont());
    const int lineHeight = dc.GetTextExtent(L"Ag").GetHeight();
    struct Case {
        const char* what;
        int client;  // the grid's client width
        bool twoLines;
    };
    const Case cases[] = {
        {"wide enough for the titles on one line", oneLineWidth + 40, false},
        {"narrower than the titles on one line", oneLineWidth - 40, true},
        {"wide enough again", oneLineWidth + 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int frame = grid->GetSize().x - grid->GetClientSize().x;
        this->frame->SetClientSize(wxSize(c.client + frame, 400));
        ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetClientSize().x == c.client; }, 5000))
            << grid->GetClientSize().x;
        // The grid follows its new size when the toolkit tells it.
        EXPECT_TRUE(guitest::WaitFor([&] { return (grid->GetColLabelSize() >= 2 * lineHeight) == c.twoLines; }, 5000))
            << grid->GetColLabelSize();
        int right = grid->GetRowLabelSize();
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            const wxString title = grid->GetColLabelValue(col);
            const int width = grid->GetColSize(col);
            right += width;
            EXPECT_LE(right, grid->GetClientSize().x) << "column " << title << " is out of view";
            // Each word of the title whole, and on one line the title.
            for (const wxString& word : wxSplit(title, L' '))
                EXPECT_GT(width, dc.GetTextExtent(word).GetWidth()) << title;
            if (!c.twoLines) {
                EXPECT_GE(width, grid->ColLabelWidth(col)) << title;
            }
            for (int row = 0; row < grid->GetNumberRows(); ++row)
                EXPECT_GT(width, mvx::GetTextExtent(grid, grid->GetCellValue(row, col)).GetWidth())
                    << title << ": " << grid->GetCellValue(row, col);
        }
    }
}

// A text too long for a narrow window takes a second line at a word, its
// row two lines high, and the columns stay in view; a text that changes
// while the window is narrow takes one line or two as it needs. Wide
// enough again, every row has one line.
TEST_F(GridWidths, ALongTextTakesASecondLineInAWindowTooNarrowForIt) {
    using SPF::Id::kMaxFrequency;
    using SPF::Id::kRampUpTime;
    const wxString longUnit = L"s from standstill to maximum";
    wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
    frame->SetSize(wxSize(900, 400));
    frame->Layout();
    KestroDeviceDocument* doc = OpenFile();
    Vector().SetProperty(kRampUpTime, prop::kUnit, mv::Value(longUnit));
    grid->ShowValueDifferences(doc, {kMaxFrequency, kRampUpTime});
    ASSERT_EQ(grid->GetNumberRows(), 2);
    const int oneLineWidth = grid->GetAllColumnsWidth();
    const int oneLine = grid->GetDefaultRowSize();
    const std::vector<uint32_t>& ids = grid->GetRowIds();
    const int longRow = static_cast<int>(std::find(ids.begin(), ids.end(), kRampUpTime) - ids.begin());
    const int numberRow = static_cast<int>(std::find(ids.begin(), ids.end(), kMaxFrequency) - ids.begin());
    ASSERT_LT(std::max(longRow, numberRow), grid->GetNumberRows());
    wxClientDC dc(grid->GetGridWindow());
    struct Case {
        const char* what;
        int client;           // the grid's client width
        const wchar_t* unit;  // the long row's new unit; nullptr: as it is
        bool longRowTwoLines;
        bool refill = false;  // the rows made anew, as a change of the motor type does
    };
    const Case cases[] = {
        {"wide enough for every text on one line", oneLineWidth + 40, nullptr, false},
        {"narrower than the long text on one line", oneLineWidth - 60, nullptr, true},
        {"the text becomes short while narrow", oneLineWidth - 60, L"s", false},
        {"and long again", oneLineWidth - 60, longUnit.wc_str(), true},
        {"the rows made anew while narrow", oneLineWidth - 60, nullptr, true, true},
        {"wide enough again", oneLineWidth + 40, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unit)
            doc->SetParameterProperty(kRampUpTime, prop::kUnit, mv::Value(wxString(c.unit)), false, nullptr, 0);
        if (c.refill) {
            grid->ClearRows();
            grid->FillRows();
            ASSERT_EQ(grid->GetNumberRows(), 2);
        }
        const int border = grid->GetSize().x - grid->GetClientSize().x;
        frame->SetClientSize(wxSize(c.client + border, 400));
        ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetClientSize().x == c.client; }, 5000))
            << grid->GetClientSize().x;
        EXPECT_TRUE(guitest::WaitFor([&] { return (grid->GetRowSize(longRow) > oneLine) == c.longRowTwoLines; }, 5000))
            << grid->GetRowSize(longRow) << ": " << grid->GetCellValue(longRow, grid->FindColumn(prop::kValue));
        EXPECT_EQ(grid->GetRowSize(numberRow), oneLine) << "a number and its unit took two lines";
        int right = grid->GetRowLabelSize();
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            const int width = grid->GetColSize(col);
            right += width;
            EXPECT_LE(right, grid->GetClientSize().x) << "column " << grid->GetColLabelValue(col) << " is out of view";
            for (int row = 0; row < grid->GetNumberRows(); ++row) {
                const wxString text = grid->GetCellValue(row, col);
                dc.SetFont(grid->GetCellFont(row, col));
                if (dc.GetTextExtent(text).x + 4 <= width)
                    continue;
                // Not whole on one line: on the two lines its renderer draws.
                SCOPED_TRACE(text.ToStdString());
                const wxGridCellRendererPtr renderer(grid->GetCellRenderer(row, col));
                EXPECT_NE(dynamic_cast<GridTwoLineTextRenderer*>(renderer.get()), nullptr);
                EXPECT_GE(grid->GetRowSize(row), oneLine + dc.GetCharHeight());
                const gridtextlines::TwoLines lines = gridtextlines::Split(dc, text);
                EXPECT_GT(lines.width, 0);
                EXPECT_LE(lines.width + 4, width) << lines.first << " / " << lines.second;
            }
        }
    }
}

// A value that comes wider than the texts its column was fitted to (a
// longer choice picked, another unit) widens the column, as the next fit
// would, and the name column gives the room: the value shows whole.
TEST_F(GridWidths, AWiderValueWidensItsFittedColumn) {
    using SPF::Id::kMaxFrequency;
    using SPF::Id::kRampUpTime;
    wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
    frame->SetSize(wxSize(900, 400));
    frame->Layout();
    KestroDeviceDocument* doc = OpenFile();
    grid->ShowValueDifferences(doc, {kMaxFrequency, kRampUpTime});
    ASSERT_EQ(grid->GetNumberRows(), 2);
    const std::vector<uint32_t>& ids = grid->GetRowIds();
    const int row = static_cast<int>(std::find(ids.begin(), ids.end(), kRampUpTime) - ids.begin());
    ASSERT_LT(row, grid->GetNumberRows());
    const int value = grid->FindColumn(prop::kValue);
    ASSERT_GE(value, 0);
    const int before = grid->GetColSize(value);
    doc->SetParameterProperty(kRampUpTime, prop::kUnit, mv::Value(wxString(L"s from standstill to maximum")), false,
                              nullptr, 0);
    ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetCellValue(row, value).EndsWith(L"maximum"); }, 5000))
        << grid->GetCellValue(row, value);
    const wxString text = grid->GetCellValue(row, value);
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetCellFont(row, value));
    const int need = dc.GetTextExtent(text).x + 4;
    ASSERT_GT(need, before) << "the new text fits the old width";
    EXPECT_TRUE(guitest::WaitFor([&] { return grid->GetColSize(value) >= need; }, 5000))
        << "\"" << text << "\" needs " << need << ", has " << grid->GetColSize(value);
    int right = grid->GetRowLabelSize();
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
        right += grid->GetColSize(col);
        EXPECT_LE(right, grid->GetClientSize().x) << "column " << grid->GetColLabelValue(col) << " is out of view";
    }
}

TEST_F(GridWidths, OnlyTheWidthsTheUserChoseAreKept) {
    wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    const int value = grid->FindColumn(prop::kValue);
    // The user widens the value column; the others keep their fitted widths.
    grid->SetColSize(value, grid->GetColSize(value) + 30);
    wxGridSizeEvent sized(grid->GetId(), wxEVT_GRID_COL_SIZE, grid, value);
    grid->ProcessWindowEvent(sized);
    const int chosen = grid->GetColSize(value);
    grid->SetupParValue(doc, -1);  // the set-up stores the old layout's widths
    EXPECT_TRUE(Stored(value));
    EXPECT_FALSE(Stored(grid->FindColumn(prop::kLabel))) << "a fitted width was stored as the user's";
    EXPECT_EQ(grid->GetColSize(value), chosen);
}

// The fitted columns are exactly as wide as the toolkit's own fit of their
// title and every cell makes them, with the names' floor: for texts that
// repeat, a longer text that is narrower, letters outside ASCII, values in
// the changed value's font and a title wider than every text.
TEST_F(GridWidths, FittedColumnsAreAsWideAsTheToolkitMeasuresThem) {
    using SPF::Id::kMaxFrequency;
    using SPF::Id::kRampUpTime;
    using SPF::Id::kRatedSpeed;
    struct Case {
        const char* what;
        std::function<void(InverterParameterObjectVector&)> change;
    };
    const Case cases[] = {
        {"as read", [](InverterParameterObjectVector&) {}},
        {"a wide short text and a narrow long one",
         [](InverterParameterObjectVector& v) {
             v.SetProperty(kRampUpTime, prop::kUnit, mv::Value(wxString("WWWW")));
             v.SetProperty(kMaxFrequency, prop::kUnit, mv::Value(wxString("iiiiiiiiiiiii")));
             v.SetProperty(kRatedSpeed, prop::kUnit, mv::Value(wxString("WWWW")));
         }},
        {"letters outside ASCII",
         [](InverterParameterObjectVector& v) {
             v.SetProperty(kRatedSpeed, prop::kLabel, mv::Value(wxString(L"Nenndrehzahl \u00dcberw\u00e4chung")));
             v.SetProperty(kRatedSpeed, prop::kUnit, mv::Value(wxString(L"\u00b5s")));
         }},
        {"changed values in their own font",
         [](InverterParameterObjectVector& v) {
             v.SetProperty(kRatedSpeed, prop::kValue, mv::Value(88888888.0));
             v.SetProperty(kRatedSpeed, prop::kLabel, mv::Value(wxString("MMMMMMMMMMMMMMMMMMMMMM")));
             v.MarkModified(kRatedSpeed);
         }},
        {"a title wider than every text",
         [](InverterParameterObjectVector& v) {
             for (size_t i = 0; i < v.GetCount(); ++i)
                 v.SetProperty(v.GetAt(i)->GetId(), prop::kUnit, mv::Value(wxString("s")));
         }},
    };
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    const int wideFloor = mvx::GetTextExtent(grid, L"MMMMMMMMMMMMMMMMM").GetWidth();
    for (const Case& c : cases) {
        for (const bool admin : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (admin ? ", administration" : ", values"));
            wxConfigBase::Get()->DeleteGroup("/LastRun");
            KestroDeviceDocument* doc = OpenFile();
            c.change(Vector());
            if (admin)
                grid->SetupParAdmin(doc, -1);
            else
                grid->SetupParValue(doc, -1);
            ASSERT_GT(grid->GetNumberRows(), 0);
            const int name = grid->FindColumn(prop::kLabel);
            ASSERT_GE(name, 0);
            // The name column takes the window's spare width: only the
            // least width it gives way to shows its fit.
            int allColumns = grid->GetRowLabelSize();
            for (int col = 0; col < grid->GetNumberCols(); ++col) {
                const wxString& key = grid->GetColumns()[static_cast<size_t>(col)].key;
                const bool wide = col == name || key == prop::kDefName || key == prop::kUsrName;
                const int fitted = grid->GetColSize(col);
                grid->AutoSizeColLabelSize(col);
                int expected = std::max(wide ? wideFloor : 0, grid->GetColSize(col));
                grid->AutoSizeColumn(col, false);
                expected = std::max(expected, grid->GetColSize(col));
                grid->SetColSize(col, fitted);
                // And the title whole beside its picture (sort order, data set).
                if (col != name)
                    expected = std::max(expected, grid->ColLabelWidth(col));
                if (col == name) {
                    // The floor: the title, and the longest name up to 24
                    // letters with the toolkit's air.
                    const int title = mvx::GetTextExtent(grid, grid->GetColLabelValue(col)).GetWidth();
                    wxClientDC dc(grid->GetGridWindow());
                    int names = 0;
                    for (int row = 0; row < grid->GetNumberRows(); ++row) {
                        dc.SetFont(grid->GetCellFont(row, col));
                        names = std::max(names, dc.GetTextExtent(grid->GetCellValue(row, col).Left(24)).x + 10);
                    }
                    allColumns += std::min(expected, std::max(title + 16, names));
                    continue;
                }
                EXPECT_EQ(fitted, expected) << grid->GetColLabelValue(col);
                allColumns += expected;
            }
            EXPECT_EQ(grid->GetAllColumnsWidth(), allColumns);
        }
    }
}

// The fit of one column measures only the texts that can decide its width,
// and gives exactly the toolkit's own fit of every cell: for texts that
// repeat, a longer text that is narrower, numbers of different digits in a
// font that gives every digit one advance and in one that does not, two
// fonts in one column, letters outside ASCII and texts of several lines.
TEST_F(GridWidths, TheFitOfAColumnIsTheToolkitsFitOfEveryCell) {
    // The usual text faces give every digit one advance; this symbol face's
    // digits differ, the 2 wider than the 0.
    constexpr const char* kUnevenDigits = "D050000L";
    struct Case {
        const char* what;
        std::vector<const wchar_t*> texts;  // over the rows, in turn
        const char* face = nullptr;         // the cells' font, if not the grid's own
        bool bold = false;                  // every second row in the bold font too
    };
    const Case cases[] = {
        {"repeated texts", {L"Hz", L"Hz", L"s", L"Hz"}},
        {"a wide short text and a narrow long one", {L"WWWW", L"iiiiiiiiiiiii", L"WWWW"}},
        {"numbers of different digits", {L"1 111 111.1", L"22 222.2", L"7.77", L"0", L"88 888.8"}},
        {"the same in a font whose digits differ", {L"1 111 111.1", L"22 222.2", L"0 000 000.0", L"2 222 222.2"},
         kUnevenDigits},
        {"numbers in two fonts", {L"1 111.1", L"22 222.2", L"333.3", L"0 000.0"}, nullptr, true},
        {"letters outside ASCII", {L"\u00b5s", L"\u00dcberw\u00e4chung", L"Nenndrehzahl"}},
        {"texts of several lines", {L"ab\nWWWWWWWW", L"iiii"}},
    };
    // The administration layout: its unit column holds plain texts.
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    grid->SetupParAdmin(OpenFile(), -1);
    ASSERT_GT(grid->GetNumberRows(), 4);
    const int col = grid->FindColumn(prop::kUnit);
    ASSERT_GE(col, 0);
    const wxFont gridFont = grid->GetDefaultCellFont();
    wxClientDC dc(grid->GetGridWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxFont font = gridFont;
        if (c.face) {
            font = wxFont(wxFontInfo(gridFont.GetPointSize()).FaceName(c.face));
            // The case holds only where the font's digits do differ.
            dc.SetFont(font);
            ASSERT_NE(dc.GetTextExtent(L"2222222222").GetWidth(), dc.GetTextExtent(L"0000000000").GetWidth())
                << c.face;
        }
        const wxFont bold = font.Bold();
        for (int row = 0; row < grid->GetNumberRows(); ++row) {
            grid->SetCellValue(row, col, c.texts[static_cast<size_t>(row) % c.texts.size()]);
            grid->SetCellFont(row, col, c.bold && row % 2 ? bold : font);
        }
        const int fitted = grid->FitWidth(col, dc);
        grid->AutoSizeColumn(col, false);
        EXPECT_EQ(fitted, grid->GetColSize(col));
    }
}

}  // namespace
