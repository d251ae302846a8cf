// The dependency rules, formulas and curves of the main-family document,
// on a document without a drive.

#include "comm/comthread.h"
#include "core/formula.h"
#include "documents/kestroparameterobjectvector.h"
#include "kestropeerfixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using doctest::KestroFrameTest;
using doctest::Subscriber;

// Lifts these members of KestroDocument to public, so that a test can set the board type and
// processor name directly, without a drive to report them, and can look into the registered
// formulas and curves.
class RulesDocument : public KestroDocument {
public:
    using KestroDocument::m_applBoardType;
    using KestroDocument::m_formulas;
    using KestroDocument::m_processorName;
    using KestroDocument::m_splineCurves;
};

// Keeps the read requests it is given.
class RequestRecorder : public KestroComThread {
public:
    // Only the id is recorded. Returning true tells the document that the request was accepted,
    // although nothing is sent.
    bool AddRequest(int32_t id, int32_t, uint32_t) override {
        requests.push_back(id);
        return true;
    }
    std::vector<int32_t> requests;
};

// Each test puts the parameters it needs into the document's vector as clean objects, calls
// ApplyDependencyRules with the id that is meant to have changed, and reads the results back from
// the same vector. Rules find their inputs there too, so an input has to be set before the call.
class KestroRules : public KestroFrameTest {
protected:
    void SetUp() override {
        KestroFrameTest::SetUp();
        UseShippedResources();
        doc = NewDocument<RulesDocument>();
    }
    InverterParameterObjectVector& Vector() { return *doc->GetParameterVector(); }
    void AddClean(uint32_t id, doctest::PropertyList properties) { doctest::AddCleanObject(Vector(), id, properties); }
    // Leaves the parameter as if the drive had just confirmed the value. MarkClean must come last,
    // because SetProperty alone leaves an edited value, and the rules pass over a value that is
    // edited but not yet written.
    void SetClean(uint32_t id, double value) {
        AddClean(id, {{"value", mv::Value(value)}, {"value_2", mv::Value(value)}});
        Vector().SetProperty(id, "value", mv::Value(value));
        Vector().MarkClean(id);
    }
    // The default of -999 lies outside the ranges expected here, so a property that was never
    // written fails the check.
    void ExpectRange(uint32_t id, double lo, double hi) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        EXPECT_DOUBLE_EQ(Vector().GetDouble(id, "scale_lo", -999), lo);
        EXPECT_DOUBLE_EQ(Vector().GetDouble(id, "scale_hi", -999), hi);
    }
    // The objects get a value but no scale, so a range found on them later was put there by a
    // rule.
    void AddDisplayed(std::initializer_list<uint32_t> ids) {
        for (uint32_t id : ids)
            AddClean(id, {{"value", mv::Value(0.0)}});
    }
    // m_formulas has one entry for each parameter that a formula reads, so its size is not the
    // number of formulas. A formula that reads three parameters has three entries with the same
    // pointer, which the set counts as one.
    size_t FormulaCount() const {
        std::set<mv::Formula*> unique;
        for (const auto& entry : doc->m_formulas)
            unique.insert(entry.second);
        return unique.size();
    }

    RulesDocument* doc = nullptr;
};

TEST_F(KestroRules, MaximumFrequencyLimitsAndClampsTheSetpoint) {
    AddDisplayed({0x60049});
    struct Case {
        double setpoint;
        double expected;
    } cases[] = {{80.0, 50.0}, {-70.0, -50.0}, {20.0, 20.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setpoint);
        AddClean(0xD005B, {{"value", mv::Value(c.setpoint)}});
        Vector().SetProperty(0xD005B, "value", mv::Value(c.setpoint));
        // A maximum of 0.0 does not give limits of zero: the rule falls back to 50. A setpoint of
        // 80 is then cut to 50, one of -70 to -50, and 20 stays as it is.
        SetClean(0x20001, 0.0);
        doc->ApplyDependencyRules(0x20001);
        EXPECT_DOUBLE_EQ(Vector().GetDouble(0xD005B, "limit_lo"), -50.0);
        EXPECT_DOUBLE_EQ(Vector().GetDouble(0xD005B, "limit_hi"), 50.0);
        EXPECT_DOUBLE_EQ(Vector().GetDouble(0xD005B, "value"), c.expected);
        ExpectRange(0x60049, -50.0, 50.0);
    }
    // An edited, not yet written value changes nothing.
    Vector().SetProperty(0x20001, "value", mv::Value(60.0));
    doc->ApplyDependencyRules(0x20001);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0xD005B, "limit_hi"), 50.0);
}

TEST_F(KestroRules, MotorDataGiveTheDisplayRanges) {
    AddDisplayed({0x60061, 0x60064, 0x60065, 0x6004A, 0x6004B, 0x60062});
    // With 0.0 in 0x20147 there is nothing to derive a range from, so the fixed ranges of 10 and
    // 50 are expected.
    SetClean(0x20147, 0.0);
    doc->ApplyDependencyRules(0x20147);
    ExpectRange(0x60061, -10.0, 10.0);
    ExpectRange(0x60064, -10.0, 10.0);
    ExpectRange(0x60065, -50.0, 50.0);
    SetClean(0x20147, 2.0);
    SetClean(0x20149, 1500.0);
    doc->ApplyDependencyRules(0x20149);
    // 3 / 157, about 0.0191. The factor is 6.28 and not a more exact two pi: the comparison allows
    // only rounding differences, so a change of the constant in the rule shows up here.
    const double torque = 2.0 * 1.5 / (1500.0 * 6.28 / 60.0);
    ExpectRange(0x60065, -torque, torque);
    // Zero would be the divisor of the torque, so the range returns to the fixed 50.
    SetClean(0x20149, 0.0);
    doc->ApplyDependencyRules(0x20149);
    ExpectRange(0x60065, -50.0, 50.0);
    // 123.0 gives an upper end of 500 and not 1.5 * 123 = 184.5, whereas 400.0 below gives 600 for
    // both displays.
    SetClean(0x20144, 123.0);
    doc->ApplyDependencyRules(0x20144);
    ExpectRange(0x6004A, 0.0, 500.0);
    SetClean(0x20146, 400.0);
    doc->ApplyDependencyRules(0x20146);
    ExpectRange(0x6004B, 0.0, 600.0);
    ExpectRange(0x60062, 0.0, 600.0);
}

TEST_F(KestroRules, StartCurrentFollowsTheMotorTypeOnlyForKnownTypes) {
    AddClean(0x2016F, {{"value", mv::Value(50.0)}});
    // 3.0 is a type without a start current of its own, so the 50.0 already there must survive.
    // 2.0 replaces it with 200.0.
    SetClean(0x20170, 3.0);
    doc->ApplyDependencyRules(0x20170);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x2016F, "value"), 50.0);
    SetClean(0x20170, 2.0);
    doc->ApplyDependencyRules(0x20170);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x2016F, "value"), 200.0);
}

TEST_F(KestroRules, ActiveDataSetIsReadOnlyWhereTheDriveReportsIt) {
    // The recorder takes the place of a live connection. The document gets the raw pointer through
    // AttachComThread; the test keeps it only to look at the requests and does not delete it.
    auto* thread = new RequestRecorder;
    doc->SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10"));
    doc->AttachComThread(thread);
    doc->SetReady();
    SetClean(0x2008A, 1.0);
    doc->m_processorName = L"MC/PC";
    // The low word is the minor version: 0x59 is 89 and 0x5A is 90. So 3.89 must ask nothing and
    // 3.90 is the first version expected to ask for 0x700C2.
    doc->SetDeviceVersion(0x30059);
    doc->ApplyDependencyRules(0x2008A);
    EXPECT_TRUE(thread->requests.empty());
    doc->SetDeviceVersion(0x3005A);
    doc->ApplyDependencyRules(0x2008A);
    EXPECT_EQ(thread->requests, std::vector<int32_t>{0x700C2});
    // Without data-set selection nothing is asked.
    thread->requests.clear();
    SetClean(0x2008A, 0.0);
    doc->ApplyDependencyRules(0x2008A);
    EXPECT_TRUE(thread->requests.empty());
}

TEST_F(KestroRules, ProcessInputScalesFromItsRangeParameters) {
    AddDisplayed({0x90001, 0x60090});
    SetClean(0x20019, 1.0);
    SetClean(0x2001A, 20.0);
    SetClean(0x2001B, 100.0);
    SetClean(0x20068, 0.0);
    SetClean(0x20069, 10.0);
    // The input runs from 0 to 10, so 20 and 100 percent are 2.0 and 10.0. The process value rises
    // from 0 to 10 between them: the slope is 10 / (10 - 2) = 1.25 and the intercept 0 - 1.25 * 2
    // = -2.5. The lower limit is the 2.0.
    doc->ApplyDependencyRules(0x2001A);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x90005, "phys slop"), 1.25);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x90005, "phys yintercept"), -2.5);
    EXPECT_EQ(Vector().GetLong(0x90005, "prec"), 2);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x90005, "limit_lo"), 2.0);
    ExpectRange(0x90005, 0.0, 10.0);
    ExpectRange(0x90001, -10.0, 10.0);

    // Both ends at 50 percent leave a width of zero to divide by. The slope is then 1.0, and the
    // line goes through the upper point: input 5 gives process value 10, hence an intercept of 5.
    SetClean(0x2001A, 50.0);
    SetClean(0x2001B, 50.0);
    doc->ApplyDependencyRules(0x2001B);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x90005, "phys slop"), 1.0);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x90005, "phys yintercept"), 10.0 - 5.0);
    // No upper process value: no meaningful number of decimals.
    SetClean(0x20069, 0.0);
    doc->ApplyDependencyRules(0x20069);
    // The default of -1 tells a written 0 from a missing property.
    EXPECT_EQ(Vector().GetLong(0x90005, "prec", -1), 0);
}

TEST_F(KestroRules, SecondAnalogInputOnlyOnBoardsThatHaveIt) {
    SetClean(0x20022, 2.0);
    // The board without the input goes first: once the rule has created 0x90006, its absence could
    // no longer be checked.
    doc->m_applBoardType = 1;
    doc->ApplyDependencyRules(0x20022);
    EXPECT_FALSE(Vector().Contains(0x90006));
    doc->m_applBoardType = 3;
    doc->ApplyDependencyRules(0x20022);
    EXPECT_TRUE(Vector().Contains(0x90006));
    ExpectRange(0x90002, 0.0, 20.0);
}

TEST_F(KestroRules, FormulaIdShorthandsAndItsReadParameters) {
    SetClean(0x2001A, 4.0);
    SetClean(0x20001, 3.0);
    SetClean(0x30001, 2.0);
    // The formula works on a stack: 4 * 3 + 2 = 14. "#" introduces a hexadecimal id and "##" is
    // the parameter that carries the formula.
    AddClean(0x20150, {{"value", mv::Value(0.0)},
                       {"formula", mv::Value("pushvar #2001A|pushvar #20001|*|pushvar #30001|+|popvar ##")}});
    doc->SetUpFormulas();
    EXPECT_EQ(doc->m_formulas.size(), 3u);
    EXPECT_EQ(FormulaCount(), 1u);
    for (uint32_t id : {0x2001Au, 0x20001u, 0x30001u})
        EXPECT_TRUE(Vector().GetBool(id, "has_dependent")) << std::hex << id;
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x20150, "value"), 14.0);
    // 196609 is 0x30001 in decimal. The two group 2 parameters that the formula also reads are not
    // listed.
    EXPECT_EQ(Vector().GetString(0x20150, "request_ids"), "196609");
    // Setting up again must replace the entries, not add to them.
    doc->SetUpFormulas();
    EXPECT_EQ(doc->m_formulas.size(), 3u);

    // A change of what it reads computes it again and tells its viewers.
    Subscriber viewer;
    doc->Subscribe(&viewer, 1, 0x20150);
    EXPECT_EQ(doc->SetParameterProperty(0x2001A, "value", mv::Value(10.0), false, nullptr, 0), 0);
    // 10 * 3 + 2 = 32. The value is there as soon as the call returns, while the viewer is told
    // through the event loop and has to be waited for.
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x20150, "value"), 32.0);
    EXPECT_TRUE(guitest::WaitFor([&] { return viewer.count > 0; }));
    // A computed result does not count as an edit by the user.
    EXPECT_FALSE(Vector().IsModified(0x20150));
}

TEST_F(KestroRules, FormulaOfGroup2ParametersNeedsNoLiveReads) {
    SetClean(0x20001, 3.0);
    AddClean(0x20151, {{"value", mv::Value(0.0)}, {"formula", mv::Value("pushvar #20001|popvar ##")}});
    doc->SetUpFormulas();
    EXPECT_FALSE(Vector().HasProperty(0x20151, "request_ids"));
    // A formula that reads nothing is not kept.
    AddClean(0x20152, {{"value", mv::Value(0.0)}, {"formula", mv::Value("push 1|popvar ##")}});
    doc->SetUpFormulas();
    // Formulas are filed under the parameters they read, so one that only pushes a constant has no
    // entry. The one left belongs to 0x20001.
    EXPECT_EQ(doc->m_formulas.size(), 1u);
}

TEST_F(KestroRules, FormulasThatLeadBackToThemselvesAreRefused) {
    SetClean(0x20001, 1.0);
    // Directly: reads what it writes.
    AddClean(0x20160, {{"value", mv::Value(0.0)}, {"formula", mv::Value("pushvar ##|push 1|+|popvar ##")}});
    // Through another: 0x20161 from 0x20162 and back.
    AddClean(0x20161, {{"value", mv::Value(0.0)}, {"formula", mv::Value("pushvar #20162|push 1|+|popvar ##")}});
    AddClean(0x20162, {{"value", mv::Value(0.0)}, {"formula", mv::Value("pushvar #20161|push 1|+|popvar ##")}});
    // And one that is fine.
    AddClean(0x20163, {{"value", mv::Value(0.0)}, {"formula", mv::Value("pushvar #20001|push 2|*|popvar ##")}});
    doc->SetUpFormulas();
    // Two messages for three refused formulas: the loop of 0x20161 and 0x20162 is reported once,
    // not again from its other end.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E545 ")) << Shown()[0].message;
    EXPECT_TRUE(Shown()[0].message.Contains("0x20160 -> 0x20160")) << Shown()[0].message;
    EXPECT_TRUE(Shown()[1].message.Contains("0x20161 -> 0x20162 -> 0x20161")) << Shown()[1].message;
    EXPECT_EQ(FormulaCount(), 1u);
    // The rules run without recursion and compute the good one.
    SetClean(0x20001, 4.0);
    doc->ApplyDependencyRules(0x20001);
    doc->ApplyDependencyRules(0x20161);
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x20163, "value"), 8.0);
}

TEST_F(KestroRules, FormulaCycleMetWhileTheRulesRunIsCutOnce) {
    SetClean(0x20001, 1.0);
    AddClean(0x20171, {{"value", mv::Value(0.0)}});
    doc->SetUpFormulas();
    // Registered one by one, the formulas escape the check of the list.
    doc->RegisterFormula(L"pushvar 0x20001|push 1|+|popvar 0x20171", 0x20171);
    doc->RegisterFormula(L"pushvar 0x20171|popvar 0x20001", 0x20001);
    Vector().MarkClean(nullptr);
    doc->ApplyDependencyRules(0x20001);
    // The second run meets the same loop, but the message must not be shown again.
    doc->ApplyDependencyRules(0x20001);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E546 ")) << Shown()[0].message;
}

TEST_F(KestroRules, CurvesComeFromCurveParametersOutsideTheSimulatorGroup) {
    SetClean(0x20001, 5.0);
    AddClean(0x201F0, {{"spline_index", mv::Value(2u)}, {"spline_data_points", mv::Value("0;0|10;20")}});
    AddClean(0x120001, {{"spline_index", mv::Value(3u)}, {"spline_data_points", mv::Value("0;0|10;30")}});
    // Points without a spline_index belong to no curve.
    AddClean(0x201F1, {{"spline_data_points", mv::Value("0;0|10;40")}});
    AddClean(0x20180, {{"value", mv::Value(0.0)}, {"formula", mv::Value("pushvar #20001|spline 2|popvar ##")}});
    AddClean(0x20181, {{"value", mv::Value(0.0)}, {"formula", mv::Value("pushvar #20001|spline 3|popvar ##")}});
    doc->SetUpFormulas();
    EXPECT_EQ(doc->m_splineCurves.GetCurve(2)->GetPointCount(), 2u);
    // The curve of a skipped index can still be fetched; it just has no points.
    EXPECT_EQ(doc->m_splineCurves.GetCurve(3)->GetPointCount(), 0u);
    doc->ApplyDependencyRules(0x20001);
    EXPECT_NEAR(Vector().GetDouble(0x20180, "value"), 10.0, 1e-9);
    // 15.0 is what the points of 0x120001 would give for 5.0, halfway to 30. Curve 2 gives 10.0 in
    // the same way, halfway to 20.
    EXPECT_NE(Vector().GetDouble(0x20181, "value"), 15.0);
}

}  // namespace
