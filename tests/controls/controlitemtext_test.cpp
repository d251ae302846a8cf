// The text and status items: fixed and "parameter:" texts, the number
// form of a double, the zoom's font floors, the anchor kept on growth.
#include "controls/controlitemstatus.h"
#include "controls/controlitemtext.h"

#include "core/valuetext.h"
#include "gui/transparentstatic.h"
#include "kindsfixture.h"

#include <wx/textctrl.h>

namespace {

using kindstest::Hex;

class TextItem : public kindstest::KindsTest {
protected:
    // Takes the attributes as the page file would give them, as strings, and gives back null if no
    // text item was made.
    ControlItemText* MakeText(kindstest::Attributes attributes) { return MakeAs<ControlItemText>(L"Text", attributes); }
    wxString Shown(ControlItemText* item) { return item->GetTextControl()->GetLabel(); }
};

// Covers a plain caption, a whole parameter and one named property. An id may be written in hex or
// decimal: 0x70058 and 458840 name the same parameter.
TEST_F(TextItem, ParameterFormsShowTheirProperty) {
    AddClean(0x70058, {{"value", mv::Value("Ready")}});
    // With "prec" 2 and the unit, 12.3456 is rounded and shown as "12.35 Hz". The parameter below
    // has neither, so its expected text comes from the shared formatter with -1 for both number
    // settings.
    AddClean(0x20010, {{"value", mv::Value(12.3456)}, {"unit", mv::Value("Hz")}, {"prec", mv::Value(2)}});
    AddClean(0x20011, {{"value", mv::Value(12.5)}});
    struct Case {
        wxString label;
        wxString expected;
    } cases[] = {
        {"plain caption", "plain caption"},
        {"parameter:0x70058", "Ready"},
        {"parameter:" + wxString::Format("%u", 0x70058u), "Ready"},
        {"parameter:0x20010:unit", "Hz"},
        {"parameter:0x20010", "12.35 Hz"},
        {"parameter:0x20011", mvx::FormatValueWithUnit("", -1, -1, " ", " ", "", 12.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControlItemText* item = MakeText({{"label", c.label}});
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->IsValid()) << item->GetErrorText();
        // A text bound to a parameter still reports no value of its own; it only displays one.
        EXPECT_FALSE(item->HasValue());
        EXPECT_EQ(Shown(item), c.expected);
        EXPECT_EQ(item->GetTextControl()->GetName(), "staticText");
    }
}

TEST_F(TextItem, LiveTextGrowsToTheLeftUnderARightAnchor) {
    AddClean(0x70058, {{"value", mv::Value("Ready")}});
    ControlItemText* item = MakeText({{"label", "parameter:0x70058"}, {"anchor", "right"}, {"x", "300"}});
    ASSERT_TRUE(item && item->IsValid());
    // Position and size are compared below, so the item must be on screen and its pending layout
    // events done first.
    ASSERT_TRUE(guitest::WaitFor([&] { return item->IsShownOnScreen(); }));
    guitest::Yield();
    // The zoom takes the host's client origin in screen coordinates. At zoom 1.0 the item then
    // ends at x = 300, and because GetRight is x + width - 1, its last pixel column is 299.
    const wxPoint origin = host->ClientToScreen(wxPoint(0, 0));
    item->SetZoom(1.0, origin.x, origin.y);
    ASSERT_EQ(item->GetRect().GetRight(), 299) << "the right edge at x = 300";
    const int right = item->GetRect().GetRight();
    const int width = item->GetSize().x;
    ASSERT_EQ(document.SetParameterProperty(0x70058, "value", mv::Value("Ready and running at full speed"), false,
                                            nullptr, 0),
              0);
    // The new text arrives through a notification, so the test has to let events run until the
    // label has changed.
    EXPECT_TRUE(guitest::WaitFor([&] { return Shown(item) == "Ready and running at full speed"; }));
    EXPECT_GT(item->GetSize().x, width);
    // A larger width with the same right edge means that the left edge moved; growth to the right
    // would show up here.
    EXPECT_EQ(item->GetRect().GetRight(), right) << "the right edge stays";
}

// Growing has no limit in these cases, while shrinking stops at a share of the base font, cut to
// whole points and not below 5. The share is 0.7 for the text and 0.8 for the status.
TEST_F(TextItem, ZoomKeepsSevenTenthsOfTheFontAndTheStatusEightTenths) {
    AddClean(0x70058, {{"value", mv::Value(int32_t(2))}});
    ControlItemText* text = MakeText({{"label", "caption"}, {"fontsize", "10"}});
    ASSERT_TRUE(text && text->IsValid());
    auto* status = MakeAs<ControlItemStatus>(L"Status", {{"width", "80"}, {"height", "20"}, {"fontsize", "10"}});
    ASSERT_TRUE(status && status->IsValid());
    // The floors follow the item's own font at construction.
    struct Case {
        double zoom;
        int expectedText;
        int expectedStatus;
    } cases[] = {
        {1.0, 10, 10},
        {2.0, 20, 20},
        {0.5, std::max(5, static_cast<int>(0.7 * text->GetBasePointSize())),
         std::max(5, static_cast<int>(0.8 * status->GetBasePointSize()))},
    };
    // One pair of items goes through the zooms in turn, so each zoom must start from the base size
    // and not from the last result: 0.5 follows 2.0 here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        text->SetZoom(c.zoom, 0, 0);
        status->SetZoom(c.zoom, 0, 0);
        EXPECT_EQ(text->GetTextControl()->GetFont().GetPointSize(), c.expectedText);
        EXPECT_EQ(status->GetStatusControl()->GetFont().GetPointSize(), c.expectedStatus);
        // The floor holds for the font only. At zoom 0.5 the status control still shrinks to 40 x
        // 20 * 0.5, that is 40 x 10.
        EXPECT_EQ(status->GetSize(), wxSize(static_cast<int>(80 * c.zoom), static_cast<int>(20 * c.zoom)));
    }
}

TEST_F(TextItem, FixedBaseFontOfTenPointsGivesSevenAndEight) {
    AddClean(0x70058, {{"value", mv::Value(int32_t(2))}});
    // Must come before the items are made: they name no font size, so they take their base size
    // from the host at construction.
    host->SetFont(wxFont(wxFontInfo(10)));
    ControlItemText* text = MakeText({{"label", "caption"}});
    auto* status = MakeAs<ControlItemStatus>(L"Status", {{"width", "80"}, {"height", "20"}});
    ASSERT_TRUE(text && text->IsValid() && status && status->IsValid());
    ASSERT_EQ(text->GetBasePointSize(), 10);
    ASSERT_EQ(status->GetBasePointSize(), 10);
    // Plain scaling would give 5 points for both. The floors win instead: 0.7 * 10 is 7 for the
    // text and 0.8 * 10 is 8 for the status.
    text->SetZoom(0.5, 0, 0);
    status->SetZoom(0.5, 0, 0);
    EXPECT_EQ(text->GetTextControl()->GetFont().GetPointSize(), 7);
    EXPECT_EQ(status->GetStatusControl()->GetFont().GetPointSize(), 8);
}

TEST_F(TextItem, StatusShowsTheDriveStateWhateverIdTheFileNames) {
    AddClean(0x70058, {{"value", mv::Value(int32_t(2))}});
    AddClean(0x20010, {{"value", mv::Value(1.0)}});
    // The attribute names 0x20010, which exists in the document, so the item's id of 0x70058
    // cannot come from a fallback for an unknown parameter.
    auto* status = MakeAs<ControlItemStatus>(L"Status", {{"paramobjid", Hex(0x20010)}, {"width", "80"}, {"height", "20"}});
    ASSERT_TRUE(status && status->IsValid());
    EXPECT_EQ(status->GetParameterId(), 0x70058u);
    EXPECT_EQ(status->GetStatusControl()->GetName(), "text");
    EXPECT_TRUE(status->GetStatusControl()->HasFlag(wxTE_READONLY));
    // The item must be subscribed to the document, or later changes of the state would not reach
    // it.
    EXPECT_TRUE(document.GetSubscriptions().size() >= 1);
}

}  // namespace
