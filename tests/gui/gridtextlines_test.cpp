// Where a grid text may take a second line: at a word, never between a
// number and its unit or a choice's number and its name.

#include "gui/gridtextlines.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

namespace {

TEST(GridTextLines, ANumberKeepsItsUnitAndAChoiceItsNumber) {
    struct Case {
        const wchar_t* text;
        const wchar_t* first;  // nullptr: no break
        const wchar_t* second;
    };
    const Case cases[] = {
        {L"50.00 Hz", nullptr, nullptr},
        {L"-27.23 Hz", nullptr, nullptr},
        {L"100 %", nullptr, nullptr},
        {L"10: V/f", nullptr, nullptr},
        {L"AI 1", nullptr, nullptr},
        {L"1: Asynchronmotor", nullptr, nullptr},
        {L"Setup", nullptr, nullptr},
        {L"", nullptr, nullptr},
        {L"1: Asynchronous motor", L"1: Asynchronous", L"motor"},
        {L"2: Permanent magnet motor", L"2: Permanent", L"magnet motor"},
        {L"Ramp time 1 s", L"Ramp", L"time 1 s"},
    };
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.text).ToStdString());
        EXPECT_EQ(gridtextlines::MayBreak(c.text), c.first != nullptr);
        const gridtextlines::TwoLines lines = gridtextlines::Split(dc, c.text);
        if (!c.first) {
            EXPECT_EQ(lines.width, 0);
            continue;
        }
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.second, c.second);
        EXPECT_EQ(lines.width, std::max(dc.GetTextExtent(c.first).GetWidth(), dc.GetTextExtent(c.second).GetWidth()));
    }
}

}  // namespace
