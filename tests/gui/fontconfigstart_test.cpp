#include "gui/fontconfigstart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kEncoding = "G_FILENAME_ENCODING";
constexpr const char* kStartupId = "DESKTOP_STARTUP_ID";
constexpr const char* kAfter = "KESTRO_TEST_AFTER_STARTUP_ID";

std::optional<std::string> Get(const char* name) {
    const char* value = getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Put(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e)
        names.emplace_back(*e, std::strcspn(*e, "="));
    return names;
}

// The variables these tests change, put back as they were.
class EnvironmentKept {
public:
    EnvironmentKept() : m_encoding(Get(kEncoding)), m_startupId(Get(kStartupId)) {}
    ~EnvironmentKept() {
        Put(kEncoding, m_encoding);
        Put(kStartupId, m_startupId);
        unsetenv(kAfter);
    }

private:
    std::optional<std::string> m_encoding;
    std::optional<std::string> m_startupId;
};

// The toolkit's start sets the encoding when it is missing and removes the
// start-up id: prepared, the first is there to be replaced in place and the
// second is the last variable, so that neither moves another one.
TEST(FontConfigStart, PreparesTheEnvironmentSoThatTheToolkitsStartMovesNoVariable) {
    const EnvironmentKept kept;
    const struct {
        std::optional<std::string> encoding;
        std::optional<std::string> startupId;
        std::string encodingAfter;
    } cases[] = {
        {std::nullopt, std::nullopt, "@locale"},
        {"ISO-8859-15", std::nullopt, "ISO-8859-15"},
        {std::nullopt, "launcher-42_TIME1234", "@locale"},
        {"UTF-8", "", "UTF-8"},
    };
    for (const auto& c : cases) {
        Put(kEncoding, c.encoding);
        Put(kStartupId, c.startupId);
        setenv(kAfter, "1", 1);  // after the id, were it not moved
        const std::vector<std::string> before = Names();
        mvx::FontConfigStart::PrepareEnvironment();
        EXPECT_EQ(Get(kEncoding), c.encodingAfter);
        EXPECT_EQ(Get(kStartupId), c.startupId);
        EXPECT_EQ(Get(kAfter), "1");
        const std::vector<std::string> after = Names();
        if (c.startupId) {
            EXPECT_EQ(after.back(), kStartupId) << *c.startupId;
        }
        // Nothing else comes or goes.
        EXPECT_EQ(after.size(), before.size() + (c.encoding ? 0 : 1));
    }
}

TEST(FontConfigStart, TheLoadStartsInAPreparedEnvironment) {
    const EnvironmentKept kept;
    unsetenv(kEncoding);
    mvx::FontConfigStart start;
    EXPECT_EQ(Get(kEncoding), "@locale");
    mvx::FontConfigStart::Wait();
    mvx::FontConfigStart::Wait();  // nothing left to wait for
}

}  // namespace
