/*
 * Checks that RPN formulas can name object properties as variables. Register splits a name into an
 * object id and a property and returns an index; a parsed formula then reads and writes the
 * ParameterObjectVector through those variables.
 */
#include "core/parameterobjectrpncalcvar.h"
#include "core/parameterobjectvector.h"
#include "core/value.h"

#include <gtest/gtest.h>

using mvx::ParameterObjectRPNCalcVar;

// Ids follow C notation: 0x10 is 16 and 010 is 8. The first colon ends the id, and "value" is the
// default property. A refused name uses up no index.
TEST(ParameterObjectRPNCalcVar, NamesSplitIntoIdAndProperty) {
    ParameterObjectRPNCalcVar vars(nullptr);
    EXPECT_EQ(vars.Register("17"), 0);
    EXPECT_EQ(vars.Register("0x10:minimum"), 1);
    EXPECT_EQ(vars.Register("abc"), -1);
    EXPECT_EQ(vars.Register("010:a:b"), 2);
    EXPECT_EQ(vars.Register("17"), 3);  // every call appends
    EXPECT_EQ(vars.Register("12x:value"), -1);
    EXPECT_EQ(vars.GetVariables()[0].property, "value");
    EXPECT_EQ(vars.GetObjectId(1), 16u);
    EXPECT_EQ(vars.GetVariables()[1].property, "minimum");
    EXPECT_EQ(vars.GetObjectId(2), 8u);
    EXPECT_EQ(vars.GetVariables()[2].property, "a:b");
    EXPECT_EQ(vars.GetObjectId(9), 0u);
}

TEST(ParameterObjectRPNCalcVar, FormulaReadsAndWritesParameters) {
    mvx::ParameterObjectVector objects;
    ASSERT_TRUE(objects.CreateWithProperty(0x10002, L"value", mv::Value(2.5)));
    ASSERT_TRUE(objects.Create(0x10003));
    ParameterObjectRPNCalcVar vars(&objects);
    mv::Formula f;
    // Computes 2.5 * 4 = 10, stores it in a property that did not exist before, then reads it back
    // as the result.
    ASSERT_TRUE(f.Parse("pushvar 0x10002|push 4|*|popvar 0x10003:result|pushvar 0x10003:result", &vars));
    EXPECT_EQ(f.Evaluate(&vars, nullptr), 10);
    EXPECT_EQ(objects.GetDouble(0x10003, L"result"), 10);
    EXPECT_EQ(vars.Get(-1), 0.0);
    EXPECT_FALSE(vars.Set(7, 1.0));

    mv::Formula missing;
    // The failed write makes Evaluate return the errorvalue 3 instead of the pushed 1.
    ASSERT_TRUE(missing.Parse("errorvalue 3|push 1|popvar 0x99", &vars));
    EXPECT_EQ(missing.Evaluate(&vars, nullptr), 3);  // no object with that id
    char buf[64];
    f.Print(buf, sizeof buf, &vars, "|");
    EXPECT_STREQ(buf, "pushvar ?|push 4|*|popvar ?|pushvar ?|");
}
