/*
 * Checks the XML tree from both sides: the exact text it writes, and what the parser makes of
 * good, damaged and unreadable input. Nodes are handles on a shared tree, and an empty handle
 * stands for "no such node". Parsing reports through an optional results structure with error
 * number, line and column, and some errors still deliver the part of the tree read so far.
 */
#include "platform/textencoding.h"
#include "platform/xmlnode.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

using xmlkit::XmlNode;
using xmlkit::XmlResults;

TEST(XmlWriter, EmptyRootClosesDirectly) {
    XmlNode root = XmlNode::CreateTop("Device");
    root.AddAttribute("type", "Unknown");
    EXPECT_EQ(root.ToString(), "<Device type=\"Unknown\"/>\n");
    EXPECT_EQ(XmlNode().ToString(), "");
}

TEST(XmlWriter, IndentsOneBlankPerLevelInInsertionOrder) {
    XmlNode root = XmlNode::CreateTop("Device");
    root.AddAttribute("type", "KestroParameter");
    // AddChild returns a handle on the new child, so the calls below build the tree through these
    // handles while root prints the whole of it.
    XmlNode list = root.AddChild("parameterlist");
    XmlNode p = list.AddChild("parameter");
    p.AddAttribute("id", "#00010002");
    // Added as b before a to show that attributes are not sorted.
    p.AddAttribute("b", "2");
    p.AddAttribute("a", "1");
    list.AddChild("parameter").AddText("x<y");
    EXPECT_EQ(root.ToString(),
              "<Device type=\"KestroParameter\">\n"
              " <parameterlist>\n"
              "  <parameter id=\"#00010002\" b=\"2\" a=\"1\"/>\n"
              "  <parameter>x&lt;y</parameter>\n"
              " </parameterlist>\n"
              "</Device>\n");
}

TEST(XmlWriter, EscapesAndReadsBackEveryCharacter) {
    const wxString tricky = "a&b<c>d\te\nf\"g'h\rend";
    XmlNode root = XmlNode::CreateTop("r");
    root.AddAttribute("v", tricky);
    root.AddChild("t").AddText("x&y<z>\t\"");
    wxString text = root.ToString();
    // Tab and line feed are written as references because an XML parser turns raw ones in an
    // attribute value into blanks. The apostrophe can stay, as the value stands in double quotes.
    EXPECT_NE(text.find("a&amp;b&lt;c&gt;d&#09;e&#10;f&quot;g'h"), wxString::npos);
    // In element text the double quote stays as it is, while the tab is still written as a
    // reference.
    EXPECT_NE(text.find("<t>x&amp;y&lt;z&gt;&#09;\"</t>"), wxString::npos);

    XmlResults res;
    XmlNode back = XmlNode::Parse(text, "r", &res);
    ASSERT_EQ(res.error, 0);
    // This also covers the carriage return, which the checks on the written text leave out.
    EXPECT_EQ(back.GetAttribute("v"), tricky);
    EXPECT_EQ(back.GetChild("t").GetText(), "x&y<z>\t\"");
}

TEST(XmlReader, NamesIgnoreLetterCase) {
    XmlResults res;
    XmlNode root = XmlNode::Parse("<device TYPE=\"x\"><Parameter id=\"1\"/><PARAMETER id=\"2\"/></device>", "Device", &res);
    ASSERT_EQ(res.error, 0);
    // Lookup ignores case, but the name keeps the spelling of the source.
    EXPECT_EQ(root.GetName(), "device");
    EXPECT_EQ(root.GetAttribute("type"), "x");
    EXPECT_EQ(root.ChildCount("parameter"), 2);
    EXPECT_EQ(root.GetChild("parameter", 1).GetAttribute("ID"), "2");
    // The index counts from 0 among children of that name, so 2 is one past the end and gives an
    // empty node, not a failure.
    EXPECT_TRUE(root.GetChild("parameter", 2).IsEmpty());
    EXPECT_EQ(root.GetChild(0).GetParent(), root);
}

TEST(XmlReader, DecodesCharacterReferences) {
    // Covers decimal and hexadecimal references as well as named ones: 65 is A and hexadecimal 42
    // is B.
    XmlNode n = XmlNode::Parse("<a v=\"&#65;&#x42;&#09;&quot;&apos;\">&#x263A;</a>", "a", nullptr);
    EXPECT_EQ(n.GetAttribute("v"), "AB\t\"'");
    EXPECT_EQ(n.GetText(), wxString(wxUniChar(0x263A)));
}

TEST(XmlReader, FindsExpectedTopElementBehindOthers) {
    XmlResults res;
    // The declaration, the comment and the element of another name are all passed over until the
    // wanted name turns up.
    XmlNode n = XmlNode::Parse("<?xml version=\"1.0\"?><!-- c --><other/><Wanted a=\"1\"/>", "wanted", &res);
    EXPECT_EQ(res.error, 0);
    EXPECT_EQ(n.GetAttribute("a"), "1");
}

struct BadXmlCase {
    const char* name;
    const char* text;
    int error;
    // Whether a node comes back in spite of the error. In the cases below this holds for a missing
    // or unmatched end tag, where the root had already been opened.
    bool delivers;
    // Counted from 1; the case where the wanted top element is absent expects 0, as there is no
    // place to point at.
    int line;
};

class XmlReaderErrors : public ::testing::TestWithParam<BadXmlCase> {};

TEST_P(XmlReaderErrors, ReportsNumberLineAndColumn) {
    const BadXmlCase& c = GetParam();
    XmlResults res;
    XmlNode n = XmlNode::Parse(wxString::FromUTF8(c.text), "root", &res);
    EXPECT_EQ(res.error, c.error) << xmlkit::XmlErrorText(res.error);
    EXPECT_EQ(!n.IsEmpty(), c.delivers);
    EXPECT_EQ(res.line, c.line);
    EXPECT_FALSE(xmlkit::XmlErrorText(res.error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlReaderErrors,
    ::testing::Values(BadXmlCase{"empty", "", xmlkit::XmlErrorEmpty, false, 1},
                      BadXmlCase{"blank", "  \n ", xmlkit::XmlErrorEmpty, false, 2},
                      BadXmlCase{"missing_first_tag", "<other/>", xmlkit::XmlErrorFirstTagNotFound, false, 0},
                      BadXmlCase{"missing_end_tag", "<root>\n<a>", xmlkit::XmlErrorMissingEndTag, true, 2},
                      BadXmlCase{"unmatched_end_tag", "<root><a></b></root>", xmlkit::XmlErrorUnmatchedEndTag, true, 1},
                      BadXmlCase{"bad_attribute", "<root a=1/>", xmlkit::XmlErrorBadAttribute, false, 1},
                      BadXmlCase{"only_comment", "<!-- x -->", xmlkit::XmlErrorNoElements, false, 1},
                      BadXmlCase{"garbage", "\x01\x02 <<<", xmlkit::XmlErrorSyntax, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlReader, ColumnCountsCharactersNotBytes) {
    XmlResults res;
    XmlNode::Parse(wxString::FromUTF8("<root>\n\xc3\xa4\xc3\xa4<a b=c/></root>"), "root", &res);
    EXPECT_EQ(res.error, xmlkit::XmlErrorBadAttribute);
    EXPECT_EQ(res.line, 2);
    // Column 8 is the unquoted c: two umlauts, then "<a b=" fill columns 1 to 7. Counted in UTF-8
    // bytes it would be 10.
    EXPECT_EQ(res.column, 8);
}

TEST(XmlReader, DeepNestingNeitherCrashesNorRecursesUnbounded) {
    std::string text;
    // 200000 open elements would exhaust the stack if each level cost a nested call. The tree is
    // never closed, so some error is certain, and which one is left open.
    for (int i = 0; i < 200000; ++i)
        text += "<a>";
    XmlResults res;
    XmlNode n = XmlNode::Parse(wxString::FromUTF8(text), "a", &res);
    EXPECT_NE(res.error, 0);
}

TEST(XmlFile, WritesUtf16WithDeclarationAndReadsBack) {
    std::string dir = testenv::MakeTempDir();
    XmlNode root = XmlNode::CreateTop("CustomParameterVector");
    root.AddChild("parameterlist").AddAttribute("k", wxString::FromUTF8("\xc3\xa4\xf0\x9f\x98\x80"));
    wxString path = dir + "/custom.xml";
    ASSERT_TRUE(root.WriteFile(path));
    std::string bytes = testenv::ReadFileBytes(path.ToStdString());
    ASSERT_GE(bytes.size(), 2u);
    // The file starts with the UTF-16 little-endian byte order mark, which has to agree with the
    // encoding named in the declaration.
    EXPECT_EQ(bytes.substr(0, 2), "\xff\xfe");
    EXPECT_NE(textenc::FromUtf16LE(bytes).find("encoding=\"utf-16\""), wxString::npos);

    XmlResults res;
    XmlNode back = XmlNode::ParseFile(path, "customparametervector", &res);
    ASSERT_EQ(res.error, 0);
    EXPECT_EQ(back.GetChild("parameterlist").GetAttribute("k"), wxString::FromUTF8("\xc3\xa4\xf0\x9f\x98\x80"));

    // The results structure is used again after a success, so the call must overwrite the old
    // error of 0.
    XmlNode::ParseFile(dir + "/missing.xml", "x", &res);
    EXPECT_EQ(res.error, xmlkit::XmlErrorFileNotFound);
}

TEST(XmlFile, AFileThatCannotBeReadGivesAnErrorNumberNeverAnException) {
    const std::string dir = testenv::MakeTempDir();
    ASSERT_TRUE(testenv::WriteFileBytes(dir + "/plain.txt", "no markup"));
    struct Case {
        const char* what;
        std::string path;
        int error;
    } cases[] = {
        {"a folder", dir, xmlkit::XmlErrorFileRead},
        {"a folder named like a page", dir + "/.", xmlkit::XmlErrorFileRead},
        // Opens, but its first read fails (nothing is mapped at address 0).
        {"a file whose reading fails", "/proc/self/mem", xmlkit::XmlErrorFileRead},
        {"a missing file", dir + "/missing.xml", xmlkit::XmlErrorFileNotFound},
        {"below a file", dir + "/plain.txt/page.xml", xmlkit::XmlErrorFileNotFound},
        {"an empty name", "", xmlkit::XmlErrorFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from -1 shows that the parser itself writes the zeros expected below, even when
        // it never gets to read any text.
        XmlResults res{-1, -1, -1};
        XmlNode node;
        EXPECT_NO_THROW(node = XmlNode::ParseFile(wxString::FromUTF8(c.path), "schematic", &res));
        EXPECT_TRUE(node.IsEmpty());
        EXPECT_EQ(res.error, c.error) << xmlkit::XmlErrorText(res.error);
        EXPECT_EQ(res.line, 0);
        EXPECT_EQ(res.column, 0);
        // Without a place for the results it fails as quietly.
        EXPECT_NO_THROW(node = XmlNode::ParseFile(wxString::FromUTF8(c.path), "schematic", nullptr));
        EXPECT_TRUE(node.IsEmpty());
    }
}

TEST(XmlNodeHandles, CopiesShareTheTreeAndDetachRemovesChild) {
    XmlNode root = XmlNode::CreateTop("r");
    // Copying a node copies the handle, not the tree, so children added through copy are counted
    // through root.
    XmlNode copy = root;
    XmlNode a = copy.AddChild("a");
    copy.AddChild("b");
    EXPECT_EQ(root.ChildCount(), 2);
    // Detaching takes the node out of its parent but leaves the handle usable: it keeps its name
    // and merely has no parent any more.
    a.Detach();
    EXPECT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.ToString(), "<r>\n <b/>\n</r>\n");
    EXPECT_EQ(a.GetName(), "a");
    EXPECT_TRUE(a.GetParent().IsEmpty());
}
