/*
 * Checks files that hold a readable header, made of magic and type code, followed by a scrambled
 * zip archive with the text as its one entry. Tests write real files into a TempDir and read them
 * back, or unscramble them, change some bytes and scramble them again to reach a certain failure.
 * Reader and writer must agree on type code and key, which is why both get the same descriptor. A
 * Result carries a code and, where the system refused a call, its error number in extra. Two tests
 * lower limits of the whole process and put them back before checking.
 */
#include "files/encodedfile.h"

#include "filetestutil.h"
#include "platform/textencoding.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>

using filetest::ReadBytes;
using filetest::TempDir;
using filetest::WriteBytes;
using Result = mvxEncodedFile::Result;

namespace {

// Fills in a descriptor whose magic stays at the default of 7 characters. With a type code of 4
// characters the header is 11 bytes long, the number that appears as an offset in the tests below.
mvxEncodedFile Kind(const char* typeCode = "*TN*", uint8_t key = 0x3C) {
    mvxEncodedFile d;
    d.typeCode = typeCode;
    d.typeValue = "Kestro";
    d.keyByte = key;
    return d;
}

// Writes the low byte first, as zip does: 60 becomes 3C 00 00 00. It overwrites in place, so four
// bytes must exist from pos on.
void PutLe32(std::string& s, size_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[pos + i] = char((v >> (8 * i)) & 0xFF);
}

// Rewrites the recorded uncompressed size of the entry in the local and
// the central header of a container file.
void SetRecordedSize(const wxString& path, const mvxEncodedFile& d, uint32_t size) {
    const size_t header = d.magic.length() + d.typeCode.length();
    std::string file = ReadBytes(path);
    std::string zip = filetest::Unscramble(file, header, d.keyByte);
    // This signature starts an entry of the central directory, where the uncompressed size lies at
    // offset 24. In the local header at the start of the archive it lies at offset 22.
    const size_t central = zip.find(std::string("PK\1\2", 4));
    ASSERT_NE(central, std::string::npos);
    PutLe32(zip, central + 24, size);
    if (!(zip[6] & 0x08)) {  // sizes in the local header only without a data descriptor
        PutLe32(zip, 22, size);
    }
    // Data and checksum stay as they were, so the recorded size is the one thing that is wrong.
    // The header is put back unchanged.
    WriteBytes(path, filetest::Scramble(zip, file.substr(0, header), d.keyByte));
}

}  // namespace

TEST(Container, RoundTripsTextsOfEveryKind) {
    TempDir dir;
    // Covers an empty text, plain ASCII, characters of several lengths including one that needs a
    // surrogate pair in UTF-16, and a text far longer than the others.
    const wxString texts[] = {
        "",
        "<Device type=\"Kestro\"/>\n",
        wxString::FromUTF8("Grüße \xE2\x82\xAC and \xF0\x9F\x98\x80 & <x> \t\n"),
        wxString('x', 200000),
    };
    const mvxEncodedFile kinds[] = {Kind("*TN*", 0x3C), Kind("*TS*", 0xC3), Kind("", 0x00), mvxEncodedFile()};
    for (const mvxEncodedFile& d : kinds)
        for (const wxString& text : texts) {
            // The same path serves all rounds, so from the second round on Write replaces an
            // existing file.
            const wxString path = dir.Path("doc.kst");
            ASSERT_EQ(mvxEncodedFile::Write(path, d, text).code, 0);
            // Starts with other content, so that the empty text proves that Read has stored its
            // result.
            wxString back = "unchanged";
            const Result r = mvxEncodedFile::Read(wxFileName(path), d, back);
            ASSERT_EQ(r.code, 0) << d.typeCode;
            EXPECT_EQ(back, text);
            // The header is compared in the raw file, as it is not scrambled.
            EXPECT_EQ(ReadBytes(path).substr(0, 7 + d.typeCode.length()), ("mvXDPV1" + d.typeCode).ToStdString());
        }
    EXPECT_EQ(dir.Listing(), "doc.kst;") << "no temporary file stays behind";
}

// Python's zipfile acts as an independent reader. A mistake made alike in Write and Read would
// pass the round trip but fail here.
TEST(Container, UnscrambledPayloadIsAStandardZipArchive) {
    if (!filetest::HavePython())
        GTEST_SKIP() << "python3 with zipfile is needed as independent reader";
    TempDir dir;
    const mvxEncodedFile d = Kind("*TM*", 0x5B);
    const wxString text = wxString::FromUTF8("<Device type=\"Kestro\">\n <a b=\"ü\"/>\n</Device>\n");
    ASSERT_EQ(mvxEncodedFile::Write(dir.Path("m.kstmot"), d, text).code, 0);
    WriteBytes(dir.Path("plain.zip"), filetest::Unscramble(ReadBytes(dir.Path("m.kstmot")), 11, 0x5B));
    // The entry holds the text as UTF-16 with the low byte first and a byte-order mark in front,
    // so the expected bytes are made the same way.
    WriteBytes(dir.Path("expected.bin"), textenc::ToUtf16LE(text, true));

    const std::string zip = (dir.Path("plain.zip")).ToStdString();
    ASSERT_EQ(filetest::Run("python3 -m zipfile -t '" + zip + "' >/dev/null"), 0);
    // The archive must hold one entry, carry the entry name again as its comment and use deflate.
    // A failed assert ends Python with a non-zero status, which the test sees as the result of
    // Run.
    const std::string check =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.namelist() == ['file.xml'], z.namelist()\n"
        "assert z.comment == b'file.xml', z.comment\n"
        "i = z.getinfo('file.xml')\n"
        "assert i.compress_type == zipfile.ZIP_DEFLATED\n"
        "assert z.read('file.xml') == open(sys.argv[2], 'rb').read()\n";
    WriteBytes(dir.Path("check.py"), check);
    EXPECT_EQ(filetest::Run("python3 '" + dir.Path("check.py").ToStdString() + "' '" + zip + "' '" +
                            dir.Path("expected.bin").ToStdString() + "'"),
              0);
    // A second reader, used where it is installed; its absence is no failure.
    if (filetest::Run("command -v unzip >/dev/null") == 0) {
        EXPECT_EQ(filetest::Run("unzip -tq '" + zip + "' >/dev/null"), 0);
    }
}

TEST(Container, EmptyTextStoresTheByteOrderMarkOnly) {
    if (!filetest::HavePython())
        GTEST_SKIP();
    TempDir dir;
    ASSERT_EQ(mvxEncodedFile::Write(dir.Path("e"), Kind(), "").code, 0);
    WriteBytes(dir.Path("e.zip"), filetest::Unscramble(ReadBytes(dir.Path("e")), 11, 0x3C));
    // sys.exit receives the result of the comparison: False ends with status 0, True, meaning
    // different bytes, with status 1.
    EXPECT_EQ(filetest::Run("python3 -c \"import zipfile,sys; sys.exit(zipfile.ZipFile('" +
                            dir.Path("e.zip").ToStdString() + "').read('file.xml') != b'\\xff\\xfe')\""),
              0);
}

// Every failure of reading, each from a file crafted to reach it.
struct ReadFailure {
    const char* name;
    int32_t code;
    // Gets the path of a good file just written with d and damages it in place. A plain function
    // pointer is enough because the lambdas in the table capture nothing.
    void (*craft)(const wxString& path, const mvxEncodedFile& d);
};

void PrintTo(const ReadFailure& f, std::ostream* os) { *os << f.name; }

class ContainerReadFailure : public ::testing::TestWithParam<ReadFailure> {};

// Writes a good file, lets the case spoil it, then reads. The caller's text must survive failures
// that show up late, while the entry is being unpacked, as well as early ones.
TEST_P(ContainerReadFailure, GivesItsCodeAndLeavesTheText) {
    TempDir dir;
    const mvxEncodedFile d = Kind();
    const wxString path = dir.Path("broken.kst");
    // The text has 24 characters, so the entry is 2 + 24 * 2 = 50 bytes long. The sizes 60 and 10
    // recorded by two of the cases lie on either side of it.
    ASSERT_EQ(mvxEncodedFile::Write(path, d, "<Device type=\"Kestro\"/>\n").code, 0);
    GetParam().craft(path, d);
    wxString text = "unchanged";
    const Result r = mvxEncodedFile::Read(path, d, text);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(text, "unchanged");
}

// The codes tell how far reading came: 5 to 7 concern the file itself, 8 and 9 the header, 10 an
// archive that cannot be opened, 11 an entry that does not unpack to what is recorded, 12 a
// recorded size that cannot be used. The case names become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Crafted, ContainerReadFailure,
    ::testing::Values(
        ReadFailure{"missing", 5, [](const wxString& p, const mvxEncodedFile&) { wxRemoveFile(p); }},
        ReadFailure{"folder", 6,
                    [](const wxString& p, const mvxEncodedFile&) {
                        // The file has to go first, since a folder cannot be created under a name
                        // in use.
                        wxRemoveFile(p);
                        wxMkdir(p);
                    }},
        ReadFailure{"empty", 7, [](const wxString& p, const mvxEncodedFile&) { WriteBytes(p, ""); }},
        ReadFailure{"shorter_than_header", 7, [](const wxString& p, const mvxEncodedFile&) { WriteBytes(p, "mvXDPV1*T"); }},
        ReadFailure{"other_magic", 8,
                    [](const wxString& p, const mvxEncodedFile&) {
                        // Turns mvXDPV1 into mvYDPV1 and keeps the length, so the size check
                        // passes and the comparison of the magic fails.
                        std::string b = ReadBytes(p);
                        b[2] = 'Y';
                        WriteBytes(p, b);
                    }},
        ReadFailure{"other_kind", 9,
                    [](const wxString& p, const mvxEncodedFile&) {
                        std::string b = ReadBytes(p);
                        // Offset 7 is just behind the magic. The magic still fits, so the result
                        // is 9 and not 8.
                        b.replace(7, 4, "*TS*");
                        WriteBytes(p, b);
                    }},
        ReadFailure{"header_only", 10, [](const wxString& p, const mvxEncodedFile&) { WriteBytes(p, "mvXDPV1*TN*"); }},
        ReadFailure{"wrong_key", 10,
                    [](const wxString& p, const mvxEncodedFile& d) {
                        // Scrambles the good archive again with 0x3D instead of 0x3C. The header
                        // is correct, but the reader's key no longer yields an archive.
                        WriteBytes(p, filetest::Scramble(filetest::Unscramble(ReadBytes(p), 11, d.keyByte), "mvXDPV1*TN*",
                                                         uint8_t(d.keyByte ^ 0x01)));
                    }},
        ReadFailure{"garbage", 10,
                    [](const wxString& p, const mvxEncodedFile&) {
                        std::string b = "mvXDPV1*TN*";
                        // A formula instead of random numbers gives the same bytes in each run.
                        for (int i = 0; i < 5000; ++i)
                            b += char((i * 7919) & 0xFF);
                        WriteBytes(p, b);
                    }},
        ReadFailure{"truncated_archive", 10,
                    [](const wxString& p, const mvxEncodedFile&) {
                        std::string b = ReadBytes(p);
                        // Zip keeps its directory at the end, so the first half has a good header
                        // and the start of an entry but no directory to open it by.
                        WriteBytes(p, b.substr(0, b.size() / 2));
                    }},
        ReadFailure{"size_recorded_too_big", 11,
                    [](const wxString& p, const mvxEncodedFile& d) { SetRecordedSize(p, d, 60); }},
        ReadFailure{"size_recorded_too_small", 11,
                    [](const wxString& p, const mvxEncodedFile& d) { SetRecordedSize(p, d, 10); }},
        ReadFailure{"damaged_data", 11,
                    [](const wxString& p, const mvxEncodedFile& d) {
                        std::string file = ReadBytes(p);
                        std::string zip = filetest::Unscramble(file, 11, d.keyByte);
                        // Name and extra field vary in length, so the start of the data is worked
                        // out from the local header: 30 fixed bytes plus both lengths, stored low
                        // byte first at offsets 26 and 28. The casts keep bytes above 7F from
                        // being sign-extended.
                        const uint32_t nameLength = uint8_t(zip[26]) | (uint8_t(zip[27]) << 8);
                        const uint32_t extraLength = uint8_t(zip[28]) | (uint8_t(zip[29]) << 8);
                        // Flips one bit in the fourth byte of the data. The headers stay intact,
                        // so the archive opens and the damage shows only on unpacking, with code
                        // 11 rather than 10.
                        zip[30 + nameLength + extraLength + 3] ^= 0x40;  // inside the deflate data
                        WriteBytes(p, filetest::Scramble(zip, file.substr(0, 11), d.keyByte));
                    }},
        ReadFailure{"size_beyond_memory", 12,
                    [](const wxString& p, const mvxEncodedFile& d) { SetRecordedSize(p, d, 0x7FFFFFF0); }},
        ReadFailure{"size_unknown", 12,
                    [](const wxString& p, const mvxEncodedFile& d) { SetRecordedSize(p, d, 0xFFFFFFFF); }}),
    [](const ::testing::TestParamInfo<ReadFailure>& info) { return std::string(info.param.name); });

TEST(Container, OpenFailureCarriesTheSystemError) {
    TempDir dir;
    const wxString path = dir.Path("x.kst");
    ASSERT_EQ(mvxEncodedFile::Write(path, Kind(), "x").code, 0);
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit none = old;
    // Lowers the soft limit alone; the hard limit stays, so the old value can be set again without
    // special rights.
    none.rlim_cur = 0;  // no new descriptor can be had
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    wxString text;
    const Result r = mvxEncodedFile::Read(path, Kind(), text);
    // Restored before the checks, because the limit holds for the whole process and would also
    // stop later file access.
    setrlimit(RLIMIT_NOFILE, &old);
    // The file exists, so this is an open failure and not the code 5 of a missing file.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.extra, uint32_t(EMFILE));
}

TEST(Container, FailedSaveKeepsTheOldFileByteForByte) {
    TempDir dir;
    const mvxEncodedFile d = Kind();
    const wxString path = dir.Path("params.kst");
    ASSERT_EQ(mvxEncodedFile::Write(path, d, "<Device type=\"Kestro\"/>\n").code, 0);
    const std::string before = ReadBytes(path);

    // The file system refuses to grow any file beyond 64 bytes, as a full
    // disk would, in the middle of writing the archive.
    wxString big;
    // Changing numbers do not compress to 64 bytes, whereas a long run of one character might come
    // close and miss the limit.
    for (int i = 0; i < 5000; ++i)
        big << i << ",";
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a file reaches the limit. With the signal
    // ignored, the write fails with EFBIG and Write can report it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result r = mvxEncodedFile::Write(path, d, big);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.extra, uint32_t(EFBIG));
    EXPECT_EQ(ReadBytes(path), before);
    // The partly written new file must be gone as well, not just the old one kept.
    EXPECT_EQ(dir.Listing(), "params.kst;");
}

TEST(Container, SaveIntoAMissingFolderOrOntoAFolderFailsWithCode1) {
    TempDir dir;
    Result r = mvxEncodedFile::Write(dir.Path("nofolder/x.kst"), Kind(), "x");
    EXPECT_EQ(r.code, 1);
    // ENOENT is 2 on Linux, the number that appears as eight hex digits in the text below.
    EXPECT_EQ(r.extra, uint32_t(ENOENT));
    const wxString text = mvxEncodedFile::GetErrorText(dir.Path("nofolder/x.kst"), r);
    EXPECT_TRUE(text.StartsWith("E10202 Unable to create file '" + dir.Path("nofolder/x.kst") + "'!\nSystem error #00000002H - '"))
        << text;
    EXPECT_TRUE(text.EndsWith("'."));

    ASSERT_TRUE(wxMkdir(dir.Path("folder")));
    r = mvxEncodedFile::Write(dir.Path("folder"), Kind(), "x");
    EXPECT_EQ(r.code, 1);
    // Any system error will do here; the test does not depend on which one is reported for a
    // folder as target.
    EXPECT_NE(r.extra, 0u);
    EXPECT_TRUE(wxFileName::DirExists(dir.Path("folder")));
    EXPECT_EQ(dir.Listing(), "folder;");
}

TEST(Container, SaveKeepsThePermissionsOfTheReplacedFile) {
    TempDir dir;
    const wxString path = dir.Path("p.kst");
    ASSERT_EQ(mvxEncodedFile::Write(path, Kind(), "a").code, 0);
    // Sets a mode that differs from the usual one for new files, so that the second save must
    // carry it over from the file it replaces.
    ASSERT_EQ(::chmod(path.fn_str(), 0640), 0);
    ASSERT_EQ(mvxEncodedFile::Write(path, Kind(), "b").code, 0);
    struct stat st;
    ASSERT_EQ(::stat(path.fn_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds next to the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Container, TextIsCutAtAZeroCharacterAndAnOddByteIsDropped) {
    TempDir dir;
    const wxString path = dir.Path("z");
    wxString text = "ab";
    // The zero is appended as a character, because a literal with a zero in it would already end
    // there. Write accepts all five characters, but just the two before the zero come back.
    text += wxUniChar(0);
    text += "cd";
    ASSERT_EQ(mvxEncodedFile::Write(path, Kind(), text).code, 0);
    wxString back;
    ASSERT_EQ(mvxEncodedFile::Read(path, Kind(), back).code, 0);
    EXPECT_EQ(back, "ab");
}

TEST(Container, IdentifyFindsTheKindByTypeCode) {
    TempDir dir;
    wxArrayString kinds;
    for (const char* k : {"*TN*", "*U2*", "*TM*", "*TS*", "*TP*"})
        kinds.Add(k);
    const wxString path = dir.Path("f");
    ASSERT_EQ(mvxEncodedFile::Write(path, Kind("*TS*"), "x").code, 0);
    int index = 99;
    EXPECT_EQ(mvxEncodedFile::Identify(path, kinds, index).code, 0);
    EXPECT_EQ(index, 3);

    // With no kinds to look for, the result is code 0 and index -1 although the file does not
    // exist. With kinds given, the same path yields 5.
    EXPECT_EQ(mvxEncodedFile::Identify(dir.Path("nothing"), wxArrayString(), index).code, 0);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(mvxEncodedFile::Identify(dir.Path("nothing"), kinds, index).code, 5);

    WriteBytes(path, "plain text file");
    EXPECT_EQ(mvxEncodedFile::Identify(path, kinds, index).code, 8);
    // A file shorter than the magic counts as a wrong type here, while Read reports an invalid
    // size, 7, for a file that is too short.
    WriteBytes(path, "mvX");
    EXPECT_EQ(mvxEncodedFile::Identify(path, kinds, index).code, 8);

    // A type text cut short by the end of the file matches only what it begins with.
    wxArrayString prefixes;
    prefixes.Add("*TNX");
    prefixes.Add("*T");
    prefixes.Add("*TN");
    WriteBytes(path, "mvXDPV1*TN");
    EXPECT_EQ(mvxEncodedFile::Identify(path, prefixes, index).code, 0);
    EXPECT_EQ(index, 1);
    // An unknown type code is no error: the code is 0, and the index -1 tells that nothing
    // matched.
    WriteBytes(path, "mvXDPV1*QQQ");
    EXPECT_EQ(mvxEncodedFile::Identify(path, kinds, index).code, 0);
    EXPECT_EQ(index, -1);
}

TEST(Container, HeaderReadsAndChecks) {
    TempDir dir;
    const wxString path = dir.Path("h");
    WriteBytes(path, "mvXDPV1*TP*rest");
    wxString a = "x", b = "y";
    EXPECT_EQ(mvxEncodedFile::ReadHeader(path, 0, a, 0, b).code, 0);
    EXPECT_EQ(a, "");
    EXPECT_EQ(mvxEncodedFile::ReadHeader(path, 7, a, 4, b).code, 0);
    EXPECT_EQ(a, "mvXDPV1");
    EXPECT_EQ(b, "*TP*");
    // The file has 15 bytes and 10 + 10 are asked for, so the size is reported as invalid.
    EXPECT_EQ(mvxEncodedFile::ReadHeader(path, 10, a, 10, b).code, 7);
    EXPECT_EQ(mvxEncodedFile::ReadHeader(path, 3, a).code, 0);
    EXPECT_EQ(a, "mvX");

    wxString type;
    EXPECT_EQ(mvxEncodedFile::CheckHeader(wxFileName(path), "mvXDPV1", 4, type).code, 0);
    EXPECT_EQ(type, "*TP*");
    EXPECT_EQ(mvxEncodedFile::CheckHeader(path, "mvXDPV2", 4, type).code, 8);
    EXPECT_EQ(mvxEncodedFile::CheckHeader(path, "", 4, type).code, 0);
    EXPECT_EQ(mvxEncodedFile::CheckFile(dir.Dir()), 6);
    EXPECT_EQ(mvxEncodedFile::CheckFile(path), 0);
}

// Codes outside the table, such as 99 and -1, give a general text instead of an empty one.
TEST(Container, MessagesOfEveryCode) {
    struct Case {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "E10202 Unable to create file 'f'!"},
        {2, "E10205 Unable to write to file 'f'!"},
        {3, "E10203 Unable to open file 'f'!"},
        {4, "E10204 Unable to read from file 'f'!"},
        {5, "E10200 File 'f' not found!"},
        {6, "E10211 Incorrect file system object. 'f' is not a file!"},
        {7, "E10207 Invalid size. File = 'f'!"},
        {8, "E10208 Invalid type. File = 'f'!"},
        {9, "E10210 Invalid file header. File = 'f'!"},
        {10, "E10501 Unable to decrypt file 'f'!"},
        {11, "E10502 Unable to decrypt file 'f'!"},
        {12, "E10503 Unable to decrypt file 'f'!"},
        {99, "Internal error."},
        {-1, "Internal error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvxEncodedFile::GetErrorMessage(c.code, "f"), c.text) << c.code;
    // An extra of 0 adds nothing, and another value adds a line with the system error. Code 13 is
    // different: its extra goes into the message itself as a decimal number.
    EXPECT_EQ(mvxEncodedFile::GetErrorText("f", 8, 0), "E10208 Invalid type. File = 'f'!");
    EXPECT_TRUE(mvxEncodedFile::GetErrorText("f", 7, 5).StartsWith("E10207 Invalid size. File = 'f'!\nSystem error #00000005H - '"));
    EXPECT_EQ(mvxEncodedFile::GetErrorText("f", 13, 7), "E10601 XML decode failure (7d). File = 'f'");
}

TEST(Container, DescriptorDefaultsAndCopies) {
    mvxEncodedFile d;
    EXPECT_EQ(d.GetMagic(), "mvXDPV1");
    EXPECT_EQ(d.GetEntryName(), "file.xml");
    EXPECT_EQ(d.GetRootName(), "Device");
    EXPECT_EQ(d.GetTypeValue(), "Unknown");
    // The argument is a fallback for an empty attribute name. The default "type" is set here, so
    // "t" has no effect until the name is cleared below.
    EXPECT_EQ(d.GetTypeAttributeName("t"), "type");
    d.entryName.clear();
    d.rootName.clear();
    d.typeValue.clear();
    d.typeAttributeName.clear();
    EXPECT_EQ(d.GetEntryName(), "file.xml");
    EXPECT_EQ(d.GetRootName(), "Device");
    EXPECT_EQ(d.GetTypeValue(), "Unknown");
    EXPECT_EQ(d.GetTypeAttributeName("t"), "t");

    mvxEncodedFile k = Kind("*TS*", 0x11);
    k.reserved = "r";
    mvxEncodedFile copy(&k);
    EXPECT_EQ(copy.typeCode, "*TS*");
    EXPECT_EQ(copy.reserved, "r");
    EXPECT_EQ(copy.GetKeyByte(), 0x11);
    // A null pointer is allowed and gives a descriptor with the default key. The cast selects the
    // constructor that takes a pointer.
    mvxEncodedFile fromNull(static_cast<const mvxEncodedFile*>(nullptr));
    EXPECT_EQ(fromNull.GetKeyByte(), mvxEncodedFile::kDefaultKeyByte);
    // Assigning an object to itself must not lose its strings.
    copy = copy;
    EXPECT_EQ(copy.typeValue, "Kestro");
}
