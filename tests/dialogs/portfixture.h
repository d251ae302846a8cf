#pragma once

// Serial ports for the port selection tests: pseudo-terminals that stand in
// for devices, reached as "COMn" through a KESTRO_COM<n> mapping, and the
// dialog's fixture (error boxes caught, the protocol library of the program
// folder, a fresh configuration).

#include "comm/peerfixture.h"
#include "dialogs/selectcomportdialog.h"
#include "documents/documentfixture.h"
#include "support/guitest.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

namespace porttest {

// The slave side of a pseudo-terminal under a port number; with `held`
// the test holds it the way another program holding the port does.
class MappedPty {
public:
    MappedPty(uint32_t number, bool held = false) : m_variable("KESTRO_COM" + std::to_string(number)) {
        char name[256] = {};
        EXPECT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_path = name;
        if (held) {
            EXPECT_EQ(::flock(m_slave, LOCK_EX | LOCK_NB), 0);
        }
        ::setenv(m_variable.c_str(), name, 1);
    }
    ~MappedPty() {
        ::unsetenv(m_variable.c_str());
        ::close(m_slave);
        ::close(m_master);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_variable;
    std::string m_path;
    int m_master = -1;
    int m_slave = -1;
};

// A port number mapped to any path while it lives.
class MappedPath {
public:
    MappedPath(uint32_t number, const std::string& path) : m_variable("KESTRO_COM" + std::to_string(number)) {
        ::setenv(m_variable.c_str(), path.c_str(), 1);
    }
    ~MappedPath() { ::unsetenv(m_variable.c_str()); }

private:
    std::string m_variable;
};

// A choice made as the user makes it: the selection, then its event.
inline void Choose(wxWindow& dialog, int id, int selection) {
    auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(id));
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(selection);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(selection);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Runs the action inside the port dialog's modal loop each time the dialog
// is shown, once it has probed its ports; a dialog the action leaves open
// ends with -99 after a while.
class DialogDriver : public wxModalDialogHook {
public:
    explicit DialogDriver(std::function<void(SelectComPortDialog&)> action) : m_action(std::move(action)) {
        Register();
    }
    ~DialogDriver() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* ports = dynamic_cast<SelectComPortDialog*>(dialog);
        if (!ports)
            return wxID_NONE;
        ++shown;
        m_guard.Bind(wxEVT_TIMER, [ports](wxTimerEvent&) {
            if (ports->IsModal())
                ports->EndModal(-99);
        });
        m_guard.StartOnce(20000);
        ports->CallAfter([this, ports] {
            guitest::WaitFor([ports] { return ports->IsShownOnScreen() && ports->IsProbeFinished(); });
            m_action(*ports);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { m_guard.Stop(); }
    int shown = 0;

private:
    std::function<void(SelectComPortDialog&)> m_action;
    wxTimer m_guard;
};

class PortDialogTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        commtest::UseProgramFolderLibrary();
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/wxDialog");
    }
    void TearDown() override {
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/wxDialog");
        DocumentTest::TearDown();
    }
};

}  // namespace porttest
