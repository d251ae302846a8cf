// The two catalogues of the second family as the program ships them: they
// load without a message in both languages, and the numbering, groups and
// access levels follow each variant's rules.
#include "documents/propertynames.h"
#include "pendaro/pendarotemplates.h"
#include "pendaroguifixture.h"
#include "texts/apptexts.h"

#include <gtest/gtest.h>

namespace {

using pendarogui::Language;
using pendarogui::PendaroTest;

// Loads the two parameter catalogues of the second family and compares their texts, units,
// numbering, access levels and added items with fixed expectations. Building a catalogue object
// fills data held per class, which stays built until Invalidate() is called, so the language has
// to be chosen first and the old data dropped before new objects are made. The helper keeps that
// order for English and German and hands both catalogues to the test's lambda. Tests that do not
// depend on the language create the objects directly.
class Catalogues : public PendaroTest {
protected:
    // Both catalogues read afresh in each language, handed to `look`.
    template <typename Look>
    static void InEachLanguage(Look look) {
        for (Language language : {Language::English, Language::German}) {
            SCOPED_TRACE(static_cast<int>(language));
            pendarogui::UseLanguage(language);
            PendaroParameterTemplates::Invalidate();
            PendaroEParameterTemplates::Invalidate();
            PendaroParameterTemplates plain;
            PendaroEParameterTemplates e;
            look(language, plain, e);
        }
        // English is put back for whatever runs next. A fatal assertion inside `look` leaves only
        // the lambda, so this line is still reached.
        pendarogui::UseLanguage(Language::English);
    }
};

TEST_F(Catalogues, BothLoadQuietlyWithEveryStateTextInEachLanguage) {
    InEachLanguage([&](Language language, PendaroParameterTemplates& plain, PendaroEParameterTemplates& e) {
        // Each box collected so far becomes a failure with its own text, so a loading problem
        // shows its message and not just a count.
        for (const pendarogui::Shown& box : Boxes())
            ADD_FAILURE() << box.message;
        for (int32_t n = 0; n <= 8; ++n) {
            EXPECT_NE(plain.GetStateText(n), "?") << n;
            EXPECT_NE(e.GetStateText(n), "?") << n;
        }
        // Error 17 has a text and 79 has none, which gives "?". From 80 on, and for states from 9
        // on, the expected answer is the E8001 text with the number in it, as checked below.
        EXPECT_NE(plain.GetErrorText(17), "?");
        EXPECT_EQ(plain.GetErrorText(79), "?") << "no text for it in the table";
        const wxString motor = plain.GetTemplateVector().GetString(0x20009, prop::kLabel);
        EXPECT_EQ(motor, language == Language::German ? "Motorfrequenz" : "Motor frequency");
        EXPECT_EQ(plain.GetGroupName(1), language == Language::German ? "Erweiterte Parameter" : "Extended parameters");
    });
    PendaroParameterTemplates plain;
    EXPECT_EQ(plain.GetStateText(9), apptext::ErrorE8001.GetText("9"));
    EXPECT_EQ(plain.GetErrorText(80), apptext::ErrorE8001.GetText("80"));
}

// A speed is written in min⁻¹ in either catalogue and language, as the
// speed scaling writes it; no other spelling of the unit is left.
TEST_F(Catalogues, ASpeedHasOneUnitText) {
    // The unit holds characters outside ASCII, so it is converted from UTF-8 explicitly; a plain
    // narrow literal would go through the locale's conversion.
    const wxString speedUnit = wxString::FromUTF8("min⁻¹");
    InEachLanguage([&](Language, PendaroParameterTemplates& plain, PendaroEParameterTemplates& e) {
        EXPECT_EQ(plain.GetTemplateVector().GetString(0x2000A, prop::kUnit), speedUnit);
        EXPECT_EQ(e.GetTemplateVector().GetString(0x2006E, prop::kUnit), speedUnit);
        for (const mvx::ParameterObjectVector* v : {&plain.GetTemplateVector(), &e.GetTemplateVector()})
            for (size_t i = 0; i < v->GetCount(); ++i) {
                const wxString unit = v->GetString(v->GetIdAt(i), prop::kUnit);
                // The comparison is with the whole unit text, over every id of both catalogues, so
                // one leftover spelling anywhere fails and the id is printed in hex.
                for (const char* other : {"min-1", "rpm", "1/min", "U/min"})
                    EXPECT_NE(unit, other) << std::hex << v->GetIdAt(i);
            }
    });
}

TEST_F(Catalogues, NumberGroupAndLevelFollowTheVariantsRules) {
    struct Case {
        bool e;
        uint32_t id;
        const char* number;
        int32_t group;  // -1: none
        int32_t groupIndex;
        int32_t read;  // -1: as the table gave it
        int32_t write;
    };
    // The low 16 bits of an id carry the number. In the plain variant 0x20406 has 1030 there,
    // field 1 of parameter 30, and its group index is 30 * 10 + 1 = 301. In the other variant
    // 0x2012D has 301, read as P3-01, with group index 3010. Ids starting with 6 get 500 added:
    // 0x60803 has 2051, field 2 of 51, so 500 + 510 + 2 = 1012.
    const Case cases[] = {
        {false, 0x20007, "P-07", 0, 70, -1, -1},  // g <= 14: levels from the table
        {false, 0x2000E, "P-14", 0, 140, -1, -1},       {false, 0x2000F, "P-15", 1, 150, 3, 3},
        {false, 0x20032, "P-50", 1, 500, 3, 3},         {false, 0x20033, "P-51", 2, 510, 3, 3},
        {false, 0x20406, "P-30[1]", 1, 301, 3, 3},  // field 1 of parameter 30
        {false, 0x603FD, "P00-21[1]", -1, 711, -1, -1}, {false, 0x60004, "P00-04", -1, 540, -1, -1},
        {true, 0x2012D, "P3-01", 3, 3010, 2, 2},        {true, 0x20389, "P9-05", 9, 9050, 4, 4},
        {true, 0x20259, "P6-01", 6, 6010, 4, 4},        {true, 0x202BD, "P7-01", 7, 7010, 4, 4},
        {true, 0x20321, "P8-01", 8, 8010, 2, 2},        {true, 0x60803, "P0-51[2]", -1, 1012, 4, -1},
        {true, 0x60031, "P0-49", -1, 990, 2, -1},       {true, 0x60032, "P0-50", -1, 1000, 4, -1},
    };
    PendaroParameterTemplates plain;
    PendaroEParameterTemplates e;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const mvx::ParameterObjectVector& v = c.e ? e.GetTemplateVector() : plain.GetTemplateVector();
        // Fatal, because the property checks below say nothing useful about an id the table does
        // not have.
        ASSERT_TRUE(v.Contains(c.id)) << "the table names it";
        EXPECT_EQ(v.GetString(c.id, prop::kKestroId), c.number);
        EXPECT_TRUE(v.HasProperty(c.id, prop::kLabel));
        if (c.group >= 0) {
            EXPECT_EQ(v.GetLong(c.id, prop::kGroup, -1), c.group);
        }
        // The default of -1 differs from every expected group index, so a missing property fails
        // here too.
        EXPECT_EQ(v.GetLong(c.id, prop::kGroupIndex, -1), c.groupIndex);
        if (c.read >= 0) {
            EXPECT_EQ(v.GetLong(c.id, prop::kPwlRd, -1), c.read);
        }
        if (c.write >= 0) {
            EXPECT_EQ(v.GetLong(c.id, prop::kPwlWr, -1), c.write);
        }
    }
}

TEST_F(Catalogues, ControlItemsAndHexStatusWordsAreAddedToTheTable) {
    PendaroParameterTemplates plain;
    PendaroEParameterTemplates e;
    // The same ids are checked in both catalogues, so these items do not depend on the variant;
    // those that do follow after the loop.
    for (mvx::ParameterObjectVector* v : {&plain.GetTemplateVector(), &e.GetTemplateVector()}) {
        EXPECT_EQ(v->GetString(0xD005D, prop::kLabel), "Setpoint") << "the table's label stays";
        EXPECT_TRUE(v->GetBool(0xD005D, L"permit zero"));
        EXPECT_EQ(v->GetLong(0xD005E, prop::kPwlWr), 2);
        EXPECT_TRUE(v->GetString(0xD005C, L"bitmap_file").EndsWith("controlstop.png"));
        EXPECT_EQ(v->GetLong(0x70102, prop::kPrec), 1);
        EXPECT_EQ(v->GetLong(0x50032, prop::kPwlRd), 4);
        EXPECT_EQ(v->GetLong(0x50006, prop::kPwlRd), 2);
    }
    mvx::ParameterObjectVector& a = plain.GetTemplateVector();
    EXPECT_TRUE(a.GetBool(0x607E5, L"display int as hex"));
    EXPECT_EQ(a.GetLong(0x603FE, prop::kPrec), 4);
    // Zero is the expected setting, so the default is -1 to tell a stored zero from a property
    // that was never set.
    EXPECT_EQ(a.GetLong(0x2000A, L"value_tolerable", -1), 0);
    mvx::ParameterObjectVector& b = e.GetTemplateVector();
    EXPECT_TRUE(b.GetBool(0x60FD3, L"display int as hex"));
    EXPECT_EQ(b.GetLong(0x2006E, L"value_tolerable", -1), 0);
}

TEST_F(Catalogues, EachIsBuiltOnItsOwnAndListsItsActualValues) {
    {
        // The inner scope ends this object before its class is invalidated. Building one catalogue
        // must leave the other unbuilt, and that is checked in both directions.
        PendaroParameterTemplates plain;
        EXPECT_TRUE(PendaroParameterTemplates::IsBuilt());
        EXPECT_FALSE(PendaroEParameterTemplates::IsBuilt());
        mvx::IdList ids;
        plain.GetActualValueIds(ids, -1);
        EXPECT_NE(std::find(ids.begin(), ids.end(), 0x70058u), ids.end()) << "group 7 with a group index";
        EXPECT_NE(std::find(ids.begin(), ids.end(), 0x60001u), ids.end());
    }
    PendaroParameterTemplates::Invalidate();
    PendaroEParameterTemplates e;
    EXPECT_FALSE(PendaroParameterTemplates::IsBuilt());
    mvx::IdList ids;
    e.GetActualValueIds(ids, 12345);
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(ids.empty());
    // The kind of an id is in its upper 16 bits: 0x60031 >> 16 is 6.
    for (uint32_t id : ids)
        EXPECT_EQ(id >> 16, 6u) << std::hex << id;
}

}  // namespace
