#include "e2e/programfixture.h"

#include "tools/drivetables.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace e2etest {

namespace {

std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("edit");
}

}  // namespace

void ProgramTest::SetUp() {
    ASSERT_NE(x.get(), nullptr) << "needs the X display of scripts/with-x";
    ASSERT_TRUE(wxFileExists(programtest::ProgramPath())) << "the program is not built";
    home = testenv::MakeTempDir();
    // The tests work by keys alone: a pointer resting on the program would
    // show tool tips that come and go between their steps.
    ASSERT_TRUE(programtest::Xdotool({"mousemove", "0", "0"}));
}

void ProgramTest::TearDown() {
    if (HasFailure())
        Screenshot("failed");
    for (auto& program : programs)
        EXPECT_TRUE(program->Stop()) << "the program did not end";
    programs.clear();
    peer.reset();
}

void ProgramTest::Screenshot(const std::string& what) {
    const char* shots = std::getenv("KESTRO_E2E_SHOTS");
    if (!shots)
        return;
    const wxString file = wxString::FromUTF8(std::string(shots) + "/" + CurrentTestName() + "." + what + ".png");
    const wxString tool = "import";
    const wchar_t* argv[] = {tool.wc_str(), L"-window", L"root", file.wc_str(), nullptr};
    wxExecute(const_cast<wchar_t**>(argv), wxEXEC_SYNC | wxEXEC_NOEVENTS);
}

Program& ProgramTest::Start(const std::vector<wxString>& args) { return Start(args, programtest::ProgramPath()); }

Program& ProgramTest::Start(const std::vector<wxString>& args, const wxString& path) {
    auto program = std::make_unique<Program>();
    // Each program a home of its own: two of them must not share their
    // settings file.
    const std::string own = HomeOf(programs.size());
    wxFileName::Mkdir(wxString::FromUTF8(own + "/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(program->Start(args, own, path)) << "the program did not start";
    programs.push_back(std::move(program));
    return *programs.back();
}

wxString ProgramTest::OwnProgramFolder(const std::map<wxString, wxString>& pages) {
    const wxString built = wxFileName(programtest::ProgramPath()).GetPath();
    const wxString folder = wxString::FromUTF8(home + "/program");
    const wxString program = folder + "/kestro";
    wxFileName::Mkdir(folder + "/schematics", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The program takes the folder it was started from as its own, also
    // through a hard link; a symbolic link would lead it back to the build.
    if (::link(programtest::ProgramPath().fn_str(), program.fn_str()) != 0) {
        EXPECT_TRUE(wxCopyFile(programtest::ProgramPath(), program) && ::chmod(program.fn_str(), 0755) == 0)
            << "the program could not be put into " << folder.utf8_string();
    }
    wxDir dir(built);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        if (name != "kestro" && name != "schematics") {
            EXPECT_EQ(::symlink((built + "/" + name).fn_str(), (folder + "/" + name).fn_str()), 0) << name;
        }
    }
    // The pages are copies: the program refuses a page, or a picture of
    // one, that lies outside its folder.
    wxArrayString shipped;
    wxDir::GetAllFiles(built + "/schematics", &shipped, wxString(), wxDIR_FILES);
    for (const wxString& file : shipped)
        EXPECT_TRUE(wxCopyFile(file, folder + "/schematics/" + wxFileName(file).GetFullName()));
    for (const auto& [page, xml] : pages) {
        wxFFile file(folder + "/schematics/" + page, "wb");
        EXPECT_TRUE(file.IsOpened() && file.Write(xml, wxConvUTF8)) << page.utf8_string();
    }
    return program;
}

void ProgramTest::PresetSettings(size_t n, const wxString& text) {
    const wxString config = wxString::FromUTF8(HomeOf(n) + "/.config");
    wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFFile file(config + "/Inverter.conf", "wb");
    EXPECT_TRUE(file.IsOpened() && file.Write(text, wxConvUTF8)) << "no settings file in " << config.utf8_string();
}

Window ProgramTest::WaitForMainWindow(const Program& program) {
    Window window = 0;
    guitest::WaitFor(
        [&] {
            for (Window w : x.ShownClientsOf(program.Pid()))
                if (x.NameOf(w).EndsWith(kMainTitleEnd))
                    window = w;
            return window != 0 || program.HasEnded();
        },
        kStartMs);
    return window;
}

Window ProgramTest::WaitForNewWindow(const Program& program, const std::vector<Window>& known,
                                     const std::function<bool(Window)>& match, int timeoutMs) {
    Window window = 0;
    guitest::WaitFor(
        [&] {
            for (Window w : x.ShownClientsOf(program.Pid()))
                if (std::find(known.begin(), known.end(), w) == known.end() && match(w))
                    window = w;
            return window != 0 || program.HasEnded();
        },
        timeoutMs);
    return window;
}

::testing::AssertionResult ProgramTest::Focus(Window window) {
    x.Activate(window);
    if (!guitest::WaitFor([&] { return x.HasFocusIn(window); }, kStepMs))
        return ::testing::AssertionFailure() << "'" << x.NameOf(window).utf8_string() << "' got no keyboard focus";
    return ::testing::AssertionSuccess();
}

bool ProgramTest::HasKeyboard(Window window) {
    // The window manager may hold the focus for a moment while it restacks.
    return guitest::WaitFor([&] { return x.HasFocusIn(window); }, kStepMs);
}

::testing::AssertionResult ProgramTest::KeysTo(Window window, const std::vector<wxString>& keys) {
    if (!HasKeyboard(window))
        return ::testing::AssertionFailure() << "the keys were meant for '" << x.NameOf(window).utf8_string()
                                             << "', which has no focus";
    if (!programtest::Keys(keys))
        return ::testing::AssertionFailure() << "xdotool failed";
    if (!x.Sync(window, kStepMs))
        return ::testing::AssertionFailure() << "'" << x.NameOf(window).utf8_string() << "' does not answer";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ProgramTest::TypeTo(Window window, const wxString& text) {
    if (!HasKeyboard(window))
        return ::testing::AssertionFailure() << "the text was meant for '" << x.NameOf(window).utf8_string()
                                             << "', which has no focus";
    if (!programtest::Type(text))
        return ::testing::AssertionFailure() << "xdotool failed";
    if (!x.Sync(window, kStepMs))
        return ::testing::AssertionFailure() << "'" << x.NameOf(window).utf8_string() << "' does not answer";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ProgramTest::MenuCommand(Window window, const wxString& menuKey, const wxString& itemKey,
                                                    int timeoutMs) {
    // The menu is told by its window, not by a count: a tool tip shown
    // when the key goes out hides on that key, and a count would then see
    // the menu's window only take the tip's place. A tip that comes up
    // under the resting pointer meanwhile is a new pop-up too: of the new
    // ones the menu is the tallest.
    const std::vector<Window> before = x.Popups();
    auto newPopup = [&] {
        Window menu = 0;
        for (Window w : x.Popups())
            if (std::find(before.begin(), before.end(), w) == before.end() &&
                (!menu || x.HeightOf(w) > x.HeightOf(menu)))
                menu = w;
        return menu;
    };
    // A document's menus come with its data: until they are there the
    // mnemonic opens nothing, and is pressed again. Once the program has
    // handled it, an open menu is mapped.
    wxStopWatch watch;
    Window menu = 0;
    while (!menu && watch.Time() < timeoutMs) {
        if (auto sent = KeysTo(window, {"alt+" + menuKey}); !sent)
            return sent;
        if (guitest::WaitFor([&] { return newPopup() != 0; }, 1000) && x.Sync(window, kStepMs))
            menu = newPopup();
    }
    if (!menu)
        return ::testing::AssertionFailure() << "the menu of alt+" << menuKey.utf8_string() << " did not open";
    if (!programtest::Keys({itemKey}))
        return ::testing::AssertionFailure() << "xdotool failed";
    if (!guitest::WaitFor([&] { return !x.IsMapped(menu); }, kStepMs)) {
        // A disabled item takes no mnemonic: the menu is closed again, so
        // that the caller can give the command once more.
        for (int i = 0; i < 3 && x.IsMapped(menu); ++i) {
            programtest::Keys({"Escape"});
            guitest::WaitFor([&] { return !x.IsMapped(menu); }, 1000);
        }
        return ::testing::AssertionFailure() << "the menu stayed open after " << itemKey.utf8_string();
    }
    return ::testing::AssertionSuccess();
}

std::string ProgramTest::Describe(const Program& program) const {
    std::string text = "windows:";
    for (Window w : x.ShownClientsOf(program.Pid()))
        text += " '" + x.NameOf(w).utf8_string() + "'";
    const Window focus = x.FocusedClient();
    text += "; keyboard: '" + (focus ? x.NameOf(focus).utf8_string() : std::string("none")) + "'";
    text += "; pop-ups: " + std::to_string(x.CountPopups());
    const wxString errors = program.Errors();
    if (!errors.empty())
        text += "; last output: " + errors.Right(400).utf8_string();
    return text;
}

bool ProgramTest::StartPeer() {
    int error = 0;
    peer = drivepeer::Peer::StartTcpOnPort80(peerAddress, &error);
    if (!peer) {
        EXPECT_TRUE(error == EACCES || error == EPERM) << "no loopback address free for the drive peer, errno "
                                                       << error;
        return false;
    }
    const drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
    drivepeer::InstallDrive(*peer, drive);
    drivepeer::InstallValueData(*peer, drive);
    return true;
}

::testing::AssertionResult ProgramTest::CopyCell(Window window, wxString& text) {
    x.TakeClipboard();
    if (auto sent = KeysTo(window, {"ctrl+c"}); !sent)
        return sent;
    if (!x.ReadClipboard(text, kStepMs))
        return ::testing::AssertionFailure() << "Ctrl+C copied nothing";
    return ::testing::AssertionSuccess();
}

bool ProgramTest::CopyFocused(Window window, wxString& text, int timeoutMs) {
    // Once the program has answered after the key, the copy has been made
    // or never will be: the time is only for the clipboard's round trip.
    x.TakeClipboard();
    return KeysTo(window, {"ctrl+c"}) && x.ReadClipboard(text, timeoutMs);
}

bool ProgramTest::CopyThroughPopup(Window window, wxString& text, int timeoutMs) {
    const long pid = x.PidOf(window);
    const std::vector<Window> before = x.ShownClientsOf(pid);
    if (!KeysTo(window, {"F2"}))
        return false;
    Window popup = 0;
    guitest::WaitFor(
        [&] {
            popup = x.FocusedClient();
            return popup != 0 && popup != window && x.PidOf(popup) == pid &&
                   std::find(before.begin(), before.end(), popup) == before.end();
        },
        timeoutMs);
    if (!popup || popup == window || x.PidOf(popup) != pid)
        return false;
    x.TakeClipboard();
    const bool copied = KeysTo(popup, {"ctrl+Insert"}) && x.ReadClipboard(text, timeoutMs);
    programtest::Keys({"Escape"});
    guitest::WaitFor([&] { return !x.IsMapped(popup) && x.HasFocusIn(window); }, kStepMs);
    return copied;
}

::testing::AssertionResult ProgramTest::MoveFocusTo(Window window, const wxString& text, const wxString& key,
                                                    int presses, const FieldReader& copy) {
    std::vector<std::string> seen;
    std::vector<wxString> keys;
    for (const wxString& k : wxSplit(key, ' '))
        keys.push_back(k);
    for (int i = 0; i < presses; ++i) {
        if (auto sent = KeysTo(window, keys); !sent)
            return sent;
        wxString copied;
        if (copy ? copy(window, copied) : CopyFocused(window, copied, 1000)) {
            // A grid's number column pads its numbers.
            if (copied.Strip(wxString::both) == text)
                return ::testing::AssertionSuccess();
            seen.push_back(copied.utf8_string());
        }
    }
    std::string list;
    for (const std::string& s : seen)
        list += " '" + s + "'";
    return ::testing::AssertionFailure() << "no field with '" << text.utf8_string() << "' within " << presses
                                         << " presses of " << key.utf8_string() << "; the fields copied:" << list;
}

::testing::AssertionResult ProgramTest::ClickAt(Window window, int px, int py) {
    if (!programtest::Xdotool({"mousemove", "--window", wxString::Format("%lu", window), wxString::Format("%d", px),
                               wxString::Format("%d", py), "click", "1"}) ||
        !programtest::Xdotool({"mousemove", "0", "0"}))
        return ::testing::AssertionFailure() << "xdotool failed";
    if (!x.Sync(window, kStepMs))
        return ::testing::AssertionFailure() << "'" << x.NameOf(window).utf8_string() << "' does not answer";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ProgramTest::TypeQuickly(Window window, const wxString& text, int delayMs) {
    // After "--" a text that starts with "-" is no option.
    return QuicklyTo(window, {"type", "--delay", wxString::Format("%d", delayMs), "--", text});
}

::testing::AssertionResult ProgramTest::KeysQuickly(Window window, const std::vector<wxString>& keys, int delayMs) {
    std::vector<wxString> args{"key", "--clearmodifiers", "--delay", wxString::Format("%d", delayMs)};
    args.insert(args.end(), keys.begin(), keys.end());
    return QuicklyTo(window, args);
}

::testing::AssertionResult ProgramTest::QuicklyTo(Window window, const std::vector<wxString>& xdotool) {
    if (!HasKeyboard(window))
        return ::testing::AssertionFailure() << "the keys were meant for '" << x.NameOf(window).utf8_string()
                                             << "', which has no focus";
    // Busy loops on half the cores, the program, the display and the drive
    // peer sharing the machine with them: keys typed faster than the
    // program can open its editors. On every core they would starve the
    // peer's answers past the link's time-out, and the drive would count
    // as lost.
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (unsigned i = 0, n = std::max(1u, std::thread::hardware_concurrency() / 2); i < n; ++i)
        load.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    const bool typed = programtest::Xdotool(xdotool);
    stop = true;
    for (std::thread& t : load)
        t.join();
    if (!typed)
        return ::testing::AssertionFailure() << "xdotool failed";
    if (!x.Sync(window, kStepMs))
        return ::testing::AssertionFailure() << "'" << x.NameOf(window).utf8_string() << "' does not answer";
    return ::testing::AssertionSuccess();
}

Window ProgramTest::OpenValueEditor(const Program& program, Window main) {
    EXPECT_TRUE(Focus(main));
    const std::vector<Window> before = x.ShownClientsOf(program.Pid());
    // On a loaded machine the menu may open while the drive is still
    // being read and its Parameter item is not yet enabled: the command
    // is given again until the editor is there.
    Window editor = 0;
    wxStopWatch watch;
    ::testing::AssertionResult command = ::testing::AssertionSuccess();
    while (!editor && watch.Time() < kReadMs && !program.HasEnded()) {
        command = MenuCommand(main, "s", "p", kReadMs);
        editor = WaitForNewWindow(
            program, before, [&](Window w) { return !x.NameOf(w).empty(); }, 3000);
    }
    EXPECT_NE(editor, 0u) << "the parameter editor did not open; the last command: " << command.message() << "; "
                          << Describe(program);
    if (!editor)
        return 0;
    EXPECT_TRUE(guitest::WaitFor([&] { return x.HasFocusIn(editor); }, kStepMs))
        << "the parameter editor has no keyboard focus";
    // The first row's number, then two columns on its value.
    wxString number;
    EXPECT_TRUE(KeysTo(editor, {"ctrl+Home"}));
    EXPECT_TRUE(CopyCell(editor, number));
    EXPECT_EQ(number.Strip(wxString::both), "1.001");
    EXPECT_TRUE(KeysTo(editor, {"Right"}));
    EXPECT_TRUE(KeysTo(editor, {"Right"}));
    return editor;
}

::testing::AssertionResult ProgramTest::EditCell(Window editor, const wxString& text) {
    const long pid = x.PidOf(editor);
    if (auto sent = KeysTo(editor, {text.Left(1)}); !sent)
        return sent;
    // The popup is a window of its own over the cell, and has the keyboard
    // before the rest of the text may go out.
    Window popup = 0;
    const bool opened = guitest::WaitFor(
        [&] {
            popup = x.FocusedClient();
            return popup != 0 && popup != editor && x.PidOf(popup) == pid;
        },
        kStepMs);
    if (!opened)
        return ::testing::AssertionFailure() << "typing '" << text.Left(1).utf8_string()
                                             << "' opened no popup with the keyboard";
    if (text.length() > 1 && !programtest::Type(text.Mid(1)))
        return ::testing::AssertionFailure() << "xdotool failed";
    if (!HasKeyboard(popup))
        return ::testing::AssertionFailure() << "the popup lost the keyboard while '" << text.utf8_string()
                                             << "' was typed";
    Screenshot("typed");
    if (!programtest::Keys({"Return"}))
        return ::testing::AssertionFailure() << "xdotool failed";
    if (!guitest::WaitFor([&] { return !x.IsMapped(popup); }, kStepMs))
        return ::testing::AssertionFailure() << "the popup stayed open after Enter";
    if (!guitest::WaitFor([&] { return x.HasFocusIn(editor); }, kStepMs))
        return ::testing::AssertionFailure() << "the editor did not get the keyboard back";
    return ::testing::AssertionSuccess();
}

}  // namespace e2etest
