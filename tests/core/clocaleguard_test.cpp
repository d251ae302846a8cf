#include "core/clocaleguard.h"
#include "core/numberparse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

bool HasComma(const char* name) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (!l)
        return false;
    const bool comma = nl_langinfo_l(RADIXCHAR, l)[0] == ',';
    freelocale(l);
    return comma;
}

// A locale with "," as decimal point. Build machines often have only "C",
// so one is compiled once into the build tree when the locale sources are
// there (each test runs in its own process; compiling takes seconds), and
// found through LOCPATH.
const char* CommaLocale() {
    static const char* const name = [] () -> const char* {
        if (HasComma("de_DE.UTF-8"))
            return "de_DE.UTF-8";
        const std::string dir = KESTRO_BIN_DIR "/../test-locales";
        const std::string target = dir + "/de_DE.UTF-8";
        // No lookup before the files exist: glibc remembers a locale it
        // did not find. Built beside the target and renamed, so that test
        // processes running at the same time never see half a locale.
        if (access((target + "/LC_NUMERIC").c_str(), R_OK) != 0) {
            const std::string part = target + ".part" + std::to_string(getpid());
            const std::string cmd = "mkdir -p '" + dir + "' && { localedef -i de_DE -f UTF-8 '" + part +
                                    "' >/dev/null 2>&1; mv -T '" + part + "' '" + target +
                                    "' 2>/dev/null || rm -rf '" + part + "'; }";
            (void)std::system(cmd.c_str());
        }
        setenv("LOCPATH", dir.c_str(), 1);
        return HasComma("de_DE.UTF-8") ? "de_DE.UTF-8" : nullptr;
    }();
    return name;
}

std::string Printed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Runs the test body with the calling thread on a comma locale.
class CLocaleGuardTest : public testing::Test {
protected:
    void SetUp() override {
        const char* name = CommaLocale();
        if (!name)
            GTEST_SKIP() << "no locale with a decimal comma installed";
        comma_ = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
        before_ = uselocale(comma_);
    }
    void TearDown() override {
        if (comma_) {
            uselocale(before_);
            freelocale(comma_);
        }
    }
    locale_t comma_ = static_cast<locale_t>(0);
    locale_t before_ = static_cast<locale_t>(0);
};

TEST_F(CLocaleGuardTest, SwitchesThisThreadToPointAndRestores) {
    EXPECT_EQ(Printed(1.5), "1,5");
    {
        mv::CLocaleGuard guard(LC_NUMERIC);
        EXPECT_EQ(Printed(1.5), "1.5");
        EXPECT_EQ(mv::ParseDoubleWithOptions(L"2.25", 0.0, 0).value, 2.25);
    }
    EXPECT_EQ(Printed(1.5), "1,5");
    EXPECT_EQ(mv::ParseDoubleWithOptions(L"2,25", 0.0, 0).value, 2.25);
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), comma_);
}

TEST_F(CLocaleGuardTest, OtherThreadsKeepTheirLocale) {
    // The global locale stays "C" ("." point) while this thread uses the
    // comma locale; a guard here must not touch another thread.
    mv::CLocaleGuard guard;
    std::string other;
    std::thread t([&] {
        locale_t l = newlocale(LC_ALL_MASK, CommaLocale(), static_cast<locale_t>(0));
        locale_t old = uselocale(l);
        other = Printed(1.5);
        uselocale(old);
        freelocale(l);
    });
    t.join();
    EXPECT_EQ(other, "1,5");
    EXPECT_EQ(Printed(1.5), "1.5");
}

TEST_F(CLocaleGuardTest, NestedGuardsRestoreInOrder) {
    {
        mv::CLocaleGuard all(LC_ALL);
        {
            mv::CLocaleGuard numeric(LC_NUMERIC);
            EXPECT_EQ(Printed(1.5), "1.5");
        }
        EXPECT_EQ(Printed(1.5), "1.5");
    }
    EXPECT_EQ(Printed(1.5), "1,5");
}

TEST_F(CLocaleGuardTest, InactiveGuardLeavesCInPlace) {
    {
        mv::CLocaleGuard guard(LC_NUMERIC);
        EXPECT_TRUE(guard.SetActive(false));
    }
    EXPECT_EQ(Printed(1.5), "1.5");
}

TEST(CLocaleGuard, LeavesTheGlobalLocaleAlone) {
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE);
    mv::CLocaleGuard guard;
    EXPECT_NE(uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE);
    locale_t seen = static_cast<locale_t>(0);
    std::thread t([&] { seen = uselocale(static_cast<locale_t>(0)); });
    t.join();
    EXPECT_EQ(seen, LC_GLOBAL_LOCALE);
}

TEST(CLocaleGuard, UnknownCategoryChangesNothing) {
    mv::CLocaleGuard guard(12345);
    EXPECT_FALSE(guard.SetActive(true));
}

TEST(ParseDouble, OptionOneReadsPointInAnyLocale) {
    const char* name = CommaLocale();
    if (!name)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    locale_t old = uselocale(l);
    const mv::DoubleParseResult c = mv::ParseDoubleWithOptions(L"2.5", 0.0, mv::ParseInCLocale);
    const mv::DoubleParseResult local = mv::ParseDoubleWithOptions(L"2.5", 0.0, 0);
    uselocale(old);
    freelocale(l);
    EXPECT_EQ(c.value, 2.5);
    EXPECT_TRUE(c.atEnd);
    EXPECT_EQ(local.value, 2.0);
    EXPECT_FALSE(local.atEnd);
}

}  // namespace
