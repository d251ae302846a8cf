/*
 * Tests a document that is held as an XML tree and stored in a scrambled container. A kind, made
 * of a type code, a type value and a key byte, is given to the constructor; it sets the root
 * element and is used again for writing and reading the file. The cases go through Save and Load
 * for the round trip, through the container's static Read and Write to see or plant the raw text,
 * and through Python's zip module to check the stored bytes without the code under test.
 */
#include "files/encodedxmlfile.h"

#include "core/parameterlistxml.h"
#include "core/value.h"
#include "filetestutil.h"
#include "platform/textencoding.h"

#include <gtest/gtest.h>

using filetest::TempDir;
using xmlkit::XmlNode;

namespace {
mvxEncodedFile ScopeKind() {
    mvxEncodedFile d;
    d.typeCode = "*TS*";
    d.typeValue = "KestroScope";
    d.keyByte = 0x77;
    return d;
}
}  // namespace

TEST(EncodedXml, NewDocumentIsTheRootOfItsKind) {
    EXPECT_EQ(mvxEncodedXMLFile(mvxEncodedFile()).root.ToString(), "<Device type=\"Unknown\"/>\n");
    mvxEncodedXMLFile f(ScopeKind());
    EXPECT_EQ(f.root.ToString(), "<Device type=\"KestroScope\"/>\n");
    EXPECT_EQ(f.typeCode, "*TS*");
}

TEST(EncodedXml, SaveAndLoadKeepElementsAttributesAndEscapes) {
    TempDir dir;
    // An XML reader may turn a raw tab or line feed in an attribute into a space, so both have to
    // be stored as character references to come back unchanged.
    const wxString tricky = "a&b<c>d\te\nf\"g'h";
    mvxEncodedXMLFile out(ScopeKind());
    // AddChild returns a handle onto the element inside the tree, so what is added through list
    // and p is part of out.root when it is saved.
    XmlNode list = out.root.AddChild("parameterlist");
    XmlNode p = list.AddChild("parameter");
    p.AddAttribute("id", "#0000000a");
    p.AddAttribute("note", tricky);
    list.AddChild("parameter").AddAttribute("id", "#000000ff");
    ASSERT_EQ(out.Save(dir.Path("s.kstscope")).code, 0);

    wxString stored;
    // Read gives the decoded text without parsing it. The compared start ends before the two
    // quotes, so their escaping is covered only by the round trip below.
    ASSERT_EQ(mvxEncodedFile::Read(dir.Path("s.kstscope"), ScopeKind(), stored).code, 0);
    EXPECT_TRUE(stored.StartsWith("<Device type=\"KestroScope\">\n <parameterlist>\n  <parameter id=\"#0000000a\" note=\"a&amp;b&lt;c&gt;d&#09;e&#10;f"))
        << "no declaration, the kit's indented form: " << stored;

    mvxEncodedXMLFile in(ScopeKind());
    ASSERT_EQ(in.Load(dir.Path("s.kstscope")).code, 0);
    EXPECT_EQ(in.root.ToString(), out.root.ToString());
    EXPECT_EQ(in.root.GetChild("parameterlist").GetChild("parameter").GetAttribute("note"), tricky);
}

TEST(EncodedXml, ParseFailuresGiveCode13WithTheReaderNumber) {
    TempDir dir;
    // Reader number 0 means success and makes the expected code 0; others make it 13. A root is no
    // proof of success: the third text lacks its end tag and fails, yet its root is delivered. The
    // first text shows that a lower-case root name is accepted.
    struct Case {
        const char* text;
        int reader;
        bool rootDelivered;
    } cases[] = {
        {"<device type=\"x\"><a/></device>", 0, true},
        {"<Other type=\"x\"/>", xmlkit::XmlErrorFirstTagNotFound, false},
        {"<Device type=\"x\"><a/>", xmlkit::XmlErrorMissingEndTag, true},
        {"", xmlkit::XmlErrorEmpty, false},
    };
    for (const Case& c : cases) {
        // Write takes the text unparsed, so broken XML sits in a valid container and the failure
        // comes from the parser.
        ASSERT_EQ(mvxEncodedFile::Write(dir.Path("x"), ScopeKind(), c.text).code, 0);
        mvxEncodedXMLFile f(ScopeKind());
        const mvxEncodedFile::Result r = f.Load(dir.Path("x"));
        EXPECT_EQ(r.code, c.reader ? 13 : 0) << c.text;
        EXPECT_EQ(r.extra, uint32_t(c.reader)) << c.text;
        EXPECT_EQ(!f.root.IsEmpty(), c.rootDelivered) << c.text;
        if (c.reader == xmlkit::XmlErrorFirstTagNotFound) {
            EXPECT_EQ(f.parseErrorLine, 0);
            EXPECT_EQ(f.parseErrorColumn, 0);
        }
    }
}

TEST(EncodedXml, ReadFailureLeavesAnEmptyDocumentOfItsKind) {
    TempDir dir;
    mvxEncodedXMLFile f(ScopeKind());
    // This child has to vanish: a failed Load resets the tree to the bare root of the kind instead
    // of keeping earlier content.
    f.root.AddChild("stale");
    EXPECT_EQ(f.Load(dir.Path("missing")).code, 5);
    EXPECT_EQ(f.root.ToString(), "<Device type=\"KestroScope\"/>\n");
}

TEST(EncodedXml, ErrorTexts) {
    EXPECT_EQ(mvxEncodedXMLFile::GetErrorText("C:\\data\\test", 13, 7),
              "E10601 XML decode failure (7d). File = 'C:\\data\\test'");
    const wxString open = mvxEncodedXMLFile::GetErrorText("f", 3, 2);
    // The rest of the text is the system's own wording for error 2, so just the start is compared.
    EXPECT_TRUE(open.StartsWith("E10203 Unable to open file 'f'!\nSystem error #00000002H - '")) << open;
    EXPECT_EQ(mvxEncodedXMLFile::GetErrorText("f", mvxEncodedFile::Result{9, 0}), "E10210 Invalid file header. File = 'f'!");
}

TEST(EncodedXml, ParameterFileHoldsTheListAsUtf16WithByteOrderMark) {
    if (!filetest::HavePython())
        GTEST_SKIP();
    TempDir dir;
    mvx::ParameterObjectVector v;
    v.Create(10);
    v.SetProperty(10, wxS("value"), mv::Value(1.5));
    v.SetProperty(10, wxS("group"), mv::Value(int32_t(2)));
    v.Create(255);
    mvxEncodedFile kind;
    kind.typeCode = "*TN*";
    kind.typeValue = "Kestro";
    kind.keyByte = 0x3C;
    mvxEncodedXMLFile f(kind);
    ASSERT_TRUE(mvx::WriteParameterList(f.root, v));
    ASSERT_EQ(f.Save(dir.Path("p.kst")).code, 0);
    const wxString expected =
        "<Device type=\"Kestro\">\n <parameterlist>\n  <parameter id=\"#0000000a\">\n   <property-map>\n"
        "    <property key=\"value\" type=\"double\" value=\"1.5\"/>\n"
        "    <property key=\"group\" type=\"long\" value=\"2\"/>\n   </property-map>\n  </parameter>\n"
        "  <parameter id=\"#000000ff\"/>\n </parameterlist>\n</Device>\n";
    // Behind a header of 11 bytes lies a zip archive with its bytes XORed with the key byte, 0x3C
    // as set above.
    filetest::WriteBytes(dir.Path("p.zip"), filetest::Unscramble(filetest::ReadBytes(dir.Path("p.kst")), 11, 0x3C));
    filetest::WriteBytes(dir.Path("want.bin"), textenc::ToUtf16LE(expected, true));
    // In Python a comparison that yields False exits with 0, so 0 means that the archived bytes
    // equal want.bin, byte-order mark included.
    EXPECT_EQ(filetest::Run("python3 -c \"import zipfile,sys; sys.exit(zipfile.ZipFile('" + dir.Path("p.zip").ToStdString() +
                            "').read('file.xml') != open('" + dir.Path("want.bin").ToStdString() + "','rb').read())\""),
              0);

    mvxEncodedXMLFile in(kind);
    ASSERT_EQ(in.Load(dir.Path("p.kst")).code, 0);
    mvx::ParameterObjectVector back;
    ASSERT_TRUE(mvx::ReadParameterList(in.root, back));
    EXPECT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.GetDouble(10, wxS("value")), 1.5);
}
