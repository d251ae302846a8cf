/*
 * Checks which parameter ids an inverter document offers its editors and in what order, how it
 * words the group lists, and what it puts into the status bar. The tests fill the document's
 * parameter vector with small parameters, ask the document for a list and compare the whole of it,
 * so that selection and order are checked together. Several tests switch something partway, such
 * as the access level, the device version or a motor type, and ask again. The access level is set
 * through KESTROpc and not on the document, so raising it changes the answers to the calls after
 * it.
 */
#include "documents/inverterdocument.h"

#include "core/valuetable.h"
#include "documentfixture.h"
#include "gui/statusbar.h"
#include "testdocument.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <initializer_list>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;

class EditorIds : public doctest::DocumentTest {
protected:
    InverterParameterObjectVector& Vector() { return *document.GetParameterVector(); }
    // A parameter with the given editor properties; -1 leaves one out.
    void Add(uint32_t id, int32_t filterGroup, int32_t groupIndex, int32_t group = 0, int32_t pwlRd = 0) {
        Vector().Create(id);
        // The group is stored unsigned, so a negative argument must not reach the cast: -1 would
        // turn into 0xFFFFFFFF.
        if (filterGroup >= 0)
            Vector().SetProperty(id, "filter_group", mv::Value(uint32_t(filterGroup)));
        if (groupIndex >= 0)
            Vector().SetProperty(id, "group_index", mv::Value(groupIndex));
        Vector().SetProperty(id, "group", mv::Value(group));
        Vector().SetProperty(id, "index", mv::Value(int32_t(id & 0xFFFF)));
        Vector().SetProperty(id, "pwl_rd", mv::Value(pwlRd));
    }
    // Starts each call with an empty list, so no result carries ids from an earlier one. Group
    // numbers from 0 up name a filter group, negative ones a pseudo group. Sort 0 orders by
    // position, 1 by id.
    mvx::IdList Editor(int32_t filterGroup, bool showAll = false, int32_t sort = 0) {
        mvx::IdList ids;
        document.GetEditorParameterIds(ids, filterGroup, showAll, sort);
        return ids;
    }

    TestCatalogue catalogue;
    TestDocument document{catalogue};
};

TEST_F(EditorIds, InsertKeepsKeysAscendingAndEqualKeysInOrder) {
    mvx::IdList ids;
    std::vector<int64_t> keys;
    // The two lists grow in step, each id at the place of its key. Id 2 with key 3 goes before id
    // 1 with key 5, id 3 goes behind id 1 as its equal, id 5 behind id 2, and id 6 with key -1 to
    // the front.
    for (auto [id, key] : {std::pair{1u, 5}, {2u, 3}, {3u, 5}, {4u, 9}, {5u, 3}, {6u, -1}})
        InsertIdByGroupIndex(ids, keys, id, key);
    EXPECT_EQ(ids, (mvx::IdList{6, 2, 5, 1, 3, 4}));
    EXPECT_EQ(keys, (std::vector<int64_t>{-1, 3, 3, 5, 5, 9}));
}

TEST_F(EditorIds, AllParametersAreTheReadableOnesOfGroupTwoByGroupThenPosition) {
    Add(0x20001, 3, 0);
    Add(0x20002, 2, 5);
    Add(0x20003, 2, 1);
    Add(0x20004, 2, 5);              // same key as 0x20002: after it
    Add(0x20005, 2, 2, 31);          // a caption object
    Add(0x20006, 2, 3, 0, 4);        // read level 4
    Add(0x110001, 2, 0);             // numbered group 17
    Add(0xE0001, 2, 0);              // an MMI entry
    // The group counts before the position: 0x20001 has position 0 but comes last, because it is
    // in group 3 and the others are in group 2.
    EXPECT_EQ(Editor(-1), (mvx::IdList{0x20003, 0x20002, 0x20004, 0x20001}));
    // Showing all adds the caption object at its position 2, but not 0x20006, whose read level is
    // still too high.
    EXPECT_EQ(Editor(-1, true), (mvx::IdList{0x20003, 0x20005, 0x20002, 0x20004, 0x20001}));
    // Asking for one group also brings in 0x110001, which the list of all parameters leaves out.
    // The MMI entry 0xE0001 is in neither.
    EXPECT_EQ(Editor(2), (mvx::IdList{0x110001, 0x20003, 0x20002, 0x20004}));
    EXPECT_EQ(Editor(-1, false, 1), (mvx::IdList{0x20001, 0x20002, 0x20003, 0x20004}));
    // With the higher level 0x20006 becomes readable and takes its place at position 3, between
    // positions 1 and 5.
    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    EXPECT_EQ(Editor(2), (mvx::IdList{0x110001, 0x20003, 0x20006, 0x20002, 0x20004}));

    // An unknown sort criterion is reported once and keeps vector order.
    Shown().clear();
    EXPECT_EQ(Editor(2, false, 7), (mvx::IdList{0x20002, 0x20003, 0x20004, 0x20006, 0x110001}));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998")) << Shown()[0].message;
}

// Pseudo group -3 compares a parameter's two data sets, -2 its values with the compare values.
// 0x20002 has two different values as well, but "no_data_set" keeps it out of -3.
TEST_F(EditorIds, PseudoGroupsFindDifferingValues) {
    Add(0x20001, 1, 0);
    Add(0x20002, 1, 1);
    Add(0x20003, 1, 2);
    Vector().SetProperty(0x20001, "value", mv::Value(1.0));
    Vector().SetProperty(0x20001, "value_2", mv::Value(2.0));
    Vector().SetProperty(0x20002, "value", mv::Value(1.0));
    Vector().SetProperty(0x20002, "value_2", mv::Value(2.0));
    Vector().SetProperty(0x20002, "no_data_set", mv::Value(true));
    Vector().SetProperty(0x20003, "value", mv::Value(1.0));
    Vector().SetProperty(0x20003, "value_2", mv::Value(1.0));
    Vector().SetProperty(0x20003, "compare_value", mv::Value(3.0));
    EXPECT_EQ(Editor(-3), mvx::IdList{0x20001});
    EXPECT_EQ(Editor(-2), mvx::IdList{0x20003});
    // With two data sets the second set is compared too.
    Vector().SetProperty(0x20001, "compare_value", mv::Value(1.0));
    // The first compare value equals the parameter's 1.0; only the second, 5.0 against 2.0,
    // differs. That does not count until 0x2008A holds 1.
    Vector().SetProperty(0x20001, "compare_value_2", mv::Value(5.0));
    EXPECT_EQ(Editor(-2), mvx::IdList{0x20003});
    Vector().Create(0x2008A);
    Vector().SetProperty(0x2008A, "value", mv::Value(1));
    EXPECT_EQ(Editor(-2), (mvx::IdList{0x20001, 0x20003}));
    // A negative number that is no known pseudo group gives an empty list.
    EXPECT_TRUE(Editor(-4).empty());
}

TEST_F(EditorIds, McPcMotorTypeHidesTheOtherMotorsParameters) {
    document.processor = "MC/PC";
    // 0x20170 holds the motor type. It sits in group 1, so it does not turn up in the lists of
    // group 33 below.
    Add(0x20170, 1, 0);
    for (auto [id, groupIndex] : {std::pair{0x20101u, 50}, {0x20102u, 150}, {0x20103u, 210}, {0x20104u, 260}})
        Add(id, 33, groupIndex);
    // Position 50 is shown for each type. Type 1 keeps 150, type 2 keeps 210, and 260 appears only
    // with type 3, which hides nothing.
    const std::pair<int32_t, mvx::IdList> cases[] = {
        {1, {0x20101, 0x20102}},
        {2, {0x20101, 0x20103}},
        {3, {0x20101, 0x20102, 0x20103, 0x20104}},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        Vector().SetProperty(0x20170, "value", mv::Value(type));
        // Both data sets get the same type, because two different ones switch the hiding off, as
        // the end of this test shows.
        Vector().SetProperty(0x20170, "value_2", mv::Value(type));
        EXPECT_EQ(Editor(33), expected);
    }
    // Two data sets with different motors: nothing is hidden.
    Vector().SetProperty(0x20170, "value_2", mv::Value(1));
    Vector().SetProperty(0x20170, "value", mv::Value(2));
    EXPECT_EQ(Editor(33).size(), 4u);
    EXPECT_EQ(Editor(33, true).size(), 4u);
}

TEST_F(EditorIds, MpMotorModelTakesItsCapabilitySet) {
    document.processor = "MPM";
    Add(0x2016E, 1, 0);
    // Indexes 256 + b: b = 0, 15, 16, 116; 0x10000 lies outside the sets.
    for (uint32_t index : {256u, 271u, 272u, 372u, 500u})
        Add(0x20000 + index, 34, int32_t(index));
    // The sets lie one after another, 32 bytes each, with the lowest bit of a byte first. Bit 116
    // of set 2 is in byte 2 * 32 + 14 = 78 under the mask 1 << 4.
    auto setBit = [&](int set, int bit) { document.identification[set * 32 + bit / 8] |= uint8_t(1u << (bit % 8)); };
    setBit(0, 0);
    setBit(1, 15);
    setBit(2, 15);
    setBit(2, 16);
    setBit(2, 116);
    setBit(3, 116);
    // Model 10 shows what set 0 allows, 20 what set 1 allows, 100 what set 2 allows. Model 50
    // shows everything, whatever the bits say. 0x201F4, index 500, is in each list although no bit
    // was set for it.
    const std::pair<int32_t, mvx::IdList> cases[] = {
        {10, {0x20100, 0x201F4}},
        {20, {0x2010F, 0x201F4}},
        {100, {0x2010F, 0x20110, 0x20174, 0x201F4}},
        {110, {0x20174, 0x201F4}},  // 271 and 272 are never shown
        {210, {0x20174, 0x201F4}},
        {50, {0x20100, 0x2010F, 0x20110, 0x20174, 0x201F4}},
    };
    for (const auto& [model, expected] : cases) {
        SCOPED_TRACE(model);
        Vector().SetProperty(0x2016E, "value", mv::Value(model));
        EXPECT_EQ(Editor(34), expected);
    }
}

TEST_F(EditorIds, MmiEntriesBelowLevelFourOnlyOfGroupsZeroAndOne) {
    Add(0xE0001, -1, 2, 1);
    Add(0xE0002, -1, 1, 0);
    Add(0xE0003, -1, 0, 2);
    Add(0x20001, 1, 0, 0);
    mvx::IdList ids;
    document.GetEditorMMIIds(ids, -1, 0);
    // 0xE0003 is missing because it belongs to group 2, and 0x20001 because it is no MMI entry,
    // although its group is 0.
    EXPECT_EQ(ids, (mvx::IdList{0xE0002, 0xE0001}));
    std::vector<uint32_t> groups;
    document.GetMMIGroupIds(groups);
    EXPECT_EQ(groups, (std::vector<uint32_t>{0, 1}));

    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    ids.clear();
    document.GetEditorMMIIds(ids, -1, 0);
    // Position 0 does not bring 0xE0003 to the front: the entries are ordered by group first and
    // by position within it.
    EXPECT_EQ(ids, (mvx::IdList{0xE0002, 0xE0001, 0xE0003}));
    ids.clear();
    document.GetEditorMMIIds(ids, 2, 1);
    EXPECT_EQ(ids, mvx::IdList{0xE0003});
    wxString caption;
    document.GetMMIGroupCaption(caption);
    // Each entry is a key, a colon and the shown text, which repeats the number. The literal is
    // cut after each \x1f because a hex escape takes in all hex digits that follow, and the next
    // key's digit would become part of it.
    EXPECT_EQ(caption, wxString(L"-1:All Groups\x1f" L"0: 0 : group 0\x1f" L"1: 1 : group 1\x1f" L"2: 2 : group 2"));
}

TEST_F(EditorIds, GroupCaptionsAndBitmaps) {
    Add(0x20001, 5, 0);
    Add(0x20002, 3, 0);
    Add(0x20003, 7, 0, 31);
    Add(0x20004, 9, 0, 0, 5);
    Add(0x110001, 12, 0);
    Vector().SetFilterGroupName(3, "Motor");
    std::vector<uint32_t> groups;
    document.GetFilterGroupIds(groups, false);
    // Group 7 holds only a caption object and group 9 only a parameter of read level 5, so neither
    // is offered.
    EXPECT_EQ(groups, (std::vector<uint32_t>{3, 5, 12}));
    groups.clear();
    document.GetFilterGroupIds(groups, true);
    // The full list gains the caption's group 7 and loses group 12, whose only member is 0x110001.
    // Group 9 stays hidden.
    EXPECT_EQ(groups, (std::vector<uint32_t>{3, 5, 7}));

    wxString text;
    document.GetGroupCaption(text, false, false);
    EXPECT_EQ(text, wxString(L"-1:All Parameters\x1f" L"3:Motor\x1f" L"5:group 5\x1f" L"12:group 12"));
    // The first flag chooses the numbered texts together with the full list of groups, the second
    // leaves out the entry for all parameters.
    document.GetGroupCaption(text, true, true);
    EXPECT_EQ(text, wxString(L"3: 3 : Motor\x1f" L"5: 5 : group 5\x1f" L"7: 7 : group 7"));
    // A main-family file document offers the data-set comparison in the
    // numbered list; compare values add their pseudo group to the plain one.
    // A value table is kept in ascending order.
    document.deviceFile = true;
    Vector().SetProperty(0x20001, "compare_value", mv::Value(1));
    document.GetGroupCaption(text, true, false);
    EXPECT_EQ(text, wxString(L"-3:Data Sets Different\x1f-1:All Parameters\x1f" L"3: 3 : Motor\x1f" L"5: 5 : group 5\x1f"
                             L"7: 7 : group 7"));
    document.GetGroupCaption(text, false, false);
    EXPECT_EQ(text, wxString(L"-2:Values Different\x1f-1:All Parameters\x1f" L"3:Motor\x1f" L"5:group 5\x1f" L"12:group 12"));

    const std::pair<int32_t, const char*> bitmaps[] = {
        {-1, "parameter.png"}, {-2, "groupcomparediff.png"}, {-3, "groupdatasetdiff.png"}, {17, "group17.png"}};
    for (const auto& [group, name] : bitmaps) {
        GetGroupBitmapName(text, group);
        EXPECT_EQ(text, name);
    }
}

// Actual values are taken by position from the groups 6 and 7. 0x60090 has a position and is still
// left out, and 0x60003 is held back by its read level.
TEST_F(EditorIds, ActualValuesByPosition) {
    document.processor = "MPM";
    document.SetDeviceVersion(0x1001D);
    Add(0x60002, -1, 5);
    Add(0x60001, -1, 2);
    Add(0x60090, -1, 1);
    Add(0x70001, -1, 3);
    Vector().Create(0x70002);  // no position: not an actual value
    Add(0x700B1, -1, 0);
    Add(0x60003, -1, 4, 0, 4);
    // The id already in the list must stay in front: the call appends and does not clear.
    mvx::IdList ids{0x1};
    document.GetActualValueIds(ids);
    EXPECT_EQ(ids, (mvx::IdList{0x1, 0x60001, 0x70001, 0x60002}));
    // One minor version further, from 1.29 to 1.30, 0x700B1 joins the list, first because of its
    // position 0.
    document.SetDeviceVersion(0x1001E);
    ids.clear();
    EXPECT_EQ(document.GetActualValueIds(ids), (mvx::IdList{0x700B1, 0x60001, 0x70001, 0x60002}));
}

TEST_F(EditorIds, StatusBarShowsManualControlAndReadProgress) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "status");
    auto* bar = new mvx::StatusBar(frame);
    frame->SetStatusBar(bar);
    frame->Show();
    Vector().Create(0xD0001);
    Vector().SetProperty(0xD0001, "manual override", mv::Value(true));
    EXPECT_TRUE(document.IsManualControlActive());
    document.UpdateRemoteControlState(frame);
    wxTextCtrl* manual = bar->FindTextField(6044);
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->GetValue(), "Manual");
    EXPECT_EQ(manual->GetBackgroundColour(), wxColour(255, 255, 0));
    EXPECT_FALSE(bar->FindGaugeField(mvx::StatusBar::kGaugeFieldId));

    Vector().SetProperty(0xD0001, "manual override", mv::Value(false));
    // Progress is 3 of 10 steps. With the manual override gone, the text field has to disappear in
    // the same update that brings the gauge.
    document.SetProgress(3, 10);
    document.UpdateRemoteControlState(frame);
    EXPECT_FALSE(bar->FindTextField(6044));
    wxGauge* gauge = bar->FindGaugeField(mvx::StatusBar::kGaugeFieldId);
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->GetRange(), 10);
    EXPECT_EQ(gauge->GetValue(), 3);
    // A range of 0 means that no reading is under way, and the gauge is removed.
    document.SetProgress(0, 0);
    document.UpdateRemoteControlState(frame);
    EXPECT_FALSE(bar->FindGaugeField(mvx::StatusBar::kGaugeFieldId));

    // A frame with a plain status bar is left alone.
    wxFrame* plain = new wxFrame(nullptr, wxID_ANY, "plain");
    plain->CreateStatusBar();
    // Manual control is active again, so it is the kind of status bar alone that keeps the field
    // away.
    Vector().SetProperty(0xD0001, "manual override", mv::Value(true));
    document.UpdateRemoteControlState(plain);
    EXPECT_FALSE(plain->GetStatusBar()->FindWindow(6044));
    document.UpdateRemoteControlState(nullptr);
    plain->Destroy();
    frame->Destroy();
}

}  // namespace
