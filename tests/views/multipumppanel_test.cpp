// The multi-pump panel and its hosts against the drive peer: the mode the
// parameters choose, the pump table filled from the block the drive
// reports, the acknowledge as the drive sees it, a pump count above the
// table's columns, and a panel moved between documents.

#include "controls/errorpeerfixture.h"
#include "documents/kestroparameterobjectvector.h"
#include "views/multipumpframe.h"
#include "views/multipumpmainpanel.h"
#include "views/multipumppanel.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/stattext.h>

namespace {

using errortest::ErrorPeerTest;

constexpr uint32_t kPressureSource = 0x20006;

// Shared helpers for the tests below, which take document, peer and host from the base fixture and
// begin with Connect(). Configure and SetParameter change the document's side, SetStatus the
// drive's side. The first is seen through a notification, the second at a later poll, so tests
// yield after one and wait for the other.
class MultiPumpPanelTest : public ErrorPeerTest {
protected:
    // A parameter of the drive's configuration as the document holds it,
    // with its notification.
    void SetParameter(uint32_t id, uint32_t value) {
        // A parameter the document lacks is created and given its value first, so that
        // SetParameterProperty and the notification below work on an existing entry.
        if (!document->HasParameter(id)) {
            mvx::ParameterObjectVector* vector = document->GetParameterVector();
            vector->Create(id);
            vector->SetProperty(id, L"value", mv::Value(value));
        }
        document->SetParameterProperty(id, L"value", mv::Value(value), false, nullptr, -1);
        // An open panel picks its mode again from this notification, so it comes after the value
        // is stored.
        document->NotifyParameterChanged(id);
        // A failed ASSERT returns from this helper only. The calling test runs on, and the
        // parameter id in the message tells which setting did not take.
        ASSERT_EQ(document->GetParameterUInt(id, L"value", 0), value) << "parameter " << std::hex << id;
    }
    // The parameters are set one by one, each with its own notification, so an open panel passes
    // through mixed settings. Its state counts only after the last call.
    void Configure(uint32_t mode, uint32_t function, uint32_t options, uint32_t pumps) {
        SetParameter(SPF::Id::kPumpCount, pumps);
        SetParameter(kPressureSource, 2);
        SetParameter(SPF::Id::kOperatingMode, mode);
        SetParameter(SPF::Id::kMultipumpFunction, function);
        SetParameter(SPF::Id::kMultipumpOptions, options);
    }
    void SetStatus(const drivepeer::MultipumpStatus& status) {
        // This changes what the peer will report and tells the panel nothing, so callers wait for
        // a cell or a button before they check.
        peer->WithState([&](drivepeer::DriveState& s) { drivepeer::SetMultipumpStatus(s, status); });
    }
    MultiPumpPanel* MakePanel() {
        auto* panel = new MultiPumpPanel(document.get(), host);
        Place(panel);
        return panel;
    }
    // Expected texts are looked up in the document, as is done for errors below, so the tests hold
    // whatever wording its templates use.
    wxString StateText(int32_t state) const {
        wxString text;
        document->GetStateText(text, state);
        return text;
    }
    wxString ErrorText(int32_t error) const {
        wxString text;
        document->GetTemplateText(text, error);
        return text;
    }
    // Until the table's cell shows the text.
    static bool WaitForCell(wxGrid* grid, int row, int column, const wxString& text, int timeoutMs = 20000) {
        return guitest::WaitFor([&] { return grid->GetCellValue(row, column) == text; }, timeoutMs);
    }
};

// A master running its motor, a slave faulted with errors 1 and 3, a
// faulted slave that reports no errors, three pumps in the group.
drivepeer::MultipumpStatus GroupOfThree() {
    drivepeer::MultipumpStatus status;
    status.pumps[0] = {3725, 3, 0, 0, 0, 41.5f};
    // Error bits count from 1: 0x5 has bits 0 and 2 set, which stand for errors 1 and 3. The state
    // byte 2 is there to be overridden by the fault flag.
    status.pumps[1] = {7200, 2, 1, 0x5, 0, 0.0f};
    // A fault flag with both error words at 0 is the case the table shows as a timeout.
    status.pumps[2] = {59, 4, 1, 0, 0, 12.25f};
    status.activeMaster[0] = 1;
    return status;
}

TEST_F(MultiPumpPanelTest, TheParametersChooseTextOrTable) {
    Connect();
    MultiPumpPanel* panel = MakePanel();
    struct Case {
        uint32_t mode, function, options;
        const wchar_t* text;  // null: the table
    };
    // Function 1 in mode 4 gives the table whatever else is set here. With function 2, bit 0 of
    // the options decides: 1 and 3 give the table, 0 and 2 a text. Bit 1 then picks the emergency
    // wording. With function 0, bit 0 has no effect, so options 3 still give a text.
    const Case cases[] = {
        {3, 1, 0, L"Not in multipump mode."},
        {4, 0, 0, L"Configured as slave."},
        {4, 0, 2, L"Configured as slave with emergency mode."},
        {4, 0, 3, L"Configured as slave with emergency mode."},
        {4, 2, 0, L"Configured as slave."},
        {4, 2, 2, L"Configured as slave with emergency mode."},
        {4, 2, 3, nullptr},
        {4, 2, 1, nullptr},
        {4, 1, 0, nullptr},
        {0, 1, 0, L"Not in multipump mode."},
    };
    // One panel goes through all the cases, so the switches from text to table and back are tested
    // too, including that polling stops again for the last case.
    for (const Case& c : cases) {
        Configure(c.mode, c.function, c.options, 3);
        guitest::Yield();
        const std::string what =
            "mode " + std::to_string(c.mode) + " function " + std::to_string(c.function) + " options " +
            std::to_string(c.options);
        EXPECT_EQ(panel->GetStatusTable()->IsShown(), c.text == nullptr) << what;
        EXPECT_EQ(panel->GetAcknowledgeButton()->IsShown(), c.text == nullptr) << what;
        EXPECT_EQ(panel->IsPolling(), c.text == nullptr) << what;
        EXPECT_EQ(panel->GetModeText()->IsShown(), c.text != nullptr) << what;
        if (c.text) {
            EXPECT_EQ(panel->GetModeText()->GetLabel(), c.text) << what;
        }
    }
}

// In a pane narrower than its sentence the mode text breaks into lines
// that the panel holds, every word kept.
TEST_F(MultiPumpPanelTest, TheModeTextBreaksIntoTheWidthOfANarrowPanel) {
    Connect();
    MultiPumpPanel* panel = MakePanel();
    Configure(3, 1, 0, 3);
    guitest::Yield();
    wxStaticText* text = panel->GetModeText();
    ASSERT_TRUE(text->IsShown());
    const int sentence = text->GetTextExtent(L"Not in multipump mode.").GetWidth();
    // The widths run from ample room to one that forces a break. A sentence of 140 pixels would
    // give 280, 140 and 90.
    for (int width : {sentence * 2, sentence, sentence / 2 + 20}) {
        SCOPED_TRACE(width);
        host->SetClientSize(wxSize(width, 300));
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetClientSize().GetWidth() == width; }));
        guitest::Yield();
        EXPECT_LE(text->GetRect().GetRight(), panel->GetClientSize().GetWidth());
        // A control smaller than its best size would cut off text, so both directions are compared
        // after the wrap.
        EXPECT_GE(text->GetSize().GetWidth(), text->GetBestSize().GetWidth());
        EXPECT_GE(text->GetSize().GetHeight(), text->GetBestSize().GetHeight());
        wxString shown = text->GetLabel();
        // Wrapping puts a line break where a space was. Turning the breaks back into spaces must
        // give the exact sentence, so a lost word or a doubled space fails.
        shown.Replace(L"\n", L" ");
        EXPECT_EQ(shown, L"Not in multipump mode.");
    }
}

TEST_F(MultiPumpPanelTest, TheTableShowsTheGroupTheDriveReports) {
    Connect();
    SetStatus(GroupOfThree());
    Configure(4, 1, 0, 3);
    MultiPumpPanel* panel = MakePanel();
    wxGrid* table = panel->GetStatusTable();
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. This cell starts out without that text, so
    // once it shows, the block has arrived and the other cells can be read without waiting.
    ASSERT_TRUE(WaitForCell(table, 5, 0, L"1:02:05")) << "the table was not filled from the drive's block";
    const wxString unit = document->GetParameterString(0x6004E, L"unit", wxString());
    // The master runs with its own speed above 0: dark green, state text 7.
    EXPECT_EQ(table->GetCellValue(2, 0), StateText(7));
    EXPECT_EQ(table->GetCellBackgroundColour(2, 0), wxColour(0, 176, 80));
    EXPECT_EQ(table->GetCellValue(4, 0), L"41.50 " + unit);
    EXPECT_EQ(table->GetCellValue(3, 0), L"35.00 " + unit);
    EXPECT_EQ(table->GetCellValue(6, 0), L"4.60 %");
    EXPECT_EQ(table->GetCellValue(7, 0), L"7.00 %");
    // A faulted slave is red with state 5 whatever its state byte, and lists
    // its errors below the count of set bits.
    EXPECT_EQ(table->GetCellValue(2, 1), StateText(5) + L" (2):\n1: " + ErrorText(1) + L"\n3: " + ErrorText(3));
    EXPECT_EQ(table->GetCellBackgroundColour(2, 1), wxColour(255, 64, 64));
    EXPECT_EQ(table->GetCellValue(5, 1), L"2:00:00");
    EXPECT_EQ(table->GetCellValue(6, 1), L"-");
    // State byte 4 is ignored because of the fault. With no error bit to list, the count is 1 and
    // the single line reads Timeout.
    EXPECT_EQ(table->GetCellValue(2, 2), StateText(5) + L" (1):\nTimeout");
    for (int column = 3; column < MultiPumpPanel::kColumns; ++column) {
        EXPECT_EQ(table->GetCellValue(2, column), L"Inactive") << "column " << column;
        EXPECT_EQ(table->GetCellBackgroundColour(2, column), wxColour(192, 192, 192)) << "column " << column;
        EXPECT_EQ(table->GetCellValue(4, column), L"-") << "column " << column;
    }
    EXPECT_EQ(table->GetCellValue(0, 0), L"Master");
    EXPECT_EQ(table->GetCellValue(0, 1), L"Slave");
    EXPECT_TRUE(panel->GetAcknowledgeButton()->IsEnabled());

    // The errors gone, the button follows at the next poll.
    drivepeer::MultipumpStatus clear = GroupOfThree();
    // The third pump keeps its fault flag without error bits. The button must still go off, so it
    // follows the error bits and not the fault flag.
    clear.pumps[1].error1 = 0;
    clear.pumps[1].fault = 0;
    SetStatus(clear);
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->GetAcknowledgeButton()->IsEnabled(); }, 20000))
        << "the acknowledge button stayed enabled without errors";
    // With the fault cleared, the state byte 2 decides the text again.
    EXPECT_EQ(table->GetCellValue(2, 1), StateText(2));
}

TEST_F(MultiPumpPanelTest, TheSecondMasterShowsItselfInColumnOne) {
    Connect();
    drivepeer::MultipumpStatus status = GroupOfThree();
    // The second pump now runs without a fault, and 100 seconds show as 0:01:40. The first
    // master's flag stays set, so both flags are 1 in this test.
    status.pumps[1] = {100, 3, 0, 0, 0, 0.0f};
    status.activeMaster[1] = 1;
    SetStatus(status);
    Configure(4, 2, 3, 2);
    MultiPumpPanel* panel = MakePanel();
    wxGrid* table = panel->GetStatusTable();
    ASSERT_TRUE(WaitForCell(table, 5, 1, L"0:01:40"));
    EXPECT_EQ(table->GetCellValue(0, 1), L"Secound Master");
    EXPECT_EQ(table->GetCellBackgroundColour(0, 1), wxColour(0, 176, 80));
    EXPECT_EQ(table->GetCellBackgroundColour(0, 0), wxColour(255, 128, 0));
    EXPECT_EQ(table->GetCellValue(6, 1), L"4.60 %");
    // The percentage moves to column one with the second master, and the first column shows a dash
    // in its place.
    EXPECT_EQ(table->GetCellValue(6, 0), L"-");
    EXPECT_EQ(table->GetCellValue(5, 0), L"1:02:05");
    // The block still carries the faulted third pump, but the pump count of 2 keeps it out of the
    // table.
    for (int column = 2; column < MultiPumpPanel::kColumns; ++column)
        EXPECT_EQ(table->GetCellValue(2, column), L"Inactive") << "column " << column;
}

TEST_F(MultiPumpPanelTest, MorePumpsThanColumnsFillTheSixColumns) {
    Connect();
    drivepeer::MultipumpStatus status;
    // Operating times differ by a minute per pump, so the sixth gives 360 seconds, 0:06:00, and a
    // column filled from the wrong pump would show.
    for (uint32_t i = 0; i < 6; ++i)
        status.pumps[i] = {60 * (i + 1), 2, 0, 0, 0, 0.0f};
    // An error bit without the fault flag leaves the state text alone but is enough to enable the
    // button. It sits in the second error word of the last column, so both must be looked at.
    status.pumps[5].error2 = 0x1;
    SetStatus(status);
    // Nine pumps are configured for six columns; the table must neither grow nor lose the sixth.
    Configure(4, 1, 0, 9);
    MultiPumpPanel* panel = MakePanel();
    wxGrid* table = panel->GetStatusTable();
    ASSERT_TRUE(WaitForCell(table, 5, 5, L"0:06:00")) << "the sixth pump was not shown";
    EXPECT_EQ(table->GetNumberCols(), MultiPumpPanel::kColumns);
    for (int column = 0; column < MultiPumpPanel::kColumns; ++column)
        EXPECT_EQ(table->GetCellValue(2, column), StateText(2)) << "column " << column;
    EXPECT_TRUE(panel->GetAcknowledgeButton()->IsEnabled());
}

TEST_F(MultiPumpPanelTest, TheAcknowledgeReachesTheDrive) {
    Connect();
    SetStatus(GroupOfThree());
    Configure(4, 1, 0, 3);
    MultiPumpPanel* panel = MakePanel();
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetAcknowledgeButton()->IsEnabled(); }, 20000));
    wxCommandEvent click(wxEVT_BUTTON, ID_MULTI_PUMP_ACKNOWLEDGE);
    // A command event sent to the button travels up to its parents, so a handler on the panel gets
    // it as from a real click.
    panel->GetAcknowledgeButton()->ProcessWindowEvent(click);
    ASSERT_TRUE(guitest::WaitFor([&] { return drivepeer::CountMultipumpAcknowledges(peer->Requests()) == 1; }, 10000))
        << "the drive was not told to acknowledge";
    guitest::Yield();
    // Pending events run first, so that a message raised by the answer would have appeared by now.
    EXPECT_FALSE(ShownStartsWith(L"E262"));

    // A drive that refuses the acknowledge: the user is told.
    peer->On(kWriteTable, {83}, drivepeer::ErrorAnswer(0x05));
    panel->GetAcknowledgeButton()->ProcessWindowEvent(click);
    ASSERT_TRUE(guitest::WaitFor([&] { return ShownStartsWith(L"E262"); }, 10000))
        << "a refused acknowledge was not reported";
}

TEST_F(MultiPumpPanelTest, APanelMovedToAnotherDocumentFollowsIt) {
    Connect();
    SetStatus(GroupOfThree());
    Configure(4, 1, 0, 3);
    MultiPumpPanel* panel = MakePanel();
    wxGrid* table = panel->GetStatusTable();
    ASSERT_TRUE(WaitForCell(table, 5, 0, L"1:02:05"));
    panel->SetDocument(nullptr);
    EXPECT_FALSE(panel->IsPolling());
    drivepeer::MultipumpStatus later = GroupOfThree();
    // The time changes while the panel has no document. Seeing 2:00:00 afterwards proves a fresh
    // read, where the old 1:02:05 could be a leftover cell.
    later.pumps[0].operatingTime = 7200;
    SetStatus(later);
    panel->SetDocument(document.get());
    ASSERT_TRUE(WaitForCell(table, 5, 0, L"2:00:00")) << "the panel did not follow the document it was given";
    // And it follows the new document's parameters.
    SetParameter(SPF::Id::kOperatingMode, 3);
    guitest::Yield();
    EXPECT_EQ(panel->GetModeText()->GetLabel(), L"Not in multipump mode.");
    EXPECT_FALSE(panel->IsPolling());
}

TEST_F(MultiPumpPanelTest, TheHostsHoldThePanel) {
    Connect();
    Configure(4, 1, 0, 3);
    auto* frame = new MultiPumpFrame(document.get(), nullptr, nullptr, L"MultiPump");
    // The frame deletes itself after closing, so the test follows it through a weak reference that
    // turns null.
    wxWeakRef<MultiPumpFrame> alive(frame);
    frame->Show();
    ASSERT_TRUE(frame->GetMultiPumpPanel());
    EXPECT_EQ(frame->GetMultiPumpPanel()->GetDocument(), document.get());
    EXPECT_TRUE(frame->GetMultiPumpPanel()->IsPolling());
    EXPECT_GE(frame->GetSize().GetWidth(), MultiPumpFrame::kWidth);
    EXPECT_GE(frame->GetSize().GetHeight(), MultiPumpFrame::kHeight + 1);
    ASSERT_TRUE(frame->GetMenuBar());
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), L"&Multipump");
    // Exit: the panel stops polling the document at once.
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    frame->ProcessWindowEvent(exit);
    // The frame may already be gone here or still await its deletion. In the second case its panel
    // must have let go of the document.
    if (alive) {
        EXPECT_FALSE(alive->GetMultiPumpPanel()->GetDocument());
        EXPECT_FALSE(alive->GetMultiPumpPanel()->IsPolling());
    }
    ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));

    auto* main = new MultiPumpMainPanel(document.get(), host, "panel");
    // The main panel is placed through the window it supplies. Clearing its document below must
    // reach the panel inside it.
    Place(main->GetWindow());
    ASSERT_TRUE(main->GetMultiPumpPanel());
    EXPECT_TRUE(main->GetMultiPumpPanel()->GetStatusTable()->IsShown());
    main->SetDocument(nullptr);
    EXPECT_FALSE(main->GetMultiPumpPanel()->GetDocument());
}

}  // namespace
