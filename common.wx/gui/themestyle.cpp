#include "gui/themestyle.h"

#include "gui/gtkfunction.h"


namespace mvx {

namespace {

constexpr const char* kNoFades = "* { transition: none; }";
// Above the theme (GTK_STYLE_PROVIDER_PRIORITY_APPLICATION), below the
// user's own style sheet.
constexpr unsigned kApplicationStylePriority = 600;

}  // namespace

bool SwitchOffThemeFades() {
    static bool installed = false;
    if (installed)
        return true;
    // The few GTK functions come from the toolkit the program runs on.
    const auto newProvider = GtkFunction<void* (*)()>("gtk_css_provider_new");
    const auto loadStyle = GtkFunction<int (*)(void*, const char*, long, void*)>("gtk_css_provider_load_from_data");
    const auto defaultScreen = GtkFunction<void* (*)()>("gdk_screen_get_default");
    const auto addProvider = GtkFunction<void (*)(void*, void*, unsigned)>("gtk_style_context_add_provider_for_screen");
    const auto unref = GtkFunction<void (*)(void*)>("g_object_unref");
    if (!newProvider || !loadStyle || !defaultScreen || !addProvider || !unref)
        return false;
    void* screen = defaultScreen();
    if (!screen)
        return false;
    void* provider = newProvider();
    if (!provider)
        return false;
    const bool loaded = loadStyle(provider, kNoFades, -1, nullptr) != 0;
    if (loaded)
        addProvider(screen, provider, kApplicationStylePriority);
    // The screen keeps its own reference.
    unref(provider);
    installed = loaded;
    return loaded;
}

}  // namespace mvx
