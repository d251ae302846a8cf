#include "gui/fontconfigstart.h"

#include "core/clocaleguard.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace mvx {

namespace {

// The object whose thread loads; only the main thread starts and waits.
FontConfigStart* g_loading = nullptr;

constexpr const char* kFileNameEncoding = "G_FILENAME_ENCODING";
constexpr const char* kStartupId = "DESKTOP_STARTUP_ID";

}  // namespace

void FontConfigStart::PrepareEnvironment() {
    // "@locale" the toolkit takes for not set: it replaces it by the same
    // choice it makes when the variable is missing.
    setenv(kFileNameEncoding, "@locale", 0);
    if (const char* id = getenv(kStartupId)) {
        const std::string value = id;
        unsetenv(kStartupId);
        setenv(kStartupId, value.c_str(), 1);  // appended: now the last
    }
}

FontConfigStart::FontConfigStart() {
    if (g_loading)
        return;
    PrepareEnvironment();
    try {
        m_thread = std::thread([] {
            // The configuration files hold decimal numbers, which the font
            // library reads in the thread's locale; in this thread's own "C"
            // they read alike while the start sets the program's locale.
            const mv::CLocaleGuard c;
            FcInit();
        });
        g_loading = this;
    } catch (const std::system_error&) {
    }
}

FontConfigStart::~FontConfigStart() {
    if (g_loading == this)
        Wait();
}

void FontConfigStart::Wait() {
    if (!g_loading)
        return;
    g_loading->m_thread.join();
    g_loading = nullptr;
}

}  // namespace mvx
