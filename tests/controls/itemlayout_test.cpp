// Items laid out as the view panels lay them out (each at its best size,
// one under the other) show everything whole: the layout check finds no
// control smaller than it needs, no cut text and no column out of view.

#include "kindsfixture.h"
#include "support/layoutcheck.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <vector>

namespace {

using kindstest::Attributes;

struct ItemCase {
    const char* what;
    const wchar_t* type;
    std::vector<std::pair<const char*, wxString>> attributes;
};

class ItemLayout : public kindstest::KindsTest {
protected:
    // The item on the host panel (larger than any item) at its best size.
    void PlaceAtBestSize(ControlItem* item) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(item, 0, wxALL, 10);
        host->SetSizer(sizer);
        host->Layout();
        EXPECT_TRUE(guitest::WaitFor([&] { return item->GetSize() == item->GetEffectiveMinSize(); }))
            << "the item is not at its best size";
        Settle();
    }
};

TEST_F(ItemLayout, EachKindShowsWholeAtItsBestSize) {
    wxInitAllImageHandlers();
    const wxString picture = wxString::FromUTF8(testenv::MakeTempDir() + "/button.png");
    ASSERT_TRUE(wxImage(32, 32).SaveFile(picture, wxBITMAP_TYPE_PNG));
    // A writable switch: the LED row gets its on/off button.
    AddClean(0x20010, {{"label", mv::Value("Pump")}, {"value", mv::Value(false)}, {"pwl_wr", mv::Value(1)}});
    const ItemCase cases[] = {
        {"LED with its on/off button, left", L"ItemWithLed", {{"paramobjid", kindstest::Hex(0x20010)}}},
        {"LED with its on/off button, side bar", L"ItemWithLed",
         {{"paramobjid", kindstest::Hex(0x20010)}, {"layout", "sidebar"}}},
        {"push button with a picture", L"ControlItemPushButton",
         {{"label", "Manual control off"}, {"bitmap_file", picture}}},
        {"error list", L"ListCtrlError", {{"paramobjid", kindstest::Hex(0x70076)}}},
    };
    MakeDevice();
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyMap attributes = FileAttributes({});
        for (const auto& [name, value] : c.attributes)
            attributes.Set(name, value);
        ControlItem* item = Make(c.type, attributes, &document);
        ASSERT_TRUE(item && item->IsValid()) << (item ? item->GetErrorText() : wxString());
        PlaceAtBestSize(item);
        const std::vector<layoutcheck::Finding> findings = layoutcheck::Check(frame);
        EXPECT_TRUE(findings.empty()) << layoutcheck::Describe(findings).utf8_string();
        host->SetSizer(nullptr);
        item->Destroy();
        Settle();
    }
}

// A side bar row is as narrow as what it shows: a value without a number
// keeps no empty number column before its caption, a numbered one keeps
// its number there.
TEST_F(ItemLayout, ASideBarRowLeavesNoColumnForANumberItHasNot) {
    // A value of group 3 has no number in the side bar, one of group 2 has.
    AddClean(0x30010, {{"label", mv::Value("Pump")}, {"value", mv::Value(false)}});
    AddClean(0x20011, {{"label", mv::Value("Fan")}, {"value", mv::Value(false)}, {"kestro_id", mv::Value("2.017")}});
    MakeDevice();
    struct Case {
        uint32_t id;
        const char* caption;
        bool numbered;
    };
    for (const Case& c : {Case{0x30010, "Pump", false}, Case{0x20011, "Fan", true}}) {
        SCOPED_TRACE(c.caption);
        PropertyMap attributes = FileAttributes({});
        attributes.Set("paramobjid", kindstest::Hex(c.id));
        attributes.Set("layout", "sidebar");
        ControlItem* item = Make(L"ItemWithLed", attributes, &document);
        ASSERT_TRUE(item && item->IsValid()) << (item ? item->GetErrorText() : wxString());
        PlaceAtBestSize(item);
        wxWindow* caption = nullptr;
        for (wxWindow* child : item->GetChildren())
            if (child->IsShown() && child->GetLabel() == c.caption)
                caption = child;
        ASSERT_TRUE(caption);
        const int numberColumn = item->GetValueTextWidth();
        if (c.numbered)
            EXPECT_GE(caption->GetPosition().x, numberColumn);
        else
            EXPECT_LT(caption->GetPosition().x, numberColumn) << "an empty number column stands before the caption";
        const std::vector<layoutcheck::Finding> findings = layoutcheck::Check(frame);
        EXPECT_TRUE(findings.empty()) << layoutcheck::Describe(findings).utf8_string();
        host->SetSizer(nullptr);
        item->Destroy();
        Settle();
    }
}

// A page shown smaller than its design zooms its items: a timer keeps its
// buttons and field at the size their texts need.
TEST_F(ItemLayout, AZoomedTimerKeepsItsButtonsWhole) {
    ControlItem* item = Make(L"Timer", {{"label", "Pause"}, {"width", "260"}, {"height", "90"}});
    ASSERT_TRUE(item && item->IsValid()) << (item ? item->GetErrorText() : wxString());
    for (double zoom : {0.8, 0.6}) {
        SCOPED_TRACE(zoom);
        const wxPoint origin = host->GetScreenPosition();
        item->SetZoom(zoom, origin.x, origin.y);
        Settle();
        const std::vector<layoutcheck::Finding> findings = layoutcheck::Check(frame);
        EXPECT_TRUE(findings.empty()) << layoutcheck::Describe(findings).utf8_string();
    }
}

}  // namespace
