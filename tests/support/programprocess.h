#pragma once

// The real program as a process of its own, for the tests that start
// build*/bin/kestro, and what they see of its windows through the X
// server: titles, focus, activation, stacking, pop-ups.

#include <wx/process.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace programtest {

// An X window id, as Xlib's Window; the header leaves Xlib and its macros
// out of the tests.
using Window = unsigned long;

// The program of this build.
wxString ProgramPath();

// The shipped simulator file of the program folder; empty while there is
// none.
wxString ShippedSimulatorFile();

// The program's environment: a home of its own, with or without display.
wxExecuteEnv ProgramEnv(const std::string& home, bool display);

// A started program; ends it (SIGTERM, then SIGKILL) when it is still
// running at the end of the test.
class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Starts the program with these arguments in a home of its own; another
    // copy of it (a program folder of the test's own) when one is named.
    bool Start(const std::vector<wxString>& args, const std::string& home, const wxString& program = ProgramPath());
    long Pid() const { return m_pid; }
    bool HasEnded() const {
        if (m_process)
            m_process->Drain();
        return !m_process || m_process->ended;
    }
    // What the program wrote to its error output so far.
    wxString Errors() const {
        if (m_process)
            m_process->Drain();
        return m_process ? m_process->errors : wxString();
    }
    // What the program wrote to its standard output so far.
    wxString Output() const {
        if (m_process)
            m_process->Drain();
        return m_process ? m_process->output : wxString();
    }
    // The exit status once it has ended; -1 before.
    int ExitCode() const { return m_process && m_process->ended ? m_process->code : -1; }
    // Waits for the end; false when it did not come in time.
    bool WaitForEnd(int timeoutMs);
    // Ends a running program; true once it has ended.
    bool Stop();
    // Processor time (user and system) the process has used so far, in
    // seconds; negative when it cannot be read.
    double CpuSeconds() const;

private:
    class Process : public wxProcess {
    public:
        void OnTerminate(int, int status) override {
            Drain();
            code = status;
            ended = true;
        }
        // Reads both outputs as they come, so that neither pipe fills.
        void Drain();
        wxString errors;
        wxString output;
        int code = -1;
        bool ended = false;
    };
    Process* m_process = nullptr;
    long m_pid = 0;
};

// The X display of the test, seen as a pager or a test script sees it.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    _XDisplay* get() const { return m_display; }

    // The first window below the root whose name ends with the text.
    Window FindByTitleEnd(const wxString& end) const;
    // The first one whose name starts with the text and that belongs to the
    // process.
    Window FindByTitleStart(const wxString& start, long pid) const;
    // The last shown window of the process whose name starts with the text,
    // other than `other` (a box of the same title still on its way out).
    Window ShownByTitleStart(const wxString& start, long pid, Window other) const;
    wxString NameOf(Window window) const;
    // The shown managed windows of the process, in tree order.
    std::vector<Window> ShownClientsOf(long pid) const;
    // _NET_WM_PID of the window.
    long PidOf(Window window) const;
    // WM_TRANSIENT_FOR of the window, 0 when it has none.
    Window TransientFor(Window window) const;
    bool IsMapped(Window window) const;
    // Height of the window; 0 when it is gone.
    int HeightOf(Window window) const;

    // Holds the pointer as another program does while it drags or shows a
    // menu: no window of ours can grab it meanwhile. False when it was not
    // free.
    bool GrabPointer();
    void UngrabPointer();

    // Menus and other pop-ups are mapped override-redirect windows.
    std::vector<Window> Popups() const;
    int CountPopups() const { return static_cast<int>(Popups().size()); }

    // A round trip through the program that owns the window: the toolkit
    // answers the window manager's ping once it has handled every input
    // that came before it. Twice in a row lets it also lay out what that
    // input changed. False when no answer came in time.
    bool Sync(Window window, int timeoutMs);

    // Takes the clipboard, so that a copy of the program is told from what
    // it held before.
    void TakeClipboard();
    // The clipboard's text once another client has taken it over; false
    // when none did in time.
    bool ReadClipboard(wxString& text, int timeoutMs);

    // Asks the window manager to activate the window, as a pager does.
    void Activate(Window window) const;
    // The window manager's active window (_NET_ACTIVE_WINDOW), 0 if none.
    Window ActiveWindow() const;
    bool HasFocusIn(Window window) const;
    // The managed window that holds the keyboard focus, 0 if none.
    Window FocusedClient() const;
    // The managed windows, bottom to top (_NET_CLIENT_LIST_STACKING).
    std::vector<Window> Stacking() const;
    // Whether `upper` stands above `lower` in the stacking order.
    bool IsAbove(Window upper, Window lower) const;

private:
    Window Find(Window window, const std::function<bool(Window)>& match) const;
    Window WindowProperty(Window window, const char* name) const;
    bool IsClient(Window window) const;
    bool Ping(Window window, int timeoutMs);

    _XDisplay* m_display;
    long m_pingStamp = 1;
    Window m_own = 0;  // the window that takes the clipboard
};

// Runs xdotool with the arguments (real input through the X server's test
// extension); false when it could not run or failed.
bool Xdotool(const std::vector<wxString>& args);
// Keys by xdotool's names ("alt+f", "Return", "ctrl+c").
bool Keys(const std::vector<wxString>& keys);
// Types the text as single keys.
bool Type(const wxString& text);

}  // namespace programtest
