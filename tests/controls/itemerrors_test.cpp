// What every kind of this folder reports when it cannot build itself from
// a control-panel file's attributes: one table of kinds, attributes and
// the error text the host shows.
#include "controls/controlitemimage.h"

#include "documents/shellservices.h"
#include "kindsfixture.h"
#include "support/testenv.h"

#include <wx/filename.h>

namespace {

// Uses one temporary folder both as the program directory and as the items' base path, so the file
// paths in the expected texts are known in advance.
class ItemErrors : public kindstest::KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        program = wxString::FromUTF8(testenv::MakeTempDir());
        SetProgramDirOverride(program);
    }
    // Lifts the override before the base teardown, the reverse of SetUp(), so that later tests do
    // not inherit the temporary folder.
    void TearDown() override {
        SetProgramDirOverride(wxString());
        KindsTest::TearDown();
    }
    wxString program;
};

TEST_F(ItemErrors, EachKindNamesWhatItCouldNotUse) {
    // The file exists but holds no image, which separates E1004, a bad bitmap, from E1003, a file
    // that cannot be opened.
    ASSERT_TRUE(testenv::WriteFileBytes((program + "/notapicture.png").ToStdString(), "no picture here"));
    // With a readable picture, the rows for 'rescale' and 'selected' can fail on that attribute
    // alone.
    wxImage picture(4, 4);
    ASSERT_TRUE(picture.SaveFile(program + "/good.png", wxBITMAP_TYPE_PNG));
    // The rows refer to these three ids. 0x20099 is left out on purpose of this list, as the id
    // that ItemWithLed cannot find.
    AddClean(0x20010, {{"value", mv::Value(1.0)}, {"label", mv::Value("Speed")}});
    AddClean(0x20012, {{"value", mv::Value(true)}});
    AddClean(0x20013, {{"value", mv::Value(int32_t(0))}, {"value_table", mv::Value("0:Off")}});

    // None hands the item a null document, which Status reports as E1007 and a Text bound to a
    // parameter answers by being invalid without a text.
    enum class On { Document, None };
    // Each row is one attempt to build an item. Some rows also fix which fault is reported first:
    // Status with no attributes gives E1007 without a document and E1008 with one, so the document
    // is checked before the parameter. With a bad 'scaling factor' and no parameter id it gives
    // E1006, so the factor comes before the parameter too. An id that is not given appears as '-'
    // in the text. The readonly value 'TRUE' is refused because of its capitals.
    struct Case {
        const char* type;
        kindstest::Attributes attributes;
        On on;
        wxString expected;  // empty: invalid without a text
    } cases[] = {
        {"Image", {{"src", "missing.png"}}, On::Document, "E1003 Can not open '" + program + "/missing.png'!"},
        {"Image", {{"src", "notapicture.png"}}, On::Document,
         "E1004 Invalid bitmap file '" + program + "/notapicture.png'!"},
        {"Image", {{"src", "good.png"}, {"rescale", "half"}}, On::Document,
         "E1006 Control 'Image' has invalid value for attribute 'rescale': 'half'!"},
        {"Image", {{"src", "good.png"}, {"selected", "red"}}, On::Document,
         "E1006 Control 'Image' has invalid value for attribute 'selected': 'red'!"},
        {"Rect", {{"border", "blue"}}, On::Document,
         "E1006 Control 'Rect' has invalid value for attribute 'border': 'blue'!"},
        {"Rect", {{"width", "wide"}}, On::Document,
         "E1006 Control 'Rect' has invalid value for attribute 'width': 'wide'!"},
        {"Spacer", {{"height", "tall"}}, On::Document,
         "E1006 Control 'Spacer' has invalid value for attribute 'height': 'tall'!"},
        {"Text", {}, On::Document, "E1006 Control 'Text' has invalid value for attribute 'label': ''!"},
        {"Text", {{"label", "parameter:speed"}}, On::Document,
         "E1006 Control 'Text' has invalid value for attribute 'label': 'parameter:speed'!"},
        {"Text", {{"label", "parameter:0x20010:nope"}}, On::Document,
         "E1006 Control 'Text' has invalid value for attribute 'label': 'parameter:0x20010:nope'!"},
        {"Text", {{"label", "parameter:0x20010"}}, On::None, ""},
        {"Text", {{"label", "caption"}, {"fontsize", "big"}}, On::Document,
         "E1006 Control 'Text' has invalid value for attribute 'fontsize': 'big'!"},
        {"Status", {}, On::None, "E1007 No document for control item!"},
        {"Status", {{"paramobjid", "0x20010"}}, On::Document, "E1008 Unknown parameter '0x20010'!"},
        {"Status", {}, On::Document, "E1008 Unknown parameter '-'!"},
        {"Status", {{"scaling factor", "double"}}, On::Document,
         "E1006 Control 'Status' has invalid value for attribute 'scaling factor': 'double'!"},
        {"EditwithLabel", {{"paramobjid", "0x20010"}, {"readonly", "maybe"}}, On::Document,
         "E1006 Control 'EditwithLabel' has invalid value for attribute 'readonly': 'maybe'!"},
        {"ChoiceWithLabel", {{"paramobjid", "0x20013"}, {"readonly", "TRUE"}}, On::Document,
         "E1006 Control 'ChoiceWithLabel' has invalid value for attribute 'readonly': 'TRUE'!"},
        {"ItemWithLed", {{"paramobjid", "0x20012"}, {"x", "left"}}, On::Document,
         "E1006 Control 'ItemWithLed' has invalid value for attribute 'x': 'left'!"},
        {"ItemWithLed", {{"paramobjid", "0x20099"}}, On::Document, ""},
        {"Dummy", {{"valueid", "0x20010"}}, On::Document, ""},
    };
    for (const Case& c : cases) {
        PropertyMap attributes = FileAttributes(c.attributes);
        attributes.Set("basepath", program);
        // The rows carry no number, so the type and the full attribute list identify the one that
        // failed.
        SCOPED_TRACE(wxString(c.type) + " " + attributes.Dump(", "));
        ControlItem* item = Make(c.type, attributes, c.on == On::Document ? &document : nullptr);
        // An item that cannot be built is still returned, because the caller reads the error text
        // from it.
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->IsValid());
        EXPECT_EQ(item->GetErrorText(), c.expected);
        item->Destroy();
    }
    // Building the faulty items must not open message boxes; the error stays in the item until the
    // host asks for it.
    EXPECT_TRUE(Shown().empty()) << "the host shows the texts, not the items";
}

TEST_F(ItemErrors, TypeNamesAreExact) {
    AddClean(0x70058, {{"value", mv::Value(int32_t(1))}});
    // The spelling is uneven and has to stay so: EditwithLabel has a small w, ChoiceWithLabel a
    // capital one. Control-panel files name the types by these texts.
    for (const char* type : {"Dummy", "Image", "Rect", "Spacer", "Status", "Text", "ChoiceWithLabel",
                             "EditwithLabel", "ItemWithLed"})
        EXPECT_TRUE(ControlItemFactory::IsRegistered(type)) << type;
    // These differ from registered names in case alone. The result is null, not an invalid item,
    // so there is no error text to read.
    for (const char* type : {"text", "Editwithlabel", "EditWithLabel", "rect"})
        EXPECT_EQ(Make(type, FileAttributes({{"label", "x"}}), &document), nullptr) << type;
    ControlItem* rect = Make("Rect", FileAttributes({}), &document);
    ASSERT_NE(rect, nullptr);
    // With this style the window receives keys such as Tab and Enter itself instead of losing them
    // to dialog navigation.
    EXPECT_TRUE(rect->HasFlag(wxWANTS_CHARS));
    EXPECT_TRUE(rect->HasFlag(wxTRANSPARENT_WINDOW));
    ControlItem* text = Make("Text", FileAttributes({{"label", "x"}}), &document);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->HasFlag(wxTRANSPARENT_WINDOW));
    ControlItem* dummy = Make("Dummy", FileAttributes({}), &document);
    ASSERT_NE(dummy, nullptr);
    // Dummy is a registered name, so an item is created, yet it reports its type as unknown and
    // takes up no space.
    EXPECT_FALSE(dummy->IsKnownType());
    EXPECT_EQ(dummy->GetSize(), wxSize(0, 0));
    ControlItem* spacer = Make("Spacer", FileAttributes({}), &document);
    ASSERT_TRUE(spacer && spacer->IsValid());
    // With no attributes given by the test, the spacer shows its own colour and size, 100 by 30.
    // It refuses the focus, so keyboard navigation passes over it.
    EXPECT_EQ(spacer->GetBackgroundColour(), wxColour(220, 223, 229));
    EXPECT_EQ(spacer->GetBestSize(), wxSize(100, 30));
    EXPECT_FALSE(spacer->AcceptsFocus());
}

}  // namespace
