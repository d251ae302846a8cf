/*
 * Checks how a ParameterObjectVector is written to a parameterlist element and read back.
 * WriteParameterList adds the list to a node made by the caller; ReadParameterList fills a vector
 * from such a node, creating objects or updating those present. The reader's bool reports entries
 * it could not take over while the vector may still have gained others, so the tests on faulty
 * input look at both.
 */
#include "core/parameterlistxml.h"

#include "core/value.h"

#include <gtest/gtest.h>

#include <clocale>

using mvx::ParameterObjectVector;

using xmlkit::XmlNode;

namespace {

// Ids are written as # and eight lower-case hex digits, so 10 is #0000000a. An object without
// properties still gets its parameter element, and int32_t is named long.
const char* kWorkedExample =
    "<Device type=\"Kestro\">\n"
    " <parameterlist>\n"
    "  <parameter id=\"#0000000a\">\n"
    "   <property-map>\n"
    "    <property key=\"value\" type=\"double\" value=\"1.5\"/>\n"
    "    <property key=\"group\" type=\"long\" value=\"2\"/>\n"
    "   </property-map>\n"
    "  </parameter>\n"
    "  <parameter id=\"#000000ff\"/>\n"
    " </parameterlist>\n"
    "</Device>\n";

// Must stay in step with kWorkedExample, which two tests compare with the text written from this
// content.
void FillExample(ParameterObjectVector& v) {
    v.Create(10);
    v.SetProperty(10, wxS("value"), mv::Value(1.5));
    v.SetProperty(10, wxS("group"), mv::Value(int32_t(2)));
    v.Create(255);
}

XmlNode Root() {
    XmlNode root = XmlNode::CreateTop("Device");
    root.AddAttribute("type", "Kestro");
    return root;
}

// ASSERT macros return without a value and so cannot be used in this function; a parse error is
// recorded with EXPECT and the test goes on with the returned node.
XmlNode Parse(const wxString& text) {
    xmlkit::XmlResults res;
    XmlNode root = XmlNode::Parse(text, "Device", &res);
    EXPECT_EQ(res.error, 0) << text;
    return root;
}

}  // namespace

TEST(ParameterListXml, WritesTheWorkedExampleExactly) {
    ParameterObjectVector v;
    FillExample(v);
    XmlNode root = Root();
    ASSERT_TRUE(mvx::WriteParameterList(root, v));
    EXPECT_EQ(root.ToString(), kWorkedExample);
}

TEST(ParameterListXml, IdListSelectsAndAnEmptyVectorWritesAnEmptyList) {
    ParameterObjectVector v;
    FillExample(v);
    const mvx::IdList only255{255};
    XmlNode root = Root();
    ASSERT_TRUE(mvx::WriteParameterList(root, v, &only255));
    EXPECT_EQ(root.ToString(),
              "<Device type=\"Kestro\">\n <parameterlist>\n  <parameter id=\"#000000ff\"/>\n </parameterlist>\n</Device>\n");

    ParameterObjectVector empty;
    XmlNode e = Root();
    // The empty list element matters, because reading a document that has no list returns false.
    ASSERT_TRUE(mvx::WriteParameterList(e, empty));
    EXPECT_EQ(e.ToString(), "<Device type=\"Kestro\">\n <parameterlist/>\n</Device>\n");
}

TEST(ParameterListXml, ReadsBackEveryTypeAsNew) {
    // Some values probe the edges of their types: -9000000000 needs more than 32 bits,
    // 18000000000000000000 is above INT64_MAX, and the string holds markup characters, a tab and a
    // newline, which an XML parser would turn into blanks in an attribute if they were written
    // raw.
    ParameterObjectVector v;
    v.Create(0x20101);
    PropertyMap& p = v.Find(0x20101)->GetProperties();
    p.Set(wxS("d"), mv::Value(0.1));
    p.Set(wxS("f"), mv::Value(2.5f));
    p.Set(wxS("i64"), mv::Value(int64_t(-9000000000LL)));
    p.Set(wxS("u64"), mv::Value(uint64_t(18000000000000000000ULL)));
    p.Set(wxS("s"), mv::Value(wxString("a&b<c>\t\"x\"\n")));
    p.Set(wxS("b"), mv::Value(true));
    p.Set(wxS("l"), mv::Value(int32_t(-7)));
    p.Set(wxS("ul"), mv::Value(uint32_t(0xFFFFFFFF)));
    p.Set(wxS("n"), mv::Value());
    XmlNode root = Root();
    ASSERT_TRUE(mvx::WriteParameterList(root, v));

    ParameterObjectVector back;
    ASSERT_TRUE(mvx::ReadParameterList(Parse(root.ToString()), back));
    ASSERT_EQ(back.GetCount(), 1u);
    const PropertyMap& q = back.Find(0x20101)->GetProperties();
    ASSERT_EQ(q.GetCount(), p.GetCount());
    for (size_t i = 0; i < p.GetCount(); ++i) {
        EXPECT_EQ(q.GetEntry(i)->GetName(), p.GetEntry(i)->GetName());
        EXPECT_EQ(q.GetEntry(i)->GetValue().GetType(), p.GetEntry(i)->GetValue().GetType()) << p.GetEntry(i)->GetName();
        EXPECT_EQ(q.GetEntry(i)->GetValue().ToString(), p.GetEntry(i)->GetValue().ToString());
        EXPECT_EQ(q.GetEntry(i)->GetState(), PropertyMap::New);
    }
}

TEST(ParameterListXml, NamesInOtherLetterCaseAndTheOlderForm) {
    ParameterObjectVector v;
    // "#0x1b" shows that the digits may carry a 0x. Type and value placed on the parameter itself,
    // the older form, end up in a property named value, here 2.5 under id 27.
    ASSERT_TRUE(mvx::ReadParameterList(
        Parse("<Device><ParameterList><PARAMETER ID=\"#0000001A\"><Property-Map>"
              "<Property KEY=\"x\" TYPE=\"Double\" VALUE=\"0.5\"/></Property-Map></PARAMETER>"
              "<parameter id=\"#0x1b\" type=\"double\" value=\"2.5\"/></ParameterList>"
              "<parameterlist><parameter id=\"#00000099\"/></parameterlist></Device>"),
        v));
    ASSERT_EQ(v.GetCount(), 2u) << "only the first list is read";
    EXPECT_EQ(v.GetDouble(26, wxS("x")), 0.5);
    EXPECT_EQ(v.GetValue(26, wxS("x"), mv::Value()).GetType(), mv::TypeDouble);
    EXPECT_EQ(v.GetDouble(27, wxS("value")), 2.5);
}

// What a file holds that cannot be taken over as stored: the reader goes
// on with the rest but answers false, and never invents a parameter.
TEST(ParameterListXml, EntriesThatCannotBeTakenOverAreReported) {
    // objects includes the good parameter 7 that each document also holds. It is 1 where the id
    // cannot be read and no object is made, and 2 where at most a property fails, because the
    // object itself is kept. #100000000 is 2 to the power of 32: cut to 32 bits it would be id 0,
    // which the Contains(0) check rules out.
    struct Case {
        const char* name;
        const char* parameter;
        bool ok;
        size_t objects;
    } cases[] = {
        {"good", "<parameter id=\"#00000005\"/>", true, 2},
        {"id_not_hex", "<parameter id=\"#xyz\"/>", false, 1},
        {"id_trailing_text", "<parameter id=\"#12zz\"/>", false, 1},
        {"id_beyond_32_bits", "<parameter id=\"#100000000\"/>", false, 1},
        {"id_empty", "<parameter id=\"#\"/>", false, 1},
        {"unknown_type", "<parameter id=\"#00000005\"><property-map><property key=\"v\" type=\"complex\" value=\"1\"/></property-map></parameter>", false, 2},
        {"unreadable_value", "<parameter id=\"#00000005\"><property-map><property key=\"v\" type=\"long\" value=\"abc\"/></property-map></parameter>", false, 2},
        {"value_out_of_range", "<parameter id=\"#00000005\"><property-map><property key=\"v\" type=\"uint8\" value=\"300\"/></property-map></parameter>", false, 2},
        {"refused_key", "<parameter id=\"#00000005\"><property-map><property key=\"*\" type=\"long\" value=\"1\"/></property-map></parameter>", false, 2},
        {"older_form_bad_value", "<parameter id=\"#00000005\" type=\"double\" value=\"x\"/>", false, 2},
        {"null_is_a_type", "<parameter id=\"#00000005\"><property-map><property key=\"v\" type=\"null\" value=\"\"/></property-map></parameter>", true, 2},
    };
    for (const Case& c : cases) {
        ParameterObjectVector v;
        const wxString text = wxString("<Device><parameterlist>") + c.parameter +
                              "<parameter id=\"#00000007\"><property-map><property key=\"k\" type=\"long\" value=\"3\"/>"
                              "</property-map></parameter></parameterlist></Device>";
        EXPECT_EQ(mvx::ReadParameterList(Parse(text), v), c.ok) << c.name;
        EXPECT_EQ(v.GetCount(), c.objects) << c.name;
        EXPECT_FALSE(v.Contains(0)) << c.name;
        EXPECT_EQ(v.GetLong(7, wxS("k")), 3) << c.name << ": the entries after it are read";
    }
}

TEST(ParameterListXml, MissingListOrHashEndsTheRead) {
    ParameterObjectVector v;
    EXPECT_FALSE(mvx::ReadParameterList(Parse("<Device><other/></Device>"), v));
    // A missing # stops the read at that entry: object 1, read before it, stays, and 3 is not
    // taken in. An id such as #xyz merely loses its own entry.
    EXPECT_FALSE(mvx::ReadParameterList(
        Parse("<Device><parameterlist><parameter id=\"#00000001\"/><parameter id=\"00000002\"/>"
              "<parameter id=\"#00000003\"/></parameterlist></Device>"),
        v));
    EXPECT_TRUE(v.Contains(1));
    EXPECT_FALSE(v.Contains(2));
    EXPECT_FALSE(v.Contains(3));
}

TEST(ParameterListXml, ExistingObjectsAreUpdatedWithMode3) {
    ParameterObjectVector v;
    v.Create(10);
    v.SetProperty(10, wxS("value"), mv::Value(1.5));
    v.SetProperty(10, wxS("group"), mv::Value(int32_t(9)));
    // Gives both properties a known state to start from. The read then leaves value clean, as 1.5
    // equals the stored 1.5, and marks group as modified, as it goes from 9 to 2.
    v.Find(10)->MarkClean();
    ASSERT_TRUE(mvx::ReadParameterList(Parse(kWorkedExample), v));
    const PropertyMap& p = v.GetProperties(10);
    EXPECT_EQ(p.Find(wxS("value"))->GetState(), PropertyMap::Clean);
    EXPECT_EQ(p.Find(wxS("group"))->GetState(), PropertyMap::Modified);
    EXPECT_EQ(v.GetLong(10, wxS("group")), 2);
}

TEST(ParameterListXml, DecimalCommaLocaleStillUsesAPoint) {
    const char* oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    const std::string saved = oldLocale ? oldLocale : "C";
    bool haveComma = false;
    // Locale names differ between systems, so several are tried. A failed setlocale changes
    // nothing, so the locale is still the old one when the test is skipped.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            haveComma = true;
            break;
        }
    if (!haveComma)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    ParameterObjectVector v;
    FillExample(v);
    XmlNode root = Root();
    // Results are just collected until the locale is restored. A failing ASSERT returns at once
    // and would leave the decimal comma set for later tests in the same process.
    const bool wrote = mvx::WriteParameterList(root, v);
    ParameterObjectVector back;
    const bool read = mvx::ReadParameterList(root, back);
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(wrote);
    EXPECT_EQ(root.ToString(), kWorkedExample);
    ASSERT_TRUE(read);
    EXPECT_EQ(back.GetDouble(10, wxS("value")), 1.5);
}
