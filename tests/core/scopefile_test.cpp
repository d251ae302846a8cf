/*
 * Checks how a scope model is written to an XML tree and read back. OneChannel gives the writer a
 * small known recording, whose text is compared whole and, in another test, read into a store of a
 * different shape. For the reader, Xml builds a document from valid defaults in which a test
 * replaces single parts, and Read parses it and hands the tree to ReadScopeFile.
 */
#include "core/scopefile.h"

#include <gtest/gtest.h>

using mv::ScopeRawData;
using mvx::ScopeData;
using xmlkit::XmlNode;

namespace {

// One channel with ID 7, marker 0, rows (0x10, 1.0) and (0x20, -2.0).
struct OneChannel {
    ScopeRawData raw{2, 1, false};
    ScopeData data{&raw};
    // Capacity and row count are both 2, so the buffer is exactly full. No marker is set, so the
    // default 0 appears in the written file.
    OneChannel() {
        data.SetChannelID(0, 7);
        raw.GetRecordBuffer().AddRow({1.0}, 0x10);
        raw.GetRecordBuffer().AddRow({-2.0}, 0x20);
        data.SetChannelInfo(0, ScopeChannelInfo("Speed", "rpm", 1, wxColour(0x12, 0x34, 0x56)));
    }
};

// The defaults describe one channel and two rows, so items must hold two rows to be accepted.
// Arguments go into the text unescaped and must already be valid inside XML.
wxString Xml(const wxString& items, const wxString& info = "MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\"",
             const wxString& channelInfo = "name=\"a\" unit=\"V\" perdiv=\"\" precision=\"2\" color=\"#FF0000\"",
             const wxString& rootAttrs = "SampleInterval=\"0.5\"") {
    return "<Doc><ScopeRoot " + rootAttrs + "><ChannelInfoList><ChannelInfo " + channelInfo +
           "/></ChannelInfoList><RawData><RawDataInfo " + info +
           "><ChannelIDList><ChannelID ID=\"7\"/></ChannelIDList></RawDataInfo><Samples SampleItems=\"" + items +
           "\"/></RawData></ScopeRoot></Doc>";
}

// False means either that the text did not parse or that the tree was refused; the result does not
// tell which.
bool Read(const wxString& xml, ScopeData& data) {
    XmlNode doc = XmlNode::Parse(xml, "Doc", nullptr);
    return !doc.IsEmpty() && mvx::ReadScopeFile(doc, data);
}

}  // namespace

TEST(ScopeFile, WritesTheExactTree) {
    OneChannel s;
    XmlNode doc = XmlNode::CreateTop("Doc");
    ASSERT_TRUE(mvx::WriteScopeFile(doc, s.data));
    EXPECT_TRUE(mvx::IsScopeFile(doc));
    // A row is its stamp in hexadecimal, then each value as the 16 hexadecimal digits of its
    // double's bits: 1.0 is 3ff0000000000000 and -2.0 is c000000000000000. Every item ends in a
    // semicolon, the last one too.
    EXPECT_EQ(doc.ToString(),
              "<Doc>\n"
              " <ScopeRoot SampleInterval=\"0.02\">\n"
              "  <ChannelInfoList>\n"
              "   <ChannelInfo name=\"Speed\" unit=\"rpm\" perdiv=\"\" precision=\"1\" color=\"#123456\"/>\n"
              "  </ChannelInfoList>\n"
              "  <RawData>\n"
              "   <RawDataInfo MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\">\n"
              "    <ChannelIDList>\n"
              "     <ChannelID ID=\"7\"/>\n"
              "    </ChannelIDList>\n"
              "   </RawDataInfo>\n"
              "   <Samples SampleItems=\"10;3ff0000000000000;20;c000000000000000;\"/>\n"
              "  </RawData>\n"
              " </ScopeRoot>\n"
              "</Doc>\n");
}

TEST(ScopeFile, RoundTripRestoresRowsInfosAndDefaults) {
    OneChannel s;
    s.data.SetComment("bench <run>");
    s.raw.SetInvalidID(-5);  // also every ID
    s.data.SetChannelID(0, -7);
    XmlNode doc = XmlNode::CreateTop("Doc");
    mvx::WriteScopeFile(doc, s.data);

    // The target starts with other counts, a queue and another time base, so matching values can
    // only come from the read, which resizes the store and puts the time base back to its default.
    ScopeRawData raw(4, 3, true);
    ScopeData back(&raw);
    back.SetTimePerDiv(5);
    XmlNode parsed = XmlNode::Parse(doc.ToString(), "Doc", nullptr);
    ASSERT_TRUE(mvx::ReadScopeFile(parsed, back));
    EXPECT_EQ(raw.GetChannelCount(), 1u);
    EXPECT_EQ(raw.GetCapacity(), 2u);
    EXPECT_EQ(raw.GetInvalidID(), -5);
    EXPECT_EQ(raw.GetChannelID(0), -7);
    EXPECT_EQ(raw.GetStamp(0), 0x10u);
    EXPECT_EQ(raw.GetValue(0, 1, 0), -2.0);
    EXPECT_EQ(back.GetComment(), "bench <run>");
    EXPECT_EQ(back.GetChannelInfo(0).GetName(), "Speed");
    EXPECT_EQ(back.GetChannelInfo(0).GetColour(), wxColour(0x12, 0x34, 0x56));
    EXPECT_EQ(back.GetState(), ScopeData::Stopped);
    EXPECT_EQ(back.GetTimePerDiv(), 0.1);
    EXPECT_FALSE(back.GetAutoScale());
    EXPECT_EQ(back.GetScalePerDiv(0), 1);  // values 1 and -2 fit the default scale
}

TEST(ScopeFile, CommentOnlyWhenSet) {
    OneChannel s;
    XmlNode doc = XmlNode::CreateTop("Doc");
    mvx::WriteScopeFile(doc, s.data);
    // An unset comment leaves no attribute, and the reader must take its absence as an empty
    // comment.
    EXPECT_FALSE(doc.GetChild("ScopeRoot").HasAttribute("Comment"));
    ScopeRawData raw(1, 1, false);
    ScopeData back(&raw);
    ASSERT_TRUE(Read(doc.ToString(), back));
    EXPECT_EQ(back.GetComment(), "");
}

TEST(ScopeFile, SampleItemsMustMatchExactly) {
    struct Case {
        const char* items;
        bool ok;
    };
    // Two rows of one channel need 2 * (1 + 1) = 4 items, a stamp and a value for each row.
    const Case cases[] = {
        {"10;3ff0000000000000;20;c000000000000000;", true},
        {" 10; 3ff0000000000000;0x20;c000000000000000;", true},  // blanks before items, 0x prefix
        {"10;3ff0000000000000;20;", false},                       // one item too few
        {"10;3ff0000000000000;20;c000000000000000;1;", false},    // one too many
        {"10;3ff0000000000000;20;c000000000000000", false},       // no final ';'
        {"10 ;3ff0000000000000;20;c000000000000000;", false},     // blank before ';'
        {"10;3ff0000000000000;20;c000000000000000;x", false},     // text after the last ';'
        {"10;3ff0000000000000;2g;c000000000000000;", false},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps earlier rows out. Its capacity of 1 is too small for two
        // rows, so a successful read has to enlarge it.
        ScopeRawData raw(1, 1, false);
        ScopeData data(&raw);
        EXPECT_EQ(Read(Xml(c.items), data), c.ok) << c.items;
    }
}

TEST(ScopeFile, CountsAndAttributesAreChecked) {
    const char* items2 = "1;0;2;0;";
    struct Case {
        wxString xml;
        bool ok;
        const char* what;
    };
    // A count equal to the capacity passes and one above it fails. 4000000000 still fits 32 bits
    // unsigned and is refused all the same, whereas 99999999999 does not fit. 4294967295 is 2^32 -
    // 1, which as a signed 32-bit number is -1.
    const Case cases[] = {
        {Xml(items2, "MaxNoOfSamples=\"1\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\""), false, "rows above capacity"},
        {Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"4294967295\""), true, "full buffer, marker -1"},
        {Xml(items2, "MaxNoOfSamples=\"4000000000\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\""), false, "huge capacity"},
        {Xml("", "MaxNoOfSamples=\"0\" NoOfSamples=\"0\" NoOfChannels=\"1\" InvalidID=\"0\""), false, "no row storage"},
        {Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\""), false, "no InvalidID"},
        {Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"-2\" NoOfChannels=\"1\" InvalidID=\"0\""), false, "negative count"},
        {Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"99999999999\" NoOfChannels=\"1\" InvalidID=\"0\""), false, "count beyond 32 bits"},
        {Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\"",
             "name=\"a\" perdiv=\"\" precision=\"2\" color=\"#FF0000\""), false, "no unit"},
        {Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\"",
             "name=\"a\" unit=\"V\" perdiv=\"\" precision=\"2\" color=\"nocolour\""), false, "bad colour"},
        {Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\"",
             "name=\"a\" unit=\"V\" perdiv=\"\" precision=\"2\" color=\"#FF0000\"", "SampleInterval=\"fast\""), true, "bad interval"},
    };
    for (const Case& c : cases) {
        ScopeRawData raw(1, 1, false);
        ScopeData data(&raw);
        EXPECT_EQ(Read(c.xml, data), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(data.GetSampleCount(), 2u) << c.what;
        }
    }
    ScopeRawData raw(1, 1, false);
    ScopeData data(&raw);
    EXPECT_FALSE(Read("<Doc><Other/></Doc>", data));
    // The loop sees only that a bad interval is accepted; this read shows that the value falls
    // back to 0.02, the interval of a new model. It reuses the model of the refused read, which
    // must still be able to load a file.
    ASSERT_TRUE(Read(Xml(items2, "MaxNoOfSamples=\"2\" NoOfSamples=\"2\" NoOfChannels=\"1\" InvalidID=\"0\"",
                         "name=\"a\" unit=\"V\" perdiv=\"\" precision=\"2\" color=\"#FF0000\"", "SampleInterval=\"fast\""),
                     data));
    EXPECT_EQ(data.GetSampleInterval(), 0.02);
}
