/*
 * Runs the built program as a child process and observes it from outside, through /proc and an X
 * connection of the test's own. Program starts the child with a home directory of the caller's
 * choice, gathers what it prints and ends it with signals. XDisplay finds the child's windows by
 * walking the window tree, mostly by title and process id, then reads their properties and sends
 * them messages. The functions at the end type into whatever has the focus by way of xdotool.
 * Steps that wait go through guitest::WaitFor with a timeout, and the clipboard is read only after
 * TakeClipboard has claimed it.
 */
#include "support/programprocess.h"

#include "support/guitest.h"

#include <wx/dir.h>
#include <wx/stream.h>
#include <wx/ffile.h>
#include <wx/tokenzr.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>

namespace programtest {

wxString ProgramPath() { return KESTRO_BIN_DIR "/kestro"; }

wxString ShippedSimulatorFile() {
    wxArrayString found;
    if (wxDirExists(KESTRO_BIN_DIR "/resources"))
        wxDir::GetAllFiles(KESTRO_BIN_DIR "/resources", &found, "@SIMULATOR@*.kst", wxDIR_FILES);
    // The order in which a directory lists its files is not fixed; sorting makes every run pick
    // the same one.
    found.Sort();
    return found.empty() ? wxString() : found[0];
}

wxExecuteEnv ProgramEnv(const std::string& home, bool display) {
    wxExecuteEnv env;
    // The child gets this map as its whole environment, so it begins as a copy of the test's own;
    // with only the overrides below the child would lose PATH and the rest.
    wxGetEnvMap(&env.env);
    env.env["HOME"] = home;
    env.env["XDG_CONFIG_HOME"] = home + "/.config";
    env.env["XDG_CACHE_HOME"] = home + "/.cache";
    if (!display)
        env.env.erase("DISPLAY");
    return env;
}

// --- Program

Program::~Program() {
    // Comes before the look at the ended flag, since it is what gives the process time to end. It
    // can hold the destructor up for some 20 seconds when the program ignores the first signal.
    Stop();
    // A process that never ended keeps its object: the toolkit still
    // reports to it.
    if (m_process && m_process->ended)
        delete m_process;
}

bool Program::Start(const std::vector<wxString>& args, const std::string& home, const wxString& program) {
    const wxExecuteEnv env = ProgramEnv(home, true);
    m_process = new Process;
    // The array only borrows the text of its strings, so each string put in must outlive the
    // wxExecute call; a temporary would leave a dangling pointer.
    std::vector<const wchar_t*> argv{program.wc_str()};
    for (const wxString& arg : args)
        argv.push_back(arg.wc_str());
    argv.push_back(nullptr);
    // Must precede wxExecute, which sets up the pipes at launch; without it there are no streams
    // for Drain to read.
    m_process->Redirect();
    m_pid = wxExecute(argv.data(), wxEXEC_ASYNC, m_process, &env);
    // No process came to be, so nothing will report to the object: it is deleted here, and the
    // null pointer keeps the destructor from deleting it again.
    if (m_pid <= 0) {
        delete m_process;
        m_process = nullptr;
        return false;
    }
    return true;
}

// Takes what both pipes hold at this moment and returns without waiting for more. A child whose
// pipe is full blocks in its next write, so a talkative program needs this called while it runs.
void Program::Process::Drain() {
    for (wxInputStream* stream : {GetErrorStream(), GetInputStream()}) {
        while (stream && stream->CanRead()) {
            char buffer[256];
            stream->Read(buffer, sizeof buffer);
            // A pipe whose writer has closed it can still count as readable; the empty read is
            // what ends the loop then.
            if (stream->LastRead() == 0)
                break;
            (stream == GetErrorStream() ? errors : output) << wxString::FromUTF8(buffer, stream->LastRead());
        }
    }
}

bool Program::WaitForEnd(int timeoutMs) {
    return guitest::WaitFor([this] { return HasEnded(); }, timeoutMs);
}

// Asks with SIGTERM first, so that the program can shut down in its own way, and forces the end
// with SIGKILL after 10 seconds. False means that it had not been seen to end even 10 seconds
// after that.
bool Program::Stop() {
    if (HasEnded())
        return true;
    wxProcess::Kill(static_cast<int>(m_pid), wxSIGTERM);
    if (WaitForEnd(10000))
        return true;
    wxProcess::Kill(static_cast<int>(m_pid), wxSIGKILL);
    return WaitForEnd(10000);
}

// User and system time together, used by the process since its start, or -1 when it cannot be
// read. With 100 ticks a second, a utime of 150 and an stime of 50 give 2.0.
double Program::CpuSeconds() const {
    wxFFile file(wxString::Format("/proc/%ld/stat", m_pid), "r");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text))
        return -1.0;
    // The fields after the command name, which is in parentheses and may
    // hold blanks: state is field 3, utime 14 and stime 15.
    const int close = text.Find(')', true);
    if (close == wxNOT_FOUND)
        return -1.0;
    // Skipping the parenthesis and the blank after it makes field 3 the entry 0, so field n is at
    // n - 3: utime at 11, stime at 12, and 13 entries are the least that will do.
    const wxArrayString fields = wxStringTokenize(text.Mid(close + 2), " ");
    unsigned long utime = 0, stime = 0;
    if (fields.size() < 13 || !fields[11].ToULong(&utime) || !fields[12].ToULong(&stime))
        return -1.0;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// --- XDisplay

namespace {

// Windows come and go while the tree is walked; a request on one that has
// just gone is no failure of the walk.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Xlib keeps one error handler for the whole process, so this one also serves the toolkit's
// connection and stays after this object is gone. Xlib's default handler would end the test on the
// first request to a vanished window.
XDisplay::XDisplay() : m_display(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXErrors); }

XDisplay::~XDisplay() {
    if (m_display && m_own)
        XDestroyWindow(m_display, m_own);
    if (m_display)
        XCloseDisplay(m_display);
}

// False also when another client holds the pointer already, as an open menu does.
bool XDisplay::GrabPointer() {
    if (!m_display)
        return false;
    const int result = XGrabPointer(m_display, DefaultRootWindow(m_display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    XSync(m_display, False);
    return result == GrabSuccess;
}

void XDisplay::UngrabPointer() {
    if (!m_display)
        return;
    XUngrabPointer(m_display, CurrentTime);
    // Waits until the server has handled the release, so that the pointer is free for others when
    // this returns.
    XSync(m_display, False);
}

Window XDisplay::FindByTitleEnd(const wxString& end) const {
    return Find(DefaultRootWindow(m_display), [&](Window w) { return NameOf(w).EndsWith(end); });
}

Window XDisplay::FindByTitleStart(const wxString& start, long pid) const {
    return Find(DefaultRootWindow(m_display), [&](Window w) { return NameOf(w).StartsWith(start) && PidOf(w) == pid; });
}

// The loop runs on after a match, so the last one wins. XQueryTree lists siblings from bottom to
// top, which makes that the match stacked highest.
Window XDisplay::ShownByTitleStart(const wxString& start, long pid, Window other) const {
    Window found = 0;
    for (Window w : ShownClientsOf(pid))
        if (w != other && NameOf(w).StartsWith(start))
            found = w;
    return found;
}

wxString XDisplay::NameOf(Window window) const {
    wxString name;
    XTextProperty prop;
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    // XGetTextProperty answers nonzero for success, unlike XGetWindowProperty, whose Success is
    // zero. A window without the property, or with one in another encoding, has an empty name
    // here.
    if (XGetTextProperty(m_display, window, &prop, netName) && prop.value) {
        if (prop.encoding == utf8)
            name = wxString::FromUTF8(reinterpret_cast<const char*>(prop.value), prop.nitems);
        XFree(prop.value);
    }
    return name;
}

std::vector<Window> XDisplay::ShownClientsOf(long pid) const {
    std::vector<Window> found;
    // The match never says yes, so Find goes through the whole tree and serves as a plain walk.
    Find(DefaultRootWindow(m_display), [&](Window w) {
        if (IsClient(w) && PidOf(w) == pid && IsMapped(w))
            found.push_back(w);
        return false;
    });
    return found;
}

long XDisplay::PidOf(Window window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands out items of format 32 as longs, also where a long has 64 bits; hence the
        // cast to long and not to a 32-bit type.
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

Window XDisplay::TransientFor(Window window) const {
    Window owner = 0;
    return XGetTransientForHint(m_display, window, &owner) ? owner : 0;
}

bool XDisplay::IsMapped(Window window) const {
    XWindowAttributes a;
    // IsViewable asks that all ancestors be mapped too: a window mapped inside an unmapped frame
    // does not count as shown.
    return window && XGetWindowAttributes(m_display, window, &a) && a.map_state == IsViewable;
}

int XDisplay::HeightOf(Window window) const {
    XWindowAttributes a;
    return window && XGetWindowAttributes(m_display, window, &a) ? a.height : 0;
}

// Menus, tooltips and the like bypass the window manager (override_redirect) and so stay direct
// children of the root, which is why one level is enough. Windows up to 20 pixels wide are left
// out.
std::vector<Window> XDisplay::Popups() const {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> popups;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return popups;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(m_display, children[i], &a) && a.override_redirect && a.map_state == IsViewable &&
            a.width > 20)
            popups.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return popups;
}

// Only a request to the window manager, which listens on the root window: it returns before
// anything has changed, so a caller has to wait for the effect, for example with ActiveWindow.
void XDisplay::Activate(Window window) const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // from a pager: the window manager obeys
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(m_display);
}

// True once the window's program has sent the ping back, which it does from its event loop: a
// program that hangs lets the timeout pass.
bool XDisplay::Ping(Window window, int timeoutMs) {
    const Window root = DefaultRootWindow(m_display);
    const Atom protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(m_display, "_NET_WM_PING", False);
    // The answer goes to the root window, where this connection listens
    // beside the window manager.
    XSelectInput(m_display, root, SubstructureNotifyMask);
    // A number of its own for each ping, so that a late answer to one that timed out is not taken
    // for the answer to this one.
    const long stamp = ++m_pingStamp;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(m_display, window, False, NoEventMask, &e);
    XFlush(m_display);
    return guitest::WaitFor(
        [&] {
            XEvent answer;
            // Never blocks, which leaves the timeout to WaitFor. Client messages that do not match
            // are taken off the queue and dropped.
            while (XCheckTypedEvent(m_display, ClientMessage, &answer))
                if (answer.xclient.message_type == protocols && answer.xclient.data.l[0] == static_cast<long>(ping) &&
                    answer.xclient.data.l[1] == stamp)
                    return true;
            return false;
        },
        timeoutMs);
}

// Makes the test the clipboard's owner through a window that is never mapped. ReadClipboard then
// knows by the change of owner that somebody has copied since.
void XDisplay::TakeClipboard() {
    if (!m_own)
        m_own = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD", False), m_own, CurrentTime);
    XSync(m_display, False);
}

// Waits for a new owner, then for its answer, each up to timeoutMs, so 1000 can take two seconds.
// On false the text is left as it was.
bool XDisplay::ReadClipboard(wxString& text, int timeoutMs) {
    const Atom clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom target = XInternAtom(m_display, "KESTRO_TEST_CLIPBOARD", False);
    if (!m_own || !guitest::WaitFor([&] { return XGetSelectionOwner(m_display, clipboard) != m_own; }, timeoutMs))
        return false;
    // Removes what an earlier read may have left, so that the property can only hold the new
    // answer.
    XDeleteProperty(m_display, m_own, target);
    XConvertSelection(m_display, clipboard, utf8, target, m_own, CurrentTime);
    XFlush(m_display);
    bool answered = false;
    if (!guitest::WaitFor(
            [&] {
                XEvent e;
                // An owner that cannot supply UTF-8 answers with the property None; that does not
                // count, and the wait runs into its timeout.
                while (XCheckTypedWindowEvent(m_display, m_own, SelectionNotify, &e))
                    answered = answered || e.xselection.property == target;
                return answered;
            },
            timeoutMs))
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts units of four bytes, so up to 262144 bytes are read. An owner that wants
    // to send in pieces answers with format 32, which the test for format 8 turns down.
    const bool read = XGetWindowProperty(m_display, m_own, target, 0, 65536, True, AnyPropertyType, &type, &format,
                                         &count, &after, &data) == Success &&
                      data && format == 8;
    if (read)
        text = wxString::FromUTF8(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return read;
}

// The second ping leaves only after the first is answered, so the program has come back to its
// event queue once more by then. Takes up to twice the timeout.
bool XDisplay::Sync(Window window, int timeoutMs) { return Ping(window, timeoutMs) && Ping(window, timeoutMs); }

Window XDisplay::WindowProperty(Window window, const char* name) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window value = 0;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32 && count == 1)
            value = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return value;
}

Window XDisplay::ActiveWindow() const { return WindowProperty(DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW"); }

// The focus may sit on a window deep inside the one asked about, so this climbs from the focus
// window to the root and looks for it on the way.
bool XDisplay::HasFocusIn(Window window) const {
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

// The window manager puts WM_STATE on the windows it manages and not on the frames it draws around
// them. A length of zero fetches no data: the type alone, None when the property is missing, tells
// whether it is there.
bool XDisplay::IsClient(Window window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(m_display, window, XInternAtom(m_display, "WM_STATE", False), 0, 0, False,
                                        AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                     type != None;
    if (data)
        XFree(data);
    return has;
}

Window XDisplay::FocusedClient() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // The focus can also be None or PointerRoot, which are no windows to climb from.
    for (Window w = focus; w != 0 && w != PointerRoot && w != DefaultRootWindow(m_display);) {
        if (IsClient(w))
            return w;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, w, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        w = parent;
    }
    return 0;
}

// The managed windows from bottom to top, as the window manager lists them; empty when it keeps no
// such list.
std::vector<Window> XDisplay::Stacking() const {
    std::vector<Window> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display),
                           XInternAtom(m_display, "_NET_CLIENT_LIST_STACKING", False), 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32) {
            const Window* list = reinterpret_cast<const Window*>(data);
            windows.assign(list, list + count);
        }
        XFree(data);
    }
    return windows;
}

bool XDisplay::IsAbove(Window upper, Window lower) const {
    const std::vector<Window> order = Stacking();
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    // A later place in the list is nearer the top: in the order A, B, C, C is above A. A window
    // missing from the list is neither above nor below another.
    return u != order.end() && l != order.end() && u > l;
}

// Depth first, a window before its children, ending at the first match; 0 when there is none. A
// window that vanishes during the walk just counts as having no children.
Window XDisplay::Find(Window window, const std::function<bool(Window)>& match) const {
    if (match(window))
        return window;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(m_display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = Find(children[i], match);
        if (children)
            XFree(children);
    }
    return found;
}

// --- input

bool Xdotool(const std::vector<wxString>& args) {
    // Kept in a variable because argv holds a pointer to its text until wxExecute returns.
    const wxString tool = "xdotool";
    std::vector<const wchar_t*> argv{tool.wc_str()};
    for (const wxString& arg : args)
        argv.push_back(arg.wc_str());
    argv.push_back(nullptr);
    // Waited for without the toolkit's loop: the keys are out when this
    // returns, and no handler of the test runs in between.
    return wxExecute(argv.data(), wxEXEC_SYNC | wxEXEC_NOEVENTS) == 0;
}

// Modifiers held down at the moment are released for these keys, so they cannot turn them into
// other shortcuts. True tells that xdotool exited with 0, not that the program has handled the
// keys.
bool Keys(const std::vector<wxString>& keys) {
    std::vector<wxString> args{"key", "--clearmodifiers"};
    args.insert(args.end(), keys.begin(), keys.end());
    return Xdotool(args);
}

bool Type(const wxString& text) { return Xdotool({"type", "--delay", "30", text}); }

}  // namespace programtest
