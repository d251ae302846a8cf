/*
 * Checks how a command text such as Move(1, 2) is split into a name and arguments, and how
 * arguments convert to numbers. A parameterized test runs a table of texts through the parser and
 * compares every part. The remaining tests cover an object without text, fallbacks for missing
 * arguments and the limits of the number conversions.
 */
#include "files/commandstring.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    const char* name;
    std::vector<const char*> args;
};

class CommandStringParse : public ::testing::TestWithParam<ParseCase> {};

}  // namespace

TEST_P(CommandStringParse, NameAndArguments) {
    const ParseCase& c = GetParam();
    const mvx::CommandString command(c.text);
    EXPECT_EQ(command.GetText(), c.text);
    // The fallback differs from all expected arguments, so an argument that is present but empty
    // is not mistaken for a missing one.
    EXPECT_EQ(command.GetCommand(), c.name);
    ASSERT_EQ(command.GetArgCount(), static_cast<int>(c.args.size()));
    for (size_t i = 0; i < c.args.size(); ++i)
        EXPECT_EQ(command.GetArg(static_cast<int>(i), "fallback"), c.args[i]) << i;
}

// The name ends at the first "(" and keeps its spaces; the arguments end at the first ")", so
// F(a(b),c) yields just "a(b". One empty argument at the end is dropped: F(a,b,) has two and F(,)
// has one, which is empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommandStringParse,
    ::testing::Values(ParseCase{"Show(panel)", "Show", {"panel"}}, ParseCase{"Refresh", "Refresh", {}},
                      ParseCase{"Refresh()", "Refresh", {}}, ParseCase{"Move(1, 2)", "Move", {"1", " 2"}},
                      ParseCase{"F(a,,b)", "F", {"a", "", "b"}}, ParseCase{"F(a,b,)", "F", {"a", "b"}},
                      ParseCase{"F(,a)", "F", {"", "a"}}, ParseCase{"F(,)", "F", {""}},
                      ParseCase{"F(a(b),c)", "F", {"a(b"}}, ParseCase{"F(a,b", "F", {"a", "b"}},
                      ParseCase{"F(a)tail(b)", "F", {"a"}}, ParseCase{" Name (x)", " Name ", {"x"}},
                      ParseCase{"", "", {}}, ParseCase{"(x)", "", {"x"}}));

TEST(CommandString, DefaultObjectHasNoParts) {
    mvx::CommandString command;
    // -1 means no text was set; a text without arguments, such as Stop below, gives 0.
    EXPECT_EQ(command.GetArgCount(), -1);
    EXPECT_EQ(command.GetCommand(), "");
    EXPECT_EQ(command.GetArg(0, "fb"), "fb");
    EXPECT_EQ(command.GetArgAsLong(), -1);
    command.SetText("Go(1)");
    EXPECT_EQ(command.GetCommand(), "Go");
    command.SetText("Stop");
    EXPECT_EQ(command.GetArgCount(), 0);
}

TEST(CommandString, MissingArgumentsGiveTheFallback) {
    const mvx::CommandString none("F()"), one("F(x)");
    EXPECT_EQ(none.GetArg(0, "fb"), "fb");
    EXPECT_EQ(one.GetArg(1, "fb"), "fb");
    EXPECT_EQ(one.GetArg(-1, "fb"), "fb");
    EXPECT_EQ(one.GetArgAsDouble(1, 2.5), 2.5);
    EXPECT_EQ(one.GetArgAsDouble(-1, 2.5), 2.5);
}

TEST(CommandString, SingleArgumentAsNumber) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Prefixes choose the base: 0x10 is 16 and 010 is octal 8. Leading spaces and trailing letters
    // are tolerated. The result is -1 without a number, with no argument or several, and outside
    // int32_t: 2147483648 is one too many.
    const Case cases[] = {
        {"F(0x10)", 16}, {"F(010)", 8},           {"F(12abc)", 12},        {"F(abc)", -1},
        {"F(1,2)", -1},  {"F()", -1},             {"F( 42)", 42},          {"F(-7)", -7},
        {"F(0x)", 0},    {"F(2147483647)", INT32_MAX}, {"F(2147483648)", -1}, {"F(99999999999999999999)", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvx::CommandString(c.text).GetArgAsLong(), c.value) << c.text;
}

TEST(CommandString, ArgumentsAsDouble) {
    // Index 1 skips its leading space and stops at the x, giving 2000; 1e999 exceeds the range of
    // a double and gives the fallback.
    const mvx::CommandString command("F(1.5, 2e3x,abc,1e999)");
    EXPECT_DOUBLE_EQ(command.GetArgAsDouble(0, -1), 1.5);
    EXPECT_DOUBLE_EQ(command.GetArgAsDouble(1, -1), 2000.0);
    EXPECT_DOUBLE_EQ(command.GetArgAsDouble(2, -1), -1);
    EXPECT_DOUBLE_EQ(command.GetArgAsDouble(3, -1), -1);
}
