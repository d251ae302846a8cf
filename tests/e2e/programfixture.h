#pragma once

// The program as its user meets it: started from build*/bin/kestro under
// the test display and its window manager, driven by real key presses
// (xdotool), watched through the X server, with the drive peer on the
// other end of a connection. Every step waits for what the user would see
// before the next key goes out.

#include "support/guitest.h"
#include "support/programprocess.h"
#include "support/testenv.h"
#include "tools/drivepeer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2etest {

using programtest::Program;
using programtest::Window;
using programtest::XDisplay;

// The end of every main window's title: the program's name and version.
inline const wxString kMainTitleEnd = "Inverter 0.01";

// Limits of the single steps. Generous: a sanitizer build on a loaded
// machine starts in seconds and reads a drive in tens of seconds.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 20000;
constexpr int kReadMs = 90000;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A picture of the screen into the folder that KESTRO_E2E_SHOTS names,
    // to look at by eye; taken after a failure and with a typed value.
    void Screenshot(const std::string& what);
    // A program started with these arguments, in a home of its own; the
    // program of this build, or the one named (see OwnProgramFolder).
    Program& Start(const std::vector<wxString>& args);
    Program& Start(const std::vector<wxString>& args, const wxString& program);
    // A program folder of the test's own: the built program with its
    // libraries, resources and shipped pages, and `pages` (file name, XML)
    // among those pages, so that a page holds exactly the items a test
    // needs. Returns the program's path in it.
    wxString OwnProgramFolder(const std::map<wxString, wxString>& pages);
    // The settings the n-th program started finds in its home (the text of
    // its configuration file).
    void PresetSettings(size_t n, const wxString& text);
    // The home folder of the n-th program started.
    std::string HomeOf(size_t n) const { return home + "/home" + std::to_string(n); }
    // The main window of the program once it is shown; 0 after the limit.
    Window WaitForMainWindow(const Program& program);
    // A shown window of the program, other than those in `known`, that
    // answers `match`; 0 after the limit.
    Window WaitForNewWindow(const Program& program, const std::vector<Window>& known,
                            const std::function<bool(Window)>& match, int timeoutMs = kStepMs);
    // The window brought to the front and holding the keyboard.
    ::testing::AssertionResult Focus(Window window);
    // Whether the window holds the keyboard, or gets it back within the
    // step's limit.
    bool HasKeyboard(Window window);
    // Keys to the window that holds the keyboard, which must be `window`,
    // and handled by the program before this returns.
    ::testing::AssertionResult KeysTo(Window window, const std::vector<wxString>& keys);
    // The same for a text typed key by key.
    ::testing::AssertionResult TypeTo(Window window, const wxString& text);
    // A menu of the menu bar opened by its mnemonic, and an entry chosen
    // by its own; a menu that is not there yet is waited for.
    ::testing::AssertionResult MenuCommand(Window window, const wxString& menuKey, const wxString& itemKey,
                                           int timeoutMs = kStepMs);
    // What a failure message needs to tell what the program showed: its
    // windows, the one with the keyboard, the pop-ups, its last complaints.
    std::string Describe(const Program& program) const;
    // The drive peer on port 80 of a loopback address; false when this
    // user may not listen there.
    bool StartPeer();

    // What the grid cell under the cursor holds, copied with Ctrl+C from
    // the window that holds the keyboard.
    ::testing::AssertionResult CopyCell(Window window, wxString& text);
    // The same for whatever has the focus (a value field copies its value
    // text); false without failing when nothing is copied within the time.
    bool CopyFocused(Window window, wxString& text, int timeoutMs);
    // What the value field with the focus holds, read through its popup
    // (F2 opens it with the text selected, Ctrl+Insert copies, Escape ends
    // it), for windows whose Ctrl+C copies something else; false without
    // failing when no popup opens within the time.
    bool CopyThroughPopup(Window window, wxString& text, int timeoutMs);
    // The focus moved with `key` (Tab, Shift+Tab; keys apart by blanks are
    // pressed in turn) until the field that has it copies `text` (blanks
    // around it aside), at most `presses` times; `copy` reads the field
    // (CopyFocused with a short time unless given).
    using FieldReader = std::function<bool(Window, wxString&)>;
    ::testing::AssertionResult MoveFocusTo(Window window, const wxString& text, const wxString& key = "Tab",
                                           int presses = 40, const FieldReader& copy = FieldReader());
    // A click at a point of the window, as a user points at a control the
    // keys do not reach; the pointer is parked off the program again.
    ::testing::AssertionResult ClickAt(Window window, int x, int y);
    // The text typed key by key at `delayMs` a key, as a quick typist does,
    // while half the cores of the machine are busy; then handled by the
    // program.
    ::testing::AssertionResult TypeQuickly(Window window, const wxString& text, int delayMs = 20);
    // The same for keys by xdotool's names ("9", "Escape", "BackSpace").
    ::testing::AssertionResult KeysQuickly(Window window, const std::vector<wxString>& keys, int delayMs = 20);
    // Runs xdotool with the arguments while half the cores are busy.
    ::testing::AssertionResult QuicklyTo(Window window, const std::vector<wxString>& xdotool);
    // The value popup of the cell under the cursor opened by typing the
    // text's first key, the rest typed into it, Enter confirmed and the
    // popup gone again.
    ::testing::AssertionResult EditCell(Window editor, const wxString& text);
    // The editor of the values opened from the main window's Selection
    // menu, with the grid cursor on the value column of its first row; 0
    // (with a failure) when it does not open.
    Window OpenValueEditor(const Program& program, Window main);

    XDisplay x;
    std::string home;
    std::vector<std::unique_ptr<Program>> programs;
    std::unique_ptr<drivepeer::Peer> peer;
    std::string peerAddress;
};

}  // namespace e2etest
