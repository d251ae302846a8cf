#include "gui/fontconfigstart.h"

#include "core/clocaleguard.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace mvx {

FontConfigStart::FontConfigStart() {
    try {
        m_thread = std::thread([] {
            // The configuration files hold decimal numbers, which the font
            // library reads in the thread's locale; in this thread's own "C"
            // they read alike while the start sets the program's locale.
            const mv::CLocaleGuard c;
            FcInit();
        });
    } catch (const std::system_error&) {
    }
}

FontConfigStart::~FontConfigStart() { Wait(); }

void FontConfigStart::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace mvx
