/*
 * Checks that the toolkit's environment variables get their defaults when they are unset and keep
 * a value that is already there.
 */
#include "gui/toolkitenvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The variable as it was, put back afterwards.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name)) {
            m_had = true;
            m_value = value;
        }
    }
    // A variable that was unset is removed again and not set to "", since the two differ for a
    // program that asks whether it exists.
    ~SavedVariable() {
        if (m_had)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The pointer is kept, not the text, so the name has to outlive the object; the literals used
    // here do.
    const char* m_name;
    bool m_had = false;
    std::string m_value;
};

// Gives "" for an unset variable, because EXPECT_STREQ would otherwise be handed a null pointer.
const char* Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(ToolkitEnvironment, AsksForScrollBarsThatShowAndNoOpenGl) {
    SavedVariable scrolling("GTK_OVERLAY_SCROLLING"), gl("GDK_GL");
    unsetenv("GTK_OVERLAY_SCROLLING");
    unsetenv("GDK_GL");
    mvx::SetToolkitEnvironment();
    EXPECT_STREQ(Get("GTK_OVERLAY_SCROLLING"), "0");
    EXPECT_STREQ(Get("GDK_GL"), "disable");
}

TEST(ToolkitEnvironment, KeepsTheUsersOwnSettings) {
    SavedVariable scrolling("GTK_OVERLAY_SCROLLING"), gl("GDK_GL");
    // Both values differ from the defaults "0" and "disable", so an overwrite would show.
    setenv("GTK_OVERLAY_SCROLLING", "1", 1);
    setenv("GDK_GL", "always", 1);
    mvx::SetToolkitEnvironment();
    EXPECT_STREQ(Get("GTK_OVERLAY_SCROLLING"), "1");
    EXPECT_STREQ(Get("GDK_GL"), "always");
}

}  // namespace
