// The real program, started as a process: the options that end it early
// work without a display, and a start under the test display shows the
// main window with its menu bar and ends with exit code 0 from File, Exit.

#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/process.h>
#include <wx/textfile.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <vector>

namespace {

const wxString kProgram = KESTRO_BIN_DIR "/kestro";

struct Outcome {
    int code = -1;
    wxString out;
    wxString err;
};

// The program's environment: a home of its own, with or without display.
wxExecuteEnv ProgramEnv(const std::string& home, bool display) {
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["HOME"] = home;
    env.env["XDG_CONFIG_HOME"] = home + "/.config";
    if (!display)
        env.env.erase("DISPLAY");
    return env;
}

Outcome RunProgram(const wxString& args, bool display, const std::string& home) {
    const wxExecuteEnv env = ProgramEnv(home, display);
    wxArrayString out, err;
    Outcome run;
    run.code = static_cast<int>(wxExecute(kProgram + " " + args, out, err, wxEXEC_SYNC | wxEXEC_NOEVENTS, &env));
    for (const wxString& line : out)
        run.out << line << "\n";
    for (const wxString& line : err)
        run.err << line << "\n";
    return run;
}

TEST(Program, HelpPrintsTheUsageWithoutADisplay) {
    const Outcome run = RunProgram("-?", false, testenv::MakeTempDir());
    // The toolkit's failure code of an ended start-up: -1, the process
    // status 255 as the toolkit reports it.
    EXPECT_EQ(run.code, -1);
    EXPECT_TRUE(run.out.StartsWith("Usage: kestro")) << run.out.utf8_string() << run.err.utf8_string();
    EXPECT_TRUE(run.out.Contains("--language=<str>"));
    EXPECT_FALSE(run.err.Contains("E10105")) << run.err.utf8_string();
}

TEST(Program, LanguageIsStoredWithoutADisplayAndNothingOpens) {
    const std::string home = testenv::MakeTempDir();
    const Outcome run = RunProgram("-l de_DE drive.kst", false, home);
    EXPECT_EQ(run.code, -1);
    EXPECT_EQ(run.out, "Inverter: de_DE\n") << run.err.utf8_string();
    wxTextFile config;
    ASSERT_TRUE(config.Open(home + "/.config/Inverter.conf"));
    bool stored = false;
    for (wxString line = config.GetFirstLine(); !config.Eof(); line = config.GetNextLine())
        stored = stored || line == "LanguageId=de_DE";
    EXPECT_TRUE(stored);
}

TEST(Program, AnUnknownOptionEndsTheStartWithTheUsage) {
    const Outcome run = RunProgram("-z", false, testenv::MakeTempDir());
    EXPECT_EQ(run.code, -1);
    EXPECT_TRUE(run.out.Contains("Usage: kestro")) << run.out.utf8_string();
}

TEST(Program, AMalformedLongOptionEndsTheStartWithTheUsage) {
    // With and without a display: such an option once tripped the toolkit's
    // parser, whose assertion ended the program with a trap.
    for (bool display : {false, true})
        for (const char* arg : {"--+", "--=x", "--/", "--\xC3\xA9"}) {
            SCOPED_TRACE(wxString::FromUTF8(arg) + (display ? " with display" : ""));
            const Outcome run = RunProgram(wxString::FromUTF8(arg), display, testenv::MakeTempDir());
            EXPECT_EQ(run.code, -1) << run.err.utf8_string();
            EXPECT_TRUE((run.out + run.err).Contains("Unknown long option")) << run.out.utf8_string()
                                                                            << run.err.utf8_string();
            EXPECT_TRUE(run.out.Contains("Usage: kestro")) << run.out.utf8_string();
            EXPECT_FALSE(run.err.Contains("assert")) << run.err.utf8_string();
        }
}

TEST(Program, WithoutADisplayAnOrdinaryStartSaysWhy) {
    const Outcome run = RunProgram("", false, testenv::MakeTempDir());
    EXPECT_EQ(run.code, -1);
    EXPECT_TRUE(run.err.Contains("DISPLAY")) << run.err.utf8_string();
}

// --- the main window, seen from outside through the X server

// Windows come and go while the tree is walked; a request on one that has
// just gone is no failure of the walk.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

class XDisplay {
public:
    XDisplay() : m_display(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXErrors); }
    ~XDisplay() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display* get() const { return m_display; }

    // The first window below the root whose name ends with the text.
    Window FindByTitleEnd(const wxString& end) const { return Find(DefaultRootWindow(m_display), end); }

    wxString NameOf(Window window) const {
        wxString name;
        XTextProperty prop;
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
        if (XGetTextProperty(m_display, window, &prop, netName) && prop.value) {
            if (prop.encoding == utf8)
                name = wxString::FromUTF8(reinterpret_cast<const char*>(prop.value), prop.nitems);
            XFree(prop.value);
        }
        return name;
    }

    // Menus and other pop-ups are mapped override-redirect windows.
    int CountPopups() const {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        int popups = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(m_display, children[i], &a) && a.override_redirect &&
                a.map_state == IsViewable && a.width > 20)
                ++popups;
        }
        if (children)
            XFree(children);
        return popups;
    }

    void Activate(Window window) const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // from a pager: the window manager obeys
        XSendEvent(m_display, DefaultRootWindow(m_display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(m_display);
    }

    bool HasFocusIn(Window window) const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        for (Window w = focus; w != 0 && w != DefaultRootWindow(m_display);) {
            if (w == window)
                return true;
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(m_display, w, &root, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            w = parent;
        }
        return false;
    }

private:
    Window Find(Window window, const wxString& end) const {
        if (NameOf(window).EndsWith(end))
            return window;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(m_display, window, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i)
                found = Find(children[i], end);
            if (children)
                XFree(children);
        }
        return found;
    }

    Display* m_display;
};

class ProgramProcess : public wxProcess {
public:
    void OnTerminate(int, int status) override {
        DrainErrors();
        code = status;
        ended = true;
    }
    void DrainErrors() {
        wxInputStream* stream = GetErrorStream();
        while (stream && stream->CanRead()) {
            char buffer[256];
            stream->Read(buffer, sizeof buffer);
            if (stream->LastRead() == 0)
                break;
            errors << wxString::FromUTF8(buffer, stream->LastRead());
        }
    }
    wxString errors;
    int code = -1;
    bool ended = false;
};

// The simulator file that the program folder ships, as scripts/run opens
// it; empty while there is none.
wxString ShippedSimulatorFile() {
    wxArrayString found;
    if (wxDirExists(KESTRO_BIN_DIR "/resources"))
        wxDir::GetAllFiles(KESTRO_BIN_DIR "/resources", &found, "@SIMULATOR@*.kst", wxDIR_FILES);
    found.Sort();
    return found.empty() ? wxString() : found[0];
}

TEST(Program, MainWindowShowsItsTitleAndMenusAndExitsCleanly) {
    XDisplay x;
    ASSERT_NE(x.get(), nullptr) << "needs the X display of scripts/test";
    const wxExecuteEnv env = ProgramEnv(testenv::MakeTempDir(), true);
    auto* process = new ProgramProcess;
    const wxString simulator = ShippedSimulatorFile();
    std::vector<const wchar_t*> argv{kProgram.wc_str()};
    if (!simulator.empty())
        argv.push_back(simulator.wc_str());
    argv.push_back(nullptr);
    // Its error output, read as it comes so that the pipe never fills.
    process->Redirect();
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC, process, &env);
    ASSERT_GT(pid, 0);

    // The version text follows the build's version fields; a document puts
    // its name in front.
    const wxString title = "Inverter 0.01";
    Window window = 0;
    EXPECT_TRUE(guitest::WaitFor(
        [&] {
            process->DrainErrors();
            return (window = x.FindByTitleEnd(title)) != 0 || process->ended;
        },
        60000));
    ASSERT_NE(window, 0u) << "no main window named '" << title.utf8_string() << "'";
    if (simulator.empty()) {
        EXPECT_EQ(x.NameOf(window), title);
    }

    x.Activate(window);
    ASSERT_TRUE(guitest::WaitFor([&] { return x.HasFocusIn(window); }, 10000));
    wxUIActionSimulator keys;
    const int before = x.CountPopups();
    // Each mnemonic of the menu bar opens its menu.
    for (char mnemonic : {'f', 'd', 'e', 'w', 'h'}) {
        keys.Char(mnemonic, wxMOD_ALT);
        EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() > before; }, 10000)) << mnemonic;
        keys.Char(WXK_ESCAPE);
        keys.Char(WXK_ESCAPE);
        EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() == before; }, 10000)) << mnemonic;
    }
    // File, Exit.
    keys.Char('f', wxMOD_ALT);
    ASSERT_TRUE(guitest::WaitFor([&] { return x.CountPopups() > before; }, 10000));
    keys.Char('x');
    EXPECT_TRUE(guitest::WaitFor([&] { return process->ended; }, 30000));
    if (!process->ended) {
        wxProcess::Kill(static_cast<int>(pid), wxSIGKILL);
        guitest::WaitFor([&] { return process->ended; }, 5000);
    }
    EXPECT_EQ(process->code, 0);
    // The toolkit had nothing to complain about while the window came up.
    process->DrainErrors();
    EXPECT_FALSE(process->errors.Contains("Gtk-CRITICAL")) << process->errors.utf8_string();
    if (process->ended)
        delete process;
}

}  // namespace
