/*
 * Tests a small stack calculator whose programs are instructions separated by bars, such as "push
 * 1|push 2|/". Parse turns the text into a program and registers variable names with a resolver;
 * Evaluate runs it and returns the top of the stack. A step that cannot run ends with the error
 * value, 0 unless the program sets another, while an undefined mathematical result is NaN.
 * Registers belong to the formula and outlive a run, whereas variables and spline curves are
 * passed in for each evaluation.
 */
#include "core/formula.h"
#include "core/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

using mv::Formula;

namespace {

// Runs a program without variables or curves. A parse error is reported but does not stop the
// caller.
double Eval(const char* text) {
    Formula f;
    EXPECT_TRUE(f.Parse(text, nullptr)) << text;
    return f.Evaluate(nullptr, nullptr);
}

// Variables by name, printed back by name.
struct Names : mv::RPNCalcVar {
    std::vector<std::string> names;
    std::map<int32_t, double> values;
    // Each call makes a new variable, even for a name seen before, and its index is the position
    // in names.
    int32_t Register(const char* name) override {
        names.push_back(name);
        return int32_t(names.size() - 1);
    }
    // A variable never set reads as 0.
    double Get(int32_t i) override { return values.count(i) ? values[i] : 0.0; }
    bool Set(int32_t i, double v) override {
        // False for an index that was not registered makes the evaluation fail.
        if (i < 0 || size_t(i) >= names.size())
            return false;
        values[i] = v;
        return true;
    }
    bool GetName(int32_t i, char* buffer, size_t size) override {
        if (i < 0 || size_t(i) >= names.size())
            return false;
        std::snprintf(buffer, size, "%s", names[size_t(i)].c_str());
        return true;
    }
};

}  // namespace

TEST(Formula, EvaluatesTheExamples) {
    struct Case {
        const char* text;
        double result;  // NaN: expect NaN
    };
    const double nan = std::nan("");
    // "push 1|+" and "push 1|swap" lack an operand and give the error value 0, not the 1 already
    // pushed. Dividing by 1e-39 gives NaN though a double could hold the result, while 1e-37 still
    // works. Register 32 lies past the last one, which is 31.
    const Case cases[] = {
        {"", 0},  {"  ", 0},
        {"push 1|push 2|/", 0.5},     {"push 1|push 0|/", nan},       {"push 2|push 3|pow", 8},
        {"push 8|push 2|-", 6},       {"errorvalue -1|pop", -1},      {"pop", 0},
        {"push 1|call 3", 0},         {"push 1|ret", 0},              {"push -1|sqrt", nan},
        {"push 100|log", 2},          {"push 1|ln", 0},               {"push 0|ln", nan},
        {"push 1000|exp", nan},       {"PUSH 1.5", 1.5},              {"push 1| ;note|push 2", 2},
        {"pushreg 32", 0},            {"push 1|push 1e-39|/", nan},   {"push 1|push 1e-37|/", 1e37},
        {"push 4|inv", 0.25},         {"push 0|inv", nan},            {"push -3|abs", 3},
        {"push 3|sqr", 9},            {"push 1|push 2|swap|-", 1},    {"push 1|swap", 0},
        {"pi", 3.141592653589793},    {"e", 2.718281828459045},       {"push 1|push 2|clearstack", 0},
        {"push 1|+", 0},              {"push 9|sqrt", 3},             {"push 0|cos", 1},
        {"push 0|sin|push 0|tan|+", 0}, {"push 5|popreg 3|pushreg 3", 5}, {"popreg 3", 0},
        {"push 1|spline 0", 0},       {"push 7|;comment at the end", 7},
    };
    for (const Case& c : cases) {
        const double r = Eval(c.text);
        // NaN is unequal even to itself, so it needs a branch of its own.
        if (std::isnan(c.result))
            EXPECT_TRUE(std::isnan(r)) << c.text << " gave " << r;
        else
            EXPECT_DOUBLE_EQ(r, c.result) << c.text;
    }
}

TEST(Formula, PiAndEHaveTheirExactBits) {
    // EXPECT_DOUBLE_EQ accepts values a few bits apart; comparing the bit patterns does not.
    EXPECT_EQ(std::bit_cast<uint64_t>(Eval("pi")), 0x400921fb54442d18u);
    EXPECT_EQ(std::bit_cast<uint64_t>(Eval("e")), 0x4005bf0a8b145769u);
}

TEST(Formula, SyntaxErrorsReportInstructionAndColumn) {
    struct Case {
        const char* text;
        int instruction;
        int column;
    };
    // Both numbers count from 1, and the column starts anew after each bar. Spaces count, so "
    // pish 2" fails at column 2, and an empty instruction counts as well. A surplus argument is
    // reported where it stands, except after a keyword that takes none, where the keyword's own
    // column is given.
    const Case cases[] = {
        {"push 1 x", 1, 8},      {"push 1|pish 2", 2, 1},   {"push 1| pish 2", 2, 2},
        {"nothing", 1, 1},       {"push 1||  bad", 3, 3},   {"pushreg 1 2", 1, 11},
        {"pop x", 1, 1},
    };
    for (const Case& c : cases) {
        Formula f;
        EXPECT_FALSE(f.Parse(c.text, nullptr)) << c.text;
        EXPECT_EQ(f.GetErrorInstruction(), c.instruction) << c.text;
        EXPECT_EQ(f.GetErrorColumn(), c.column) << c.text;
    }
    Formula f;
    EXPECT_FALSE(f.Parse(nullptr, nullptr));
    EXPECT_EQ(f.GetErrorColumn(), 1);
    EXPECT_EQ(f.GetErrorInstruction(), 1);
    // Instructions before the error stay; a good parse keeps the old position.
    Formula g;
    EXPECT_FALSE(g.Parse("push 2|junk", nullptr));
    EXPECT_FALSE(g.IsEmpty());
    EXPECT_TRUE(g.Parse("push 3", nullptr));
    EXPECT_EQ(g.GetErrorInstruction(), 2);
    EXPECT_EQ(g.Evaluate(nullptr, nullptr), 3);
}

TEST(Formula, RegistersPersistBetweenEvaluations) {
    Formula f;
    // Adds 1 to register 1 and returns it, so each run shows what the last one left.
    ASSERT_TRUE(f.Parse("pushreg 1|push 1|+|popreg 1|pushreg 1", nullptr));
    EXPECT_EQ(f.Evaluate(nullptr, nullptr), 1);
    EXPECT_EQ(f.Evaluate(nullptr, nullptr), 2);
    EXPECT_EQ(f.Evaluate(nullptr, nullptr), 3);
    EXPECT_EQ(f.GetRegister(1, -1), 3);
    // The second argument is returned for a register that does not exist.
    EXPECT_EQ(f.GetRegister(32, -1), -1);

    Formula in;
    ASSERT_TRUE(in.Parse("pushreg0", nullptr));
    // The input is register 0, which the program reads with "pushreg0", written without a space.
    EXPECT_TRUE(in.SetInput(4.5));
    EXPECT_EQ(in.Evaluate(nullptr, nullptr), 4.5);
    // Clear drops the program but keeps the registers.
    in.Clear();
    EXPECT_TRUE(in.IsEmpty());
    EXPECT_EQ(in.GetRegister(0, 0), 4.5);
}

TEST(Formula, VariablesGoThroughTheResolver) {
    Names vars;
    Formula f;
    // Spaces around a name are removed, those inside it are kept, as in "out value".
    ASSERT_TRUE(f.Parse("pushvar speed |push 2|*|popvar  out value |pushvar speed|pushvar speed", &vars));
    EXPECT_EQ(vars.names, (std::vector<std::string>{"speed", "out value", "speed", "speed"}));
    // Index 0 is the first "speed": 21 * 2 goes to index 1. Index 3 is the last "speed", so its 5
    // ends on top of the stack.
    vars.values[0] = 21;
    vars.values[3] = 5;  // every registration is a variable of its own
    EXPECT_EQ(f.Evaluate(&vars, nullptr), 5);
    EXPECT_EQ(vars.values[1], 42);
    std::vector<uint32_t> ids{3};
    // The ids are added to those already in the list, and the result counts just the new ones.
    EXPECT_EQ(f.GetReadVariables(ids), 2u);  // 0 and 2; 3 was there already
    EXPECT_EQ(ids, (std::vector<uint32_t>{3, 0, 2}));
    std::vector<uint32_t> written;
    EXPECT_EQ(f.GetWrittenVariables(written), 1u);

    // A variable that cannot be written fails the evaluation.
    mv::RPNCalcVar none;
    Formula w;
    // The base resolver lets a name be registered but refuses to set it, so the failure comes when
    // the program runs and not when it is parsed.
    ASSERT_TRUE(w.Parse("errorvalue 7|push 1|popvar x", &none));
    EXPECT_EQ(w.Evaluate(&none, nullptr), 7);
    // Variables need a resolver.
    Formula r;
    EXPECT_FALSE(r.Parse("pushvar x", nullptr));
    // A name that does not fit its buffer is a syntax error.
    Formula longName;
    // The name buffer has room for 255 characters and the terminator.
    EXPECT_FALSE(longName.Parse(("pushvar " + std::string(256, 'n')).c_str(), &vars));
    EXPECT_TRUE(longName.Parse(("pushvar " + std::string(255, 'n')).c_str(), &vars));
}

TEST(Formula, PrintsKeywordsArgumentsAndSeparators) {
    Names vars;
    Formula f;
    ASSERT_TRUE(f.Parse("push 3.14159265|pushreg 2|pushvar a:b|pop", &vars));
    char buf[128];
    // Numbers are printed with six significant digits, so a printed program may differ slightly
    // from its source. The separator also follows the last instruction.
    ASSERT_TRUE(f.Print(buf, sizeof buf, &vars, "|"));
    EXPECT_STREQ(buf, "push 3.14159|pushreg 2|pushvar a:b|pop|");
    // Without a resolver a name cannot be looked up and prints as "?".
    ASSERT_TRUE(f.Print(buf, sizeof buf, nullptr, "; "));
    EXPECT_STREQ(buf, "push 3.14159; pushreg 2; pushvar ?; pop; ");
    ASSERT_TRUE(f.Print(buf, 6, &vars, "|"));
    EXPECT_STREQ(buf, "push ");  // cut silently
    EXPECT_FALSE(f.Print(buf, 0, &vars, "|"));
    EXPECT_FALSE(f.Print(buf, sizeof buf, &vars, nullptr));
}

TEST(Formula, IndexArgumentsWrapAndFailOnlyWhenRun) {
    Formula f;
    // Parsing accepts any index; -1 becomes the largest 32-bit value, and the store fails when
    // run, giving 0 instead of 1.
    ASSERT_TRUE(f.Parse("push 1|popreg -1", nullptr));
    EXPECT_EQ(f.GetProgram()->back().index, 0xFFFFFFFFu);
    EXPECT_EQ(f.Evaluate(nullptr, nullptr), 0);
    Formula big;
    ASSERT_TRUE(big.Parse("pushreg 99999999999", nullptr));
    // Too large a number ends at the maximum too. Keeping its low 32 bits would have given
    // 1215752191.
    EXPECT_EQ(big.GetProgram()->back().index, 0xFFFFFFFFu);
}

TEST(Formula, SplineLooksUpTheCurve) {
    mv::SplineCurveSet curves;
    // Two points, (0, 0) and (10, 20). Looking up 15 goes on past the last point with the same
    // slope of 2, which gives 30.
    curves.SetText(2, L"0;0|10;20");
    Formula f;
    ASSERT_TRUE(f.Parse("push 15|spline 2", nullptr));
    EXPECT_DOUBLE_EQ(f.Evaluate(nullptr, &curves), 30);
    EXPECT_EQ(f.Evaluate(nullptr, nullptr), 0);  // no curve set
    Formula g;
    // There is no curve 10, so the program's own error value comes back.
    ASSERT_TRUE(g.Parse("errorvalue 5|push 1|spline 10", nullptr));
    EXPECT_EQ(g.Evaluate(nullptr, &curves), 5);
}
