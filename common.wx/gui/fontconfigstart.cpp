#include "gui/fontconfigstart.h"

#include "core/clocaleguard.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace mvx {

namespace {

// The object whose thread loads; only the main thread starts and waits.
FontConfigStart* g_loading = nullptr;

}  // namespace

FontConfigStart::FontConfigStart() {
    if (g_loading)
        return;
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
