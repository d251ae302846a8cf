#include "support/guitest.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstddef>
#include <dlfcn.h>
#include <string>

namespace guitest {

namespace {

// How long one Yield may dispatch before it returns to its caller's clock.
constexpr long kYieldSliceMs = 200;

// The main loop of wxGTK is GLib's, loaded with the toolkit: looked up at
// run time, so that the tests without windows need no GLib at all.
struct MainContext {
    int (*pending)(void*) = nullptr;
    int (*iteration)(void*, int) = nullptr;
};

const MainContext& GetMainContext() {
    static const MainContext context = [] {
        MainContext c;
        c.pending = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "g_main_context_pending"));
        c.iteration = reinterpret_cast<int (*)(void*, int)>(dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
        return c;
    }();
    return context;
}

// GLib's log: GTK logs structured messages, which reach the one writer a
// process may set, not the handlers per domain. The writer, set once and
// looked up as the main loop is, hands them to the collector of the moment
// and else to GLib's own writer.
struct LogField {
    const char* key;
    const void* value;
    long length;
};
using LogWriter = int (*)(int level, const LogField* fields, size_t count, void* data);

// GLib's G_LOG_LEVEL_CRITICAL and G_LOG_LEVEL_WARNING, G_LOG_WRITER_HANDLED.
constexpr int kCritical = 1 << 3;
constexpr int kWarning = 1 << 4;
constexpr int kHandled = 1;

ToolkitComplaints* g_collector = nullptr;
LogWriter g_defaultWriter = nullptr;

std::string FieldText(const LogField& field) {
    if (!field.value)
        return {};
    const char* text = static_cast<const char*>(field.value);
    return field.length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(field.length));
}

int Write(int level, const LogField* field, size_t count, void* data) {
    if (g_collector && (level & (kCritical | kWarning))) {
        std::string domain;
        std::string message;
        for (size_t i = 0; i < count; ++i) {
            const std::string key = field[i].key ? field[i].key : "";
            if (key == "GLIB_DOMAIN")
                domain = FieldText(field[i]);
            else if (key == "MESSAGE")
                message = FieldText(field[i]);
        }
        g_collector->Add(domain + ((level & kCritical) ? "-CRITICAL: " : "-WARNING: ") + message);
        return kHandled;
    }
    return g_defaultWriter ? g_defaultWriter(level, field, count, data) : 0;
}

}  // namespace

ToolkitComplaints::ToolkitComplaints() {
    static const bool installed = [] {
        using SetWriter = void (*)(LogWriter, void*, void (*)(void*));
        auto set = reinterpret_cast<SetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"));
        g_defaultWriter = reinterpret_cast<LogWriter>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
        if (!set || !g_defaultWriter)
            return false;
        set(&Write, nullptr, nullptr);
        return true;
    }();
    if (installed)
        g_collector = this;
}

ToolkitComplaints::~ToolkitComplaints() {
    if (g_collector == this)
        g_collector = nullptr;
}

std::string ToolkitComplaints::Text() const {
    std::string text;
    for (const std::string& line : m_list)
        text += line + "\n";
    return text;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    // The base library's stand-in application of the non-GUI tests is no
    // GUI: its pending events are the code's under test, not ours to run.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    const bool gui = app && app->IsGUI();
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs)
            return done();
        if (gui) {
            Yield();
            wxMilliSleep(5);
        } else {
            wxMilliSleep(1);
        }
    }
    return true;
}

void Yield() {
    if (!wxTheApp)
        return;
    // The toolkit's own yield returns only once nothing is pending, which
    // never comes while windows keep taking the activation from each other
    // (each answer of the window manager brings the next request): a wait
    // would never look at its clock again. This one dispatches for a
    // bounded slice, then runs the posted events and one idle pass as the
    // toolkit's yield does.
    const MainContext& context = GetMainContext();
    if (!context.pending || !context.iteration) {
        wxTheApp->Yield(true);
        return;
    }
    wxStopWatch watch;
    while (context.pending(nullptr) && watch.Time() < kYieldSliceMs)
        context.iteration(nullptr, 0);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

}  // namespace guitest
