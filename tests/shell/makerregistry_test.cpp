/*
 * Checks how the shell hands out what other layers register with it: item factories, dialogs,
 * transfer functions and makers of tool frames. The registrations outlast a single test, so the
 * tests put empty sets or null back when they are done, while the factories are registered once
 * and stay. Small functions and items leave a trace of who ran or who made them, a tag, a name or
 * a counter, and the tests read that trace after going through the same calls the program uses.
 */
#include "shell/makerregistry.h"

#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/testdocument.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/inverterview.h"
#include "shellfixture.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

// An item kind that tells which factory made it.
class TaggedItem : public ControlItem {
public:
    TaggedItem(const wxString& tag, const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
               wxWindowID id, const wxPoint& pos, const wxSize& size, long style, const wxString& name)
        : ControlItem(attributes, document, parent, id, pos, size, style, name), tag(tag) {}
    wxString tag;
};

// The type name goes to the base class and the tag stays here, so two factories can claim the same
// type name and their items can still be told apart.
class TaggedFactory : public ControlItemFactory {
public:
    TaggedFactory(const wxString& typeName, const wxString& tag) : ControlItemFactory(typeName), m_tag(tag) {}
    ControlItem* Create(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                        const wxPoint& pos, const wxSize& size, long style, const wxString& name) override {
        return new TaggedItem(m_tag, attributes, document, parent, id, pos, size, style, name);
    }

private:
    wxString m_tag;
};

// Factories live as long as the program, as the item kinds' do; a second
// factory of a name already taken is refused.
void RegisterTestFactories() {
    // Every test's SetUp comes through here, but the static's initialiser runs once per process.
    // Run a second time, the first Register would find its name taken and the expectation would
    // fail.
    static const bool registered = [] {
        EXPECT_TRUE(ControlItemFactory::Register(new TaggedFactory(L"RegistryTestKind", L"first")));
        EXPECT_FALSE(ControlItemFactory::Register(new TaggedFactory(L"RegistryTestKind", L"second")));
        EXPECT_TRUE(ControlItemFactory::Register(new TaggedFactory(L"RegistryTestOther", L"other")));
        return true;
    }();
    (void)registered;
}

class MakerRegistryTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterTestFactories();
        frame = new wxFrame(nullptr, wxID_ANY, "registry");
    }
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
        ShellTest::TearDown();
    }
    // The tag of the item made for that type name; "(none)" without one.
    wxString MadeBy(const wxString& typeName, InverterDocument* document = nullptr) {
        // The id, parent, name, document and attributes are given values that can be recognised,
        // and each is checked on the finished item, so a factory call that loses one of them on
        // the way is noticed.
        PropertyMap attributes;
        attributes.Set(L"layout", L"sidebar");
        ControlItem* item = ControlItemFactory::CreateByType(typeName, attributes, document, frame, 77,
                                                             wxPoint(3, 4), wxSize(50, 20), 0, L"ControlItem");
        if (!item)
            return L"(none)";
        EXPECT_EQ(item->GetParent(), frame);
        EXPECT_EQ(item->GetId(), 77);
        EXPECT_EQ(item->GetName(), "ControlItem");
        EXPECT_EQ(item->GetAttributes().GetString(L"layout"), "sidebar");
        EXPECT_EQ(item->GetDocument(), document);
        // The cast holds only for type names that are registered here or not at all; an item of
        // another kind must not be asked for through this method. The tag is copied first because
        // Destroy deletes a child window at once.
        const wxString tag = static_cast<TaggedItem*>(item)->tag;
        item->Destroy();
        return tag;
    }
    wxFrame* frame = nullptr;
};

int32_t g_warningCalls = 0;
int32_t CountWarning(wxWindow*) {
    ++g_warningCalls;
    return ID_MANUAL_CONTROL_CONFIRMED;
}

// Despite its name it does choose: it writes "chosen" through the reference and answers OK, so a
// caller can see both the text and the result arrive.
int ChooseNothing(wxWindow*, const wxString&, const wxString&, wxString& portText, int32_t, const wxString&, bool) {
    portText = L"chosen";
    return wxID_OK;
}

// Which family's write ran last; the second family owns one vector.
const char* g_wrote = "";
// The ownership question carries nothing but the vector, so the test leaves the address to compare
// with here. It points at a local of the test and is set back to null before that local ends.
InverterParameterObjectVector* g_secondFamilyVector = nullptr;

// The two writes ignore their arguments and only leave their name behind.
int32_t WriteMainFamily(wxWindow*, InverterDocument*, InverterParameterObjectVector*, const mvx::IdList&, int32_t,
                        int32_t, wxObject*, int32_t, const wxString&) {
    g_wrote = "main";
    return wxID_OK;
}

int32_t WriteSecondFamily(wxWindow*, InverterDocument*, InverterParameterObjectVector*, const mvx::IdList&, int32_t,
                          int32_t, wxObject*, int32_t, const wxString&) {
    g_wrote = "second";
    return wxID_OK;
}

bool OwnsVector(InverterParameterObjectVector* vector) { return vector == g_secondFamilyVector; }

// Two functions with the same body, told apart by address: the test checks which of them sits in
// which field.
int32_t ReadList(wxWindow*, InverterDocument*) { return wxID_OK; }
int32_t ReadMain(wxWindow*, InverterDocument*) { return wxID_OK; }

// Whose write the installed transfers run for the vector; "none" when the
// write answers cancel.
const char* WriterOf(InverterParameterObjectVector* vector) {
    // The name is reset first, so a result from an earlier call cannot pass for this one.
    g_wrote = "none";
    // The installed write may be a joined one that picks a family by vector, so it is called and
    // not compared by address. For a vector nobody writes it answers cancel, and that gives
    // "none".
    const auto write = GetTransferDialogs().writeParameters;
    if (!write)
        return "(no write)";
    const int32_t result = write(nullptr, nullptr, vector, {}, 0, 0, nullptr, 0, wxString());
    return result == wxID_CANCEL ? "none" : g_wrote;
}

}  // namespace

TEST_F(MakerRegistryTest, TheSecondFamilysTransfersJoinTheMainFamilysInEitherOrder) {
    TransferDialogs main;
    main.writeParameters = &WriteMainFamily;
    main.readParameters = &ReadMain;
    MakerRegistry::SecondFamilyTransfers second;
    second.readParameterList = &ReadList;
    second.ownsVector = &OwnsVector;
    second.writeParameters = &WriteSecondFamily;
    // Both vectors stay empty; only their addresses matter to the choice of the write.
    InverterParameterObjectVector mainVector, secondVector;
    g_secondFamilyVector = &secondVector;

    const struct {
        const char* order;
        bool mainFirst;
        bool handBack;  // the main family registers the installed set again
    } cases[] = {{"main first", true, false}, {"second first", false, false}, {"installed set again", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // Empty sets clear what the case before left behind, so each order starts from nothing.
        MakerRegistry::RegisterTransferDialogs({});
        MakerRegistry::RegisterSecondFamilyTransfers({});
        if (c.mainFirst) {
            MakerRegistry::RegisterTransferDialogs(main);
            MakerRegistry::RegisterSecondFamilyTransfers(second);
        } else {
            MakerRegistry::RegisterSecondFamilyTransfers(second);
            MakerRegistry::RegisterTransferDialogs(main);
        }
        // The installed set already carries the joined write. If that were taken for the main
        // family's own write, the join would lead back to itself and WriteMainFamily would no
        // longer be reached.
        if (c.handBack)
            MakerRegistry::RegisterTransferDialogs(GetTransferDialogs());
        // Each family fills a reader the other leaves null, and both must survive the joining in
        // either order.
        EXPECT_EQ(GetTransferDialogs().readParameters, &ReadMain);
        EXPECT_EQ(GetTransferDialogs().readParameterList, &ReadList);
        EXPECT_STREQ(WriterOf(&mainVector), "main");
        EXPECT_STREQ(WriterOf(&secondVector), "second");
    }

    // Without the main family's write the main family's vectors are not
    // written; without the second family the main family's write is the
    // one installed.
    MakerRegistry::RegisterTransferDialogs({});
    // The second family is still registered from the last case, so a write is installed, but it
    // cancels for a vector that family does not own.
    EXPECT_STREQ(WriterOf(&mainVector), "none");
    EXPECT_STREQ(WriterOf(&secondVector), "second");
    MakerRegistry::RegisterTransferDialogs(main);
    MakerRegistry::RegisterSecondFamilyTransfers({});
    // With one family left there is nothing to join, so the function itself is installed and can
    // be compared by address.
    EXPECT_EQ(GetTransferDialogs().writeParameters, &WriteMainFamily);
    EXPECT_EQ(GetTransferDialogs().readParameterList, nullptr);
    MakerRegistry::RegisterTransferDialogs({});
    g_secondFamilyVector = nullptr;
}

TEST_F(MakerRegistryTest, ItemsAreMadeByTheFirstFactoryOfExactlyThatTypeName) {
    doctest::TestDocument document;
    // The name must match exactly: other case, a trailing blank, a mere beginning and the empty
    // name all find no factory. "first" also shows that the refused second factory did not replace
    // the earlier one.
    const struct {
        const wchar_t* typeName;
        const wchar_t* madeBy;
    } cases[] = {
        {L"RegistryTestKind", L"first"},  {L"RegistryTestOther", L"other"}, {L"registrytestkind", L"(none)"},
        {L"RegistryTestKind ", L"(none)"}, {L"RegistryTest", L"(none)"},     {L"", L"(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MadeBy(c.typeName, &document), c.madeBy) << c.typeName;
    EXPECT_EQ(MadeBy(L"RegistryTestOther"), "other");
}

TEST_F(MakerRegistryTest, DialogsReachTheDocumentsAndNullBringsBackTheStandIn) {
    MakerRegistry::RegisterControlWarningDialog(CountWarning);
    MakerRegistry::RegisterSelectComPortDialog(ChooseNothing);
    EXPECT_EQ(ShowControlWarningDialog(frame), ID_MANUAL_CONTROL_CONFIRMED);
    EXPECT_EQ(g_warningCalls, 1);
    // Registering one dialog keeps the others.
    MakerRegistry::RegisterDifferentParameterValuesDialog(nullptr);
    // The preset text makes a difference visible: a registered dialog overwrites it, while after
    // null the call answers cancel and leaves it alone.
    wxString port = L"preset";
    EXPECT_EQ(ShowSelectComPortDialog(frame, L"t", L"m", port, 0, wxString(), false), wxID_OK);
    EXPECT_EQ(port, "chosen");
    EXPECT_EQ(GetDocumentDialogs().controlWarning, &CountWarning);

    MakerRegistry::RegisterSelectComPortDialog(nullptr);
    MakerRegistry::RegisterControlWarningDialog(nullptr);
    port = L"preset";
    EXPECT_EQ(ShowSelectComPortDialog(frame, L"t", L"m", port, 0, wxString(), false), wxID_CANCEL);
    EXPECT_EQ(port, "preset");
    EXPECT_EQ(GetDocumentDialogs().controlWarning, nullptr);
}

TEST_F(MakerRegistryTest, ToolFramesOnlyForTheViewKinds) {
    // The lambda captures nothing, so it converts to a plain function pointer. It is never called
    // here; the test only asks whether it is kept.
    auto maker = [](InverterDocument*, InverterView*, wxWindow*, const wxString&,
                    const wxString&) -> InverterDocViewFrame* { return nullptr; };
    // The two values just outside the range: valid kinds run from 0 to kFrameTypeCount - 1.
    // Registering outside it is ignored, and asking there gives null.
    for (int32_t kind : {-1, InverterView::kFrameTypeCount}) {
        MakerRegistry::RegisterToolFrame(kind, maker);
        EXPECT_EQ(MakerRegistry::GetToolFrameMaker(kind), nullptr) << kind;
    }
    MakerRegistry::RegisterToolFrame(InverterView::FrameMultiPump, maker);
    EXPECT_NE(MakerRegistry::GetToolFrameMaker(InverterView::FrameMultiPump), nullptr);
    EXPECT_EQ(MakerRegistry::GetToolFrameMaker(InverterView::FrameDeveloper), nullptr);
    // Null takes a maker away again, which also leaves the registry empty for other tests.
    MakerRegistry::RegisterToolFrame(InverterView::FrameMultiPump, nullptr);
    EXPECT_EQ(MakerRegistry::GetToolFrameMaker(InverterView::FrameMultiPump), nullptr);
}
