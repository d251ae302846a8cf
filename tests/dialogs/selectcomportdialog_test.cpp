/*
 * Checks which ports the port dialog lists, what it reports about the others, and how its choices
 * turn into the port text. Ports are environment mappings that must exist before the dialog is
 * opened, because it probes them then. OpenDialog shows the dialog without a modal loop for
 * looking at its state, while RunThroughTheHook runs it modally to test how it ends and what it
 * hands back. Controls are mostly driven by events built by hand; the tests of the IP field send
 * real key strokes. Dialogs share stored settings through the configuration, which the fixture
 * clears around each test.
 */
#include "portfixture.h"

#include "dialogs/registerdialogs.h"
#include "documents/portselection.h"
#include "shell/makerregistry.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <functional>

namespace {

using porttest::MappedPath;
using porttest::Choose;
using porttest::MappedPty;

// Gives null both when no child has the id and when the child is another kind of control.
template <typename Control>
Control* Find(wxWindow& dialog, int id) {
    return dynamic_cast<Control*>(dialog.FindWindow(id));
}

// Picks a port as a click would. The name is compared with the entry up to its first blank, so
// "COM1" does not match an entry that starts with "COM12".
void SelectPort(wxWindow& dialog, const wxString& name) {
    auto* list = Find<wxListBox>(dialog, ID_SELECT_PORT_LIST);
    ASSERT_NE(list, nullptr);
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (list->GetString(i).BeforeFirst(' ') == name) {
            // This call sends no event, so the dialog would not notice the new selection without
            // the one built below.
            list->SetSelection(static_cast<int>(i));
            wxCommandEvent event(wxEVT_LISTBOX, ID_SELECT_PORT_LIST);
            event.SetEventObject(list);
            event.SetInt(static_cast<int>(i));
            list->GetEventHandler()->ProcessEvent(event);
            return;
        }
    }
    ADD_FAILURE() << "no list entry " << name;
}

bool OkEnabled(wxWindow& dialog) { return dialog.FindWindow(wxID_OK)->IsEnabled(); }

// A dialog of the Connect command, shown without its modal loop, after
// every port was probed.
struct OpenDialog {
    // Port mappings have to be made before this runs. A probe that takes over ten seconds is noted
    // as a failure but does not end the test, as a constructor cannot use ASSERT.
    explicit OpenDialog(const wxString& portText, const wxString& extraPort = wxString(), bool noTcp = false)
        : dialog(nullptr, "Connect to Device", "Select com port for device:", portText, 0, extraPort, noTcp) {
        dialog.Show();
        EXPECT_TRUE(guitest::WaitFor([this] { return dialog.IsProbeFinished(); }, 10000));
    }
    // Held by value, so it is destroyed at the end of the scope, before any port mapping declared
    // ahead of it.
    SelectComPortDialog dialog;
};

// The dialog shown modally through the one entry the program uses, with
// the action inside its loop.
int RunThroughTheHook(wxString& portText, std::function<void(SelectComPortDialog&)> action) {
    // The driver is a hook for as long as it lives, so it has to outlast the call below. If an
    // ASSERT fails inside the action, only the action ends; the dialog then stays open until the
    // driver closes it with -99, and the test's check of the result fails too.
    porttest::DialogDriver driver(std::move(action));
    return ShowSelectComPortDialog(nullptr, "Connect to Device", "Select com port for device:", portText, 0,
                                   wxString(), false);
}

class PortDialog : public porttest::PortDialogTest {
protected:
    // Registering the dialogs is what lets ShowSelectComPortDialog reach the real one; TearDown
    // takes the registration back so that it does not carry over to other tests.
    void SetUp() override {
        PortDialogTest::SetUp();
        RegisterDialogs();
    }
    void TearDown() override {
        MakerRegistry::RegisterSelectComPortDialog(nullptr);
        PortDialogTest::TearDown();
    }
};

TEST_F(PortDialog, ListsEachPortWithItsDevicePathInNumberOrderAndPresetsTheCallersPort) {
    // Made in the reverse of the expected order. Sorted as text, "COM12" would come before "COM3",
    // so the comparison below holds only for an order by number.
    MappedPty twelve(12), three(3);
    OpenDialog open("serial.spf:COM12");
    auto* list = Find<wxListBox>(open.dialog, ID_SELECT_PORT_LIST);
    const wxArrayString ports = open.dialog.GetListedPorts();
    // The positions are looked up rather than assumed, since the machine may have ports of its
    // own. They also serve as indexes into the list box, whose entries run in the same order.
    const int at3 = ports.Index("COM3"), at12 = ports.Index("COM12");
    ASSERT_NE(at3, wxNOT_FOUND);
    ASSERT_NE(at12, wxNOT_FOUND);
    EXPECT_LT(at3, at12);
    EXPECT_EQ(list->GetString(at12), "COM12  " + wxString(twelve.Path()));
    EXPECT_EQ(list->GetString(at3), "COM3  " + wxString(three.Path()));
    // The caller's port is selected, and with the protocol library there
    // OK can be pressed at once.
    EXPECT_EQ(list->GetSelection(), at12);
    EXPECT_TRUE(OkEnabled(open.dialog));
    EXPECT_EQ(open.dialog.GetPortText(), "serial.spf:COM12");
    EXPECT_TRUE(open.dialog.GetPortProblems().empty());
}

TEST_F(PortDialog, PortsThatCannotBeOpenedAreReportedWithTheirPathAndCause) {
    // The lock belongs to this one opening of the device, so it also stands in the way of another
    // opening from the same process.
    MappedPty busy(21, true);
    MappedPath absent(22, "/nonexistent/ttyUSB9");
    const wxString plainFile = wxFileName::CreateTempFileName("kestro-plain");
    // An ordinary file can be opened but is no terminal, which sets this case apart from the
    // absent path above.
    MappedPath notSerial(23, plainFile.ToStdString());
    // The caller's last port (COM37) has no device now.
    OpenDialog open("serial.spf:COM37");
    const wxArrayString ports = open.dialog.GetListedPorts();
    for (const char* name : {"COM21", "COM22", "COM23", "COM37"})
        EXPECT_EQ(ports.Index(name), wxNOT_FOUND) << name;
    // One text holds the problems of all ports, so each is searched for separately and their order
    // is left open.
    const wxString problems = open.dialog.GetPortProblems();
    EXPECT_NE(problems.Find(wxString(busy.Path()) + " (COM21): busy, another program holds it open."), wxNOT_FOUND)
        << problems;
    EXPECT_NE(problems.Find("/nonexistent/ttyUSB9 (COM22): absent, no device at this path."), wxNOT_FOUND)
        << problems;
    EXPECT_NE(problems.Find(plainFile + " (COM23): not a serial port."), wxNOT_FOUND) << problems;
    EXPECT_NE(problems.Find("COM37: absent, no serial device has this number."), wxNOT_FOUND) << problems;
    EXPECT_TRUE(open.dialog.FindWindow("portproblems")->IsShown());
    // Nothing to pick: OK stays disabled.
    EXPECT_FALSE(OkEnabled(open.dialog));
    wxRemoveFile(plainFile);
}

TEST_F(PortDialog, PortWithoutPermissionNamesTheGroupAndTheCommandThatFixesIt) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens a device whatever its permissions";
    const wxString path = wxFileName::CreateTempFileName("kestro-ttyUSB");
    ASSERT_FALSE(path.empty());
    // Without any permission bits even the file's owner is refused, while root is not, hence the
    // skip above.
    ASSERT_EQ(::chmod(path.utf8_str(), 0), 0);
    MappedPath locked(24, path.ToStdString());
    OpenDialog open("serial.spf:COM24");
    const wxString problems = open.dialog.GetPortProblems();
    EXPECT_EQ(open.dialog.GetListedPorts().Index("COM24"), wxNOT_FOUND);
    // The expected text stops before the group's name, which depends on the machine; the command
    // below is cut short for the same reason.
    EXPECT_NE(problems.Find(path + " (COM24): permission denied. Your user is not in the group \""), wxNOT_FOUND)
        << problems;
    EXPECT_NE(problems.Find("sudo usermod -aG "), wxNOT_FOUND) << problems;
    EXPECT_NE(problems.Find("log out and in again."), wxNOT_FOUND) << problems;
    // Removing a file needs rights on its folder, not on the file, so this works in spite of the
    // mode set above.
    wxRemoveFile(path);
}

TEST_F(PortDialog, PortTextFollowsTheInterfaceAndTheIpAddressShape) {
    MappedPty three(3);
    struct Case {
        int interface;
        const char* ip;
        const char* text;
        bool ok;
    };
    // The cases run in this order on one dialog, and COM3 is selected only once. It stays in the
    // text while TCP has the list switched off. "192.168.0" has three numbers and "1.2.3.4.5"
    // five, so neither allows OK.
    const Case cases[] = {
        {0, "", "serial.spf:COM3", true},
        {1, "192.168.0.10", "tcp.spf:COM3?192.168.0.10", true},
        {1, "192.168.0", "tcp.spf:COM3?192.168.0", false},
        {1, "999.999.999.999", "tcp.spf:COM3?999.999.999.999", true},  // the shape only
        {1, "1.2.3.4.5", "tcp.spf:COM3?1.2.3.4.5", false},
        // The IP text is carried for a serial port too.
        {0, "10.0.0.1", "serial.spf:COM3?10.0.0.1", true},
    };
    OpenDialog open("");
    SelectPort(open.dialog, "COM3");
    for (const Case& c : cases) {
        Choose(open.dialog, ID_SELECT_PORT_INTERFACE, c.interface);
        // SetValue sends a text event, as typing does, so the dialog updates OK; ChangeValue would
        // not send one.
        Find<wxTextCtrl>(open.dialog, ID_SELECT_PORT_IP_ADDRESS)->SetValue(c.ip);
        EXPECT_EQ(open.dialog.GetPortText(), c.text) << c.ip;
        EXPECT_EQ(OkEnabled(open.dialog), c.ok) << c.text;
        // TCP needs no port: the list is off and the IP row shown.
        EXPECT_EQ(open.dialog.FindWindow(ID_SELECT_PORT_LIST)->IsEnabled(), c.interface == 0);
        EXPECT_EQ(open.dialog.FindWindow(ID_SELECT_PORT_IP_ADDRESS)->IsShown(), c.interface == 1);
    }
}

TEST_F(PortDialog, WithoutTheSecondFamilyOnlyTheMainFamilyRowsAreShown) {
    OpenDialog open("");
    EXPECT_FALSE(open.dialog.FindWindow(ID_SELECT_PORT_TYPE)->IsShown());
    EXPECT_FALSE(open.dialog.FindWindow(ID_SELECT_PORT_DRIVE_NUMBER)->IsShown());
    EXPECT_FALSE(open.dialog.FindWindow(ID_SELECT_PORT_BLUETOOTH)->IsShown());
    EXPECT_TRUE(open.dialog.FindWindow(ID_SELECT_PORT_INTERFACE)->IsShown());
    EXPECT_EQ(Find<wxChoice>(open.dialog, ID_SELECT_PORT_INTERFACE)->GetCount(), 2u);

    // A family stored while the second one was offered does not come back
    // as a hidden choice that could never be accepted.
    wxConfigBase::Get()->Write("/LastRun/Wnd/wxDialog/Type", 0L);
    // The stored family must be in the configuration before this dialog is built. The caller's
    // text names another family as well, and both give way to the first one.
    OpenDialog stored("serial.auto:COM2");
    EXPECT_EQ(Find<wxChoice>(stored.dialog, ID_SELECT_PORT_TYPE)->GetSelection(),
              SelectComPortDialog::TypeFirstFamily);
    EXPECT_TRUE(stored.dialog.GetPortText().StartsWith("serial.spf:COM2"));

    // With noTcp set, COM is the only interface left.
    OpenDialog comOnly("", wxString(), true);
    auto* interface = Find<wxChoice>(comOnly.dialog, ID_SELECT_PORT_INTERFACE);
    ASSERT_EQ(interface->GetCount(), 1u);
    EXPECT_EQ(interface->GetString(0), "COM");
}

TEST_F(PortDialog, ExtraPortIsListedEvenWithoutADevice) {
    // COM45 has no mapping, so it is the extra port argument that brings it into the list. A
    // caller's port without a device is left out instead, as COM37 is above.
    OpenDialog open("", "COM45");
    EXPECT_NE(open.dialog.GetListedPorts().Index("COM45"), wxNOT_FOUND);
    SelectPort(open.dialog, "COM45");
    EXPECT_EQ(open.dialog.GetPortText(), "serial.spf:COM45");
}

TEST_F(PortDialog, OkKeepsTheChoicesForTheNextDialogAndCancelEmptiesTheAddress) {
    MappedPty seven(7);
    wxString text = "serial.spf:COM7";
    const int ok = RunThroughTheHook(text, [](SelectComPortDialog& dialog) {
        Choose(dialog, ID_SELECT_PORT_INTERFACE, 1);
        Find<wxTextCtrl>(dialog, ID_SELECT_PORT_IP_ADDRESS)->SetValue("192.168.0.20");
        // The click goes to the button's own handler and travels up to the dialog from there, as a
        // real one would.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(ok, wxID_OK);
    EXPECT_EQ(text, "tcp.spf:COM7?192.168.0.20");

    // The next dialog starts from the stored interface and IP address;
    // Cancel gives the text back without its address.
    wxString again = "serial.spf:COM7";
    wxString presetText;
    const int cancelled = RunThroughTheHook(again, [&](SelectComPortDialog& dialog) {
        // Read before anything is touched: the caller passed a serial text, yet the stored
        // interface and IP address already make it a tcp one.
        presetText = dialog.GetPortText();
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        dialog.FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(presetText, "tcp.spf:COM7?192.168.0.20");
    EXPECT_EQ(cancelled, wxID_CANCEL);
    // Only the part between the colon and the question mark is emptied; the interface and the IP
    // address stay.
    EXPECT_EQ(again, "tcp.spf:?192.168.0.20");
}

TEST_F(PortDialog, DoubleClickOnAPortAcceptsItEvenWhileOkIsDisabled) {
    MappedPty eight(8);
    // An empty text presets no port, which is why OK starts out disabled.
    wxString text;
    const int result = RunThroughTheHook(text, [](SelectComPortDialog& dialog) {
        auto* list = Find<wxListBox>(dialog, ID_SELECT_PORT_LIST);
        const int entry = dialog.GetListedPorts().Index("COM8");
        ASSERT_NE(entry, wxNOT_FOUND);
        // Selected without the selection handler: OK is still disabled.
        list->SetSelection(entry);
        ASSERT_FALSE(OkEnabled(dialog));
        // The double click has to take up the selection itself, since no selection event came
        // before it; the COM8 in the result shows that it did.
        wxCommandEvent twice(wxEVT_LISTBOX_DCLICK, ID_SELECT_PORT_LIST);
        twice.SetEventObject(list);
        twice.SetInt(entry);
        list->GetEventHandler()->ProcessEvent(twice);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(text, "serial.spf:COM8");
}

TEST_F(PortDialog, EnterInTheIpFieldPressesOkOnceTheAddressIsComplete) {
    MappedPty five(5);
    wxString text = "serial.spf:COM5";
    wxString typed;
    const int result = RunThroughTheHook(text, [&typed](SelectComPortDialog& dialog) {
        // The IP field is shown only for TCP, and a hidden field cannot take the focus.
        Choose(dialog, ID_SELECT_PORT_INTERFACE, 1);
        auto* ip = Find<wxTextCtrl>(dialog, ID_SELECT_PORT_IP_ADDRESS);
        ASSERT_NE(ip, nullptr);
        ip->ChangeValue(wxString());
        ip->SetFocus();
        // Simulated keys go to whichever window has the focus, so typing has to wait for it.
        ASSERT_TRUE(guitest::WaitFor([ip] { return wxWindow::FindFocus() == ip; }, 10000)) << "no focus";
        wxUIActionSimulator keys;
        // Three numbers keep OK disabled, and Enter does nothing yet; the
        // keys after it still reach the field.
        keys.Text("192.168.0");
        keys.Char(WXK_RETURN);
        keys.Text(".10");
        ASSERT_TRUE(guitest::WaitFor([ip] { return ip->GetValue().length() >= 12; }, 10000)) << ip->GetValue();
        // Kept for the check after the loop, because the field goes away with the dialog.
        typed = ip->GetValue();
        ASSERT_TRUE(OkEnabled(dialog));
        keys.Char(WXK_RETURN);
    });
    EXPECT_EQ(typed, "192.168.0.10");
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(text, "tcp.spf:COM5?192.168.0.10");
}

TEST_F(PortDialog, IpFieldTakesOnlyDigitsAndDots) {
    OpenDialog open("");
    Choose(open.dialog, ID_SELECT_PORT_INTERFACE, 1);
    auto* ip = Find<wxTextCtrl>(open.dialog, ID_SELECT_PORT_IP_ADDRESS);
    ip->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([ip] { return wxWindow::FindFocus() == ip; }));
    wxUIActionSimulator keys;
    keys.Text("10a.0,0.-7x");
    ASSERT_TRUE(guitest::WaitFor([ip] { return ip->GetValue().length() >= 6; }));
    // The letters, the comma and the minus sign are dropped one by one while the rest stays in
    // order. The shape is not checked during typing, so "10.00.7" may stand.
    EXPECT_EQ(ip->GetValue(), "10.00.7");
    ip->ChangeValue(wxString());
    keys.Text("1234567890.123456");
    guitest::WaitFor([ip] { return ip->GetValue().length() >= 15; });
    EXPECT_EQ(ip->GetValue(), "1234567890.1234");
}

}  // namespace
