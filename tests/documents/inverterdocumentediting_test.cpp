// The one setter of every parameter property and the document operations
// around it: data sets, the device-name text, the analog-input type,
// compare values, rules re-applied and the write selections.

#include "comm/driveids.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/inverterdocument.h"

#include "documentfixture.h"
#include "files/guiservices.h"
#include "support/guitest.h"
#include "testdocument.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <map>
#include <vector>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;

// The cases that are about the setter in general use this id; those that depend on special
// treatment by the document use ids of their own.
constexpr uint32_t kParam = 0x20030;

// Counts the notifications by id.
class Notifications : public wxEvtHandler {
public:
    // The id of the changed object travels in the int of the event. The cast turns it back into
    // the unsigned form that serves as the map key.
    Notifications() {
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent& event) { ++counts[static_cast<uint32_t>(event.GetInt())]; });
    }
    // Pending events are let through before the count is read, as a notification may still be
    // queued when the setter returns. An id that was never notified reads as 0, because the map
    // inserts a zero for it.
    int operator[](uint32_t id) {
        guitest::Yield();
        return counts[id];
    }
    std::map<uint32_t, int> counts;
};

int g_warningsShown = 0;
// SetUp resets the counter but not this answer, so a test that depends on the answer sets it
// first. The same holds for g_questionAnswer below.
int32_t g_warningAnswer = wxID_NO;
int32_t AnswerWarning(wxWindow*) {
    ++g_warningsShown;
    return g_warningAnswer;
}

std::vector<wxString> g_questions;
int g_questionAnswer = wxID_NO;

// Replaces the warning dialog and the message box with functions that record the call and answer
// at once, so no test waits for a user.
class Editing : public doctest::DocumentTest {
protected:
    // The base fixture goes first, so that the replacements installed here come after its own
    // set-up and have the last word.
    void SetUp() override {
        DocumentTest::SetUp();
        g_warningsShown = 0;
        g_questions.clear();
        InstallDocumentDialogs({.controlWarning = AnswerWarning});
        mvx::GuiServices services{};
        services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
            g_questions.push_back(message);
            return g_questionAnswer;
        };
        mvx::InstallGuiServices(services);
    }
    void TearDown() override {
        InstallDocumentDialogs({});
        DocumentTest::TearDown();
    }
    InverterParameterObjectVector& Vector() { return *document.GetParameterVector(); }
    // The properties start without a modified mark, so a mark found later comes from the call
    // under test.
    void AddClean(uint32_t id, doctest::PropertyList properties) { doctest::AddCleanObject(Vector(), id, properties); }
    // Only a watched id can be counted. An expected count of 0 proves something only if the id was
    // passed here before the change.
    void Watch(std::initializer_list<uint32_t> ids) {
        for (uint32_t id : ids)
            document.Subscribe(&notified, 1, id);
    }

    // Must stay declared before the document, which takes the catalogue in its initializer:
    // members are constructed in the order of their declaration.
    TestCatalogue catalogue;
    TestDocument document{catalogue};
    Notifications notified;
};

// Both data sets start at 3 and only "value" is set to 7. "value_2" follows to 7 if the parameter
// has no data sets or the selection is 0; with data sets and selection 1 it stays at 3.
TEST_F(Editing, SecondDataSetFollowsUnlessTheDriveSelectsDataSets) {
    struct Case {
        bool noDataSet;
        int32_t selection;
        double expectedValue2;
    } cases[] = {{true, 1, 7.0}, {false, 1, 3.0}, {false, 0, 7.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noDataSet << " " << c.selection);
        // One document serves all three rounds, so the objects of the previous round have to go
        // before new ones are added.
        Vector().Clear();
        AddClean(SPF::Id::kDataSetSelection, {{"value", mv::Value(c.selection)}});
        AddClean(kParam,
                 {{"value", mv::Value(3.0)}, {"value_2", mv::Value(3.0)}, {"no_data_set", mv::Value(c.noDataSet)}});
        EXPECT_EQ(document.SetParameterProperty(kParam, "value", mv::Value(7.0), false, nullptr, 0), 0);
        EXPECT_DOUBLE_EQ(Vector().GetDouble(kParam, "value"), 7.0);
        EXPECT_DOUBLE_EQ(Vector().GetDouble(kParam, "value_2"), c.expectedValue2);
    }
}

TEST_F(Editing, ChangedValueMarksNotifiesAndRunsTheRules) {
    AddClean(kParam, {{"value", mv::Value(1.0)}});
    Watch({kParam});
    // With the write argument false the change stays in the document: it is marked, notified once
    // and passed to the rules, but no write is recorded.
    EXPECT_EQ(document.SetParameterProperty(kParam, "value", mv::Value(2.0), false, nullptr, 0), 0);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(notified[kParam], 1);
    EXPECT_EQ(document.rulesApplied, mvx::IdList{kParam});
    EXPECT_TRUE(document.writes.empty());
}

TEST_F(Editing, EqualValueNeitherMarksNorNotifiesButStillWrites) {
    document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10"));
    AddClean(kParam, {{"value", mv::Value(1.0)}});
    Watch({kParam});
    // An equal value that is to be written gives 4, where the changed value above gave 0. The
    // write still goes out, so a user can send a value again that the document already holds.
    EXPECT_EQ(document.SetParameterProperty(kParam, "value", mv::Value(1.0), true, nullptr, 0), 4);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(notified[kParam], 0);
    ASSERT_EQ(document.writes.size(), 1u);
    EXPECT_EQ(document.writes[0].second, "value");
}

// Three ways to fail, each with result 1: an object that does not exist, a property the object
// lacks, and a text that is no number for a numeric value. Port and write argument are set, so the
// empty write list is due to the failure and not to a missing connection.
TEST_F(Editing, FailedStoreChangesNothing) {
    document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10"));
    AddClean(kParam, {{"value", mv::Value(1.0)}});
    Watch({kParam, 0x20099});
    EXPECT_EQ(document.SetParameterProperty(0x20099, "value", mv::Value(1.0), true, nullptr, 0), 1);
    EXPECT_EQ(document.SetParameterProperty(kParam, "missing", mv::Value(1.0), true, nullptr, 0), 1);
    EXPECT_EQ(document.SetParameterProperty(kParam, "value", mv::Value("not a number"), true, nullptr, 0), 1);
    EXPECT_EQ(notified[kParam] + notified[0x20099], 0);
    EXPECT_TRUE(document.writes.empty());
    EXPECT_FALSE(document.IsModified());
}

// The limits 5 and 6 are replaced although the unit was "ipv4" before. An address is handled as
// one unsigned 32-bit number, so the range ends at 2^32 - 1 = 4294967295.
TEST_F(Editing, Ipv4UnitSetsTheAddressRangeEvenWhenUnchanged) {
    AddClean(kParam, {{"unit", mv::Value("ipv4")}, {"limit_lo", mv::Value(5.0)}, {"limit_hi", mv::Value(6.0)}});
    EXPECT_EQ(document.SetParameterProperty(kParam, "unit", mv::Value("ipv4"), false, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(kParam, "limit_lo"), 0.0);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(kParam, "limit_hi"), 4294967295.0);
}

TEST_F(Editing, GroupNameLabelNotifiesTheCaptionsAndStaysClean) {
    AddClean(0x201C1, {{"group", mv::Value(31)}, {"label", mv::Value("Basic")}});
    Watch({SPF::Id::kCaptionsChanged});
    // The label really changes here, from "Basic" to "Basics", and still gets no modified mark:
    // renaming a group is not a parameter change that would have to be saved or written.
    EXPECT_EQ(document.SetParameterProperty(0x201C1, "label", mv::Value("Basics"), false, nullptr, 0), 0);
    EXPECT_EQ(notified[SPF::Id::kCaptionsChanged], 1);
    EXPECT_FALSE(Vector().IsPropertyModified(0x201C1, "label"));
}

// The same change from 1 to 2 marks an ordinary document as modified, as
// ChangedValueMarksNotifiesAndRunsTheRules shows.
TEST_F(Editing, SimulatorDocumentNeverBecomesModified) {
    document.SetDevicePort(DevicePort::FromString(L"simulator.spf:COM1"));
    ASSERT_TRUE(document.IsSimulator());
    AddClean(kParam, {{"value", mv::Value(1.0)}});
    document.SetParameterProperty(kParam, "value", mv::Value(2.0), false, nullptr, 0);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(Editing, ManualControlIsTakenOnlyAfterTheWarningIsConfirmed) {
    AddClean(0xD005B, {{"value", mv::Value(0.0)}, {"manual override", mv::Value(false)}});
    Watch({0xD005B});
    g_warningAnswer = wxID_NO;
    // A refused warning is no error: the result is 0 and the property keeps its old state.
    EXPECT_EQ(document.SetParameterProperty(0xD005B, "manual override", mv::Value(true), true, nullptr, 0), 0);
    EXPECT_EQ(g_warningsShown, 1);
    EXPECT_FALSE(Vector().GetBool(0xD005B, "manual override"));
    EXPECT_FALSE(document.IsManualControlConfirmed());
    // The notification comes although nothing was stored, so a control that already shows the new
    // state can go back to the old one.
    EXPECT_EQ(notified[0xD005B], 1);
    EXPECT_TRUE(document.writes.empty());

    g_warningAnswer = ID_MANUAL_CONTROL_CONFIRMED;
    document.SetParameterProperty(0xD005B, "manual override", mv::Value(true), false, nullptr, 0);
    EXPECT_TRUE(Vector().GetBool(0xD005B, "manual override"));
    // Only "manual override" was set, yet "value" is marked too, so taking control also makes the
    // value count as modified.
    EXPECT_TRUE(Vector().IsPropertyModified(0xD005B, "value"));
    EXPECT_TRUE(document.IsManualControlConfirmed());
    // Asked once per document; switching off never asks.
    document.SetParameterProperty(0xD005B, "manual override", mv::Value(false), false, nullptr, 0);
    document.SetParameterProperty(0xD005B, "manual override", mv::Value(true), false, nullptr, 0);
    // One refusal and one confirmation make 2. The refusal left the document unconfirmed, which is
    // why the second attempt asked again; after the confirmation switching on asks no more.
    EXPECT_EQ(g_warningsShown, 2);
}

TEST_F(Editing, DeviceNameTextIsSplitIntoItsCharacterParameters) {
    AddClean(SPF::Id::kDeviceNameText, {{"value", mv::Value("")}});
    // All four characters start at 88, so one that was never written can be told from one that was
    // set to 0.
    for (uint32_t id : {0x20046u, 0x20047u, 0x20048u, 0x20049u})
        AddClean(id, {{"value", mv::Value(int32_t(88))}});
    // "A~" gives 65 for A, 63 (a question mark) for the tilde, and a closing 0 in the third
    // parameter.
    EXPECT_EQ(
        document.SetParameterProperty(SPF::Id::kDeviceNameText, "value", mv::Value("A~"), false, nullptr, 0),
        0);
    EXPECT_EQ(Vector().GetLong(0x20046, "value"), 65);
    EXPECT_EQ(Vector().GetLong(0x20047, "value"), 63);  // 126 is no character of the drive
    EXPECT_EQ(Vector().GetLong(0x20048, "value"), 0);
    EXPECT_EQ(Vector().GetLong(0x20049, "value"), 88);  // after the 0 nothing is written
    // The text is replaced by what the drive can hold, so it agrees with the character parameters.
    EXPECT_EQ(Vector().GetString(SPF::Id::kDeviceNameText, "value"), "A?");

    // Joining stops at the first 0: the second parameter still holds 63, but the text becomes
    // empty.
    Vector().SetProperty(0x20046, "value", mv::Value(int32_t(0)));
    document.JoinDeviceNameText();
    EXPECT_EQ(Vector().GetString(SPF::Id::kDeviceNameText, "value"), "");
}

TEST_F(Editing, AnalogInputTypeSetsRangeUnitAndScaling) {
    AddClean(0x20019, {{"value", mv::Value(2.0)}});
    // The input starts as type 1, so the selection 2 in 0x20019 is a real change of type.
    AddClean(0xD0001, {{"value", mv::Value(4.0)}, {"analog input type", mv::Value(1)}});
    mvx::ModifiedOrCreatedCollector collector;
    EXPECT_TRUE(document.ApplyAnalogInputType(0x20019, &collector));
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0xD0001, "limit_lo"), 0.0);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0xD0001, "limit_hi"), 20.0);
    EXPECT_EQ(Vector().GetString(0xD0001, "unit"), "mA");
    EXPECT_EQ(Vector().GetLong(0xD0001, "prec"), 1);
    // The old value 4 would lie within the new range of 0 to 20, but a change of type sets it back
    // to 0.
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0xD0001, "value"), 0.0);
    EXPECT_TRUE(Vector().Contains(0x90001));
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x90001, "phys slop"), 2.0);
    EXPECT_EQ(Vector().GetString(0x90001, "unit"), "mA");

    Vector().MarkClean(nullptr);
    mvx::ModifiedOrCreatedCollector again;
    EXPECT_TRUE(document.ApplyAnalogInputType(0x20019, &again));
    // True means that the id was handled, not that something changed: with the type already
    // applied the collector stays empty. For 0x2001A, which has no object here, the result is
    // false.
    EXPECT_TRUE(again.ids.empty());
    EXPECT_FALSE(document.ApplyAnalogInputType(0x2001A, &again));
}

// An active set of 2 wins over selection 1. If the active set is 0 or negative, the selection
// decides: 1 and 2 are taken as they are, while 3 gives 0.
TEST_F(Editing, DataSetSelectionPrefersTheDrivesActiveSet) {
    struct Case {
        int32_t active;
        int32_t selected;
        int32_t expected;
    } cases[] = {{2, 1, 2}, {0, 3, 0}, {0, 2, 2}, {0, 1, 1}, {-1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << " " << c.selected);
        Vector().Clear();
        AddClean(0x700C2, {{"value", mv::Value(c.active)}});
        AddClean(SPF::Id::kDataSetSelection, {{"value", mv::Value(c.selected)}});
        EXPECT_EQ(document.GetDataSetSelection(), c.expected);
    }
}

TEST_F(Editing, CompareValuesComeFromTheOtherVectorsParameters) {
    AddClean(kParam, {{"value", mv::Value(1.0)}});
    // Present in both vectors with different values, just like kParam, to show that an object
    // outside the parameters gets no compare value.
    AddClean(0x60001, {{"value", mv::Value(1.0)}});
    InverterParameterObjectVector other;
    other.Create(kParam);
    other.SetProperty(kParam, "value", mv::Value(5.0));
    other.Create(0x60001);
    other.SetProperty(0x60001, "value", mv::Value(5.0));
    Watch({SPF::Id::kCompareValuesChanged});
    document.SetCompareValues(other);
    EXPECT_TRUE(document.HasCompareValues());
    EXPECT_DOUBLE_EQ(Vector().GetDouble(kParam, "compare_value"), 5.0);
    EXPECT_TRUE(Vector().HasProperty(kParam, "compare_value_2"));
    EXPECT_FALSE(Vector().HasProperty(0x60001, "compare_value"));
    document.ClearCompareValues();
    EXPECT_FALSE(document.HasCompareValues());
    // The count covers both calls, SetCompareValues and ClearCompareValues together.
    EXPECT_EQ(notified[SPF::Id::kCompareValuesChanged], 3);
}

TEST_F(Editing, ReapplyingTheRulesKeepsExactlyTheListedObjects) {
    for (uint32_t id : {0x20001u, 0x20002u, 0x20003u})
        AddClean(id, {{"value", mv::Value(1.0)}});
    // Deliberately out of order: the rules still run by ascending id, 0x20001 before 0x20003, and
    // the unlisted 0x20002 is removed.
    const mvx::IdList keep{0x20003, 0x20001};
    document.ReapplyAllRules(&keep);
    EXPECT_EQ(Vector().GetCount(), 2u);
    EXPECT_FALSE(Vector().Contains(0x20002));
    EXPECT_EQ(document.rulesApplied, (mvx::IdList{0x20001, 0x20003}));
}

TEST_F(Editing, VirtualValuesNeedTheirConditionAndKeepWhatIsThere) {
    document.SetVirtualValue(0x30001, 0xD000B, mv::Value(false));
    EXPECT_FALSE(Vector().Contains(0xD000B));
    // The condition is that the object exists; its value of 0 does not matter.
    AddClean(0x30001, {{"value", mv::Value(0.0)}});
    document.SetVirtualValue(0x30001, 0xD000B, mv::Value(false));
    // The default is true, so a missing property would fail the check instead of passing as false.
    EXPECT_FALSE(Vector().GetBool(0xD000B, "manual override", true));
    // Once the object exists, its value wins: the next call offers false and true remains.
    Vector().SetProperty(0xD000B, "value", mv::Value(true));
    document.SetVirtualValue(0, 0xD000B, mv::Value(false));
    EXPECT_TRUE(Vector().GetBool(0xD000B, "value"));
}

TEST_F(Editing, KnownIdsAreRemovedOnlyWhileReconnecting) {
    AddClean(0x40000, {{"value", mv::Value(1.0)}});
    // The call also adds ids: the list grows from one entry to four. Outside a reconnect 0x40000
    // is among them although the document already holds it.
    mvx::IdList ids{kParam};
    document.RemoveKnownIds(ids);
    EXPECT_EQ(ids, (mvx::IdList{kParam, 0x40000, 0x50000, 0xC0000}));
    document.EnterState(InverterDocument::StateReconnecting);
    mvx::IdList again{kParam};
    document.RemoveKnownIds(again);
    // Now 0x40000 drops out because the document holds it. The other three have no object here and
    // stay in the list.
    EXPECT_EQ(again, (mvx::IdList{kParam, 0x50000, 0xC0000}));
}

TEST_F(Editing, IdsWithDifferentDataSetsAreCollectedFromTheList) {
    AddClean(0x20001, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(2.0)}});
    AddClean(0x20002, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(1.0)}});
    // Its data sets differ as well, 1 against 3, but it is not in the list passed in and so must
    // not be collected.
    AddClean(0x20003, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(3.0)}});
    mvx::IdList out;
    document.CollectIdsWithDifferentValue(out, {0x20001, 0x20002}, "value", 1e-7, 1e-30);
    EXPECT_EQ(out, mvx::IdList{0x20001});
}

TEST_F(Editing, WriteSelectionAsksWhenNothingIsModified) {
    EXPECT_EQ(document.WriteToDevice(nullptr, InverterDocument::WriteModifiedParametersOrAsk, nullptr), wxID_CANCEL);
    EXPECT_TRUE(g_questions.empty());  // no device port: nothing to ask

    document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10"));
    AddClean(kParam, {{"value", mv::Value(1.0)}, {"pwl_wr", mv::Value(2)}});
    g_questionAnswer = wxID_NO;
    // The answer No is handed back as the result, so a caller can tell it from wxID_CANCEL, which
    // stands for nothing to do.
    EXPECT_EQ(document.WriteToDevice(nullptr, InverterDocument::WriteModifiedParametersOrAsk, nullptr), wxID_NO);
    ASSERT_EQ(g_questions.size(), 1u);
    EXPECT_EQ(g_questions[0], "No modified parameters found.\nWrite all parameters to device?");
    // A selection that does not ask writes nothing when nothing is modified.
    EXPECT_EQ(document.WriteToDevice(nullptr, InverterDocument::WriteModifiedValues, nullptr), wxID_CANCEL);
    EXPECT_EQ(g_questions.size(), 1u);
}

TEST_F(Editing, UnknownWriteSelectionIsReported) {
    document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10"));
    EXPECT_EQ(document.WriteToDevice(nullptr, 7, nullptr), wxID_CANCEL);
    // The error arrives in the record of the base fixture, not in g_questions, which holds only
    // the questions asked through showMessage.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998")) << Shown()[0].message;
}

TEST_F(Editing, ShortIntegersBecomeLongForFiles) {
    // Each type is widened with its own sign: the unsigned byte 200 must not turn into -56, and
    // the signed -3 must stay negative.
    AddClean(kParam, {{"value", mv::Value(uint8_t(200))}, {"prec", mv::Value(int16_t(-3))}});
    document.NormalizeIntegerPropertyTypes();
    EXPECT_EQ(Vector().GetProperties(kParam).GetType("value"), mv::TypeLong);
    EXPECT_EQ(Vector().GetLong(kParam, "value"), 200);
    EXPECT_EQ(Vector().GetLong(kParam, "prec"), -3);
}

}  // namespace
