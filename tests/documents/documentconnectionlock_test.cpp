// A service dialog borrows a document's link and gives it back: by closing
// the document's communication and reconnecting it afterwards, or by taking
// over its thread and handing the same thread back, also when the dialog
// is closed early or the document goes while the dialog runs.

#include "documents/documentconnectionlock.h"

#include "comm/comthread.h"
#include "comm/deviceport.h"
#include "core/scoperawdata.h"
#include "documentfixture.h"
#include "documents/documentdialogs.h"
#include "files/guiservices.h"
#include "support/guitest.h"
#include "testdocument.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <atomic>
#include <functional>
#include <utility>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;

// A document that hands its thread over and takes it back.
class ThreadDocument : public TestDocument {
public:
    explicit ThreadDocument(TestCatalogue& catalogue) : TestDocument(catalogue) {}
    // Deletes the thread only while the document holds it; after a release the pointer is null and
    // this does nothing.
    ~ThreadDocument() override { delete thread; }
    // Ownership passes to the caller. The member is set to null in the same step, so that the
    // destructor cannot delete a thread that someone else now holds.
    InverterComThread* ReleaseComThread() override {
        ++releases;
        threadOpen = false;
        return std::exchange(thread, nullptr);
    }
    // Takes ownership of the given thread. A thread already held would be overwritten without
    // being deleted, so it must have been released first. Null leaves the document closed.
    void AttachComThread(InverterComThread* given) override {
        ++attaches;
        thread = given;
        threadOpen = given != nullptr;
    }
    InverterComThread* GetComThread() override { return thread; }
    // Sets up the state of a connected document without a link: the thread object is created but
    // never started.
    void Connected() {
        SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?127.0.0.1"));
        thread = new KestroComThread;
        threadOpen = true;
    }
    InverterComThread* thread = nullptr;
    int releases = 0;
    int attaches = 0;
};

// A thread that does not end when asked until the test lets it.
class StubbornThread : public KestroComThread {
public:
    // Lets Run leave its loop, so that a test that returns early does not leave it spinning.
    ~StubbornThread() override { release = true; }
    void Run() override {
        // Looks only at release, never at a stop request, which is what makes the thread stubborn.
        while (!release.load())
            Sleep(5);
    }
    // Opens a protected member of the thread to the test.
    mv::ScopeRawData* Store() const { return m_sampleStore; }
    InverterScopeEventNotifier* Observer() const { return m_scopeObserver; }
    // Atomic because the test sets it while the running thread polls it.
    std::atomic<bool> release{false};
};

// What the port dialog was last called with. Only calls carries over from one call to the next.
struct PortDialogCall {
    wxWindow* parent = nullptr;
    wxString title, message, preset, extraPort;
    int32_t fixedType = -1;
    bool noTcp = false;
    int calls = 0;
};

// The fake is a free function and cannot reach the fixture, so its record and its answers are
// globals; SetUp resets them for each test.
PortDialogCall g_portDialog;
int g_portDialogAnswer = wxID_OK;
wxString g_portDialogChoice;

int FakePortDialog(wxWindow* parent, const wxString& title, const wxString& message, wxString& portText,
                   int32_t fixedType, const wxString& extraPort, bool noTcp) {
    // Must come before portText is overwritten, since preset has to hold what the caller passed
    // in. The whole record is replaced, so the old count is read and raised by one in the same
    // expression.
    g_portDialog = {parent, title, message, portText, extraPort, fixedType, noTcp, g_portDialog.calls + 1};
    // Written even when the answer is cancel, so that a test can tell whether the caller ignores
    // the text then.
    portText = g_portDialogChoice;
    return g_portDialogAnswer;
}

class ConnectionLock : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "lock", wxPoint(50, 50), wxSize(300, 200), wxDEFAULT_FRAME_STYLE,
                            "LockTestFrame");
        frame->Show();
        g_portDialog = {};
        g_portDialogAnswer = wxID_OK;
        g_portDialogChoice.clear();
        InstallDocumentDialogs({.selectComPort = FakePortDialog});
    }
    void TearDown() override {
        // Takes the fake out again, so that it does not stay installed for later tests.
        InstallDocumentDialogs({});
        // Removes stored window settings; otherwise a port saved by one test could turn up as the
        // preset of the next.
        wxConfigBase::Get()->DeleteGroup("/LastRun");
        frame->Destroy();
        guitest::Yield();
        DocumentTest::TearDown();
    }

    TestCatalogue catalogue;
    wxFrame* frame = nullptr;
};

TEST_F(ConnectionLock, AFileDocumentIsLeftAloneAndGetsNothingBack) {
    ThreadDocument file{catalogue};
    file.threadOpen = true;  // even with a thread: no port, no link to take
    {
        DocumentConnectionLock lock(&file);
        EXPECT_FALSE(lock.IsReleased());
        EXPECT_EQ(lock.GetDocument(), &file);
        DocumentConnectionLock borrowing;
        borrowing.AttachWithThread(&file);
        EXPECT_EQ(borrowing.GetThread(), nullptr);
    }
    // Checked after both locks are gone, so that their destructors are covered. The counters only
    // ever rise, so a sum of 0 means that each is 0.
    EXPECT_EQ(file.destroyed + file.opened + file.releases + file.attaches, 0);
}

TEST_F(ConnectionLock, ADocumentWithoutCommunicationIsNotReconnected) {
    ThreadDocument idle{catalogue};
    // A port but no thread: the lock finds nothing to close, and Restore reports that nothing was
    // reopened.
    idle.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?127.0.0.1"));
    {
        DocumentConnectionLock lock(&idle);
        EXPECT_FALSE(lock.IsReleased());
        EXPECT_FALSE(lock.Restore());
    }
    EXPECT_EQ(idle.destroyed + idle.opened, 0);
}

TEST_F(ConnectionLock, AConnectedDocumentIsClosedAtOnceAndReconnectedAfterwards) {
    ThreadDocument document{catalogue};
    document.Connected();
    {
        DocumentConnectionLock lock(&document);
        EXPECT_TRUE(lock.IsReleased());
        EXPECT_EQ(document.destroyed, 1);
        EXPECT_FALSE(document.IsCommunicationActive());
        EXPECT_EQ(lock.GetThread(), nullptr);
        // Reopening waits for the end of the lock's scope, where its destructor raises the count
        // to 1.
        EXPECT_EQ(document.opened, 0);
    }
    EXPECT_EQ(document.opened, 1);
    EXPECT_TRUE(document.IsCommunicationActive());
}

TEST_F(ConnectionLock, ABorrowedThreadGoesBackToItsDocument) {
    ThreadDocument document{catalogue};
    document.Connected();
    InverterComThread* own = document.thread;
    {
        DocumentConnectionLock lock;
        lock.AttachWithThread(&document);
        EXPECT_TRUE(lock.IsReleased());
        EXPECT_EQ(lock.GetThread(), own);
        // The document has let go of the thread, yet its communication was not closed: the thread
        // is moved, not ended and replaced.
        EXPECT_EQ(document.GetComThread(), nullptr);
        EXPECT_EQ(document.destroyed, 0);
    }
    EXPECT_EQ(document.GetComThread(), own);
    EXPECT_EQ(document.attaches, 1);
    EXPECT_EQ(document.opened, 0);  // no new thread
}

// A dialog runner as the service dialogs are built: the lock on its stack,
// the dialog modal over the frame.
int RunBorrowingDialog(wxWindow* parent, InverterDocument* document, const std::function<void(wxDialog&)>& shown,
                       InverterComThread** borrowed) {
    // Declared before the dialog and therefore destroyed after it: the thread goes back only once
    // the dialog is gone.
    DocumentConnectionLock lock;
    lock.AttachWithThread(document);
    *borrowed = lock.GetThread();
    wxDialog dialog(parent, wxID_ANY, "Borrowing");
    auto* cancel = new wxButton(&dialog, wxID_CANCEL, "Cancel", wxPoint(10, 10));
    dialog.SetEscapeId(wxID_CANCEL);
    // Show events also come when the dialog is hidden, and the callback must run a single time.
    bool once = false;
    dialog.Bind(wxEVT_SHOW, [&](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown() && !once) {
            once = true;
            // The show event arrives while ShowModal is still starting. Deferring the callback
            // lets it run inside the modal loop, where it can end the dialog.
            dialog.CallAfter([&] { shown(dialog); });
        }
    });
    cancel->SetFocus();
    return dialog.ShowModal();
}

TEST_F(ConnectionLock, ADialogClosedEarlyGivesTheThreadBack) {
    ThreadDocument document{catalogue};
    document.Connected();
    InverterComThread* own = document.thread;
    InverterComThread* borrowed = nullptr;
    bool escaped = false;
    const int answer = RunBorrowingDialog(frame, &document, [&](wxDialog& dialog) {
        // The user presses Escape before the dialog has done anything.
        guitest::WaitFor([&] { return dialog.IsShownOnScreen(); });
        dialog.Raise();
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        cancel->SetFocus();
        guitest::WaitFor([&] { return wxWindow::FindFocus() == cancel; });
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
        escaped = guitest::WaitFor([&] { return !dialog.IsModal(); }, 2000);
        // Both ways out give wxID_CANCEL, so the checks below hold with or without a working
        // keyboard.
        if (!escaped)  // no keyboard on this display: the close box then
            dialog.Close();
    }, &borrowed);
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_EQ(borrowed, own);
    EXPECT_EQ(document.GetComThread(), own);
    EXPECT_TRUE(document.IsCommunicationActive());
    EXPECT_EQ(document.attaches, 1);
}

TEST_F(ConnectionLock, ADocumentClosedWhileItsDialogRunsLeavesTheThreadToTheLock) {
    auto* document = new ThreadDocument(catalogue);
    document->Connected();
    InverterComThread* borrowed = nullptr;
    RunBorrowingDialog(frame, document, [&](wxDialog& dialog) {
        // The thread is with the lock by now and the document's pointer is null, so this deletes
        // the document alone.
        delete document;
        dialog.EndModal(wxID_CANCEL);
    }, &borrowed);
    // The lock deleted the borrowed thread (the leak checker would tell);
    // nothing reached the deleted document.
    EXPECT_NE(borrowed, nullptr);
}

TEST_F(ConnectionLock, AThreadThatDoesNotStopIsLeftWithoutTheSampleStore) {
    ThreadDocument document{catalogue};
    document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?127.0.0.1"));
    auto* stubborn = new StubbornThread;
    // Lives on the test's stack and is not owned by the thread, so a thread that outlives its
    // borrower must not keep a pointer to it.
    mv::ScopeRawData store(16, 4, true);
    stubborn->SetScopeTargets(&store, nullptr);
    ASSERT_EQ(stubborn->Start(), 0);
    // Set by hand, because Connected would create a thread of its own.
    document.thread = stubborn;
    document.threadOpen = true;
    {
        DocumentConnectionLock lock;
        lock.AttachWithThread(&document);
        ASSERT_EQ(lock.GetThread(), stubborn);
        // The thread ignores the request, so the lock gives it up: GetThread is null afterwards
        // and the document gets nothing back.
        lock.StopThread();
        EXPECT_EQ(lock.GetThread(), nullptr);
    }
    EXPECT_EQ(document.attaches, 0);
    // The thread is still running here, but it no longer refers to the sample store or to a reply
    // handler.
    EXPECT_EQ(stubborn->Store(), nullptr);
    EXPECT_EQ(stubborn->GetDefaultReplyHandler(), nullptr);
    EXPECT_TRUE(stubborn->IsStopRequested());
    // The order matters: release the loop, wait for the end, then delete. If the wait fails, the
    // assertion leaves the test before a running thread is deleted.
    stubborn->release = true;
    ASSERT_TRUE(stubborn->WaitUntilStopped(200, 10));
    delete stubborn;
}

TEST_F(ConnectionLock, APortDocumentNamesItsOwnPort) {
    ThreadDocument document{catalogue};
    document.Connected();
    DocumentConnectionLock lock(&document);
    // The document's port wins over the arguments: it is a TCP port and is returned although noTcp
    // is true, and no dialog is shown.
    EXPECT_EQ(lock.GetPortTextOrSelect(frame, "Read", "Port:", 1, true), document.GetDevicePort().ToString());
    EXPECT_EQ(g_portDialog.calls, 0);
}

TEST_F(ConnectionLock, WithoutADocumentTheChoiceIsPresetFromAndSavedToTheWindow) {
    DocumentConnectionLock lock;
    wxString stored;
    g_portDialogChoice = L"serial.spf:COM3";
    EXPECT_EQ(lock.GetPortTextOrSelect(frame, "Read parameters", "Select port:", 1, true), L"serial.spf:COM3");
    EXPECT_EQ(g_portDialog.parent, frame);
    EXPECT_EQ(g_portDialog.title, "Read parameters");
    EXPECT_EQ(g_portDialog.message, "Select port:");
    // Nothing is stored for this window yet, so the first dialog opens without a preset. Its
    // choice, COM3, is saved under "FilterSelect" and becomes the preset of the second call.
    EXPECT_EQ(g_portDialog.preset, "");
    EXPECT_EQ(g_portDialog.fixedType, 1);
    EXPECT_TRUE(g_portDialog.noTcp);
    EXPECT_EQ(g_portDialog.extraPort, "");
    ASSERT_TRUE(mvx::ReadWindowSetting(frame, "FilterSelect", stored));
    EXPECT_EQ(stored, "serial.spf:COM3");

    g_portDialogChoice = L"serial.spf:COM4";
    EXPECT_EQ(lock.GetPortTextOrSelect(frame, "t", "p", 0, false), L"serial.spf:COM4");
    EXPECT_EQ(g_portDialog.preset, "serial.spf:COM3");
}

TEST_F(ConnectionLock, CancellingGivesNoPortAndKeepsTheStoredOne) {
    ASSERT_TRUE(mvx::WriteWindowSetting(frame, "FilterSelect", "serial.spf:COM2"));
    g_portDialogAnswer = wxID_CANCEL;
    // The fake fills in COM9 although it answers cancel: the result must still be empty and the
    // stored COM2 unchanged.
    g_portDialogChoice = L"serial.spf:COM9";
    DocumentConnectionLock lock;
    EXPECT_EQ(lock.GetPortTextOrSelect(frame, "t", "p", 0, false), wxString());
    EXPECT_EQ(g_portDialog.preset, "serial.spf:COM2");
    wxString stored;
    ASSERT_TRUE(mvx::ReadWindowSetting(frame, "FilterSelect", stored));
    EXPECT_EQ(stored, "serial.spf:COM2");
}

TEST_F(ConnectionLock, WithoutAWindowNothingIsPresetOrStored) {
    // The settings functions do accept a null window, so this value could be found. The lock must
    // neither offer it as a preset nor replace it with COM5.
    ASSERT_TRUE(mvx::WriteWindowSetting(nullptr, "FilterSelect", "serial.spf:COM2"));
    g_portDialogChoice = L"serial.spf:COM5";
    DocumentConnectionLock lock;
    EXPECT_EQ(lock.GetPortTextOrSelect(nullptr, "t", "p", 0, false), L"serial.spf:COM5");
    EXPECT_EQ(g_portDialog.preset, "");
    wxString stored;
    ASSERT_TRUE(mvx::ReadWindowSetting(nullptr, "FilterSelect", stored));
    EXPECT_EQ(stored, "serial.spf:COM2");
}

TEST_F(ConnectionLock, WithoutAPortDialogNoPortIsChosen) {
    // Replaces the fake from SetUp with no dialog at all; the result is then the same empty text
    // as after a cancel.
    InstallDocumentDialogs({});
    DocumentConnectionLock lock;
    EXPECT_EQ(lock.GetPortTextOrSelect(frame, "t", "p", 0, false), wxString());
}

}  // namespace
