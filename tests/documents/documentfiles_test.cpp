/*
 * Saves and loads documents as real files in a temporary folder and checks both the files and the
 * error boxes. Many of the tests fill a document, write it, load the result into a second document
 * and compare the two as text. Others put damaged bytes, a Python reader, a heap count or a file
 * size limit in that path. Error boxes are collected in Shown() by the base fixture, and the
 * question about differing data sets is answered through two globals that SetUp resets, so the
 * tests must not run side by side in one process.
 */
#include "documents/inverterdocument.h"

#include "core/parameterlistxml.h"
#include "core/scopedata.h"
#include "core/scopefile.h"
#include "core/scoperawdata.h"
#include "documentfixture.h"
#include "documents/documentdialogs.h"
#include "documents/documentkinds.h"
#include "documents/kestrofileformats.h"
#include "files/encodedxmlfile.h"
#include "gui/versioninfo.h"
#include "platform/xmlnode.h"
#include "support/testenv.h"
#include "testdocument.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <sys/resource.h>
#ifndef __SANITIZE_ADDRESS__
#include <malloc.h>
#endif

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's own count; its allocator answers nothing to glibc's.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the program holds on its heap now.
size_t HeapInUse() {
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts allocated chunks only. Memory that was freed but is still kept by glibc does
    // not appear in it.
    return mallinfo2().uordblks;
#endif
}

using doctest::TestCatalogue;
using doctest::TestDocument;

// Every property of an object as "name:type=value", in the map's order.
std::string Describe(const InverterParameterObjectVector& vector, uint32_t id) {
    // A missing object gets a text of its own, so a comparison can tell it from an object without
    // properties, which gives the empty string.
    const mvx::ParameterObject* object = vector.Find(id);
    if (!object)
        return "(absent)";
    std::string text;
    const PropertyMap& properties = object->GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const PropertyMap::Entry* e = properties.GetEntry(i);
        // The type name is part of the text because a value alone can look the same after its type
        // has changed. An int8_t of -3 under "limit_lo", for example, comes out as
        // "limit_lo:long=-3;".
        text += (e->GetName() + ":" + mv::Value::GetTypeName(e->GetType()) + "=" + e->GetValue().ToString(wxString()) +
                 ";")
                    .ToStdString(wxConvUTF8);
    }
    return text;
}

// Keyed by id, so two vectors compare equal even when their objects were created in a different
// order.
std::map<uint32_t, std::string> DescribeAll(const InverterParameterObjectVector& vector) {
    std::map<uint32_t, std::string> all;
    for (size_t i = 0; i < vector.GetCount(); ++i)
        all[vector.GetAt(i)->GetId()] = Describe(vector, vector.GetAt(i)->GetId());
    return all;
}

// The recording as its file text, for comparing two of them.
wxString ScopeText(const mvx::ScopeData& model) {
    // The tree is built in memory under a root of its own, so the comparison does not depend on
    // the header, key or archive of a file on disk.
    xmlkit::XmlNode root = xmlkit::XmlNode::CreateTop("Device");
    EXPECT_TRUE(mvx::WriteScopeFile(root, model));
    return root.ToString();
}

int32_t g_dialogAnswer = wxID_OK;
// The ids of the last question. An empty list means that nobody asked, provided the test cleared
// it before the save.
mvx::IdList g_dialogIds;
// Takes the place of the dialog for parameters whose data sets differ. It keeps the ids for the
// test to look at and gives the prepared answer. A name other than "frame" fails the test, but the
// save still gets its answer.
int32_t AnswerDifferentValues(InverterDocument&, const mvx::IdList& ids, wxWindow*, const wxString& name) {
    EXPECT_EQ(name, "frame");
    g_dialogIds = ids;
    return g_dialogAnswer;
}

// Gives each test an empty folder, a catalogue and a document built on it. What SetUp installs is
// process-wide, so TearDown takes it back.
class DocumentFiles : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        dir = testenv::MakeTempDir();
        g_dialogAnswer = wxID_OK;
        g_dialogIds.clear();
        InstallDocumentDialogs({.differentParameterValues = AnswerDifferentValues});
    }
    void TearDown() override {
        // Runs even when a test ended early on an ASSERT, so neither the dialog nor the batch mode
        // reaches the next test. The access level is put back by the base class.
        InstallDocumentDialogs({});
        KESTROpc::SetBatchMode(false);
        DocumentTest::TearDown();
    }
    wxString Path(const char* name) const { return wxString::FromUTF8(dir + "/" + name); }
    InverterParameterObjectVector& Vector(TestDocument& d) { return *d.GetParameterVector(); }

    // A parameter of each kind of file, with a property of every type the
    // files carry.
    void Fill(TestDocument& d) {
        InverterParameterObjectVector& v = Vector(d);
        auto add = [&](uint32_t id, std::initializer_list<std::pair<const char*, mv::Value>> properties) {
            v.Create(id);
            for (const auto& [name, value] : properties)
                v.SetProperty(id, name, value, PropertyMap::SetOrAdd);
        };
        // "value" and "value_2" are equal, so no question about data sets comes up until a test
        // changes one of them. The label has a non-ASCII letter, markup characters and quotes,
        // -5000000000 needs more than 32 bits and 0xFFFFFFFF is the largest uint32_t, so a wrong
        // escape or a narrowed integer shows after a round trip. The Python test counts these
        // thirteen properties; change its number with the list.
        add(0x20001, {{"value", mv::Value(1.25)},
                      {"value_2", mv::Value(1.25)},
                      {"label", mv::Value(wxString(L"Setpoint \u00e4 <&> \"q\""))},
                      {"pwl_wr", mv::Value(int32_t(2))},
                      {"group", mv::Value(int32_t(3))},
                      {"filter_group", mv::Value(uint32_t(33))},
                      {"visible_to_customer", mv::Value(true)},
                      {"rawvalue", mv::Value(int64_t(-5000000000))},
                      {"count", mv::Value(uint64_t(7))},
                      {"scalingfactor", mv::Value(0.5f)},
                      {"unscaled_value", mv::Value(uint32_t(0xFFFFFFFF))},
                      {"limit_lo", mv::Value(int8_t(-3))},
                      {"limit_hi", mv::Value(uint16_t(60000))}});
        // Group 31 keeps this object off the update list, while the motor list still takes it.
        add(0x20002, {{"value", mv::Value(int32_t(4))}, {"pwl_wr", mv::Value(int32_t(1))}, {"group", mv::Value(int32_t(31))},
                      {"filter_group", mv::Value(uint32_t(31))}, {"label", mv::Value(wxString("Motor"))}});
        add(0x5000C, {{"value", mv::Value(wxString("MC/PC"))}});
        add(0xC0001, {{"value", mv::Value(wxString("01.19"))}});
        // Together with 0x110001 and 0x180000 below, this is here to be left out: an ordinary
        // device file must not contain any of the three.
        add(0xD0001, {{"value", mv::Value(int32_t(1))}});
        add(0xE0001, {{"value", mv::Value(int32_t(9))}, {"value_2", mv::Value(int32_t(9))}, {"pwl_wr", mv::Value(int32_t(1))}, {"group", mv::Value(int32_t(0))}});
        add(0x110001, {{"value", mv::Value(int32_t(1))}});
        add(0x180000, {{"value", mv::Value(int32_t(2))}});
    }

    std::string dir;
    // Must stay above the document: members are built in the order of declaration, and the
    // document's initializer uses the catalogue.
    TestCatalogue catalogue;
    TestDocument document{catalogue};
};

TEST_F(DocumentFiles, DeviceFileKeepsEveryPropertyOfItsObjects) {
    Fill(document);
    ASSERT_TRUE(document.SaveDocumentFile(Path("device.kst"), MakeKestroFileFormat()));
    // Taken after the save, because the document then also holds objects that Fill did not create,
    // such as the version text at 0x1F0001 checked below.
    const std::map<uint32_t, std::string> saved = DescribeAll(Vector(document));
    // 8- and 16-bit values are stored as long integers.
    EXPECT_NE(saved.at(0x20001).find("limit_lo:long=-3;"), std::string::npos);
    // 60000 does not fit a signed 16-bit integer. Read as one it would come back as 60000 - 65536
    // = -5536.
    EXPECT_NE(saved.at(0x20001).find("limit_hi:long=60000;"), std::string::npos);
    EXPECT_EQ(Vector(document).GetString(0x1F0001, "value"), mvx::GetFileVersionText());

    TestDocument back(catalogue);
    ASSERT_TRUE(back.LoadDocumentFile(Path("device.kst"), MakeKestroFileFormat()));
    EXPECT_TRUE(Shown().empty());
    std::map<uint32_t, std::string> expected = saved;
    // A device file leaves out the control, numbered and device-table groups.
    for (uint32_t id : {0xD0001u, 0x110001u, 0x180000u})
        expected.erase(id);
    // Comparing the whole maps also catches an object that is in the file but should not be, which
    // a search for single ids would miss.
    EXPECT_EQ(DescribeAll(Vector(back)), expected);
    EXPECT_EQ(back.GetState(), InverterDocument::StateReady);
    EXPECT_EQ(back.GetTitle(), "device.kst");
    EXPECT_EQ(back.GetFilename(), Path("device.kst"));
    EXPECT_TRUE(back.GetDocumentSaved());
    // The version follows from the text "01.19" at 0xC0001: 1 goes into the upper 16 bits and 19,
    // which is 0x13, into the lower, giving 0x10013.
    EXPECT_EQ(back.GetDeviceVersion(), 0x10013);
}

TEST_F(DocumentFiles, DeviceTablesGoIntoTheFilesOfMpProcessors) {
    Fill(document);
    // Set on the writing document only, so what the second document finds was decided when the
    // file was written.
    document.processor = "MP";
    ASSERT_TRUE(document.SaveDocumentFile(Path("mp.kst"), MakeKestroFileFormat()));
    TestDocument back(catalogue);
    ASSERT_TRUE(back.LoadDocumentFile(Path("mp.kst"), MakeKestroFileFormat()));
    EXPECT_TRUE(Vector(back).Find(0x180000));
    // The processor brings in the device table alone; 0xD0001 stays out as in other device files.
    EXPECT_FALSE(Vector(back).Find(0xD0001));
}

TEST_F(DocumentFiles, MotorAndUpdateFilesCarryTheirListsAndTheFileInformation) {
    Fill(document);
    // Raised before the saves, because the level in force at that time is what the file is stamped
    // with and what GetFileAccessLevel reads back below.
    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    ASSERT_TRUE(document.SaveMotorParameters(Path("m.kstmot")));
    ASSERT_TRUE(document.SaveParameterUpdate(Path("u.kstdownload")));
    // Both data sets agree for the objects that have two, so the saves went through without a
    // question.
    EXPECT_TRUE(g_dialogIds.empty());

    TestDocument motor(catalogue);
    ASSERT_TRUE(motor.LoadDocumentFile(Path("m.kstmot"), MakeKestroMotorParameterFileFormat()));
    mvx::IdList ids;
    Vector(motor).CollectIds(ids, nullptr);
    // The motor parameter, the processor, the group name and the stamp;
    // the version text is set up but not listed.
    EXPECT_EQ(ids, (mvx::IdList{0x20001, 0x20002, 0x5000C, 0xF0001}));
    // The motor file carries the whole object with all its properties and their types, not just
    // the value.
    EXPECT_EQ(Describe(Vector(motor), 0x20001), Describe(Vector(document), 0x20001));
    EXPECT_EQ(motor.GetFileAccessLevel(), KESTROpc::AccessApplication);

    TestDocument update(catalogue);
    ASSERT_TRUE(update.LoadDocumentFile(Path("u.kstdownload"), MakeKestroParameterUpdateFileFormat()));
    ids.clear();
    Vector(update).CollectIds(ids, nullptr);
    // 0x20002 is a group name (group 31): it comes only as file information.
    EXPECT_EQ(ids, (mvx::IdList{0x20001, 0x20002, 0x5000C, 0xE0001, 0xF0001}));
}

TEST_F(DocumentFiles, DifferentDataSetsAskBeforeMotorAndUpdateFilesAreWritten) {
    Fill(document);
    // 1.25 against 2.5 makes the two data sets of 0x20001 differ. 0xE0001 keeps 9 in both, so
    // exactly one id is asked about.
    Vector(document).SetProperty(0x20001, "value_2", mv::Value(2.5));
    g_dialogAnswer = wxID_CANCEL;
    EXPECT_FALSE(document.SaveMotorParameters(Path("m.kstmot")));
    EXPECT_EQ(g_dialogIds, mvx::IdList{0x20001});
    // A cancelled question has to stop the save before a file is created, not leave an empty one
    // behind.
    EXPECT_FALSE(wxFileExists(Path("m.kstmot")));
    g_dialogIds.clear();
    EXPECT_FALSE(document.SaveParameterUpdate(Path("u.kstdownload")));
    EXPECT_EQ(g_dialogIds, mvx::IdList{0x20001});
    EXPECT_FALSE(wxFileExists(Path("u.kstdownload")));

    // A batch job writes the update file without asking; the motor file
    // still asks.
    KESTROpc::SetBatchMode(true);
    // Still holds the id from the question before; without clearing it, the check for "not asked"
    // would fail.
    g_dialogIds.clear();
    EXPECT_TRUE(document.SaveParameterUpdate(Path("u.kstdownload")));
    EXPECT_TRUE(g_dialogIds.empty());
    // The answer is still wxID_CANCEL here, so the refusal shows that the motor file asks in batch
    // mode too. With wxID_OK the same call then writes it.
    EXPECT_FALSE(document.SaveMotorParameters(Path("m.kstmot")));
    g_dialogAnswer = wxID_OK;
    EXPECT_TRUE(document.SaveMotorParameters(Path("m.kstmot")));
}

TEST_F(DocumentFiles, ScopeFileRoundTripAndParameterFileWithRecording) {
    // GetScopeModel gives a fresh document a model to fill. The loaded side uses FindScopeModel
    // instead, which returns null when there is no recording and so proves that the file brought
    // one.
    mvx::ScopeData* model = document.GetScopeModel(2, 1);
    ASSERT_TRUE(model);
    model->SetChannelID(0, 7);
    // The two rows differ in both arguments, so a row that is lost, repeated or swapped changes
    // the text.
    model->GetRawData()->GetRecordBuffer().AddRow({1.0}, 0x10);
    model->GetRawData()->GetRecordBuffer().AddRow({-2.0}, 0x20);
    // Three different colour components, so that exchanged red and blue would show.
    model->SetChannelInfo(0, ScopeChannelInfo("Speed", "rpm", 1, wxColour(0x12, 0x34, 0x56)));
    // Taken before the save, so a save that altered the model could not hide behind its own
    // change.
    const wxString recording = ScopeText(*model);
    ASSERT_TRUE(document.SaveScopeFile(Path("s.kstscope")));

    TestDocument back(catalogue);
    ASSERT_TRUE(back.OpenScopeDocumentFile(Path("s.kstscope")));
    ASSERT_TRUE(back.FindScopeModel());
    EXPECT_EQ(ScopeText(*back.FindScopeModel()), recording);
    EXPECT_EQ(back.GetState(), InverterDocument::StateReady);
    EXPECT_EQ(back.GetTitle(), "s.kstscope");

    // A parameter file may carry a recording beside its list.
    mvxEncodedXMLFile both(MakeKestroFileFormat());
    Fill(document);
    // Both writers add to the same root, so the list and the recording end up side by side under
    // one Device element, and a single load has to pick up both.
    ASSERT_TRUE(mvx::WriteParameterList(both.root, Vector(document), nullptr));
    ASSERT_TRUE(mvx::WriteScopeFile(both.root, *model));
    ASSERT_EQ(both.Save(Path("both.kst")).code, 0);
    TestDocument loaded(catalogue);
    ASSERT_TRUE(loaded.LoadDocumentFile(Path("both.kst"), MakeKestroFileFormat()));
    EXPECT_TRUE(Vector(loaded).Find(0x20001));
    ASSERT_TRUE(loaded.FindScopeModel());
    EXPECT_EQ(ScopeText(*loaded.FindScopeModel()), recording);
}

TEST_F(DocumentFiles, ScopeFileWithoutRecordingHoldsTheBareRoot) {
    ASSERT_TRUE(document.SaveScopeFile(Path("empty.kstscope")));
    mvxEncodedXMLFile file(MakeKestroScopeFileFormat());
    ASSERT_EQ(file.Load(Path("empty.kstscope")).code, 0);
    // The exact text proves that no empty recording element is written. Opening such a file
    // succeeds and leaves FindScopeModel null, so success alone does not mean that there is a
    // recording.
    EXPECT_EQ(file.root.ToString(), "<Device type=\"KestroScope\"/>\n");
    TestDocument back(catalogue);
    EXPECT_TRUE(back.OpenScopeDocumentFile(Path("empty.kstscope")));
    EXPECT_FALSE(back.FindScopeModel());
}

// Another program reads what we write: the header, the key, the archive and
// the UTF-16 XML, with nothing of ours in between.
TEST_F(DocumentFiles, IndependentCodecReadsTheFilesWeWrite) {
    // Importing zipfile tests for the interpreter and the module at once. Any status but zero
    // skips the test instead of failing it.
    if (std::system("python3 -c 'import zipfile' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    Fill(document);
    ASSERT_TRUE(document.SaveDocumentFile(Path("device.kst"), MakeKestroFileFormat()));
    ASSERT_TRUE(document.SaveMotorParameters(Path("m.kstmot")));
    ASSERT_TRUE(document.SaveScopeFile(Path("s.kstscope")));
    // The stream that writes the script is a temporary, closed at the end of its statement, so the
    // script is complete on disk before python3 starts.
    const std::string script = dir + "/read.py";
    // The script takes the layers off one by one: the plain header, the XOR with the key byte, the
    // zip archive with its entry file.xml, then UTF-16 text behind a little-endian byte order
    // mark. It prints the id, the number of properties and the label of each parameter. A failed
    // assert ends it with a non-zero status.
    std::ofstream(script) << R"(import io, sys, zipfile, xml.etree.ElementTree as ET
path, tag, key, kind = sys.argv[1], sys.argv[2], int(sys.argv[3], 16), sys.argv[4]
data = open(path, 'rb').read()
head = b'mvXDPV1' + tag.encode()
assert data.startswith(head), data[:16]
archive = bytes(b ^ key for b in data[len(head):])
text = zipfile.ZipFile(io.BytesIO(archive)).read('file.xml')
assert text[:2] == b'\xff\xfe'
root = ET.fromstring(text.decode('utf-16'))
assert root.tag == 'Device' and root.get('type') == kind, (root.tag, root.get('type'))
for p in root.iter('parameter'):
    props = p.findall('property-map/property')
    print(p.get('id'), len(props), ';'.join(q.get('key') + '=' + q.get('value') for q in props if q.get('key') == 'label'))
)";
    // Runs the script on one file with the tag, key and type of the given format and returns what
    // it printed. Error output goes to the same file, so a Python traceback appears in the failure
    // message.
    auto run = [&](const char* file, const mvxEncodedFile& format) {
        const std::string out = dir + "/out.txt";
        char key[8];
        std::snprintf(key, sizeof key, "%02x", format.keyByte);
        // The tag is quoted because it contains asterisks, which the shell could otherwise expand
        // to file names.
        const std::string command = "python3 " + script + " '" + dir + "/" + file + "' '" +
                                    format.typeCode.ToStdString() + "' " + key + " " +
                                    format.typeValue.ToStdString() + " >" + out + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << testenv::ReadFileBytes(out);
        return testenv::ReadFileBytes(out);
    };
    const std::string device = run("device.kst", MakeKestroFileFormat());
    // The umlaut comes out as its two UTF-8 bytes, and the markup characters and quotes are plain
    // again because the XML parser has resolved their escapes.
    EXPECT_NE(device.find("#00020001 13 label=Setpoint \xc3\xa4 <&> \"q\""), std::string::npos) << device;
    EXPECT_EQ(device.find("#000d0001"), std::string::npos);
    // Fill does not create 0xF0001; it is the stamp, which comes with the file.
    EXPECT_NE(device.find("#000f0001 2"), std::string::npos);
    const std::string motor = run("m.kstmot", MakeKestroMotorParameterFileFormat());
    EXPECT_EQ(motor.substr(0, 10), "#00020001 ");
    // A scope file has no parameter elements, so the script prints nothing. The zero status that
    // run() expects still proves that header, archive and root were right.
    EXPECT_EQ(run("s.kstscope", MakeKestroScopeFileFormat()), "");
}

// A file that cannot be read, in whatever way, leaves the document as it
// was and shows why.
TEST_F(DocumentFiles, BrokenFilesLeaveTheDocumentAsItWas) {
    Fill(document);
    ASSERT_TRUE(document.SaveDocumentFile(Path("good.kst"), MakeKestroFileFormat()));
    // The intact bytes from which the damaged variants are cut or altered; each case works on its
    // own copy.
    const std::string good = testenv::ReadFileBytes(dir + "/good.kst");
    ASSERT_GT(good.size(), 100u);
    constexpr size_t kHeader = 11;  // "mvXDPV1" and the tag

    // Exchanges the key in one pass: a stored byte is already plain ^ device key, so a further XOR
    // with both keys leaves plain ^ other key. The header is untouched, so the load gets past the
    // tag and fails on the content.
    auto scrambledAgain = [&](uint8_t otherKey) {
        std::string bytes = good;
        for (size_t i = kHeader; i < bytes.size(); ++i)
            bytes[i] = char(uint8_t(bytes[i]) ^ filekind::kDeviceKey ^ otherKey);
        return bytes;
    };
    // The archive with its entry's content replaced: a valid container
    // whose XML is not what a parameter file holds.
    auto withContent = [&](const wxString& xml) {
        // Written by the real writer, so the header, key and archive are in order and only the XML
        // is at fault.
        const std::string path = dir + "/content.tmp";
        EXPECT_EQ(mvxEncodedFile::Write(wxString::FromUTF8(path), MakeKestroFileFormat(), xml).code, 0);
        return testenv::ReadFileBytes(path);
    };
    struct Case {
        const char* name;
        // Called inside the loop, not while the table is built, so a failure in withContent is
        // reported under the name of its case.
        std::function<std::string()> bytes;
        // Compared as a prefix: "E1050" also accepts a code that goes on with a further digit.
        const char* message;  // the start of the text shown
        const char* why = nullptr;  // the line that follows, where a file's list is at fault
    };
    // A list whose second entry holds what is given.
    auto secondEntry = [&](const char* entry) {
        // Good entries stand on both sides of the bad one. 0x20003 is not among the objects of
        // Fill, so a list taken over in part would show in the comparison with the earlier
        // content.
        return withContent(wxString("<Device><parameterlist><parameter id=\"#00020001\"/>") + entry +
                           "<parameter id=\"#00020003\"/></parameterlist></Device>");
    };
    const Case cases[] = {
        {"truncated", [&] { return good.substr(0, good.size() / 2); }, "E1050"},
        {"header only", [&] { return good.substr(0, kHeader); }, "E1050"},
        {"wrong tag", [&] { return std::string(good).replace(7, 4, "*TM*"); }, "E10210"},
        {"wrong magic", [&] { return std::string(good).replace(0, 7, "mvXDPV2"); }, "E10208"},
        {"wrong key", [&] { return scrambledAgain(filekind::kMotorKey); }, "E1050"},
        {"damaged entry",
         [&] {
             // Inverting 16 bytes in the middle changes them whatever they were, and the size
             // stays the same.
             std::string bytes = good;
             for (size_t i = good.size() / 2; i < good.size() / 2 + 16; ++i)
                 bytes[i] = char(~bytes[i]);
             return bytes;
         },
         "E1050"},
        {"not XML", [&] { return withContent("<Device type=\"Kestro\"><parameterlist>"); }, "E10601"},
        {"no parameter list", [&] { return withContent("<Device type=\"Kestro\"/>"); }, "E1301",
         "The file holds no parameter list."},
        {"bad parameter id", [&] { return secondEntry("<parameter id=\"x1\"/>"); }, "E1301",
         "Entry 2: 'x1' is no parameter id."},
        {"id beyond 32 bits", [&] { return secondEntry("<parameter id=\"#100020002\"/>"); }, "E1301",
         "Entry 2: '#100020002' is no parameter id."},
        {"value not of its type",
         [&] {
             // The label before the bad value is valid, so the message must name the second
             // property and not just the entry.
             return secondEntry(
                 "<parameter id=\"#00020002\"><property-map><property key=\"label\" type=\"string\" "
                 "value=\"x\"/><property key=\"value\" type=\"double\" value=\"fast\"/>"
                 "</property-map></parameter>");
         },
         "E1301", "Entry 2 (#00020002): the property 'value' cannot take the value 'fast' (double)."},
        {"unknown type",
         [&] {
             return secondEntry(
                 "<parameter id=\"#00020002\"><property-map><property key=\"value\" type=\"quad\" "
                 "value=\"1\"/></property-map></parameter>");
         },
         "E1301", "Entry 2 (#00020002): the property 'value' cannot take the value '1' (quad)."},
        {"bad recording",
         [&] { return withContent("<Device><parameterlist/><ScopeRoot><RawData/></ScopeRoot></Device>"); }, "E1302"},
    };
    TestDocument target(catalogue);
    // The document starts with content, a file name and the modified mark, so each of them can be
    // seen to survive a failed load.
    ASSERT_TRUE(target.LoadDocumentFile(Path("good.kst"), MakeKestroFileFormat()));
    target.Modify(true);
    const std::map<uint32_t, std::string> before = DescribeAll(Vector(target));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes pile up over the cases; clearing them lets the count below stand for this case
        // alone.
        Shown().clear();
        testenv::WriteFileBytes(dir + "/broken.kst", c.bytes());
        EXPECT_FALSE(target.LoadDocumentFile(Path("broken.kst"), MakeKestroFileFormat()));
        // An ASSERT, because the lines below use the first element. It also demands a single box,
        // not one for each layer that failed.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(Shown()[0].message.StartsWith(c.message)) << Shown()[0].message;
        // Only the cases of a faulty list give a second line. It must match in full, since it is
        // what leads the user to the entry.
        if (c.why) {
            EXPECT_EQ(Shown()[0].message.AfterFirst('\n'), wxString::FromUTF8(c.why)) << Shown()[0].message;
        }
        EXPECT_EQ(DescribeAll(Vector(target)), before);
        EXPECT_EQ(target.GetFilename(), Path("good.kst"));
        EXPECT_TRUE(target.IsModified());
        EXPECT_FALSE(target.FindScopeModel());
    }
    Shown().clear();
    // A file that is not there has a code of its own, and it too leaves the content alone.
    EXPECT_FALSE(target.LoadDocumentFile(Path("missing.kst"), MakeKestroFileFormat()));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E10200")) << Shown()[0].message;
    EXPECT_EQ(DescribeAll(Vector(target)), before);
}

// A large file with one bad entry at its end: its tree and what was read of
// it are let go before the box that says why shows, not while it is up.
TEST_F(DocumentFiles, ABadLargeFileIsLetGoBeforeItsBoxShows) {
    constexpr int kEntries = 20000;
    // The good entries run from 0x20001 to 0x24E20 and the bad one comes last, so the loader has
    // the full tree and all twenty thousand entries in hand when it fails.
    wxString xml = "<Device><parameterlist>";
    for (int i = 1; i <= kEntries; ++i)
        xml << wxString::Format(
            "<parameter id=\"#%08x\"><property-map><property key=\"label\" type=\"string\" "
            "value=\"Parameter number %d\"/><property key=\"value\" type=\"double\" "
            "value=\"%d.5\"/></property-map></parameter>",
            0x20000 + i, i, i);
    xml << "<parameter id=\"x\"/></parameterlist></Device>";
    ASSERT_EQ(mvxEncodedFile::Write(Path("large.kst"), MakeKestroFileFormat(), xml).code, 0);
    // The test's own copy of the text takes megabytes; it is given back so that it does not swell
    // the figures.
    xml.clear();
    xml.Shrink();

    // Static, so that the lambda below can reach it without a capture.
    static size_t heldAtBox = 0;
    mvx::GuiServices services{};
    services.showError = [](wxWindow*, const wxString& message, const wxArrayString*, long) {
        // Measured first, before the message is copied into Shown().
        heldAtBox = HeapInUse();
        Shown().push_back({message, wxArrayString()});
        return 5101;
    };
    mvx::InstallGuiServices(services);
    TestDocument target(catalogue);
    const size_t before = HeapInUse();
    EXPECT_FALSE(target.LoadDocumentFile(Path("large.kst"), MakeKestroFileFormat()));
    // The reference is the heap after the load, not before it, so that whatever the document and
    // the libraries keep for good does not count against the limit.
    const size_t after = HeapInUse();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E1301")) << Shown()[0].message;
    // Some bytes of the box's text and the toolkit's caches, no tree of
    // twenty thousand entries.
    constexpr size_t kSlack = 512 * 1024;
    // Even at only 100 bytes an entry, the tree would hold 2,000,000 bytes more at the box than
    // afterwards, well beyond the slack of 524,288.
    EXPECT_LT(heldAtBox, after + kSlack) << "held at the box " << heldAtBox << ", after " << after << ", before "
                                         << before;
}

// A save that fails part way (a full disk here) leaves the old file as it
// was, byte for byte, and no temporary file beside it.
TEST_F(DocumentFiles, FailedSaveKeepsTheOldFile) {
    Fill(document);
    ASSERT_TRUE(document.SaveDocumentFile(Path("keep.kst"), MakeKestroFileFormat()));
    const std::string before = testenv::ReadFileBytes(dir + "/keep.kst");
    // Together with the next loop this adds 600 objects, so that the new file needs more room than
    // the limit set below allows.
    for (int i = 0; i < 300; ++i)
        Vector(document).SetProperty(0x30000 + i, "label", mv::Value(wxString::Format("parameter %d", i)),
                                     PropertyMap::SetOrAdd);
    for (int i = 0; i < 300; ++i)
        Vector(document).Create(0x20100 + i);

    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again. With an old file of 2000 bytes, for example, writing stops at 2016.
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. An ASSERT before the limit is lifted could leave the test
    // early and let the limit cut off the files of later tests.
    const bool saved = document.SaveDocumentFile(Path("keep.kst"), MakeKestroFileFormat());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E10205")) << Shown()[0].message;
    EXPECT_EQ(testenv::ReadFileBytes(dir + "/keep.kst"), before);
    wxArrayString entries;
    wxDir::GetAllFiles(wxString::FromUTF8(dir), &entries);
    // The folder held just keep.kst before, so a second entry would be a temporary file left
    // behind.
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(DocumentFiles, FileIdLists) {
    Fill(document);
    InverterParameterObjectVector& v = Vector(document);
    // Differs from the 31 that Fill gives. With 33 and 34 on other objects and none on 0x200CA,
    // the motor list is tried with several filter groups and without one.
    v.SetProperty(0x20002, "filter_group", mv::Value(uint32_t(61)));
    v.Create(0x200CA);
    v.Create(0x20003);
    v.SetProperty(0x20003, "filter_group", mv::Value(uint32_t(34)));
    v.Create(0x190000);
    v.Create(0x1C0000);

    mvx::IdList motor;
    document.GetMotorParameterIds(motor);
    // The ids come in the order in which the objects were created, not by number: 0x200CA stands
    // before 0x20003.
    EXPECT_EQ(motor, (mvx::IdList{0x20001, 0x20002, 0x200CA, 0x20003}));

    mvx::IdList tables;
    document.GetDeviceTableIds(tables);
    EXPECT_EQ(tables, (mvx::IdList{0x180000, 0x190000, 0x1C0000}));

    // Starts with an id of its own to show that the call adds to the list. A caller that reuses a
    // list has to clear it first.
    mvx::IdList device{0x1};
    document.GetDeviceFileIds(device);
    EXPECT_EQ(device, (mvx::IdList{0x1, 0x20001, 0x20002, 0x5000C, 0xC0001, 0xE0001, 0x200CA, 0x20003, 0xF0001}));
    // The second family's variants leave out what their drives refuse.
    v.Create(0x2000E);
    v.Create(0x20072);
    for (char variant : {'A', 'B'}) {
        document.pendaroVariant = variant;
        mvx::IdList ids;
        document.GetDeviceFileIds(ids);
        // Variant A leaves out 0x2000E and keeps 0x20072, variant B the reverse. Counting instead
        // of searching also catches an id that is listed twice.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x2000Eu), variant == 'A' ? 0 : 1);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x20072u), variant == 'B' ? 0 : 1);
    }
}

TEST_F(DocumentFiles, UpdateFileListFollowsTheAccessLevel) {
    InverterParameterObjectVector& v = Vector(document);
    struct Object {
        uint32_t id;
        int32_t pwlWr;
        int32_t group;  // -1: none
    };
    // Each object stands for one rule. Groups 31 and 63 are out at every level, a "pwl_wr" of 5
    // waits for the developer, and 0x60001 stays out although its write level and group would do.
    // Among the 0xE objects, group 1 is listed for everyone, while group 2 and no group are left
    // to the developer.
    for (const Object& o : {Object{0x20001, 2, 1}, Object{0x20002, 2, 31}, Object{0x20003, 2, 63},
                            Object{0x20004, 5, 1}, Object{0x20005, 2, -1}, Object{0xE0001, 2, 1},
                            Object{0xE0002, 2, 2}, Object{0xE0003, 2, -1}, Object{0x60001, 0, 1}}) {
        v.Create(o.id);
        v.SetProperty(o.id, "pwl_wr", mv::Value(o.pwlWr));
        // -1 leaves the property out altogether, because a missing group is a case of its own:
        // 0x20005 is listed at user level without one, 0xE0003 only for the developer.
        if (o.group >= 0)
            v.SetProperty(o.id, "group", mv::Value(o.group));
    }
    v.Create(0x20006);  // no "pwl_wr": nobody may write it
    const std::pair<int32_t, mvx::IdList> levels[] = {
        {KESTROpc::AccessUser, {0x20001, 0x20005, 0xE0001}},
        {KESTROpc::AccessApplication, {0x20001, 0x20005, 0xE0001}},
        {KESTROpc::AccessDeveloper, {0x20001, 0x20004, 0x20005, 0xE0001, 0xE0002, 0xE0003}},
    };
    for (const auto& [level, expected] : levels) {
        SCOPED_TRACE(level);
        KESTROpc::SetAccessLevel(level);
        mvx::IdList ids;
        document.GetParameterUpdateIds(ids);
        EXPECT_EQ(ids, expected);
    }
}

}  // namespace
