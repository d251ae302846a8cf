/*
 * Checks the text validators first on their own, then attached to a text control. A table of texts
 * and expected codes runs through fresh validators and their clones, and smaller tests cover
 * setters, parsing, error texts and class registration. The later tests put a decimal validator
 * into a field to check the error box and the filtering of typed keys. Code 0 means valid, 1 not a
 * number, 2 too small, 3 too large and 4 too long. Translations, the assert handler and the GUI
 * services are shared by the whole process, so whatever a test changes there is put back.
 */
#include "gui/textvalidator.h"

#include "files/guiservices.h"
#include "files/libtexts.h"
#include "guifixture.h"
#include "support/guitest.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace {

using namespace mvx;

// One table row. The name in validator only labels failure messages; the object under test comes
// from make.
struct CheckCase {
    const char* validator;
    // Returns a new object that the caller must delete, so no row sees settings left by another.
    std::function<TextValidator*()> make;
    const wchar_t* text;
    int code;
};

std::vector<CheckCase> Cases() {
    // The inner lambda copies the four numbers, because it is called long after dbl has returned.
    // With rel 0.001 the limit 10 gains 0.01, so 10.005 passes and 10.02 is too large.
    auto dbl = [](double lo, double hi, double rel, double abs) {
        return [=] { return new TextValidatorDouble(lo, hi, rel, abs); };
    };
    auto tolerable = [] {
        auto* v = new TextValidatorDouble(1, 10);
        // A tolerable value is a single exception outside the range, not a wider range: 0 passes
        // here, yet 0.5, which is nearer to the limit 1, is still too small.
        v->SetTolerableValue(0);
        return v;
    };
    // A leading 0 means octal and 0x means hex: 0144 is 100 and passes, 0x65 is 101 and too large,
    // and 099 is no number because 9 is not an octal digit.
    auto intRange = [] { return new TextValidatorInt(0, 100); };
    auto intTolerable = [] {
        auto* v = new TextValidatorInt(0, 100);
        v->SetTolerableValue(-1);
        return v;
    };
    // Digits are read as hex without a prefix, so FF passes while 0xFF is refused as no number.
    auto hex = [] { return new TextValidatorHex(0, 0xFF); };
    // The limit counts UTF-16 units, not visible characters. A character beyond U+FFFF takes two,
    // so "a" plus an emoji makes 3 and fits, while "ab" plus an emoji makes 4.
    auto str = [] { return new TextValidatorString(3); };
    auto dec = [] { return new TextValidatorDecimal(); };
    auto udec = [] { return new TextValidatorUnsignedDecimal(); };
    // 0x10 and 020 are both 16 and in range; 0x15 is 21, one too many.
    auto uint = [] { return new TextValidatorUnsignedInt(10, 20); };
    auto uintTolerable = [] {
        auto* v = new TextValidatorUnsignedInt(0, 100);
        // The largest 32-bit value is let through although it lies far above 100, while its
        // neighbour 4294967294 remains too large.
        v->SetTolerableValue(4294967295u);
        return v;
    };
    // Negative numbers are written as 64-bit two's complement, so sixteen digits ending in FED4
    // mean -300. Eight F digits are the positive 4294967295, which does not fit 32 bits. The h at
    // the end may be left out.
    auto shex = [] { return new TextValidatorSignedHex(-300, 300); };
    // With flags 0 a time has hours and minutes only, so 12:30:00 is refused.
    auto time = [] { return new TextValidatorTime(0); };
    // Codes 2 and 3 need a number that fits the validator's type. One that overflows it gets code
    // 1: for an int, 2147483648 is no valid number rather than too large, and so is 1e309 for a
    // double.
    return {
        {"base", [] { return new TextValidator; }, L"", 0},
        {"double 0..10 rel 0.001", dbl(0, 10, 0.001, 0), L"10.005", 0},
        {"double 0..10 rel 0.001", dbl(0, 10, 0.001, 0), L"10.02", 3},
        {"double 0..10 rel 0.001", dbl(0, 10, 0.001, 0), L"-0.1", 2},
        {"double 0..10 rel 0.001", dbl(0, 10, 0.001, 0), L"abc", 1},
        {"double 0..10 rel 0.001", dbl(0, 10, 0.001, 0), L"", 1},
        {"double 0..10 exact", dbl(0, 10, 0, 0), L"10", 0},
        {"double 0..10 exact", dbl(0, 10, 0, 0), L"0", 0},
        {"double 0..10 exact", dbl(0, 10, 0, 0), L"10.000001", 3},
        {"double 0..10 abs 0.5", dbl(0, 10, 0, 0.5), L"-0.5", 0},
        {"double 0..10 abs 0.5", dbl(0, 10, 0, 0.5), L"-0.51", 2},
        {"double 1..10 tolerable 0", tolerable, L"0", 0},
        {"double 1..10 tolerable 0", tolerable, L"0.5", 2},
        {"double default", [] { return new TextValidatorDouble; }, L"1e308", 0},
        {"double default", [] { return new TextValidatorDouble; }, L"1e309", 1},
        {"double default", [] { return new TextValidatorDouble; }, L"1,5", 0},
        {"double default", [] { return new TextValidatorDouble; }, L"-,5e-3", 0},
        {"int 0..100", intRange, L"0x64", 0},
        {"int 0..100", intRange, L"0x65", 3},
        {"int 0..100", intRange, L"0144", 0},
        {"int 0..100", intRange, L"010", 0},
        {"int 0..100", intRange, L"099", 1},
        {"int 0..100", intRange, L"08", 1},
        {"int 0..100", intRange, L"4294967296", 1},
        {"int 0..100", intRange, L"-1", 2},
        {"int 0..100", intRange, L"0x", 1},
        {"int 0..100", intRange, L"-0x1F", 1},
        {"int 0..100 tolerable -1", intTolerable, L"-1", 0},
        {"int 0..100 tolerable -1", intTolerable, L"-2", 2},
        {"int default", [] { return new TextValidatorInt; }, L"-2147483648", 0},
        {"int default", [] { return new TextValidatorInt; }, L"2147483647", 0},
        {"int default", [] { return new TextValidatorInt; }, L"2147483648", 1},
        {"int default", [] { return new TextValidatorInt; }, L"0x80000000", 1},
        {"decimal", dec, L"010", 0},
        {"decimal", dec, L"-2147483649", 1},
        {"decimal", dec, L"0x10", 1},
        {"unsigned decimal", udec, L"4294967295", 0},
        {"unsigned decimal", udec, L"4294967296", 1},
        {"unsigned decimal", udec, L"-1", 1},
        {"unsigned int 10..20", uint, L"0x10", 0},
        {"unsigned int 10..20", uint, L"020", 0},
        {"unsigned int 10..20", uint, L"9", 2},
        {"unsigned int 10..20", uint, L"0x15", 3},
        {"unsigned int 0..100 tolerable max", uintTolerable, L"4294967295", 0},
        {"unsigned int 0..100 tolerable max", uintTolerable, L"4294967294", 3},
        {"hex 0..FF", hex, L"FF", 0},
        {"hex 0..FF", hex, L"100", 3},
        {"hex 0..FF", hex, L"0xFF", 1},
        {"hex default", [] { return new TextValidatorHex; }, L"FFFFFFFF", 0},
        {"hex default", [] { return new TextValidatorHex; }, L"100000000", 1},
        {"signed hex -300..300", shex, L"12Ch", 0},
        {"signed hex -300..300", shex, L"12Dh", 3},
        {"signed hex -300..300", shex, L"FFFFFFFFFFFFFED4h", 0},  // -300
        {"signed hex -300..300", shex, L"FFFFFFFFFFFFFED3", 2},   // -301
        {"signed hex -300..300", shex, L"FFFFFFFFh", 1},          // 4294967295: beyond 32 bits
        {"signed hex -300..300", shex, L"1FFFFFFFFFFFFFFFFh", 1},
        {"string 3", str, L"abc", 0},
        {"string 3", str, L"abcd", 4},
        {"string 3", str, L"\u00e4\u00f6\u00fc", 0},
        {"string 3", str, L"a\U0001F600", 0},   // three UTF-16 units
        {"string 3", str, L"ab\U0001F600", 4},  // four
        {"time 0", time, L"12:30", 0},
        {"time 0", time, L"12:30:00", 1},
    };
}

TEST(TextValidator, CheckTextTable) {
    for (const CheckCase& c : Cases()) {
        std::unique_ptr<TextValidator> v(c.make());
        EXPECT_EQ(v->CheckText(c.text), c.code) << c.validator << " '" << wxString(c.text) << "'";
        // A clone judges alike.
        std::unique_ptr<wxObject> copy(v->Clone());
        auto* cloned = dynamic_cast<TextValidator*>(copy.get());
        ASSERT_NE(cloned, nullptr);
        // A derived class that forgot its own Clone would come back as its base class and lose its
        // rules; comparing the dynamic types catches that even where the codes agree.
        EXPECT_EQ(typeid(*cloned), typeid(*v)) << c.validator;
        EXPECT_EQ(cloned->CheckText(c.text), c.code) << c.validator << " clone '" << wxString(c.text) << "'";
    }
}

TEST(TextValidator, RangeAndToleranceSetters) {
    TextValidatorDouble d;
    d.SetRange(0, 1);
    d.SetTolerance(0, 0);
    EXPECT_EQ(d.CheckText("1.0000001"), 3);
    // At the limit 1 this tolerance takes in an excess of 0.0000001 but not one of 0.000001.
    d.SetFloatTolerance();
    EXPECT_EQ(d.CheckText("1.0000001"), 0);
    EXPECT_EQ(d.CheckText("1.000001"), 3);
    // 5 is far outside 0 to 1 and passes only as the exception, until it is cleared.
    d.SetTolerableValue(5);
    EXPECT_EQ(d.CheckText("5"), 0);
    d.ClearTolerableValue();
    EXPECT_EQ(d.CheckText("5"), 3);

    TextValidatorDecimal n(0, 10);
    // The new range replaces the one from the constructor, under which -5 would be too small and 6
    // would pass.
    n.SetRange(-5, 5);
    EXPECT_EQ(n.CheckText("-5"), 0);
    EXPECT_EQ(n.CheckText("6"), 3);
    TextValidatorString s(10);
    s.SetMaxLength(1);
    EXPECT_EQ(s.CheckText("ab"), 4);
    TextValidatorTime t;
    EXPECT_EQ(t.GetFlags(), TimeAll);
    t.SetFlags(0);
    EXPECT_EQ(t.GetFlags(), 0);
    EXPECT_EQ(t.CheckText("12:30:00"), 1);
}

TEST(TextValidator, ParseReadsWhatCheckAccepts) {
    int32_t s = 0;
    EXPECT_TRUE(TextValidatorInt().Parse("010", s));
    EXPECT_EQ(s, 8);
    EXPECT_TRUE(TextValidatorInt().Parse("0x10", s));
    EXPECT_EQ(s, 16);
    // Spaces are not skipped, neither in front here nor behind a double below.
    EXPECT_FALSE(TextValidatorInt().Parse(" 5", s));
    // Sixteen F digits are -1 in 64 bits, which fits the 32-bit result. In "00FF" the leading
    // zeros keep the value positive.
    EXPECT_TRUE(TextValidatorSignedHex().Parse("FFFFFFFFFFFFFFFFh", s));
    EXPECT_EQ(s, -1);
    EXPECT_TRUE(TextValidatorSignedHex().Parse("00FF", s));
    EXPECT_EQ(s, 255);
    uint32_t u = 0;
    EXPECT_TRUE(TextValidatorUnsignedInt().Parse("0x10", u));
    EXPECT_EQ(u, 16u);
    // An unsigned decimal takes no sign at all, not even a plus.
    EXPECT_FALSE(TextValidatorUnsignedDecimal().Parse("+1", u));
    double d = 0;
    EXPECT_TRUE(TextValidatorDouble::Parse("1,5", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_FALSE(TextValidatorDouble::Parse("1.5 ", d));
}

TEST(TextValidator, BothSeparatorsConvertInEveryLocale) {
    // The conversion once followed the C locale, so "," stopped it here (and
    // "." under a decimal-comma locale); the number is now read the same in
    // every locale, with either separator.
    double a = 0, b = 0;
    EXPECT_TRUE(TextValidatorDouble::Parse("2,5", a));
    EXPECT_TRUE(TextValidatorDouble::Parse("2.5", b));
    EXPECT_EQ(a, 2.5);
    EXPECT_EQ(b, 2.5);
    // Both tolerances are 0, so 2.6 is above 2.5. Had reading stopped at the comma, the value
    // would be 2 and pass.
    EXPECT_EQ(TextValidatorDouble(0, 2.5, 0, 0).CheckText("2,6"), 3);
}

TEST(TextValidator, ErrorTexts) {
    EXPECT_EQ(TextValidator::GetErrorText(0), "valid.");
    EXPECT_EQ(TextValidator::GetErrorText(1), "Invalid number!");
    EXPECT_EQ(TextValidator::GetErrorText(2), "Value too small!");
    EXPECT_EQ(TextValidator::GetErrorText(3), "Value too large!");
    EXPECT_EQ(TextValidator::GetErrorText(4), "Text too long!");
    // Codes without a text of their own, negative ones included, are named by their number.
    EXPECT_EQ(TextValidator::GetErrorText(5), "Unknown error # 5!");
    EXPECT_EQ(TextValidator::GetErrorText(-7), "Unknown error # -7!");
    // The translation sits in a shared text object. Left in place, it would also change the
    // message that the error box test expects.
    libtext::ValidatorErrMax.SetTranslation("Wert zu gross!");
    EXPECT_EQ(TextValidator::GetErrorText(3), "Wert zu gross!");
    libtext::ValidatorErrMax.ClearTranslation();
}

TEST(TextValidator, RegisteredUnderTheirPlainNames) {
    for (const char* name : {"TextValidator", "TextValidatorString", "TextValidatorDouble", "TextValidatorDecimal",
                             "TextValidatorUnsignedDecimal", "TextValidatorInt", "TextValidatorUnsignedInt",
                             "TextValidatorHex", "TextValidatorTime"}) {
        // Creation by name returns null for a class that is not registered. The names carry no
        // namespace, so code that looks them up must use the plain form.
        std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->IsKindOf(wxCLASSINFO(TextValidator))) << name;
        EXPECT_EQ(wxString(object->GetClassInfo()->GetClassName()), name);
    }
    // The base class names matter too: IsKindOf follows this chain of class infos.
    EXPECT_EQ(wxString(wxCLASSINFO(TextValidator)->GetBaseClassName1()), "wxTextValidator");
    EXPECT_EQ(wxString(wxCLASSINFO(TextValidatorInt)->GetBaseClassName1()), "TextValidator");
}

// --- attached to a text control ----------------------------------------

class ValidatorFieldTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "validator test", wxPoint(100, 100), wxSize(300, 200));
        // The control keeps its own clone of the validator, so passing a temporary is fine, and
        // later calls must go through the field to reach that clone.
        field = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(150, -1), 0,
                               TextValidatorDecimal(0, 100));
        frame->Show();
        frame->Raise();
    }
    void TearDown() override {
        // A frame is not deleted at once but queued, and the Yield gives the event loop a chance
        // to delete it before the base fixture is torn down.
        frame->Destroy();
        guitest::Yield();
        // Puts the library's services back here, so that a test which stops early cannot leave its
        // own error box installed.
        InstallGuiServices(GuiLibraryServices());
        GuiTest::TearDown();
    }

    // The cast relies on SetUp having given the field a TextValidator.
    TextValidator* Validator() { return static_cast<TextValidator*>(field->GetValidator()); }

    wxFrame* frame = nullptr;
    wxTextCtrl* field = nullptr;
};

struct ShownError {
    int count = 0;
    wxString message;
    long style = 0;
    wxWindow* parent = nullptr;
};
// RecordError is a plain function without an object to write to, so it records here. The test
// resets it before use.
ShownError g_shown;

int RecordError(wxWindow* parent, const wxString& message, const wxArrayString*, long style) {
    ++g_shown.count;
    g_shown.message = message;
    g_shown.style = style;
    g_shown.parent = parent;
    return wxID_CLOSE;
}

TEST_F(ValidatorFieldTest, ValidateShowsTheFaultInTheErrorBox) {
    g_shown = ShownError();
    GuiServices services{};
    services.showError = &RecordError;
    InstallGuiServices(services);

    field->ChangeValue("50");
    EXPECT_EQ(Validator()->GetValidationResult(), 0);
    // The frame asks the validators of its child windows, so this also covers the way a dialog
    // would reach the field.
    EXPECT_TRUE(frame->Validate());
    EXPECT_EQ(g_shown.count, 0);

    field->ChangeValue("101");
    // 101 is one above the limit. Asking for the result opens no box; only Validate does, which is
    // why the count is 1 after the next call.
    EXPECT_EQ(TextValidator::GetValidationResult(field), 3);
    EXPECT_FALSE(Validator()->Validate(frame));
    EXPECT_EQ(g_shown.count, 1);
    EXPECT_EQ(g_shown.message, "Value too large!");
    EXPECT_EQ(g_shown.style, 0x20400);
    EXPECT_EQ(g_shown.parent, frame);
    EXPECT_EQ(field->GetValue(), "101");  // a failed validation changes nothing

    // A disabled field counts as valid even though it still holds 101, so no second box appears.
    field->Disable();
    EXPECT_EQ(Validator()->GetValidationResult(), 0);
    EXPECT_TRUE(Validator()->Validate(frame));
    EXPECT_EQ(g_shown.count, 1);
}

TEST_F(ValidatorFieldTest, NoTextControlValidatesAsZeroAfterAnAssertion) {
    int asserts = 0;
    // A lambda that captures cannot become the plain function pointer the assert handler needs, so
    // it reaches the local counter through this static pointer.
    static int* s_asserts;
    s_asserts = &asserts;
    wxAssertHandler_t old = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++*s_asserts; });
    auto* button = new wxButton(frame, wxID_ANY, "b", wxPoint(10, 60), wxDefaultSize, 0, TextValidatorInt(0, 1));
    // Four cases have no text to check: a button, a null window, a validator without a window and
    // a text control without a text validator. They yield 0, as a valid text would, so the
    // assertion is the only sign of the mistake.
    EXPECT_EQ(TextValidator::GetValidationResult(button), 0);
    EXPECT_EQ(TextValidator::GetValidationResult(nullptr), 0);
    TextValidatorInt loose(0, 1);
    EXPECT_EQ(loose.GetValidationResult(), 0);
    auto* plain = new wxTextCtrl(frame, wxID_ANY, "x", wxPoint(10, 100));
    EXPECT_EQ(TextValidator::GetValidationResult(plain), 0);
    // The handler must go before the test returns, because its pointer leads to a local variable.
    wxSetAssertHandler(old);
    EXPECT_EQ(asserts, 4);
}

TEST_F(ValidatorFieldTest, RefusedCharactersAreSwallowedOthersPass) {
    // Simulated keys go to whatever window is active, so the frame must be active and the field
    // focused before typing starts.
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
    field->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == field; }));
    wxUIActionSimulator sim;
    sim.Text("1a2");
    ASSERT_TRUE(guitest::WaitFor([&] { return field->GetValue() == "12"; }));
    // Left puts the cursor between 1 and 2, Backspace removes the 1, and the minus lands in front.
    // The result -2 is below the range of 0 to 100 but stays: typing is filtered by character, not
    // by range.
    sim.Char(WXK_LEFT);
    sim.Char(WXK_BACK);
    sim.Char('-');
    ASSERT_TRUE(guitest::WaitFor([&] { return field->GetValue() == "-2"; }));
    // Both characters must be dropped. As keys are handled in order, seeing "-25" at the end also
    // proves that neither got in before the 5.
    sim.Text("x.");
    sim.Char(WXK_END);
    sim.Char('5');
    ASSERT_TRUE(guitest::WaitFor([&] { return field->GetValue() == "-25"; }));
}

}  // namespace
