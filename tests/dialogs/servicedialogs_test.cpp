// The service dialogs of the Device, Extra and Help menus: the name rules
// as tables, the name dialogs, the delete and reset dialogs and the main
// frame's reset command against the drive peer, the access level, the
// manual-control warning and the about box.

#include "comm/driveids.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/accessleveldialog.h"
#include "dialogs/controlwarningdialog.h"
#include "dialogs/deviceactiondialog.h"
#include "dialogs/devicenamedialog.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestropeerfixture.h"
#include "gui/windowhelpers.h"
#include "gui/guiutils.h"
#include "gui/versioninfo.h"
#include "support/guitest.h"
#include "texts/apptexts.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstring>

namespace {

// The table sits on both sides of the limit: "0123456789" with ten characters passes and
// "01234567890" with eleven fails. An empty name passes as well, so this rule alone does not keep
// the Bluetooth dialog from writing one; its Write handling has to deal with that case.
TEST(BluetoothName, ValidNamesHoldUpToTenLettersDigitsBlanksDashesAndUnderscores) {
    struct Case {
        const wchar_t* name;
        bool invalid;
    } cases[] = {
        {L"Pump 7", false},    {L"A-b_C", false},       {L"", false},           {L"0123456789", false},
        {L"pump.7", true},     {L"01234567890", true},  {L"Pumpe\u00e4", true}, {L"a\\b", true},
        {L"tab\there", true},  {L"[x]", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(devicename::IsInvalidBluetoothName(c.name), c.invalid) << wxString(c.name);
}

TEST(ProfinetName, RulesAsTables) {
    // The result is a position counted from one, with 0 for "no invalid character": the capital D
    // at index 0 gives 1 and the underscore at index 5 gives 6. The dialog puts the same number
    // into its status text.
    EXPECT_EQ(devicename::FindInvalidProfinetChar(L"Drive1"), 1u);
    EXPECT_EQ(devicename::FindInvalidProfinetChar(L"drive_1"), 6u);
    EXPECT_EQ(devicename::FindInvalidProfinetChar(L"drive-1.plant"), 0u);
    for (const wchar_t* reserved : {L"port-123", L"port-123-45678"})
        EXPECT_TRUE(devicename::IsReservedPortName(reserved)) << wxString(reserved);
    // Near misses of the reserved form, which takes exactly three digits and, if a second group
    // follows, exactly five more. Two, four or mixed characters in the first group, four digits in
    // the second or a letter before "port" make the name free again.
    for (const wchar_t* free : {L"port-12", L"port-1234", L"port-123-4567", L"port-12a", L"xport-123"})
        EXPECT_FALSE(devicename::IsReservedPortName(free)) << wxString(free);
    EXPECT_TRUE(devicename::IsIPv4Text(L"192.168.0.1"));
    EXPECT_FALSE(devicename::IsIPv4Text(L"192.168.0.1.5"));
    EXPECT_FALSE(devicename::IsIPv4Text(L"1920.168.0.1"));
    // A label may hold 63 characters. The 64-letter one is tried as the first and as the last
    // label, so a check that stops at the last dot would be noticed.
    const std::wstring label63(63, L'a');
    const std::wstring label64(64, L'a');
    struct Case {
        std::wstring text;
        // 0 means the labels pass, 1 that there are more than four of them, 2 that one is empty or
        // has a dash at its start or end, and 3 that one is too long.
        int32_t result;
    } labels[] = {
        {L"a.b.c.d.e", 1}, {L"a..b", 2}, {L"a.-b", 2}, {L"a-.b", 2}, {L"a.b.c.d", 0},
        {L"drive-1.plant", 0}, {label63 + L".b", 0}, {label64 + L".b", 3}, {L"b." + label64, 3},
    };
    for (const Case& c : labels)
        EXPECT_EQ(devicename::CheckProfinetLabels(c.text), c.result) << c.text;
}

// A document connected to the drive peer, with the dialogs shown without
// their modal loops.
class ServiceDialogTest : public doctest::KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the peer is used.
        if (IsSkipped())
            return;
        // The record must be in the drive before the document opens, because the document reads it
        // then. Later calls of InstallBluetoothRecord change the drive and leave the document with
        // its older copy, which the write test relies on.
        InstallBluetoothRecord(L"Pump 7");
        ASSERT_TRUE(OpenDocument());
        ASSERT_TRUE(WaitUntilRead()) << "the document was not read from the peer";
    }

    // Record 189 of the drive: the Bluetooth module's name in its second
    // text, with value and limits of its own.
    void InstallBluetoothRecord(const wchar_t* name) {
        drivepeer::Bytes record(60, 0);
        // Index and type bits share one 16-bit word, stored low byte first: 0xBD | 2 << 10 is
        // 0x08BD, so the record starts with 0xBD, 0x08.
        const uint16_t word = 0xBD | 2 << 10;
        record[0] = static_cast<uint8_t>(word);
        record[1] = static_cast<uint8_t>(word >> 8);
        record[2] = 2 | 2 << 3;
        std::memcpy(record.data() + 4, "BT-Name", 7);
        const std::string text = wxString(name).ToStdString();
        // The name is copied without a terminator; the zero-filled record supplies it. There is
        // room for 24 bytes before the values that start at offset 44, so a longer name would
        // overwrite them.
        std::memcpy(record.data() + 20, text.data(), text.size());
        record[44] = 7;   // limits and values the dialog does not show
        record[48] = 99;
        record[52] = 11;
        record[56] = 42;
        // The whole record is replaced, so each call also puts the limits and values back to the
        // numbers above.
        peer->WithState([&](drivepeer::DriveState& s) { s.parameterRecords[0xBD] = record; });
    }
    // Hands out a copy made inside WithState, so a test can examine the bytes afterwards while the
    // peer goes on answering.
    drivepeer::Bytes DriveRecord(uint16_t index) {
        drivepeer::Bytes record;
        peer->WithState([&](drivepeer::DriveState& s) { record = s.parameterRecords[index]; });
        return record;
    }
    // SetValue, unlike ChangeValue, sends the text event, and that event makes the dialog check
    // the name and update its status and Write button.
    static void Type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }
    // Delivers the event directly and synchronously: the dialog's handler has run when this
    // returns. The button's enabled state is not consulted on this way, so a test that cares about
    // it has to check IsEnabled itself.
    static void Click(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    static wxString Status(wxStatusBar* bar) { return bar->GetStatusText(); }
};

TEST_F(ServiceDialogTest, BluetoothNameIsReadFromTheDriveAndWrittenIntoItsOwnRecord) {
    ASSERT_TRUE(document->HasParameter(SPF::Id::kBluetoothName)) << "the drive's name record was not read";
    auto* dialog = new BluetoothNameDialog(document.get(), frame, "Bluetooth Name : test", "frame");
    dialog->Show();
    // The field is filled by an answer from the drive, which arrives through the event loop, so
    // the value has to be waited for before anything is typed over it.
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->GetTextField()->GetValue() == L"Pump 7"; }, 10000))
        << "the field shows " << dialog->GetTextField()->GetValue();
    EXPECT_EQ(Status(dialog->GetStatus()), L"");
    EXPECT_TRUE(dialog->GetWriteButton()->IsEnabled());

    Type(dialog->GetTextField(), L"pump.7");
    EXPECT_EQ(Status(dialog->GetStatus()), L"Invalid Bluetooth name");
    EXPECT_FALSE(dialog->GetWriteButton()->IsEnabled());

    // The drive changed the record's limits since it was read: they stay.
    InstallBluetoothRecord(L"Pump 7");
    // Now the drive holds 77 at offset 48 while the document still has the 99 it read on opening.
    // The write must change the name within the drive's current record: sending the document's
    // copy back would turn 77 into 99.
    peer->WithState([&](drivepeer::DriveState& s) { s.parameterRecords[0xBD][48] = 77; });
    // Forgets the requests made while opening and reading, so the count below covers this one
    // write.
    peer->ClearRequests();
    Type(dialog->GetTextField(), L"Line 2");
    ASSERT_TRUE(dialog->GetWriteButton()->IsEnabled());
    Click(dialog->GetWriteButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return CountRequests(kWriteTable, 9) == 1; }, 10000))
        << "the name was not written";
    const drivepeer::Bytes written = DriveRecord(0xBD);
    ASSERT_GE(written.size(), 60u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()) + 20, 6), "Line 2");
    EXPECT_EQ(written[48], 77) << "a field the dialog does not show took the document's old value";
    EXPECT_EQ(written[56], 42);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()) + 4, 7), "BT-Name");
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;

    // A name over the limit from the drive is shown whole and marked.
    InstallBluetoothRecord(L"Eleven-char");
    Click(dialog->GetReadButton());
    EXPECT_TRUE(guitest::WaitFor([&] { return dialog->GetTextField()->GetValue() == L"Eleven-char"; }, 10000))
        << "the field shows " << dialog->GetTextField()->GetValue();
    EXPECT_EQ(Status(dialog->GetStatus()), L"Invalid Bluetooth name");
    EXPECT_FALSE(dialog->GetWriteButton()->IsEnabled());
    // A modeless dialog lives on the heap and goes through Destroy, which lets the toolkit delete
    // it after its pending events are dealt with.
    dialog->Destroy();
}

// With the pointer and the keys, as the user does it, in the modal loop
// the main window runs. Write with an empty field puts the refused
// placeholder there and disables itself: the keys go into the field and
// replace the placeholder, and after a click into it they still go in.
TEST_F(ServiceDialogTest, AfterWriteOfAnEmptyNameTheFieldTakesTheKeys) {
    BluetoothNameDialog dialog(document.get(), frame, "Bluetooth Name : test", "frame");
    wxUIActionSimulator user;
    // The simulator works in screen coordinates and hits whatever lies there, so the click goes to
    // the middle of the window's screen rectangle and needs the dialog to be visible and in front.
    auto clickOn = [&](wxWindow* window) {
        const wxRect r = window->GetScreenRect();
        user.MouseMove(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
        user.MouseClick();
    };
    auto focusName = [] { return wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString("nothing"); };
    wxTextCtrl* field = dialog.GetTextField();
    // Queued before ShowModal and run by the modal loop, since ShowModal blocks until EndModal is
    // called at the end of this step.
    dialog.CallAfter([&] {
        ASSERT_TRUE(guitest::WaitFor([&] { return field->GetValue() == L"Pump 7"; }, 10000));
        ASSERT_TRUE(guitest::WaitFor([&] { return dialog.IsActive(); }, 10000));
        // Brings the dialog into the state under test: an empty name leaves Write enabled, and the
        // click replaces it by a placeholder of 15 characters, which is over the limit of ten and
        // so disables Write.
        auto emptyWrite = [&] {
            field->SetValue("");
            clickOn(dialog.GetWriteButton());
            EXPECT_TRUE(guitest::WaitFor([&] { return field->GetValue() == L"nicht verwendet"; }, 5000));
            EXPECT_FALSE(dialog.GetWriteButton()->IsEnabled());
        };
        emptyWrite();
        // The click gave the focus to Write, which then became disabled. Unless the dialog moves
        // the focus into the field, the keys that follow reach nothing.
        EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == field; }, 5000))
            << "after Write the keys go to " << focusName();
        // The exact result shows that the placeholder was selected: typing replaces a selection,
        // whereas a bare cursor at the end would give "nicht verwendetPump 8".
        user.Text("Pump 8");
        EXPECT_TRUE(guitest::WaitFor([&] { return field->GetValue() == L"Pump 8"; }, 5000))
            << "the field holds " << field->GetValue();
        EXPECT_TRUE(dialog.GetWriteButton()->IsEnabled());

        emptyWrite();
        // The click drops the selection, so the x is appended and the field grows from 15 to 16
        // characters. A field already over the limit must not block typing, or the user could not
        // edit what the dialog put there.
        clickOn(field);
        user.Char(WXK_END);
        user.Char('x');
        EXPECT_TRUE(guitest::WaitFor([&] { return field->GetValue() == L"nicht verwendetx"; }, 5000))
            << "after a click the field holds " << field->GetValue() << ", the keys go to " << focusName();
        // Typing in a name within the limit still stops at ten characters.
        // (The Backspace after it shows when the keys have been handled.)
        field->SetValue(L"0123456789");
        user.Char(WXK_END);
        user.Char('y');
        // With ten digits in the field the y is refused and Backspace takes the 9, leaving
        // "012345678". Had the y gone in, Backspace would have removed it and all ten digits would
        // remain.
        user.Char(WXK_BACK);
        EXPECT_TRUE(guitest::WaitFor([&] { return field->GetValue() == L"012345678"; }, 5000))
            << "the field holds " << field->GetValue();
        dialog.EndModal(wxID_CANCEL);
    });
    frame->Disable();
    dialog.ShowModal();
    frame->Enable();
}

TEST_F(ServiceDialogTest, AnEmptyBluetoothNameWritesNothing) {
    auto* dialog = new BluetoothNameDialog(document.get(), frame, "Bluetooth Name : test", "frame");
    dialog->Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->GetTextField()->GetValue() == L"Pump 7"; }, 10000));
    Type(dialog->GetTextField(), L"");
    // The empty name passes the rule, so the refusal is the work of the click handler and not of a
    // disabled button.
    EXPECT_TRUE(dialog->GetWriteButton()->IsEnabled());
    peer->ClearRequests();
    Click(dialog->GetWriteButton());
    EXPECT_EQ(dialog->GetTextField()->GetValue(), L"nicht verwendet");
    EXPECT_EQ(Status(dialog->GetStatus()), L"Invalid Bluetooth name");
    EXPECT_FALSE(dialog->GetWriteButton()->IsEnabled());
    // The condition is never true, so this just keeps the event loop running for a while. A write
    // sent late would then be in the peer's log before the count is taken.
    guitest::WaitFor([] { return false; }, 300);
    EXPECT_EQ(CountRequests(kWriteTable, 9), 0u) << "a placeholder over the name's limit went to the drive";
    dialog->Destroy();
}

TEST_F(ServiceDialogTest, ANameDialogOutlivingItsDocumentIgnoresWhatWasQueuedForIt) {
    auto* dialog = new BluetoothNameDialog(document.get(), frame, "Bluetooth Name : test", "frame");
    dialog->Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->GetTextField()->GetValue() == L"Pump 7"; }, 10000));
    // The order matters: the change is announced, the document is closed before the event loop
    // runs again, and Yield then delivers what was waiting. The dialog must by then have let go of
    // the document; its field keeps the old text.
    document->NotifyParameterChanged(SPF::Id::kBluetoothName);
    CloseDocument();
    guitest::Yield();
    EXPECT_EQ(dialog->GetTextField()->GetValue(), L"Pump 7");
    dialog->Destroy();
}

// The field says what it holds, and holds the name the drive has.
TEST_F(ServiceDialogTest, ProfinetNameShowsTheDrivesNameBesideItsLabel) {
    auto* dialog = new ProfinetNameDialog(document.get(), frame, "PROFINET Name : test", "frame");
    dialog->Show();
    wxStaticText* label = dialog->GetFieldLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetLabel(), L"PROFINET Name");
    // The label must end before the field begins, so a longer label or another font cannot run
    // under the text.
    EXPECT_LE(label->GetRect().GetRight(), dialog->GetTextField()->GetPosition().x);
    EXPECT_TRUE(guitest::WaitFor([&] { return !dialog->GetTextField()->GetValue().empty(); }, 10000))
        << "the drive's name was not shown";
    EXPECT_EQ(dialog->GetTextField()->GetValue(), L"drive-1");
    dialog->Destroy();
}

TEST_F(ServiceDialogTest, ProfinetNameShowsTheFirstFailingRule) {
    auto* dialog = new ProfinetNameDialog(document.get(), frame, "PROFINET Name : test", "frame");
    dialog->Show();
    EXPECT_FALSE(dialog->GetWriteButton()->IsEnabled());
    struct Case {
        std::wstring text;
        const wchar_t* status;
    } cases[] = {
        {L"drive-1.plant", L""},
        {L"Drive1", L"Invalid character at position 1"},
        {L"-drive", L"Invalid first character"},
        {L"drive.", L"Invalid last character"},
        {L"port-123", L"Invalid PROFINET name"},
        {L"port-123-45678", L"Invalid PROFINET name"},
        {L"port-12", L""},
        {L"192.168.0.1", L"Invalid PROFINET name"},
        {L"a.b.c.d.e", L"Invalid PROFINET name"},
        {L"a..b", L"Invalid substring"},
        {L"a.-b", L"Invalid substring"},
        {std::wstring(64, L'a') + L".b", L"Substring too long"},
        {std::wstring(128, L'a'), L"PROFINET name too long"},
        {L"", L"Invalid PROFINET name"},  // the drive has no extended names
    };
    for (const Case& c : cases) {
        Type(dialog->GetTextField(), c.text);
        EXPECT_EQ(Status(dialog->GetStatus()), c.status) << c.text;
        // Without the drive's write feature a valid name still cannot be written.
        EXPECT_FALSE(dialog->GetWriteButton()->IsEnabled()) << c.text;
    }
    dialog->Destroy();
}

// Run as the program runs it: modal, ended by the drive's answer. (Shown
// modeless and hidden before the window manager framed it, the toolkit would
// show it again once news of its showing arrived.)
TEST_F(ServiceDialogTest, DeleteErrorHistoryWritesTheClearCommandAndClosesOnSuccess) {
    // The peer has to know the clear command before the dialog sends it, as the dialog closes on a
    // successful answer.
    drivepeer::InstallErrorHistoryClear(*peer);
    DeleteErrorHistoryDialog dialog(document.get(), frame, "Delete error history : test", "frame");
    EXPECT_EQ(dialog.GetWarning()->GetLabel(),
              L"This deletes the entire error history.\nThis process cannot be undone.");
    peer->ClearRequests();
    // A dialog that never closes would hang the whole test run inside ShowModal. The guard ends it
    // after 20 seconds with wxID_ABORT, a result that the normal way out does not give.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the confirmed deletion left the dialog open"
                      << (Shown().empty() ? wxString() : wxString(": ") + Shown().front().message);
        dialog.EndModal(wxID_ABORT);
    });
    guard.StartOnce(20000);
    dialog.CallAfter([&] { Click(dialog.GetActionButton()); });
    EXPECT_NE(dialog.ShowModal(), wxID_ABORT);
    // The guard refers to the dialog and must not fire once its modal loop is over.
    guard.Stop();
    // A slow answer may be asked again: one command, possibly sent twice.
    EXPECT_GE(CountRequests(kWriteTable, 83), 1u) << "the drive was not asked to delete its history";
    // Each copy of the command that was sent must carry the same four bytes after the leading 83,
    // so a repeat cannot differ from the first.
    for (const drivepeer::Request& r : peer->Requests())
        if (r.command == kWriteTable && !r.data.empty() && r.data[0] == 83) {
            EXPECT_EQ(drivepeer::Bytes(r.data.begin() + 1, r.data.end()), (drivepeer::Bytes{10, 0, 0, 0}));
        }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ServiceDialogTest, AFailedResetOfTheEthernetIpParametersSaysSoAndStaysOpen) {
    // Installed before the click, so the peer answers a table write that begins with 211 by an
    // error and the dialog takes its failure path.
    peer->On(kWriteTable, {211}, drivepeer::ErrorAnswer(0x03));
    auto* dialog = new EthernetipParameterResetDialog(document.get(), frame, "Reset : test", "frame");
    dialog->Show();
    Click(dialog->GetActionButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return !Shown().empty(); }, 10000)) << "the failure was not reported";
    EXPECT_EQ(Shown().front().message, L"E263 Sending reset EtherNet/IP parameter failed!");
    EXPECT_TRUE(dialog->IsShown());
    dialog->Destroy();
}

TEST_F(ServiceDialogTest, ResetDeviceRebootsTheDrive) {
    peer->ClearRequests();
    // A true result means that the reboot was accepted for sending. The request itself goes out
    // later, so the peer's log is polled until it turns up.
    ASSERT_TRUE(document->Reboot(0, nullptr));
    EXPECT_TRUE(guitest::WaitFor(
        [&] {
            // The size is tested before the two bytes are read, because the log may hold shorter
            // requests.
            for (const drivepeer::Request& r : peer->Requests())
                if (r.command == kWriteTable && r.data.size() >= 2 && r.data[0] == 3 && r.data[1] == 0x80)
                    return true;
            return false;
        },
        10000));
}

// Runs `step` inside the modal loop of the dialog that opens next.
void DuringModal(std::function<void()> step) {
    // Call this before ShowModal. The timer is on the heap because this function returns before it
    // fires. `step` is copied, but what it captures by reference must live until the modal loop
    // has run it.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, step](wxTimerEvent&) {
        // A failed ASSERT inside `step` returns from `step` alone, so the timer is still cleaned
        // up below.
        step();
        timer->Stop();
        // The running handler belongs to the timer, so deleting the timer here would destroy the
        // handler under its own feet; CallAfter puts that off until the event is finished.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(50);
}

// Finds the dialog that is running modally, or null. The control warning builds its dialog inside
// RunControlWarningDialog, which leaves a test no other hold on it.
wxDialog* ModalDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
            return d;
    return nullptr;
}

class AccessLevelTest : public doctest::DocumentTest {};

TEST_F(AccessLevelTest, OffersUserToDeveloperAndChangesTheLevelOnlyThroughOk) {
    // The level is program-wide state, so the test sets its own starting point: OEM, the second
    // entry of the box, at index 1.
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    {
        AccessLevelDialog dialog(nullptr, "Access Level : test", "frame");
        wxComboBox* box = dialog.GetLevelBox();
        ASSERT_EQ(box->GetCount(), 4u);
        EXPECT_EQ(box->GetString(0), L"2 : User");
        EXPECT_EQ(box->GetString(3), L"5 : Developer");
        EXPECT_EQ(box->GetSelection(), 1) << "the working level is not the one shown";
        DuringModal([&] {
            // Selecting in code sends no event, and Cancel follows at once: the level must be
            // taken over on OK and not when the selection changes.
            box->SetSelection(3);
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            dialog.FindWindow(wxID_CANCEL)->ProcessWindowEvent(cancel);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(KESTROpc::GetAccessLevel(), KESTROpc::AccessOEM) << "Cancel changed the level";
    }
    // A new dialog for the OK case; the first has been destroyed at the end of its block, with the
    // level still at OEM.
    AccessLevelDialog dialog(nullptr, "Access Level : test", "frame");
    DuringModal([&] {
        dialog.GetLevelBox()->SetSelection(3);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(KESTROpc::GetAccessLevel(), KESTROpc::AccessDeveloper);
}

TEST_F(AccessLevelTest, IsWideEnoughForItsTitle) {
    const wxString title = L"Access Level : a program of a rather long name";
    AccessLevelDialog dialog(nullptr, title, "frame");
    // The short contents alone would give a narrow dialog. The width has to follow the title's
    // text, with at least 150 pixels beyond it for the rest of the title bar.
    EXPECT_GE(dialog.GetSize().x, mvx::GetTextExtent(&dialog, title).x + 150);
}

class ControlWarningTest : public doctest::DocumentTest {};

TEST_F(ControlWarningTest, ContinueWaitsForTheSafetyLineAndEscapeCancels) {
    // Set inside the modal step and checked after it. It starts as false, so a step that gives up
    // before finding the button fails the test as well.
    bool continueWasDisabled = false;
    DuringModal([&] {
        wxDialog* dialog = ModalDialog();
        ASSERT_TRUE(dialog);
        // 5106 is the id of the Continue button and also what RunControlWarningDialog returns when
        // it is pressed.
        auto* next = dynamic_cast<wxButton*>(dialog->FindWindow(5106));
        ASSERT_TRUE(next);
        continueWasDisabled = !next->IsEnabled();
        // Continue before the tick does nothing.
        wxCommandEvent early(wxEVT_BUTTON, 5106);
        next->ProcessWindowEvent(early);
        auto* check = dynamic_cast<wxCheckBox*>(dialog->FindWindow("check"));
        ASSERT_TRUE(check);
        check->SetValue(true);
        // SetValue changes the box without sending an event, so the tick is announced by hand; the
        // event's int carries the new state, 1 for ticked and 0 for cleared.
        wxCommandEvent ticked(wxEVT_CHECKBOX, 0);
        ticked.SetInt(1);
        check->ProcessWindowEvent(ticked);
        EXPECT_TRUE(next->IsEnabled());
        check->SetValue(false);
        ticked.SetInt(0);
        check->ProcessWindowEvent(ticked);
        EXPECT_FALSE(next->IsEnabled());
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(RunControlWarningDialog(nullptr), wxID_CANCEL);
    EXPECT_TRUE(continueWasDisabled);

    // The second run takes the way through: tick first, then press, since Continue has no effect
    // without the tick.
    DuringModal([&] {
        wxDialog* dialog = ModalDialog();
        ASSERT_TRUE(dialog);
        auto* check = dynamic_cast<wxCheckBox*>(dialog->FindWindow("check"));
        check->SetValue(true);
        wxCommandEvent ticked(wxEVT_CHECKBOX, 0);
        ticked.SetInt(1);
        check->ProcessWindowEvent(ticked);
        wxCommandEvent press(wxEVT_BUTTON, 5106);
        dialog->FindWindow(5106)->ProcessWindowEvent(press);
    });
    EXPECT_EQ(RunControlWarningDialog(nullptr), 5106);
}

class AboutTest : public doctest::DocumentTest {};

TEST_F(AboutTest, VersionTextNamesTheProgramItsVersionAndBuild) {
    // The override comes before the dialog is built because the pictures are loaded during
    // construction; the second dialog below, built under another directory, has no logo.
    mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
    AboutDialog dialog(nullptr, wxString(), "frame");
    const wxString name = wxTheApp->GetAppDisplayName();
    EXPECT_EQ(dialog.GetTitle(), L"About " + name);
    EXPECT_EQ(dialog.GetVersionText(),
              name + "\nVersion " + mvx::GetFileVersionText() + " (Build " + mvx::GetBuildNumberText() + ")");
    EXPECT_TRUE(dialog.GetProductLogo()) << "the shipped logo was not shown";
    EXPECT_TRUE(dialog.GetMakerLogo());
    mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR);
    AboutDialog bare(nullptr, wxString(), "frame");
    EXPECT_FALSE(bare.GetProductLogo()) << "a missing picture must leave its logo out";
}

// "Software by" starts where the version and description lines start.
TEST_F(AboutTest, TheMakerLabelLinesUpWithTheLinesAboveIt) {
    mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
    AboutDialog dialog(nullptr, wxString(), "frame");
    dialog.Show();
    ASSERT_TRUE(dialog.GetMakerLogo());
    auto* label = dynamic_cast<wxStaticText*>(dialog.FindWindow("softwareBy"));
    ASSERT_TRUE(label);
    // -1 stands for "not found yet". The first static text among the children other than the label
    // sets the edge, so the test depends on the version text being created before other texts.
    int versionLeft = -1;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text != label && versionLeft < 0)
            versionLeft = text->GetPosition().x;
    ASSERT_GE(versionLeft, 0);
    EXPECT_EQ(label->GetPosition().x, versionLeft);
}

// Real key presses on the shown box: Ctrl+C copies the version text
// whichever of the two keys the user lets go first; with Shift or Alt it
// is no copy.
TEST_F(AboutTest, CtrlCCopiesTheVersionTextWhicheverKeyIsReleasedFirst) {
    mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
    AboutDialog dialog(nullptr, wxString(), "frame");
    dialog.Show();
    // Simulated keys go to the window that has the focus, so the dialog must be active and
    // something in it focused before the first press.
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog.IsActive() && wxWindow::FindFocus(); }, 10000));
    struct Case {
        const char* name;
        int modifiers;
        bool controlFirst;  // Ctrl let go before the C
        bool copies;
    } cases[] = {
        {"Ctrl released first", wxMOD_CONTROL, true, true},
        {"C released first", wxMOD_CONTROL, false, true},
        {"Ctrl+Shift+C", wxMOD_CONTROL | wxMOD_SHIFT, false, false},
        {"Ctrl+Alt+C", wxMOD_CONTROL | wxMOD_ALT, false, false},
    };
    wxUIActionSimulator keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the clipboard for each row; otherwise the copy made by one row would let the next
        // one pass.
        ASSERT_TRUE(mvx::SetClipboardText("before"));
        keys.KeyDown('c', c.modifiers);
        // KeyDown with modifiers presses those keys too, and they stay down until released. Here
        // Ctrl goes up by itself and then the plain C; the other branch hands the same modifiers
        // to KeyUp, which releases them with the C.
        if (c.controlFirst) {
            keys.KeyUp(WXK_CONTROL);
            keys.KeyUp('c');
        } else {
            keys.KeyUp('c', c.modifiers);
        }
        if (c.copies) {
            EXPECT_TRUE(guitest::WaitFor([&] { return mvx::GetClipboardText() == dialog.GetVersionText(); }))
                << mvx::GetClipboardText();
        } else {
            // The keys have been handled once a later event comes through.
            bool seen = false;
            dialog.CallAfter([&] { seen = true; });
            guitest::WaitFor([&] { return seen; });
            guitest::Yield();
            EXPECT_EQ(mvx::GetClipboardText(), "before");
        }
    }
    dialog.Hide();
}

}  // namespace
