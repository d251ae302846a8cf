/*
 * Checks the descriptors of the encoded file kinds and the detection that picks one of them from a
 * file's header. A table pairs each maker function with the tag, the type value and the detection
 * result expected of it, and the first two tests walk through it. One compares the makers with a
 * default descriptor, the other writes a small file of each kind and has it detected. The last
 * test uses paths that cannot be recognised and expects an error text and an unchanged descriptor.
 */
#include "documents/kestrofileformats.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Kind {
    mvxEncodedFile (*make)();
    const char* tag;
    const char* typeValue;
    // Only the sign is tested; the numbers 0 to 3 are compared with nothing.
    int detected;  // -1: never recognised
};
const Kind kKinds[] = {
    {MakeKestroMotorParameterFileFormat, "*TM*", "KestroMotorParameter", 0},
    {MakeKestroFileFormat, "*TN*", "Kestro", 1},
    {MakeKestroParameterUpdateFileFormat, "*U2*", "KestroParameterUpdate", 2},
    {MakeKestroScopeFileFormat, "*TS*", "KestroScope", 3},
    {MakePendaroFileFormat, "*TP*", "Pendaro", -1},
};

TEST(FileFormats, EachKindHasItsTagTypeAndAKeyOfItsOwn) {
    const mvxEncodedFile defaults;
    // Starts with the container's default key, so a kind that merely kept the default fails too.
    std::set<uint8_t> keys{defaults.keyByte};
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.tag);
        const mvxEncodedFile f = k.make();
        EXPECT_EQ(f.typeCode, k.tag);
        EXPECT_EQ(f.typeValue, k.typeValue);
        EXPECT_TRUE(keys.insert(f.keyByte).second) << int(f.keyByte);
        // Everything else is the container's.
        EXPECT_EQ(f.GetEntryName(), defaults.GetEntryName());
        EXPECT_EQ(f.GetRootName(), defaults.GetRootName());
        EXPECT_EQ(f.GetMagic(), defaults.GetMagic());
        // The same descriptor every time.
        EXPECT_EQ(k.make().keyByte, f.keyByte);
    }
}

TEST(FileFormats, DetectionGoesByTheTagAlone) {
    const std::string dir = testenv::MakeTempDir();
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.tag);
        // Another kind's key and extension do not matter: only the header is read.
        const wxString path = wxString::FromUTF8(dir + "/file.other");
        mvxEncodedFile writer = k.make();
        // The XOR always changes the byte, so the file never carries the Pendaro key.
        writer.keyByte = MakePendaroFileFormat().keyByte ^ 0x11;
        ASSERT_EQ(mvxEncodedFile::Write(path, writer, "<Device/>").code, 0);
        // Starts as the kind that is never recognised, so another tag can only come from the
        // detection.
        mvxEncodedFile found = MakePendaroFileFormat();
        found.typeValue = "untouched";
        wxString error = "untouched";
        EXPECT_EQ(DetectKestroFileFormat(path, found, &error), k.detected >= 0);
        // A well-formed file with an unlisted tag gives false but no error text.
        EXPECT_EQ(error, "untouched");
        if (k.detected >= 0) {
            EXPECT_EQ(found.typeCode, k.tag);
            EXPECT_EQ(found.keyByte, k.make().keyByte);
        } else {
            EXPECT_EQ(found.typeValue, "untouched");
        }
    }
}

TEST(FileFormats, UnreadableFilesAreNotRecognisedAndSayWhy) {
    const std::string dir = testenv::MakeTempDir();
    // The tag is a known one, but the characters before it are wrong, and that alone must refuse
    // the file.
    testenv::WriteFileBytes(dir + "/magic.kst", "mvXDPV9*TN*rest of the file");
    const std::pair<std::string, const char*> cases[] = {
        {dir + "/missing.kst", "E10200 File '"},
        {dir + "/magic.kst", "E10208 Invalid type. File = '"},
        {dir, "E10211"},
    };
    for (const auto& [path, text] : cases) {
        SCOPED_TRACE(path);
        mvxEncodedFile found = MakePendaroFileFormat();
        wxString error;
        EXPECT_FALSE(DetectKestroFileFormat(wxString::FromUTF8(path), found, &error));
        EXPECT_TRUE(error.StartsWith(text)) << error;
        EXPECT_EQ(found.typeCode, "*TP*");
        // The error text is optional: null is allowed.
        EXPECT_FALSE(DetectKestroFileFormat(wxString::FromUTF8(path), found, nullptr));
    }
}

}  // namespace
