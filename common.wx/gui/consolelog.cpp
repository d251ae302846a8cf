/*
 * Passes each line of output to a process-wide log, to the registered windows and to the console
 * or the debug output. Write and WriteError run AddLine first and Emit second, so the log and the
 * posted events do not depend on the console. Both rest on the one State, whose attached flag
 * AttachParentConsole sets and Emit reads; until that flag is set, lines go to the debug output.
 */
#include "gui/consolelog.h"

#include "files/restext.h"

#include <wx/event.h>
#include <wx/msgout.h>
#include <wx/window.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace ConsoleLog {
namespace {

struct Listener {
    wxEvtHandler* handler;
    int id;
};

struct State {
    wxArrayString log;
    std::vector<Listener> listeners;
    bool attached = false;
};

// Built on the first call, so code that runs before main can already log.
State& Get() {
    static State state;
    return state;
}

mvx::ResText ErrorPrefix(L"CommandLine", L"Error", L"Error: ");

class wxMessageOutputConsole : public wxMessageOutput {
public:
    void Output(const wxString& text) override { Write(text); }
};

// Where a desktop start leaves nothing useful (closed, /dev/null, a journal
// socket) the lines go to the debug output instead.
bool IsConsole(int fd) {
    if (isatty(fd))
        return true;
    struct stat st;
    return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode));
}

void WriteAll(int fd, const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    const char* p = bytes.data();
    size_t left = bytes.length();
    // A failed write loses the line on the console only, never in the log.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void Emit(int fd, const wxString& text) {
    if (Get().attached)
        WriteAll(fd, text);
    else
        wxMessageOutputDebug().Output("Console: " + text);
}

}  // namespace

bool AttachParentConsole() {
    State& s = Get();
    s.attached = false;
    if (!IsConsole(STDOUT_FILENO) && !IsConsole(STDERR_FILENO))
        return false;
    s.attached = true;
    // Set hands back the previous message output, which now belongs to the caller, hence the
    // delete.
    delete wxMessageOutput::Set(new wxMessageOutputConsole);
    return true;
}

bool IsAttached() { return Get().attached; }

const wxArrayString& GetLines() { return Get().log; }

wxString GetErrorPrefix() { return ErrorPrefix.GetText(); }

void AddLine(const wxString& line) {
    wxArrayString& log = Get().log;
    // The 10,002nd line is added first, then 100 go, which leaves 9,902.
    log.Add(line);
    // Dropping a block at a time shifts the array once per 100 lines.
    if (log.size() > kMaxLines)
        log.RemoveAt(0, kDropLines);
    NotifyListeners();
}

void NotifyListeners() {
    for (const Listener& l : Get().listeners) {
        if (!l.handler)
            continue;
        // The event carries no text, so a listener reads GetLines when the posted event reaches
        // it.
        wxCommandEvent event(wxEVT_COMMAND_ENTER, l.id);
        wxPostEvent(l.handler, event);
    }
}

void Write(const wxString& line) {
    AddLine(line);
    Emit(STDOUT_FILENO, line + "\n");
}

void WriteError(const wxString& line) {
    const wxString logged = GetErrorPrefix() + " " + line;
    AddLine(logged);
    Emit(STDERR_FILENO, logged + "\n");
}

int AddListener(wxWindow* window) {
    auto& listeners = Get().listeners;
    for (size_t i = 0; i < listeners.size(); ++i)
        if (listeners[i].handler == window && listeners[i].id == kListenerId)
            return static_cast<int>(i);
    listeners.push_back({window, kListenerId});
    return static_cast<int>(listeners.size() - 1);
}

// The list holds plain pointers, so a window has to be removed before it is destroyed. Removal
// shifts the indexes AddListener returned for later entries.
void RemoveListener(wxWindow* window) {
    auto& listeners = Get().listeners;
    std::erase_if(listeners, [window](const Listener& l) { return l.handler == window; });
}

}  // namespace ConsoleLog
