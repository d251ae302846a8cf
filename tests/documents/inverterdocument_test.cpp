/*
 * Checks the behaviour of an inverter document apart from its editor lists: its states and its
 * connection, the question before closing, its names and version, the texts for communication
 * errors, access levels, and reading and moving parameter values. The tests run on a TestDocument,
 * whose fields decide whether opening a connection succeeds and count what is opened, stopped and
 * destroyed. Messages the program would show are collected in Shown(), and dialogs are answered by
 * a hook that looks at them first. Most tests change the same document step by step, so their
 * later expectations rest on the earlier steps.
 */
#include "documents/inverterdocument.h"

#include "documentfixture.h"
#include "files/languagetexts.h"
#include "files/restext.h"
#include "gui/lookatdialog.h"
#include "gui/messagedialog.h"
#include "testdocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;
using mvx::MessageDialog;

// Answers the document's close prompt, looking at it first.
using AnswerPrompt = LookAtDialog<MessageDialog>;

// A missing button gives "(none)" and so fails the comparison of labels, instead of ending the
// test program on a null pointer.
wxString LabelOf(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    return button ? button->GetLabel() : wxString("(none)");
}

// OnDraw is pure virtual in wxView, so even a view that draws nothing has to define it.
class PlainView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

class Document : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Starts from an empty list, because the position is the state number: 2 must be "Ready".
        catalogue.stateTexts = wxArrayString();
        for (const char* s : {"Starting", "Stopped", "Ready"})
            catalogue.stateTexts.Add(s);
    }
    InverterParameterObjectVector& Vector() { return *document.GetParameterVector(); }
    // A parameter with a modified value.
    void AddModifiedParameter(uint32_t id) {
        // The order makes the modification: the first value is marked clean and becomes the saved
        // one, and only the second then counts as a change. The check at the end ends this helper
        // alone, not the test that called it.
        Vector().Create(id);
        Vector().SetProperty(id, "pwl_wr", mv::Value(2));
        Vector().SetProperty(id, "value", mv::Value(1.0));
        Vector().MarkClean(nullptr);
        Vector().SetProperty(id, "value", mv::Value(2.0));
        ASSERT_TRUE(Vector().IsModified(id));
    }

    TestCatalogue catalogue;
    TestDocument document{catalogue};
};

TEST_F(Document, IsRegisteredUnderItsOwnName) {
    const wxClassInfo* info = document.GetClassInfo();
    EXPECT_STREQ(info->GetClassName(), L"InverterDocument");
    EXPECT_STREQ(info->GetBaseClassName1(), L"Document");
    // The class is known by name at run time but cannot be created from it.
    EXPECT_FALSE(info->IsDynamic());
    EXPECT_EQ(Vector().GetTemplates(), document.GetParameterTemplates());
}

TEST_F(Document, ReadyDocumentsRefuseConnectStates) {
    EXPECT_EQ(document.GetState(), InverterDocument::StateConstructed);
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.GetState(), InverterDocument::StateReady);
    // No schematic lies beside the test program.
    EXPECT_FALSE(document.GetSchematicFile().IsOk());

    // The change flag is set so that a refusal can be seen to leave it alone; a change of state
    // that is accepted clears it, as the second half shows. The refusal must not stop the thread
    // either.
    document.Modify(true);
    EXPECT_FALSE(document.SetConnectState(InverterDocument::StateNotConnected));
    EXPECT_EQ(document.GetState(), InverterDocument::StateReady);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.stopped, 0);

    // A document that is still reading is not ready yet, so the same request goes through now.
    document.EnterState(InverterDocument::StateReading);
    EXPECT_TRUE(document.SetConnectState(InverterDocument::StateNotConnected));
    EXPECT_EQ(document.GetState(), InverterDocument::StateNotConnected);
    EXPECT_FALSE(document.IsModified());
    // The stopped thread goes with it, so that the next connect makes its own.
    EXPECT_EQ(document.destroyed, 1);

    document.SetReady();
    EXPECT_EQ(document.GetState(), InverterDocument::StateReady);
}

TEST_F(Document, ConnectNeedsAValidPortAndAClosedConnection) {
    // An empty text names no port, so the call ends before anything is opened.
    EXPECT_FALSE(document.Connect(wxString()));
    EXPECT_EQ(document.opened, 0);

    // A failed opening has to clean up after itself: what was made for the connection is destroyed
    // and the port is given up, or the next Connect would be refused as already connected.
    document.openSucceeds = false;
    EXPECT_FALSE(document.Connect("serial.spf:COM3|38400"));
    EXPECT_EQ(document.destroyed, 1);
    EXPECT_FALSE(document.HasDevicePort());

    document.openSucceeds = true;
    EXPECT_TRUE(document.Connect("tcp.spf:COM1?192.168.0.10"));
    // Connect returns while the document is still on its way: the port and the scope are there,
    // but the state is not yet ready.
    EXPECT_EQ(document.GetState(), InverterDocument::StateReconnecting);
    EXPECT_TRUE(document.HasDevicePort());
    EXPECT_TRUE(document.HasScope());
    // Connected already.
    EXPECT_FALSE(document.Connect("serial.spf:COM4"));
    // Two openings, the failed one and the successful one. The refused third call did not reach
    // the port.
    EXPECT_EQ(document.opened, 2);

    document.Disconnect();
    EXPECT_FALSE(document.HasDevicePort());
    EXPECT_FALSE(document.HasScope());
}

TEST_F(Document, CloseIsAskedOnlyForChangedReadyDocuments) {
    document.Modify(true);
    // The change flag alone asks nothing here, as the vector holds no parameters.
    document.EnterState(InverterDocument::StateOpening);
    EXPECT_TRUE(document.OnSaveModified());  // without a prompt

    document.SetReady();
    // A ready document goes by its own change flag. With the flag off the modified value does not
    // lead to a question, and closing marks it clean.
    document.Modify(false);
    AddModifiedParameter(0x20001);
    EXPECT_TRUE(document.OnSaveModified());
    EXPECT_FALSE(Vector().IsModified(0x20001));
}

// Values changed by the user survive a reconnect, a lost link and a failed
// connect: the document asks before it closes in every state that holds
// them.
TEST_F(Document, CloseAsksInEveryStateThatHoldsChangedValues) {
    struct Case {
        int32_t state;
        bool documentModified;
        bool valueChanged;
        bool asks;
    };
    // A changed value is enough for a question in the two states without a connection, and the
    // document's own flag is enough while reconnecting or reading. In the ready state a changed
    // value without the flag is not.
    const Case cases[] = {
        {InverterDocument::StateNotConnected, false, true, true},
        {InverterDocument::StateConnectFailed, false, true, true},
        {InverterDocument::StateReconnecting, true, false, true},
        {InverterDocument::StateReading, true, false, true},
        {InverterDocument::StateNotConnected, false, false, false},
        {InverterDocument::StateReady, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The rows share one document, so each begins with an empty vector and its own parameter.
        // Rows without a changed value keep the parameter but have it marked clean.
        Vector().Clear();
        AddModifiedParameter(0x20001);
        if (!c.valueChanged)
            Vector().MarkClean(nullptr);
        document.EnterState(c.state);
        // Set after the state, so that the row's value is the one in force when the document is
        // asked to close.
        document.Modify(c.documentModified);
        bool asked = false;
        if (c.asks) {
            // The hook fails the test if no prompt appears. Abort makes OnSaveModified answer
            // false, which keeps the document open.
            wxTEST_DIALOG(EXPECT_FALSE(document.OnSaveModified()), AnswerPrompt([&](MessageDialog&) {
                              asked = true;
                              return wxID_ABORT;
                          }));
        } else {
            EXPECT_TRUE(document.OnSaveModified());
        }
        EXPECT_EQ(asked, c.asks);
    }
    // Nothing held, nothing asked.
    Vector().Clear();
    document.EnterState(InverterDocument::StateNotConnected);
    // The flag is set, but after the Clear above there is no parameter left to lose.
    document.Modify(true);
    EXPECT_TRUE(document.OnSaveModified());
}

TEST_F(Document, ClosePromptDiscardsOrAborts) {
    document.SetReady();
    AddModifiedParameter(0x20001);
    document.Modify(true);
    bool answered = false;
    // Without a file name the prompt speaks of the data in general. Abort must leave the changed
    // value marked as modified, since the user goes on working with it.
    wxTEST_DIALOG(EXPECT_FALSE(document.OnSaveModified()), AnswerPrompt([&](MessageDialog& d) {
                      answered = true;
                      EXPECT_EQ(d.GetMessage(), "The Data has not been saved yet. Do you want to save the data?");
                      EXPECT_EQ(LabelOf(&d, wxID_SAVE), "&Save and close");
                      EXPECT_EQ(LabelOf(&d, wxID_CLOSE), "&Discard and close");
                      EXPECT_EQ(LabelOf(&d, wxID_ABORT), "&Abort");
                      return wxID_ABORT;
                  }));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Vector().IsModified(0x20001));

    // Now the prompt names the file, without its folder. Discarding lets the document close and
    // marks the value clean, so that nothing asks a second time.
    document.SetFilename("/data/drives/motor1.kstmot", false);
    wxTEST_DIALOG(EXPECT_TRUE(document.OnSaveModified()), AnswerPrompt([](MessageDialog& d) {
                      EXPECT_EQ(d.GetMessage(), "File 'motor1.kstmot' has changed. Do you want to save changes?");
                      return wxID_CLOSE;
                  }));
    EXPECT_FALSE(Vector().IsModified(0x20001));
}

TEST_F(Document, ReadableNamesNameThePortAndTheFile) {
    // The name is put together from what is there: neither port nor file gives "new file", a file
    // alone its name without the folder, both give address, bar and file name, and a port alone
    // its display name.
    EXPECT_EQ(document.GetUserReadableName(), "new file");
    document.SetFilename("/data/drives/params.kst", false);
    EXPECT_EQ(document.GetUserReadableName(), "params.kst");
    document.SetDevicePort(DevicePort::FromString("tcp.spf:COM1?192.168.0.10"));
    document.SetFilename("/data/drives/motor1.kstmot", false);
    EXPECT_EQ(document.GetUserReadableName(), "192.168.0.10|motor1.kstmot");
    const DevicePort serial = DevicePort::FromString("serial.spf:COM3[Pump 2]|38400");
    document.SetDevicePort(serial);
    document.SetFilename(wxString(), false);
    EXPECT_EQ(document.GetUserReadableName(), serial.GetDisplayName());
    // A port without an address, the simulated drive's: no leading bar.
    document.SetDevicePort(DevicePort::FromString("simulator.spf:"));
    document.SetFilename("/opt/kestro/resources/@SIMULATOR@demo.kst", false);
    EXPECT_EQ(document.GetUserReadableName(), "@SIMULATOR@demo.kst");
}

TEST_F(Document, DeviceVersionFromTheVersionText) {
    struct Case {
        const char* text;
        int32_t version;
    };
    // In "03.69" the major number is 3 and the minor 69, which is 0x45, so the version is 0x30045.
    // "x3.69" gives the same, as the stray first character does no harm. "3.69 " has the right
    // length too, but its digits are one place off.
    const Case cases[] = {{"03.69", 0x30045}, {"3.69 ", -1}, {"3.6", -1}, {"x3.69", 0x30045}, {"12.05", 0xC0005}};
    for (const Case& c : cases) {
        // Reset for each row, so that a text which sets no version shows as -1 and not as the
        // version of the row before.
        document.SetDeviceVersion(-1);
        Vector().SetStringValue(0xC0001, c.text, nullptr);
        document.UpdateDeviceVersion();
        EXPECT_EQ(document.GetDeviceVersion(), c.version) << c.text;
    }
    // A text of another length leaves the version alone.
    document.SetDeviceVersion(0x20001);
    Vector().SetStringValue(0xC0001, "3.6", nullptr);
    document.UpdateDeviceVersion();
    EXPECT_EQ(document.GetDeviceVersion(), 0x20001);
}

TEST_F(Document, ResultCodesBecomeParameterErrors) {
    struct Case {
        int32_t code;
        int32_t error;
    };
    // Pairs of a communication result and the document's own error number. The numbers do not
    // follow the order of the codes: 4205 gives 4, between 101 for 4204 and 103 for 4206.
    const Case cases[] = {
        {0, 0},      {1, 9},      {2, 10},     {3, 5},      {4, 6},      {5, 11},     {6, 12},    {7, 8},
        {8, 13},     {14, 19},    {30, 20},    {49, 39},    {112, 107},  {513, 40},   {516, 43},  {518, 44},
        {523, 45},   {526, 48},   {528, 49},   {531, 52},   {533, 53},   {544, 54},   {564, 74},  {592, 75},
        {611, 94},   {614, 95},   {623, 96},   {4200, 97},  {4201, 98},  {4202, 99},  {4203, 100}, {4204, 101},
        {4205, 4},   {4206, 103}, {4207, 104}, {4251, 105}, {4252, 106},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InverterDocument::ToParameterError(c.code), c.error) << c.code;
    EXPECT_TRUE(Shown().empty());

    // Codes outside the table and in its gaps, several of them right beside a known one: 15 after
    // 14, 29 before 30, 111 before 112, 4208 after 4207. Each gives the general error and exactly
    // one message with the code in it.
    for (int32_t unknown : {-1, 15, 29, 50, 111, 512, 517, 4199, 4208}) {
        Shown().clear();
        EXPECT_EQ(InverterDocument::ToParameterError(unknown), InverterDocument::ParamUnknownCommError) << unknown;
        ASSERT_EQ(Shown().size(), 1u) << unknown;
        EXPECT_TRUE(Shown()[0].message.StartsWith(
            wxString::Format("E99998 Software: Unexpected default case encountered, \nvalue=%d", unknown)));
    }
}

TEST_F(Document, EveryParameterErrorHasItsText) {
    // The E-number each error is shown with, in value order from 1.
    const int numbers[] = {201, 200, 202, 211, 212, 213, 229, 214, 215, 216, 217, 218, 219, 220, 221, 222,
                           223, 224, 225, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242,
                           243, 244, 245, 246, 247, 248, 249, 900, 901, 902, 903, 904, 905, 909, 906, 911,
                           912, 907, 908, 913, 914, 950, 951, 952, 953, 954, 955, 956, 957, 958, 959, 960,
                           961, 962, 963, 964, 965, 966, 967, 968, 969, 970, 920, 921, 922, 923, 924, 925,
                           910, 926, 927, 928, 929, 930, 931, 932, 933, 934, 935, 936, 937, 938, 939, 940,
                           290, 291, 292, 296, 297, 299, 298, 293, 294, 295, 226};
    // A new error value without a number here stops the build, so the loop below cannot run past
    // the table.
    static_assert(std::size(numbers) == InverterDocument::ParamLast);
    for (int error = 1; error <= InverterDocument::ParamLast; ++error) {
        wxString text;
        InverterDocument::GetParameterErrorText(text, error, "P:");
        EXPECT_TRUE(text.StartsWith(wxString::Format("E%d ", numbers[error - 1]))) << error << ": " << text;
    }
    wxString text;
    InverterDocument::GetParameterErrorText(text, 1, "Parameter 5 Speed:");
    EXPECT_EQ(text, "E201 Parameter 5 Speed: Invalid value!");
    // Error 40 has a text without room for the prefix, so what the caller passes is dropped.
    InverterDocument::GetParameterErrorText(text, 40, "ignored");
    EXPECT_EQ(text, "E900 Invalid key!");
    // 102 lies within the range and is the unknown error itself; 0, 108 and -3 lie outside it. All
    // end in the same text with their number.
    for (int error : {0, 102, 108, -3}) {
        InverterDocument::GetParameterErrorText(text, error, "P:");
        EXPECT_EQ(text, wxString::Format("E299 P: unknown error %d!", error));
    }
}

TEST_F(Document, MissingLibraryAndRecordFailuresHaveTexts) {
    struct Case {
        int32_t code;
        const char* text;
    };
    // Follows a code through both steps: 112 becomes error 107, the last one, whose text is E226,
    // and 4203 becomes error 100 with E296.
    const Case cases[] = {
        {112, "E226 P: Communication library or function not available!"},
        {4203, "E296 P: MMI record empty or index out of range!"},
        {4204, "E297 P: MMI record cannot be read or written!"},
        {4206, "E298 P: Wrong record index received!"},
    };
    for (const Case& c : cases) {
        wxString text;
        InverterDocument::GetParameterErrorText(text, InverterDocument::ToParameterError(c.code), "P:");
        EXPECT_EQ(text, c.text) << c.code;
    }
    // 112 is a known result, not an unexpected case.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Document, TemplatesAnswerStateTexts) {
    wxString text;
    document.GetStateText(text, 2);
    EXPECT_EQ(text, "Ready");
    // A document without a catalogue still answers, with a question mark, and does not leave the
    // earlier "Ready" in the text.
    TestDocument bare;
    bare.GetStateText(text, 2);
    EXPECT_EQ(text, "?");

    document.ReloadTemplates();
    EXPECT_EQ(catalogue.reloads, 1);
    TestCatalogue other;
    document.SetParameterTemplates(new doctest::TestTemplates(other));
    // The vector keeps its own pointer to the templates, so replacing them in the document has to
    // reach it as well. The reload that follows must then count on the new catalogue.
    EXPECT_EQ(Vector().GetTemplates(), document.GetParameterTemplates());
    document.ReloadTemplates();
    EXPECT_EQ(other.reloads, 1);
}

// The product's caption (Device Info's first line) is the brand table's,
// not a template's: reloading the templates for another language gives it
// that language too.
TEST_F(Document, TheProductsCaptionFollowsTheLanguageOfAReload) {
    // Applies beyond this document, so the last line of the test sets it back with an empty path.
    mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
    ASSERT_TRUE(mvx::LoadLanguageTexts("en_US", nullptr));
    Vector().Create(0x50020);
    // The label is written once, in English. The later texts can therefore only come from
    // ReloadTemplates, which has to run after the language is loaded.
    Vector().SetProperty(0x50020, "label", mv::Value(mvx::FindResText(L"Text", L"Brand", L"Product")));
    EXPECT_EQ(Vector().GetString(0x50020, "label"), "Inverter");
    ASSERT_TRUE(mvx::LoadLanguageTexts("de_DE", nullptr));
    document.ReloadTemplates();
    EXPECT_EQ(Vector().GetString(0x50020, "label"), "Umrichter");
    // Goes back to English, which checks the other direction and leaves that language loaded for
    // what runs next.
    ASSERT_TRUE(mvx::LoadLanguageTexts("en_US", nullptr));
    document.ReloadTemplates();
    EXPECT_EQ(Vector().GetString(0x50020, "label"), "Inverter");
    mvx::SetResourcesDirOverride(wxString());
}

TEST_F(Document, ContentTestsLookAtGroups) {
    EXPECT_FALSE(document.HasParameters());
    // Lookup tables need an id from both groups: 0x18 alone is not enough, and neither is 0x19
    // alone in the second document.
    Vector().Create(0x180001);
    EXPECT_FALSE(document.HasLookupTables());
    Vector().Create(0x190001);
    EXPECT_TRUE(document.HasLookupTables());
    TestDocument onlyData;
    onlyData.GetParameterVector()->Create(0x190001);
    EXPECT_FALSE(onlyData.HasLookupTables());

    // The upper half of an id is its group: 2 for parameters, 6 for actual values, 5 for device
    // information, 0x1E for utilization data and 0xB for the error state. One id of a group is
    // enough, even with index 0.
    Vector().Create(0x20001);
    Vector().Create(0x60001);
    Vector().Create(0x50001);
    Vector().Create(0x1E0001);
    EXPECT_TRUE(document.HasParameters());
    EXPECT_TRUE(document.HasActualValues());
    EXPECT_TRUE(document.HasDeviceInfo());
    EXPECT_TRUE(document.HasUtilizationData());
    EXPECT_FALSE(document.HasErrorState());
    Vector().Create(0xB0000);
    EXPECT_TRUE(document.HasErrorState());
}

TEST_F(Document, FeaturesDefaultToOff) {
    EXPECT_FALSE(document.HasFeature("FeatureEthercatFile"));
    document.SetFeature("FeatureEthercatFile", true);
    EXPECT_TRUE(document.HasFeature("FeatureEthercatFile"));
    // Switched off by name, a feature answers just like one that was never set.
    document.SetFeature("FeatureEthercatFile", false);
    EXPECT_FALSE(document.HasFeature("FeatureEthercatFile"));
}

TEST_F(Document, AccessLevelsDecideReadingAndWriting) {
    Vector().Create(0x20001);
    // Writing is open to the lowest level while reading asks for level 3, so the two answers
    // differ and cannot have been taken from the same property.
    Vector().SetProperty(0x20001, "pwl_wr", mv::Value(0));
    Vector().SetProperty(0x20001, "pwl_rd", mv::Value(3));
    Vector().Create(0x20002);
    EXPECT_TRUE(document.CanWriteParameter(0x20001));
    EXPECT_FALSE(document.CanReadParameter(0x20001));
    // Without "pwl_wr" nothing may write, without "pwl_rd" everybody reads.
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    EXPECT_FALSE(document.CanWriteParameter(0x20002));
    EXPECT_TRUE(document.CanReadParameter(0x20002));
    EXPECT_TRUE(document.CanReadParameter(0x20001));
    EXPECT_EQ(document.GetWorkingAccessLevel(), KESTROpc::AccessDeveloper);

    // A motor document demands level 3.
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    // The document's level comes on top of the parameter's: a user may no longer write 0x20001,
    // although its own write level is 0.
    document.documentLevel = KESTROpc::AccessOEM;
    EXPECT_FALSE(document.CanWriteParameter(0x20001));
    EXPECT_EQ(document.GetWorkingAccessLevel(), KESTROpc::AccessUser);
    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    // The document's level is also a ceiling. The user below it keeps the user level, while the
    // higher application level is brought down to OEM.
    EXPECT_EQ(document.GetWorkingAccessLevel(), KESTROpc::AccessOEM);
}

TEST_F(Document, ValuesMoveFromAnotherDocument) {
    TestDocument other(catalogue);
    other.GetParameterVector()->SetDoubleValue(0x20001, 1.0, nullptr);
    other.GetParameterVector()->SetDoubleValue(0x20002, 2.0, nullptr);
    // This value is in the receiving document beforehand and has to be gone afterwards: its
    // content is replaced, not added to.
    Vector().SetDoubleValue(0x20003, 3.0, nullptr);
    const mvx::IdList listed{0x20002};
    EXPECT_TRUE(document.TakeValuesFrom(&other, &listed));
    EXPECT_FALSE(document.HasParameter(0x20003));
    EXPECT_DOUBLE_EQ(document.GetParameterDouble(0x20002, "value", 0.0), 2.0);
    // A listed parameter leaves the other document, so it must not be looked for there after the
    // call. The one not listed stays where it was.
    EXPECT_FALSE(other.HasParameter(0x20002));
    EXPECT_TRUE(other.HasParameter(0x20001));
    // The rules run for both ids of the other document, not just for the listed one.
    EXPECT_EQ(document.rulesApplied, (mvx::IdList{0x20001, 0x20002}));
    EXPECT_FALSE(document.TakeValuesFrom(nullptr, nullptr));
}

TEST_F(Document, ViewsAreFoundByName) {
    EXPECT_EQ(document.GetDocumentWindow(), nullptr);
    // The toolkit deletes a document with its last view.
    auto* viewed = new TestDocument(catalogue);
    auto* plain = new PlainView;
    plain->SetDocument(viewed);
    auto* named = new PlainView;
    named->SetViewName("parameters");
    named->SetDocument(viewed);
    EXPECT_EQ(viewed->FindView("parameters"), named);
    EXPECT_EQ(viewed->FindView("scope"), nullptr);
    EXPECT_EQ(viewed->GetDocumentWindow(), nullptr);  // the views have no frames
    delete plain;
    delete named;
}

TEST_F(Document, GettersAnswerTheirDefaults) {
    Vector().Create(0x20001);
    Vector().SetProperty(0x20001, "value", mv::Value("abc"));
    // The default covers three cases: a value that cannot be read as the wanted type, like "abc"
    // as a number, a parameter that does not exist, and a property it does not have.
    EXPECT_EQ(document.GetParameterInt(0x20001, "value", 17), 17);
    EXPECT_EQ(document.GetParameterInt(0x29999, "value", 17), 17);
    EXPECT_EQ(document.GetParameterUInt(0x20001, "none", 5u), 5u);
    EXPECT_DOUBLE_EQ(document.GetParameterDouble(0x29999, "value", 2.5), 2.5);
    EXPECT_EQ(document.GetParameterString(0x29999, "value", "d"), "d");
    EXPECT_TRUE(document.GetParameterBool(0x29999, "value", true));
    EXPECT_EQ(document.GetParameterValue(0x29999, "value", mv::Value(3)), mv::Value(3));
    EXPECT_TRUE(document.HasProperty(0x20001, "value"));
    EXPECT_TRUE(document.HasPropertyTypeName(0x20001, "value", "string"));
    EXPECT_TRUE(document.IsPropertyType(0x20001, "value", mv::TypeString));
    EXPECT_FALSE(document.HasProperty(0x29999, "value"));

    PropertyMap copied;
    EXPECT_TRUE(document.CopyParameterPropertyTo(copied, "text", 0x20001, "value"));
    EXPECT_EQ(copied.GetString("text"), "abc");
    // True does not mean that something was copied: for a parameter that does not exist the map
    // simply stays without the entry.
    EXPECT_TRUE(document.CopyParameterProperty(copied, "value", 0x29999));
    EXPECT_FALSE(copied.Has("value"));

    Vector().Create(0x20002);
    Vector().SetProperty(0x20002, "value", mv::Value(1.0));
    // Numbers are compared with a tolerance: a difference of 0.00000001 still counts as equal, one
    // of 0.001 does not. A missing parameter is not even equal to itself.
    Vector().SetProperty(0x20002, "value_2", mv::Value(1.00000001));
    EXPECT_TRUE(document.PropertiesEqual(0x20002, "value", "value_2"));
    Vector().SetProperty(0x20002, "value_2", mv::Value(1.001));
    EXPECT_FALSE(document.PropertiesEqual(0x20002, "value", "value_2"));
    EXPECT_FALSE(document.PropertiesEqual(0x29999, "value", "value"));
}

TEST_F(Document, UnitsAndErrorPrefixes) {
    Vector().Create(0x20001);
    Vector().SetProperty(0x20001, "unit", mv::Value("V"));
    Vector().Create(0x20002);
    Vector().SetProperty(0x20002, "unit", mv::Value("ipv4"));
    Vector().SetProperty(0x20002, "prec", mv::Value(3));
    // Without a unit of its own the second value takes the first one's, and only when "unit_2" is
    // there do the two differ. "ipv4" describes a format, so it is not displayed, though
    // GetParameterUnit still returns it.
    EXPECT_EQ(document.GetDisplayUnit(0x20001, "value_2"), "V");
    EXPECT_EQ(document.GetDisplayUnit(0x20002, "value"), "");
    Vector().SetProperty(0x20001, "unit_2", mv::Value("%"));
    EXPECT_EQ(document.GetDisplayUnit(0x20001, "value_2"), "%");
    EXPECT_EQ(document.GetDisplayUnit(0x20001, "value"), "V");
    EXPECT_EQ(document.GetParameterUnit(0x20002), "ipv4");
    EXPECT_EQ(document.GetParameterPrecision(0x20002), 3);
    EXPECT_EQ(document.GetParameterLabel(0x20002), "");

    wxString text;
    document.FormatParameterError(text, InverterDocument::ParamInvalidValue, 0x20001);
    // Number and label are both missing here, so question marks stand in their place.
    EXPECT_EQ(text, "E201 Parameter  ???: Invalid value!");
    // The number begins with a space, and that is why two spaces follow "Parameter" in the text
    // expected below.
    Vector().SetProperty(0x20001, "kestro_id", mv::Value(" 5.012"));
    Vector().SetProperty(0x20001, "label", mv::Value("Voltage"));
    document.FormatParameterError(text, InverterDocument::ParamNotWriteable, 0x20001);
    EXPECT_EQ(text, "E200 Parameter  5.012 Voltage: Parameter is not writeable!");
}

}  // namespace
