/*
 * Checks a scope guard that puts the calling thread on the C locale, and number parsing that
 * depends on the same thread setting. The fixture first moves the thread to a locale with a
 * decimal comma, so that the printed separator shows which locale is in force. The guard must act
 * per thread through uselocale, leave the global locale alone, and restore the earlier one when it
 * ends. Tests that need a comma locale are skipped where none is installed.
 */
#include "core/clocaleguard.h"
#include "core/numberparse.h"
#include "support/commalocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// snprintf takes its decimal separator from the calling thread's locale, which makes this a probe
// for it.
std::string Printed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Runs the test body with the calling thread on a comma locale.
class CLocaleGuardTest : public testing::Test {
protected:
    void SetUp() override {
        const char* name = testenv::CommaLocale();
        // Skipping leaves comma_ at zero, and TearDown still runs, so it has to test for that.
        if (!name)
            GTEST_SKIP() << "no locale with a decimal comma installed";
        comma_ = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
        before_ = uselocale(comma_);
    }
    void TearDown() override {
        if (comma_) {
            // The thread must leave the locale before it is freed; freeing one that is in use is
            // undefined.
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
    // Option 0 reads by the thread's current locale, so once the guard has gone the comma is the
    // decimal separator.
    EXPECT_EQ(mv::ParseDoubleWithOptions(L"2,25", 0.0, 0).value, 2.25);
    // Calling uselocale with zero only asks. The very same handle must be back, not just one that
    // behaves alike.
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), comma_);
}

TEST_F(CLocaleGuardTest, OtherThreadsKeepTheirLocale) {
    // The global locale stays "C" ("." point) while this thread uses the
    // comma locale; a guard here must not touch another thread.
    mv::CLocaleGuard guard;
    std::string other;
    std::thread t([&] {
        // A new thread starts on the global locale, so it has to select the comma locale for
        // itself.
        locale_t l = newlocale(LC_ALL_MASK, testenv::CommaLocale(), static_cast<locale_t>(0));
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
        // The inner guard restores what it found, which is the outer guard's locale and not yet
        // the comma one.
        EXPECT_EQ(Printed(1.5), "1.5");
    }
    EXPECT_EQ(Printed(1.5), "1,5");
}

TEST_F(CLocaleGuardTest, InactiveGuardLeavesCInPlace) {
    {
        mv::CLocaleGuard guard(LC_NUMERIC);
        // Once switched off, the guard no longer restores at the end of its scope, so the thread
        // stays on the point until TearDown.
        EXPECT_TRUE(guard.SetActive(false));
    }
    EXPECT_EQ(Printed(1.5), "1.5");
}

TEST(CLocaleGuard, LeavesTheGlobalLocaleAlone) {
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE);
    mv::CLocaleGuard guard;
    EXPECT_NE(uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE);
    locale_t seen = static_cast<locale_t>(0);
    // A thread that has chosen no locale reports LC_GLOBAL_LOCALE, even while this thread is
    // guarded.
    std::thread t([&] { seen = uselocale(static_cast<locale_t>(0)); });
    t.join();
    EXPECT_EQ(seen, LC_GLOBAL_LOCALE);
}

TEST(CLocaleGuard, UnknownCategoryChangesNothing) {
    // The number is no locale category, so the guard never becomes active.
    mv::CLocaleGuard guard(12345);
    EXPECT_FALSE(guard.SetActive(true));
}

TEST(ParseDouble, OptionOneReadsPointInAnyLocale) {
    const char* name = testenv::CommaLocale();
    if (!name)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    locale_t old = uselocale(l);
    const mv::DoubleParseResult c = mv::ParseDoubleWithOptions(L"2.5", 0.0, mv::ParseInCLocale);
    // Both parses must happen before the old locale returns. Here the point is no separator, so
    // reading stops after "2" and atEnd is false.
    const mv::DoubleParseResult local = mv::ParseDoubleWithOptions(L"2.5", 0.0, 0);
    uselocale(old);
    freelocale(l);
    EXPECT_EQ(c.value, 2.5);
    EXPECT_TRUE(c.atEnd);
    EXPECT_EQ(local.value, 2.0);
    EXPECT_FALSE(local.atEnd);
}

}  // namespace
