// The kind the factory picks for a parameter and the attributes it hands
// the item, on a document whose parameters each case sets itself; the
// kinds are stand-ins under the real type names that record what they got.

#include "shell/controlitemfactory.h"

#include "documents/testdocument.h"
#include "recordingitems.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <optional>

namespace {

using doctest::PropertyList;
using doctest::TestDocument;
using itemtest::AsRecording;
using itemtest::RecordingItem;
using KESTROpc::AccessMMI;
using KESTROpc::AccessOEM;
using KESTROpc::AccessUser;

// The parameter whose value switches the second data set on: with 1 an id such as 0x100005 can get
// an item, with 0 it gets none.
constexpr uint32_t kDataSetSelection = 0x2008A;

// The document starts out empty and each test adds the parameters it needs. The frame only serves
// as a parent and is never shown, since nothing here depends on painting or on screen positions.
class ControlItemFactoryTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The kinds have to be registered before the first call to the factory, which finds them
        // by type name.
        itemtest::RegisterRecordingKinds();
        frame = new wxFrame(nullptr, wxID_ANY, "factory");
    }
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
        ShellTest::TearDown();
    }
    // The same id may be added more than once: the table test sets the data set selection anew for
    // each case and relies on the latest value being the one that is read.
    void Add(uint32_t id, PropertyList properties) {
        doctest::AddCleanObject(*document.GetParameterVector(), id, properties);
    }
    // The item made for `id` with the host's own "layout", checked for
    // the window arguments every kind gets unchanged.
    RecordingItem* Make(uint32_t id, bool orDummy = false, InverterDocument* shown = nullptr) {
        PropertyMap attributes;
        attributes.Set(L"layout", L"sidebar");
        // Both functions share one signature, so a single call serves either. A call through a
        // pointer gets no default arguments, so the whole list has to be written out.
        const auto make = orDummy ? &ControlItemFactory::CreateForParameterOrDummy
                                  : &ControlItemFactory::CreateForParameter;
        ControlItem* item = make(id, shown ? shown : &document, attributes, frame, 321, wxPoint(4, 5), wxSize(60, 22),
                                 wxBORDER_SIMPLE, L"ControlItem");
        // Null is a proper answer here, meaning that no kind fits, and is left to the caller to
        // judge.
        if (!item)
            return nullptr;
        RecordingItem* recorded = AsRecording(item);
        // An item of a foreign type is reported as a failure and then returned as null, so the
        // caller's own check ends the test instead of reading through a bad pointer.
        EXPECT_NE(recorded, nullptr);
        if (!recorded)
            return nullptr;
        EXPECT_EQ(item->GetParent(), frame);
        EXPECT_EQ(item->GetId(), 321);
        EXPECT_EQ(item->GetName(), "ControlItem");
        // The style is compared as the constructor received it and not as the window reports it,
        // because a window can add flags of its own.
        EXPECT_EQ(recorded->givenStyle, wxBORDER_SIMPLE);
        EXPECT_EQ(recorded->givenSize, wxSize(60, 22));
        EXPECT_EQ(item->GetAttributes().GetString(L"layout"), "sidebar");
        return recorded;
    }

    TestDocument document;
    wxFrame* frame = nullptr;
};

// The id is looked at first, then the value table, then the type of the value. Parameters the user
// may not read, and values of a type without a kind, get no item and leave only the placeholder.
TEST_F(ControlItemFactoryTest, TheParameterChoosesTheKindAndTheAttributes) {
    // Writable from the user's level unless a case says otherwise.
    const mv::Value writable(static_cast<int32_t>(AccessUser));
    // Holds both data sets. The id 0x20005 shows "value", and 0x100005 leads to this same
    // parameter but shows "value_2".
    Add(0x20005, {{"value", 1.0}, {"value_2", 2.0}, {"pwl_wr", writable}});
    // The flag "no_data_set" wins over the "value_2" that is present, so 0x100006 gets no item.
    Add(0x20006, {{"value", 1.0}, {"value_2", 2.0}, {"no_data_set", true}});
    // Only the second value is a float. That is enough to leave 0x100014 without an item, because
    // the type of the property shown decides and not that of "value".
    Add(0x20014, {{"value", 1.0}, {"value_2", 2.0f}});
    // A bool would normally get the LED kind; the table of texts takes precedence and makes it a
    // choice.
    Add(0x20007, {{"value", true}, {"value_table", "0=off;1=on"}, {"pwl_wr", writable}});
    // Neither part would do by itself: a float value gets no item and this table is a number
    // instead of a text. The parameter still becomes a choice, so the presence of the table is
    // what counts.
    Add(0x20017, {{"value", 3.0f}, {"value_table", mv::Value(int64_t{7})}});
    Add(0x20008, {{"value", true}, {"pwl_wr", writable}});
    // Level 3 lies above AccessUser and is met by AccessOEM, so the same parameter is read-only
    // for one and writable for the other.
    Add(0x20009, {{"value", 1.5}, {"pwl_wr", mv::Value(3)}});
    Add(0x20019, {{"value", 1.5}, {"pwl_wr", writable}});
    // Float, the 64-bit integers and the 8-bit and 16-bit ones have no kind, while double, the
    // 32-bit integers and strings get the edit field.
    Add(0x2000A, {{"value", 1.5f}});
    Add(0x2000B, {{"value", mv::Value(int64_t{5})}});
    Add(0x2001B, {{"value", mv::Value(uint64_t{5})}});
    Add(0x2000C, {{"value", mv::Value(int8_t{5})}});
    Add(0x2001C, {{"value", mv::Value(uint16_t{5})}});
    Add(0x2000E, {{"value", mv::Value(int32_t{-5})}, {"pwl_wr", writable}});
    // Without a "pwl_wr" the parameter counts as not writable for the user, so its field is made
    // read-only.
    Add(0x2000F, {{"value", mv::Value(uint32_t{5})}});
    Add(0x20010, {{"value", "text"}});
    // A parameter that exists but has no "value" at all, as opposed to the next one, whose value
    // is there but null. Both give no item.
    Add(0x20011, {{"unit", "Hz"}});
    Add(0x20012, {{"value", mv::Value()}});
    // The read level hides the whole parameter from AccessUser. AccessOEM gets the field, though
    // still read-only because there is no "pwl_wr".
    Add(0x20013, {{"value", 1.5}, {"pwl_rd", mv::Value(3)}});
    // These four carry a value table and would be choices under any ordinary id. Each gets its own
    // kind, which shows that the id is checked before the table.
    for (uint32_t id : {0xD005Bu, 0xD005Cu, 0xD005Du, 0xD005Eu})
        Add(id, {{"value", 0.0}, {"value_table", "0=off;1=on"}});
    // The values of both error lists have types that get no item elsewhere, here a 64-bit integer
    // and a float, so only the id can have chosen the list.
    Add(0x70075, {{"value", mv::Value(int64_t{0})}});
    Add(0x70077, {{"value", 1.5f}});

    const struct {
        const char* name;
        uint32_t id;
        int32_t dataSetSelection;
        int32_t level;
        const wchar_t* type;  // null: no item
        uint32_t paramobjid;
        const wchar_t* shows;
        // Three states: true and false are the values expected, and an empty optional means the
        // attribute must not be there at all, as for the LED kind.
        std::optional<bool> readonly;
    } cases[] = {
        {"second data set", 0x100005, 1, AccessUser, L"EditwithLabel", 0x20005, L"value_2", false},
        {"second data set, selection off", 0x100005, 0, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"second data set, none for it", 0x100006, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"second data set, float", 0x100014, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"second data set, no parameter", 0x100099, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"first data set, selection off", 0x20005, 0, AccessUser, L"EditwithLabel", 0x20005, L"value", false},
        {"value table before bool", 0x20007, 1, AccessUser, L"ChoiceWithLabel", 0x20007, L"value", false},
        {"value table of any type", 0x20017, 1, AccessUser, L"ChoiceWithLabel", 0x20017, L"value", true},
        {"bool", 0x20008, 1, AccessUser, L"ItemWithLed", 0x20008, L"value", std::nullopt},
        {"bool, read-only level", 0x20008, 1, AccessMMI, L"ItemWithLed", 0x20008, L"value", std::nullopt},
        {"double above the level", 0x20009, 1, AccessUser, L"EditwithLabel", 0x20009, L"value", true},
        {"double at the level", 0x20009, 1, AccessOEM, L"EditwithLabel", 0x20009, L"value", false},
        {"double below the level", 0x20019, 1, AccessMMI, L"EditwithLabel", 0x20019, L"value", true},
        {"float", 0x2000A, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"64 bits", 0x2000B, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"unsigned 64 bits", 0x2001B, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"8 bits", 0x2000C, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"16 bits", 0x2001C, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"long", 0x2000E, 1, AccessUser, L"EditwithLabel", 0x2000E, L"value", false},
        {"unsigned long", 0x2000F, 1, AccessUser, L"EditwithLabel", 0x2000F, L"value", true},
        {"string", 0x20010, 1, AccessUser, L"EditwithLabel", 0x20010, L"value", true},
        {"no value", 0x20011, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"null value", 0x20012, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"not readable", 0x20013, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"readable at the level", 0x20013, 1, AccessOEM, L"EditwithLabel", 0x20013, L"value", true},
        {"unknown parameter", 0x2FFFF, 1, AccessUser, nullptr, 0, nullptr, std::nullopt},
        {"setpoint controller", 0xD005B, 1, AccessUser, L"ItemSetpointController", 0xD005B, L"value", std::nullopt},
        {"push button", 0xD005C, 1, AccessUser, L"ControlItemPushButton", 0xD005C, L"value", std::nullopt},
        {"PC setpoint", 0xD005D, 1, AccessUser, L"CtrlItemPCSetpoint", 0xD005D, L"value", std::nullopt},
        {"PC on/off", 0xD005E, 1, AccessUser, L"ItemPCOnOff", 0xD005E, L"value", std::nullopt},
        {"error list", 0x70075, 1, AccessUser, L"ListCtrlError", 0x70075, L"value", std::nullopt},
        {"whole error list", 0x70077, 1, AccessUser, L"ListCtrlError", 0x70077, L"value", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection and the access level are both set for each case before the factory is
        // asked, as the level outlives a case and the choice depends on both.
        Add(kDataSetSelection, {{"value", mv::Value(c.dataSetSelection)}});
        KESTROpc::SetAccessLevel(c.level);
        PropertyMap chosen;
        // Asks for the name alone, into a separate map, so that the name and the item made below
        // can be checked against each other.
        const wxString type = ControlItemFactory::ChooseTypeForParameter(c.id, &document, chosen);
        RecordingItem* item = Make(c.id);
        if (!c.type) {
            EXPECT_EQ(item, nullptr);
            // An empty name is how the choice says that no kind fits, matching the null item.
            EXPECT_EQ(type, wxString());

            // The placeholder stands in, with the caller's attributes and
            // the id asked for, and nothing else.
            RecordingItem* dummy = Make(c.id, true);
            ASSERT_NE(dummy, nullptr);
            EXPECT_EQ(dummy->typeName, "Dummy");
            EXPECT_FALSE(dummy->IsKnownType());
            EXPECT_EQ(dummy->GetAttributes().GetULong(L"valueid", 0), c.id);
            // The two are "layout" from the caller and "valueid" from the factory. Anything more
            // would mean that an abandoned choice had left attributes behind.
            EXPECT_EQ(dummy->GetAttributes().GetCount(), 2u);
            EXPECT_EQ(dummy->GetDocument(), &document);
            dummy->Destroy();
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(item->typeName, c.type);
        const PropertyMap& attributes = item->GetAttributes();
        EXPECT_EQ(attributes.GetULong(L"valueid", 0), c.id);
        EXPECT_EQ(attributes.GetType(L"valueid"), mv::TypeULong);
        // For the second data set the two ids differ: "valueid" stays 0x100005, the id asked for,
        // while "paramobjid" is 0x20005, the parameter that holds the value.
        EXPECT_EQ(attributes.GetULong(L"paramobjid", 0), c.paramobjid);
        EXPECT_EQ(attributes.GetType(L"paramobjid"), mv::TypeULong);
        EXPECT_EQ(item->GetParameterId(), c.paramobjid);
        EXPECT_EQ(attributes.GetString(L"displayed property"), c.shows);
        EXPECT_EQ(attributes.Has(L"readonly"), c.readonly.has_value());
        if (c.readonly) {
            EXPECT_TRUE(attributes.GetType(L"readonly") == mv::TypeBool);
            // The default is the opposite of what is expected, so a value that cannot be read as a
            // bool fails instead of matching by chance.
            EXPECT_EQ(attributes.GetBool(L"readonly", !*c.readonly), *c.readonly);
        }
        EXPECT_TRUE(item->IsKnownType());
        EXPECT_EQ(item->GetDocument(), &document);
        // The item got what the document holds for it.
        EXPECT_EQ(item->shown.GetType(), document.GetParameterValue(c.paramobjid, c.shows, mv::Value()).GetType());
        // Where a kind fits, the placeholder's call gives the same.
        RecordingItem* same = Make(c.id, true);
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->typeName, c.type);
        same->Destroy();
        item->Destroy();
    }
}

// The map given in is changed in place. Attributes the factory decides must end up with its own
// value and type, whatever stood there before.
TEST_F(ControlItemFactoryTest, TheFactorysAttributesReplaceTheHostsTexts) {
    Add(kDataSetSelection, {{"value", mv::Value(1)}});
    // No "pwl_wr" is set, so the field is read-only for the user and the host's text "no" has to
    // turn into a true bool below.
    Add(0x20009, {{"value", 1.0}});
    KESTROpc::SetAccessLevel(AccessUser);
    // A host that read a control-panel file holds every attribute as text.
    PropertyMap attributes;
    attributes.Set(L"valueid", L"7");
    attributes.Set(L"paramobjid", L"8");
    // A number under a name that should hold a text, so the replacement is tested in that
    // direction too.
    attributes.Set(L"displayed property", mv::Value(3.0));
    attributes.Set(L"readonly", L"no");
    EXPECT_EQ(ControlItemFactory::ChooseTypeForParameter(0x20009, &document, attributes), "EditwithLabel");
    EXPECT_EQ(attributes.GetType(L"valueid"), mv::TypeULong);
    EXPECT_EQ(attributes.GetULong(L"valueid", 0), 0x20009u);
    EXPECT_EQ(attributes.GetType(L"paramobjid"), mv::TypeULong);
    EXPECT_EQ(attributes.GetString(L"displayed property"), "value");
    EXPECT_EQ(attributes.GetType(L"readonly"), mv::TypeBool);
    EXPECT_TRUE(attributes.IsTrue(L"readonly"));
}

TEST_F(ControlItemFactoryTest, WithoutADocumentOnlyThePlaceholderIsMade) {
    // The parameter is there in the fixture's document and would give an edit field. The null
    // result therefore comes from the document that was not passed, not from an unknown id.
    Add(0x20005, {{"value", 1.0}});
    PropertyMap attributes;
    attributes.Set(L"layout", L"sidebar");
    attributes.Set(L"valueid", 7u);
    // The frame and an id are valid here, so the document is the only thing that differs from a
    // call that succeeds.
    EXPECT_EQ(ControlItemFactory::CreateForParameter(0x20005, nullptr, attributes, frame, wxID_ANY), nullptr);
    ControlItem* dummy = ControlItemFactory::CreateForParameterOrDummy(0x20005, nullptr, attributes, frame, wxID_ANY);
    ASSERT_NE(dummy, nullptr);
    EXPECT_FALSE(dummy->IsKnownType());
    EXPECT_EQ(dummy->GetDocument(), nullptr);
    // The id asked for replaces a "valueid" the caller gave.
    EXPECT_EQ(dummy->GetAttributes().GetULong(L"valueid", 0), 0x20005u);
    EXPECT_EQ(dummy->GetAttributes().GetString(L"layout"), "sidebar");
    dummy->Destroy();
}

// Names are compared character by character: a different letter case, a trailing blank or the
// empty name finds no factory and gives null instead of a placeholder.
TEST_F(ControlItemFactoryTest, TypeNamesMatchExactly) {
    const struct {
        const wchar_t* typeName;
        bool made;
    } cases[] = {
        {L"Text", true},           {L"text", false},         {L"TEXT", false},
        {L"Text ", false},         {L"EditwithLabel", true}, {L"EditWithLabel", false},
        {L"ControlItemPushButton", true}, {L"PushButton", false}, {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeName);
        PropertyMap attributes;
        attributes.Set(L"x", 3);
        ControlItem* item = ControlItemFactory::CreateByType(c.typeName, attributes, &document, frame, 12);
        EXPECT_EQ(item != nullptr, c.made);
        // The query has to agree with what CreateByType did, so callers can ask first and rely on
        // the answer.
        EXPECT_EQ(ControlItemFactory::IsRegistered(c.typeName), c.made);
        if (!item)
            continue;
        EXPECT_EQ(AsRecording(item)->typeName, c.typeName);
        EXPECT_EQ(item->GetAttributes().GetLong(L"x", 0), 3);
        EXPECT_EQ(item->GetId(), 12);
        item->Destroy();
    }
    // A name that is taken stays with its first factory.
    EXPECT_FALSE(ControlItemFactory::Register(new itemtest::RecordingFactory(L"Text", false)));
    ControlItem* text = ControlItemFactory::CreateByType(L"Text", PropertyMap(), nullptr, frame, wxID_ANY);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsKnownType());
    text->Destroy();
    // A null factory is turned down with the same false as a taken name.
    EXPECT_FALSE(ControlItemFactory::Register(nullptr));
}

// The factory template makes its kind with the style it adds.
class StyledItem : public ControlItem {
public:
    // The parameter order is the one the factory template passes on, so a kind must offer this
    // constructor to be usable with it. The style is kept as received, before the window can
    // change it.
    StyledItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
               const wxPoint& pos, const wxSize& size, long style, const wxString& name)
        : ControlItem(attributes, document, parent, id, pos, size, style, name), givenStyle(style) {}
    long givenStyle;
};

TEST_F(ControlItemFactoryTest, TheTemplateFactoryAddsItsStyle) {
    // Registration happens once per process, through a static. If the test is repeated in the same
    // run, a second Register for these names would return false and fail the expectations.
    static const bool registered = [] {
        EXPECT_TRUE(ControlItemFactory::Register(
            new ControlItemFactoryOf<StyledItem, wxTRANSPARENT_WINDOW>(L"FactoryTestStyled")));
        EXPECT_TRUE(ControlItemFactory::Register(new ControlItemFactoryOf<StyledItem>(L"FactoryTestPlain")));
        return true;
    }();
    (void)registered;
    // Both items are asked for with wxBORDER_SIMPLE. The first factory must combine its own flag
    // with the caller's style instead of replacing it, and the second, made without a style
    // argument, must pass it on unchanged.
    for (const auto& [name, style] : {std::pair<const wchar_t*, long>{L"FactoryTestStyled", wxBORDER_SIMPLE |
                                                                                               wxTRANSPARENT_WINDOW},
                                      {L"FactoryTestPlain", wxBORDER_SIMPLE}}) {
        SCOPED_TRACE(name);
        ControlItem* item = ControlItemFactory::CreateByType(name, PropertyMap(), &document, frame, wxID_ANY,
                                                             wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
        // The cast proves that the template made the kind it was given and not just some item;
        // with another type it yields null and the test stops before reading the style.
        auto* styled = dynamic_cast<StyledItem*>(item);
        ASSERT_NE(styled, nullptr);
        EXPECT_EQ(styled->givenStyle, style);
        EXPECT_EQ(styled->GetDocument(), &document);
        item->Destroy();
    }
}

}  // namespace
