// The rules between the second family's parameters, on documents without a
// drive: the values are set as a confirmed read leaves them (clean).
#include "documents/commandids.h"
#include "documents/propertynames.h"
#include "gui/statusbar.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendarovector.h"
#include "pendaroguifixture.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using pendarogui::PendaroTest;

// Holds one document that is never opened, so a rule runs only when a test calls
// ApplyDependencyRules with the id of the parameter that changed.
class Rules : public PendaroTest {
protected:
    void SetUp() override {
        PendaroTest::SetUp();
        document = std::make_unique<PendaroDeviceDocument>();
    }
    void TearDown() override {
        document.reset();
        PendaroTest::TearDown();
    }
    // A value as the drive confirmed it.
    void Confirmed(uint32_t id, const mv::Value& value, const wxString& unit = wxString()) {
        // MarkClean comes last so that the value and unit just set count as confirmed; the rules
        // do not follow a value marked as modified.
        InverterParameterObjectVector& v = *document->GetParameterVector();
        v.Create(id);
        v.SetProperty(id, prop::kValue, value);
        if (!unit.empty())
            v.SetProperty(id, prop::kUnit, mv::Value(unit));
        v.MarkClean(id);
    }
    // The fallback of -999 equals none of the expected numbers, so a property that was never set
    // fails its comparison.
    double Property(uint32_t id, const wchar_t* name) const { return document->GetParameterDouble(id, name, -999); }

    std::unique_ptr<PendaroDeviceDocument> document;
};

TEST_F(Rules, TheSpeedRangeOfVariantASetsLimitsAndScales) {
    document->SelectVariant(false);
    // The parameters that receive limits exist before the rule runs. 0xD005D starts at 1, so the
    // later check for 0 shows that the rule reset its value.
    for (uint32_t id : {0x20002u, 0x2001Au, 0x2001Bu, 0x2003Au, 0x2001Cu, 0xD005Du})
        Confirmed(id, mv::Value(1.0));
    // The confirmed 50 becomes a symmetric range of -50 to 50 for the scale of 0x70101 and the
    // limits of 0xD005D, and a plain upper limit of 50 for the four others.
    Confirmed(0x20001, mv::Value(50.0));
    document->ApplyDependencyRules(0x20001);
    EXPECT_DOUBLE_EQ(Property(0x70101, L"scale_lo"), -50);
    EXPECT_DOUBLE_EQ(Property(0x70101, L"scale_hi"), 50);
    for (uint32_t id : {0x20002u, 0x2001Au, 0x2001Bu, 0x2003Au})
        EXPECT_DOUBLE_EQ(Property(id, prop::kLimitHi), 50) << std::hex << id;
    EXPECT_DOUBLE_EQ(Property(0xD005D, prop::kLimitLo), -50);
    EXPECT_DOUBLE_EQ(Property(0xD005D, prop::kLimitHi), 50);
    EXPECT_DOUBLE_EQ(Property(0xD005D, prop::kValue), 0);

    // The same 10 gives different results by target: an upper scale of 12 on 0x60007, but an upper
    // limit of exactly 10 on 0x2001C.
    Confirmed(0x20007, mv::Value(10.0));
    document->ApplyDependencyRules(0x20007);
    EXPECT_DOUBLE_EQ(Property(0x60007, L"scale_hi"), 12);
    EXPECT_DOUBLE_EQ(Property(0x2001C, prop::kLimitHi), 10);
    Confirmed(0x20008, mv::Value(10.0));
    document->ApplyDependencyRules(0x20008);
    EXPECT_DOUBLE_EQ(Property(0x70102, L"scale_lo"), -20);

    // Typed by the user and not written: nothing follows.
    document->GetParameterVector()->SetProperty(0x20001, prop::kValue, mv::Value(80.0));
    // The mark separates the typed 80 from a confirmed value, so the limit stays at the 50 of the
    // last confirmed one.
    document->GetParameterVector()->MarkPropertyModified(0x20001, prop::kValue);
    document->ApplyDependencyRules(0x20001);
    EXPECT_DOUBLE_EQ(Property(0xD005D, prop::kLimitHi), 50);
    // Another variant's trigger changes nothing.
    Confirmed(0x20065, mv::Value(70.0));
    // 0x20065 is the trigger of variant B, as the next test shows; under variant A its 70 leaves
    // the limit at 50.
    document->ApplyDependencyRules(0x20065);
    EXPECT_DOUBLE_EQ(Property(0xD005D, prop::kLimitHi), 50);
}

TEST_F(Rules, TheFrequencyRangeOfVariantBAndItsPartners) {
    document->SelectVariant(true);
    for (uint32_t id : {0x20066u, 0x200D1u, 0x200D2u, 0x2013Au, 0xD005Du, 0x200C9u, 0x200D8u, 0x200D9u})
        Confirmed(id, mv::Value(1.0));
    // Confirmed with a unit because the rule passes on both: 0xD005D, created without one, ends up
    // with "Hz" and a lower limit of -60.
    Confirmed(0x20065, mv::Value(60.0), "Hz");
    document->ApplyDependencyRules(0x20065);
    EXPECT_DOUBLE_EQ(Property(0xD005D, prop::kLimitLo), -60);
    EXPECT_EQ(document->GetParameterString(0xD005D, prop::kUnit, ""), "Hz");
    EXPECT_DOUBLE_EQ(Property(0x200C9, prop::kLimitHi), 60) << "the frequency limits follow";
    Confirmed(0x200D8, mv::Value(5.0));
    document->ApplyDependencyRules(0x200D8);
    EXPECT_DOUBLE_EQ(Property(0x200D9, prop::kLimitHi), 5);
    // The partners bound each other: 0x200D8 is the upper limit of 0x200D9, and 0x200D9 the lower
    // limit of 0x200D8. The 7 lies above the limit of 5 set just before, and the rule still hands
    // it on unchanged.
    Confirmed(0x200D9, mv::Value(7.0));
    document->ApplyDependencyRules(0x200D9);
    EXPECT_DOUBLE_EQ(Property(0x200D8, prop::kLimitLo), 7);
}

TEST_F(Rules, AccessCodesOpenGroupsByVariant) {
    struct Case {
        bool variantB;
        int32_t a;
        int32_t b;
        int32_t c;
        // Levels of the groups 1 to 9 (0: not tried).
        int32_t levels[10];
    };
    // In variant A, a code a equal to b puts group 1 at level 2 and leaves group 2 at 3. In
    // variant B, a equal to c (5, 9, 5) puts groups 2 to 9 at 2; a equal to b (5, 5, 6) does so
    // for 2 to 5 and 8 only; a match with neither gives 3 throughout. Slot 0 is unused, so that
    // the index is the group number.
    const Case cases[] = {
        {false, 1234, 1134, 0, {0, 2, 2}},
        {false, 1134, 1134, 0, {0, 2, 3}},
        {false, 77, 1134, 0, {0, 3, 3}},
        {true, 5, 9, 5, {0, 0, 2, 2, 2, 2, 2, 2, 2, 2}},
        {true, 5, 5, 6, {0, 0, 2, 2, 2, 2, 3, 3, 2, 3}},
        {true, 5, 6, 7, {0, 0, 3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        // A new document for each case, so that levels set by the previous one cannot satisfy this
        // one.
        document = std::make_unique<PendaroDeviceDocument>();
        document->SelectVariant(c.variantB);
        // One parameter of each group.
        for (uint32_t g = 1; g <= 9; ++g) {
            Confirmed(0x20200 + g, mv::Value(int32_t{0}));
            document->GetParameterVector()->SetProperty(0x20200 + g, prop::kGroup, mv::Value(int32_t(g)));
        }
        // Each variant keeps its codes in its own parameters. They are all confirmed before the
        // rule is applied, since it compares them with each other.
        if (c.variantB) {
            Confirmed(0x20072, mv::Value(c.a));
            Confirmed(0x200F0, mv::Value(c.b));
            Confirmed(0x20276, mv::Value(c.c));
            document->ApplyDependencyRules(0x20072);
        } else {
            Confirmed(0x2000E, mv::Value(c.a));
            Confirmed(0x20025, mv::Value(c.b));
            document->ApplyDependencyRules(0x20025);
        }
        for (uint32_t g = 1; g <= 9; ++g) {
            if (c.levels[g] == 0)
                continue;
            EXPECT_EQ(document->GetParameterInt(0x20200 + g, prop::kPwlRd, 0), c.levels[g]) << g;
            EXPECT_EQ(document->GetParameterInt(0x20200 + g, prop::kPwlWr, 0), c.levels[g]) << g;
        }
    }
    document = std::make_unique<PendaroDeviceDocument>();
    document->SelectVariant(false);
    Confirmed(0x20201, mv::Value(int32_t{0}));
    document->GetParameterVector()->SetProperty(0x20201, prop::kGroup, mv::Value(int32_t{1}));
    // Level 5 appears in none of the cases above, so a rule that ran after all would be noticed.
    document->GetParameterVector()->SetProperty(0x20201, prop::kPwlRd, mv::Value(int32_t{5}));
    Confirmed(0x2000E, mv::Value(int32_t{1234}));
    document->ApplyDependencyRules(0x2000E);
    EXPECT_EQ(document->GetParameterInt(0x20201, prop::kPwlRd, 0), 5) << "without 0x20025 nothing changes";
}

TEST_F(Rules, AFaultedDriveSwitchesThePcsControlOff) {
    document->SelectVariant(false);
    Confirmed(0xD005D, mv::Value(10.0));
    Confirmed(0xD005E, mv::Value(true));
    document->GetParameterVector()->SetProperty(0xD005D, L"manual override", mv::Value(true));
    Confirmed(0x70058, mv::Value(uint32_t{2}));
    // The trigger is 0x20005, while the state the rule acts on is the 2 in 0x70058. The fallback
    // of true in the check below makes a missing value fail as well.
    document->ApplyDependencyRules(0x20005);
    EXPECT_FALSE(document->GetParameterBool(0xD005E, prop::kValue, true));
}

TEST_F(Rules, TheStateDisplayAndTheListsOfIds) {
    document->SelectVariant(false);
    wxFrame frame(nullptr, wxID_ANY, "state");
    // A label, and a text field as in the main window's status bar.
    auto* label = new wxStaticText(&frame, wxID_ANY, "x");
    auto* field = new wxTextCtrl(&frame, wxID_ANY, "x", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    // Entry n reads back the text of display n: a label through GetLabel, a text field through
    // GetValue. Both arrays must keep the same order.
    const std::function<wxString()> textOf[] = {[&] { return label->GetLabel(); }, [&] { return field->GetValue(); }};
    wxWindow* const displays[] = {label, field};
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        Boxes().clear();
        // State 9 is unknown to the display: the old text is cleared and one box is raised. The
        // list is emptied for each display so that the count of 1 holds for both.
        Confirmed(0x70058, mv::Value(uint32_t{9}));
        document->UpdateStateDisplay(displays[n]);
        EXPECT_EQ(textOf[n](), "");
        ASSERT_EQ(Boxes().size(), 1u) << "the unexpected state is reported";
        EXPECT_TRUE(Boxes()[0].message.Contains("E99998"));
        Confirmed(0x70058, mv::Value(uint32_t{1}));
        document->UpdateStateDisplay(displays[n]);
        EXPECT_EQ(textOf[n](), "Ready");
        EXPECT_EQ(displays[n]->GetForegroundColour(), *wxLIGHT_GREY) << "not connected";
    }

    // Three candidates for the display: a number with index 1013 (0x3F5), one with index 13 (0x0D)
    // and a text. Only the second is expected in the list.
    Confirmed(0x603F5, mv::Value(int32_t{1}));
    Confirmed(0x6000D, mv::Value(int32_t{1}));
    Confirmed(0x6001E, mv::Value(wxString("text")));
    mvx::IdList shown;
    document->GetDisplayActualValueIds(shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x603F5u), 0) << "index 1013";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x6001Eu), 0) << "a text";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x6000Du), 1);

    mvx::IdList keys;
    document->GetIdsToRead(keys);
    // The order matters here, not just the presence. After the first three ids come the indexes
    // 13, 1013, 2013, 3013 and 4013, so 0x603F5 is read although it is not displayed.
    const uint32_t status[] = {0x50000, 0x70058, 0x170000, 0x6000D, 0x603F5, 0x607DD, 0x60BC5, 0x60FAD};
    // Stops the test before the loop could index past the end of a shorter list.
    ASSERT_GE(keys.size(), 8u);
    for (size_t n = 0; n < 8; ++n)
        EXPECT_EQ(keys[n], status[n]) << n;
    EXPECT_NE(std::find(keys.begin(), keys.end(), 0x2001Eu), keys.end()) << "the packed parameter for its fields";
}

// In the main window's status bar, whose field is made as wide as an empty
// text field, every state name of the drive shows whole ("Decelerating"
// was cut by 3 px), and the field keeps the width of the longest it showed.
TEST_F(Rules, AStatusBarFieldShowsEveryStateNameWhole) {
    document->SelectVariant(false);
    wxFrame frame(nullptr, wxID_ANY, "state", wxPoint(50, 50), wxSize(700, 120));
    auto* bar = new mvx::StatusBar(&frame);
    frame.SetStatusBar(bar);
    wxTextCtrl* field = bar->GetTextField(ID_STATUS_DRIVE_STATE);
    ASSERT_NE(field, nullptr);
    // Compares the field's width with the width the control needs for this text including its
    // borders, not with the bare text extent.
    const auto fits = [field](const wxString& text) {
        return field->GetSize().x >= field->GetSizeFromTextSize(field->GetTextExtent(text)).x;
    };
    // Starts at the width of the fresh field and then follows it, so each state is measured
    // against the widest so far: a short name after a long one must not shrink the field.
    int widest = field->GetSize().x;
    for (uint32_t state = 0; state <= 8; ++state) {
        Confirmed(0x70058, mv::Value(state));
        document->UpdateStateDisplay(field);
        const wxString text = field->GetValue();
        SCOPED_TRACE(text);
        // An empty text would fit any field, so a state without a name has to fail here first.
        ASSERT_FALSE(text.empty()) << state;
        EXPECT_TRUE(fits(text));
        EXPECT_GE(field->GetSize().x, widest) << "the field narrowed";
        widest = field->GetSize().x;
    }
}

}  // namespace
