/*
 * Checks the object vector at its byte boundary: a packed 60-byte drive record is read into an
 * object with named properties, labels and identifiers are derived on the way, and the object is
 * packed again and compared with the bytes it came from. The fixture ties the vector under test to
 * a template catalogue that the tests fill themselves, so labels, value tables and flags come from
 * the test and not from files. Where a label or flag depends on the templates, the program
 * language or the device name, the test sets these before it reads the record. The later tests
 * work on objects built property by property, without a record.
 */
#include "documents/kestroparameterobjectvector.h"

#include "comm/recordlayouts.h"
#include "core/valuetable.h"
#include "kestrofixture.h"
#include "kestrorecordbytes.h"
#include "testtemplates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using doctest::ByteTable;
using doctest::FloatBits;
using doctest::Language;
using doctest::MakeRecord;
using doctest::MakeRecordBytes;
using doctest::RecordFields;

// An object id holds its group in the upper 16 bits and its index below: 0x20005 is parameter 5,
// 0xE0003 is MMI item 3. Records have only ten bits for the index, so 0x203FF is the highest id a
// parameter record can reach.
class KestroVector : public doctest::KestroTest {
protected:
    // The base runs first because it makes English the program language and drops the loaded
    // catalogue. A test that needs another language switches after this.
    void SetUp() override {
        KestroTest::SetUp();
        vector.SetTemplates(&templates);
    }
    // The catalogue that `templates` was built on: a template added or cleared in the middle of a
    // test counts for the next record or update, without another SetTemplates.
    mvx::ParameterObjectVector& Templates() { return catalogue.vector; }
    void SetParameter(const RecordFields& f, mvx::ParameterObjectObserver* observer = nullptr) {
        vector.SetFromParameterRecord(MakeRecord<SPF::ParameterRecord>(MakeRecordBytes(f)), observer);
    }
    // EXPECT and not ASSERT, which would need a function returning void. If no record is made, the
    // test is marked as failed but goes on with whatever bytes the call left.
    ByteTable Written(uint32_t id) {
        SPF::ParameterRecord r;
        EXPECT_TRUE(vector.MakeSPFParameter(id, r));
        return doctest::BytesOf(r);
    }

    // The order of these three members matters. `templates` is built from `catalogue`, and
    // `vector` is handed the address of `templates`; as members are destroyed in reverse, the
    // vector goes first, while both still exist.
    doctest::TestCatalogue catalogue;
    doctest::TestTemplates templates{catalogue};
    KestroParameterObjectVector vector;
};

// A record read is the record written, and its fields land in their
// properties.
TEST_F(KestroVector, ParameterRecordsBecomeObjectsAndGoBackByteForByte) {
    // Expected fields of one record. In the first case the word 0x1405 splits into index 5 (bits
    // 0-9), group 5 (bits 10-14) and ucsel 0 (bit 15), and the byte 0x52 into two access levels of
    // three bits, 2 and 2, and status 1 in its top two bits. The id is 0x20000 plus the index.
    struct Case {
        RecordFields record;
        uint32_t id;
        int32_t index, group, ucsel, position, readLevel, writeLevel, status;
        const char* name;  // UTF-8
        const char* text2;
        const char* unit;
        double lo, hi, value2, value;
    } cases[] = {
        {{0x1405, 0x52, 12, "Drehzahl", "Speed", "rpm", FloatBits(0), FloatBits(400), FloatBits(25.5f), FloatBits(50)},
         0x20005,
         5,
         5,
         0,
         12,
         2,
         2,
         1,
         "Drehzahl",
         "Speed",
         "rpm",
         0,
         400,
         25.5,
         50},
        // Every bit of the packed fields, a name that fills its 16 bytes,
        // the drive's single-byte umlaut and degree sign.
        {{0xFFFF, 0xFF, 0xFE, "Eing\xE4nge", "ABCDEFGHIJKLMNOP",
          "\xB0"
          "C",
          FloatBits(-1.5f), FloatBits(1e6f), FloatBits(-0.25f), FloatBits(3.75f)},
         0x203FF,
         1023,
         31,
         1,
         254,
         7,
         7,
         3,
         "Eingänge",
         "ABCDEFGHIJKLMNOP",
         "°C",
         -1.5,
         1e6,
         -0.25,
         3.75},
        {{0x0000, 0x00, 0, "", "", "", 0, 0, 0, 0}, 0x20000, 0, 0, 0, 0, 0, 0, 0, "", "", "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        const ByteTable bytes = MakeRecordBytes(c.record);
        mvx::ModifiedOrCreatedCollector observer;
        EXPECT_TRUE(vector.SetFromParameterRecord(MakeRecord<SPF::ParameterRecord>(bytes), &observer));
        // One record reports its id exactly once, although it sets many properties.
        EXPECT_EQ(observer.ids, (mvx::IdList{c.id}));
        const PropertyMap& p = vector.GetProperties(c.id);
        // The type is checked apart from the value, since a getter may convert and so hide a
        // property stored with the wrong type.
        for (const char* name : {"index", "group", "ucsel", "group_index", "pwl_rd", "pwl_wr", "status"})
            EXPECT_EQ(p.GetType(name), mv::TypeLong) << name;
        EXPECT_EQ(vector.GetLong(c.id, "index"), c.index);
        EXPECT_EQ(vector.GetLong(c.id, "group"), c.group);
        EXPECT_EQ(vector.GetLong(c.id, "ucsel"), c.ucsel);
        EXPECT_EQ(vector.GetLong(c.id, "group_index"), c.position);
        EXPECT_EQ(vector.GetLong(c.id, "pwl_rd"), c.readLevel);
        EXPECT_EQ(vector.GetLong(c.id, "pwl_wr"), c.writeLevel);
        EXPECT_EQ(vector.GetLong(c.id, "status"), c.status);
        EXPECT_EQ(vector.GetString(c.id, "def_name"), wxString::FromUTF8(c.name));
        EXPECT_EQ(vector.GetString(c.id, "usr_name"), wxString::FromUTF8(c.text2));
        EXPECT_EQ(vector.GetString(c.id, "unit"), wxString::FromUTF8(c.unit));
        EXPECT_EQ(p.GetType("value"), mv::TypeDouble);
        EXPECT_DOUBLE_EQ(vector.GetDouble(c.id, "limit_lo"), c.lo);
        EXPECT_DOUBLE_EQ(vector.GetDouble(c.id, "limit_hi"), c.hi);
        EXPECT_DOUBLE_EQ(vector.GetDouble(c.id, "value_2"), c.value2);
        EXPECT_DOUBLE_EQ(vector.GetDouble(c.id, "value"), c.value);
        // Comparing all 60 bytes also covers what the properties above can't show, such as the
        // padding behind short texts and the 16-byte name that leaves no room for a terminating
        // zero.
        EXPECT_EQ(Written(c.id), bytes);
    }
}

TEST_F(KestroVector, AnIpv4ParameterKeepsItsAddressAsAnUnsignedNumber) {
    const RecordFields record{
        0x1042,     0x12,      3, "IP-Adresse", "IP address", "ipv4", FloatBits(0), FloatBits(4294967295.0f),
        0x0A000001, 0xC0A8000A};
    SetParameter(record);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20042, "value"), 3232235530.0);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20042, "value_2"), 167772161.0);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20042, "limit_lo"), 0.0);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20042, "limit_hi"), 4294967295.0);
    EXPECT_EQ(Written(0x20042), MakeRecordBytes(record));
    // Written back as the whole number, not as a float.
    vector.SetProperty(0x20042, "value", mv::Value(3232235531.0));
    // Bytes 56-59 hold the value. The new last digit must arrive exactly, which a float with its
    // 24 significant bits could not do for a number of this size.
    const ByteTable written = Written(0x20042);
    uint32_t address = 0;
    std::memcpy(&address, written.data() + 56, 4);
    EXPECT_EQ(address, 0xC0A8000Bu);
}

// The flag comes from the template and must be there before the record is read. The record carries
// 2 as second value and 4 as value; the object shows 4 for both. Even a 5 set on value_2
// afterwards doesn't reach the drive.
TEST_F(KestroVector, WithoutASecondDataSetValue2MirrorsValue) {
    Templates().CreateWithProperty(0x20007, "no_data_set", mv::Value(true));
    RecordFields record{0x0407, 0x12, 1, "Quelle", "Source", "", 0, FloatBits(6), FloatBits(2), FloatBits(4)};
    SetParameter(record);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20007, "value_2"), 4.0);
    vector.SetProperty(0x20007, "value_2", mv::Value(5.0));
    // Bytes 52-55 go out as a copy of the value.
    record.n52 = FloatBits(4);
    EXPECT_EQ(Written(0x20007), MakeRecordBytes(record));
}

// MMI records share the layout of the parameter records but carry unsigned whole numbers in the
// limit and value fields. 0xFFFFFFF0 is chosen because it would turn negative in a signed 32-bit
// property. The word 0x3803 gives group 14 and index 3, hence the id 0xE0003.
TEST_F(KestroVector, MmiRecordsBecomeObjectsAndGoBackByteForByte) {
    const ByteTable bytes = MakeRecordBytes({0x3803, 0x12, 4, "Kontrast", "Contrast", "%", 0, 10, 5, 0xFFFFFFF0});
    vector.SetFromMMIRecord(MakeRecord<SPF::MmiRecord>(bytes), nullptr);
    EXPECT_EQ(vector.GetLong(0xE0003, "group"), 14);
    EXPECT_EQ(vector.GetString(0xE0003, "usr_name"), "Contrast");
    EXPECT_EQ(vector.GetProperties(0xE0003).GetType("mmi_value"), mv::TypeULong);
    EXPECT_EQ(vector.GetULong(0xE0003, "mmi_limit_hi"), 10u);
    EXPECT_EQ(vector.GetULong(0xE0003, "mmi_value_def"), 5u);
    EXPECT_EQ(vector.GetULong(0xE0003, "mmi_value"), 0xFFFFFFF0u);
    SPF::MmiRecord written;
    ASSERT_TRUE(vector.MakeSPFMMIData(0xE0003, written));
    EXPECT_EQ(doctest::BytesOf(written), bytes);
}

// Each maker refuses an id of the other kind, and a refusal must not leave a record that could be
// sent by mistake.
TEST_F(KestroVector, RecordsAreMadeOnlyForTheirOwnGroup) {
    SetParameter({0x0401, 0x12, 1, "A", "A", "", 0, 0, 0, 0});
    SPF::ParameterRecord parameter;
    // A byte set beforehand shows that the refused call clears the record; without it, the zeros
    // expected below could simply be the ones it started with.
    parameter.bytes[7] = 1;
    EXPECT_FALSE(vector.MakeSPFParameter(0xE0001, parameter));
    EXPECT_EQ(doctest::BytesOf(parameter), ByteTable(60, 0));
    SPF::MmiRecord mmi;
    EXPECT_FALSE(vector.MakeSPFMMIData(0x20001, mmi));
    EXPECT_FALSE(SPF::IsRecordValid(mmi));
}

// The drive keeps one byte per character: a text it cannot hold would
// reach it empty, so nothing is made to be written.
TEST_F(KestroVector, ATextOutsideTheDrivesCharacterSetIsNotWrittenEmpty) {
    SetParameter({0x0401, 0x12, 1, "Name", "Name", "", 0, 0, 0, 0});
    // The euro sign has no place in ISO 8859-1, and neither has the omega used for the MMI item
    // below.
    vector.SetProperty(0x20001, "usr_name", mv::Value(wxString::FromUTF8("Preis €")));
    SPF::ParameterRecord r;
    EXPECT_FALSE(vector.MakeSPFParameter(0x20001, r));
    EXPECT_EQ(doctest::BytesOf(r), ByteTable(60, 0));
    vector.SetFromMMIRecord(MakeRecord<SPF::MmiRecord>(MakeRecordBytes({0x3801, 0, 0, "A", "B", "", 0, 0, 0, 0})),
                            nullptr);
    vector.SetProperty(0xE0001, "def_name", mv::Value(wxString::FromUTF8("Ω")));
    SPF::MmiRecord m;
    EXPECT_FALSE(vector.MakeSPFMMIData(0xE0001, m));
    EXPECT_FALSE(SPF::IsRecordValid(m));
    // A text of ISO 8859-1 goes out as its bytes.
    vector.SetProperty(0x20001, "usr_name", mv::Value(wxString::FromUTF8("Größe")));
    const ByteTable written = Written(0x20001);
    // The second name starts at byte 20. Both umlaut letters take one byte each, 0xF6 and 0xDF, so
    // five characters and the terminating zero fill bytes 20-25.
    EXPECT_EQ(ByteTable(written.begin() + 20, written.begin() + 26), (ByteTable{'G', 'r', 0xF6, 0xDF, 'e', 0}));
}

// The cases fix an order of precedence. An English program takes the second text, even over a
// template label. Otherwise the first text is taken if the device name is the program's language
// code, then the template label, and the second text if there is none. A German program with drive
// "DE" thus shows "Drehzahl", and with drive "EN" the template's "Vitesse".
TEST_F(KestroVector, LabelsFollowTheProgramAndTheDriveLanguage) {
    struct Case {
        Language language;
        const char* deviceName;
        const char* templateLabel;
        const char* expected;
    } cases[] = {
        {Language::English, "DE", "Vitesse", "Speed"},  {Language::German, "DE", "Vitesse", "Drehzahl"},
        {Language::German, "EN", "Vitesse", "Vitesse"}, {Language::French, "de", "Vitesse", "Vitesse"},
        {Language::French, "de", "", "Speed"},          {Language::French, "FR", "Vitesse", "Drehzahl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deviceName << " " << c.templateLabel << " " << int(c.language));
        // Language, templates and device name are all in place before the record is read, because
        // reading it is what derives the label.
        doctest::UseLanguage(c.language);
        Templates().Clear();
        if (*c.templateLabel)
            Templates().CreateWithProperty(0x20005, "label", mv::Value(c.templateLabel));
        vector.SetDeviceName(c.deviceName);
        SetParameter({0x1405, 0x12, 12, "Drehzahl", "Speed", "rpm", 0, 0, 0, 0});
        EXPECT_EQ(vector.GetString(0x20005, "label"), c.expected);
        // The help text is the identifier, a space and the label. Group 5 is padded to two places
        // and position 12 to three digits, which gives " 5.012 " in front of the label.
        EXPECT_EQ(vector.GetString(0x20005, "helptext"), wxString(" 5.012 ") + c.expected);
    }
    // Neither text: "???".
    doctest::UseLanguage(Language::English);
    vector.Create(0x20009);
    vector.UpdateDerivedProperties(0x20009);
    EXPECT_EQ(vector.GetString(0x20009, "label"), "???");
}

// The filter group joins the two halves chosen by ucsel into one range of 0 to 63: group 5 with
// ucsel set is 5 + 32 = 37, group 3 without it stays 3.
TEST_F(KestroVector, TheFilterGroupAndIdentifierAreDerivedAndClean) {
    struct Case {
        uint16_t word;  // group bits 10-14, ucsel bit 15
        uint8_t position;
        int32_t filterGroup;
        const char* kestroId;
    } cases[] = {
        {0x8000 | 5 << 10 | 1, 12, 37, "37.012"},
        {3 << 10 | 2, 7, 3, " 3.007"},
        {0x8000 | 29 << 10 | 3, 1, 61, "61.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kestroId);
        SetParameter({c.word, 0x12, c.position, "Name", "Label", "", 0, 0, 0, 0});
        const uint32_t id = 0x20000 + (c.word & 0x3FF);
        EXPECT_EQ(vector.GetLong(id, "filter_group"), c.filterGroup);
        EXPECT_EQ(vector.GetString(id, "kestro_id"), c.kestroId);
        EXPECT_EQ(vector.GetString(id, "helptext"), wxString(c.kestroId) + " Label");
        // Derived properties never count as the user's changes.
        EXPECT_FALSE(vector.IsPropertyModified(id, "filter_group"));
        EXPECT_FALSE(vector.IsPropertyModified(id, "kestro_id"));
        EXPECT_FALSE(vector.IsPropertyModified(id, "helptext"));
    }
    // MMI data get a label only.
    vector.SetFromMMIRecord(MakeRecord<SPF::MmiRecord>(MakeRecordBytes({0x3802, 0, 0, "A", "Bright", "", 0, 0, 0, 0})),
                            nullptr);
    EXPECT_EQ(vector.GetString(0xE0002, "label"), "Bright");
    EXPECT_FALSE(vector.HasProperty(0xE0002, "kestro_id"));
}

TEST_F(KestroVector, GroupNameRecordsFillTheGroupNameTable) {
    // Group 31 names group "value" of its ucsel half: 4.6 rounds to 5, 5 + 32.
    SetParameter({0x8000 | 31 << 10 | 0x1C1, 0x12, 1, "Motordaten", "Motor data", "", 0, 0, 0, FloatBits(4.6f)});
    // The table grows just far enough to hold entry 37, so it has 38 entries, and the ones skipped
    // on the way are empty.
    ASSERT_EQ(vector.GetFilterGroupNameCount(), 38u);
    EXPECT_EQ(vector.GetFilterGroupName(37), "Motor data");
    EXPECT_EQ(vector.GetFilterGroupName(36), "");
    // A number no filter group has names nothing and does not grow the table.
    for (float bad : {1e9f, -7.0f, 64.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        SetParameter({31 << 10 | 0x1C2, 0x12, 2, "X", "Bad", "", 0, 0, 0, FloatBits(bad)});
        EXPECT_EQ(vector.GetFilterGroupNameCount(), 38u);
    }
}

// Index 0x101 of group 7 is the parameter whose first text names the drive's language. Reading it
// sets the device name and derives the labels of all objects again, including those read before
// it.
TEST_F(KestroVector, TheDrivesLanguageParameterRelabelsEveryObject) {
    doctest::UseLanguage(Language::German);
    Templates().CreateWithProperty(0x20005, "label", mv::Value("Drehzahl (Katalog)"));
    Templates().CreateWithProperty(0x60049, "label", mv::Value("Ausgangsfrequenz"));
    SetParameter({0x1405, 0x12, 12, "Drehzahl", "Speed", "", 0, 0, 0, 0});
    vector.Create(0x60049);
    // Object 0x60049 has no names of its own, so the template label has to replace this one, and
    // the replacement must not count as a change by the user.
    vector.SetProperty(0x60049, "label", mv::Value("old"));
    EXPECT_EQ(vector.GetString(0x20005, "label"), "Drehzahl (Katalog)");
    // The drive says its texts are German: its own names become the labels.
    SetParameter({0x1C00 | 0x101, 0x12, 2, "DE", "Drive language", "", 0, 0, 0, 0});
    EXPECT_EQ(vector.GetDeviceName(), "DE");
    EXPECT_EQ(vector.GetString(0x20005, "label"), "Drehzahl");
    EXPECT_EQ(vector.GetString(0x60049, "label"), "Ausgangsfrequenz");
    EXPECT_FALSE(vector.IsPropertyModified(0x60049, "label"));
}

// The last argument decides whether the new properties count as modified. Refused are an id that
// exists already, an index of 1024, which ten bits can't hold, and group 6; a missing template is
// no obstacle, as 0x31 shows.
TEST_F(KestroVector, ObjectsAreAddedFromTheirTemplate) {
    Templates().CreateWithProperty(0x20030, "label", mv::Value("Relay 1"));
    EXPECT_TRUE(vector.AddFromTemplate(2, 0x30, false));
    EXPECT_EQ(vector.GetLong(0x20030, "index"), 0x30);
    // The fallback "x" tells an empty property from a missing one: the name is there and empty.
    EXPECT_EQ(vector.GetString(0x20030, "def_name", "x"), "");
    EXPECT_FALSE(vector.IsPropertyModified(0x20030, "index"));
    EXPECT_FALSE(vector.AddFromTemplate(2, 0x30, true));
    EXPECT_FALSE(vector.AddFromTemplate(2, 1024, true));
    EXPECT_FALSE(vector.AddFromTemplate(6, 1, true));
    EXPECT_TRUE(vector.AddFromTemplate(2, 0x31, true));
    EXPECT_TRUE(vector.IsPropertyModified(0x20031, "index"));
    // The empty MMI record's marker makes the rest of the word.
    EXPECT_TRUE(vector.AddFromTemplate(14, 7, false));
    EXPECT_EQ(vector.GetLong(0xE0007, "index"), 7);
    EXPECT_EQ(vector.GetLong(0xE0007, "group"), 31);
    EXPECT_EQ(vector.GetLong(0xE0007, "ucsel"), 1);
    EXPECT_FALSE(vector.AddFromTemplate(14, 1024, false));
    // 0x20030, 0x20031 and 0xE0007; the refused calls have added nothing.
    EXPECT_EQ(vector.GetCount(), 3u);
}

// Parameter 2 has a template without a label and parameter 3 has no template, so both are listed.
// Parameter 4 lacks a label too but is passed over with its read level of 5, as are the objects of
// groups 0xB, 0x13 and 0xF.
TEST_F(KestroVector, ObjectsWithoutLanguageDataAreListed) {
    Templates().CreateWithProperty(0x20001, "label", mv::Value("Max frequency"));
    Templates().Create(0x20002);
    for (uint32_t id : {0x20001u, 0x20002u, 0x20003u, 0xB0001u, 0x130001u, 0xF0001u})
        vector.Create(id);
    vector.CreateWithProperty(0x20004, "pwl_rd", mv::Value(5));
    wxArrayString errors;
    vector.CheckLanguageData(errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].StartsWith("E541 Missing language data for Parameter 2 :")) << errors[0];
    EXPECT_TRUE(errors[1].StartsWith("E541 Missing language data for Parameter 3 :")) << errors[1];
}

// AfterLoad looks up the value of each key parameter in its value table and compares the text with
// the labels of the inputs. Value 1 gives "DI 1", so input 0x30001 lists P5 and P29; value 0 gives
// "Keypad", which is no input, so P35 appears nowhere.
TEST_F(KestroVector, InputsNameTheKeyParametersThatUseThem) {
    const wxString table =
        "0:Keypad" + wxString(mv::ValueTable::kSeparator) + "1:DI 1" + wxString(mv::ValueTable::kSeparator) + "2:DI 2";
    for (uint32_t key : {0x20005u, 0x20007u, 0x20029u, 0x20035u}) {
        vector.CreateWithProperty(key, "value_table", mv::Value(table));
        vector.SetProperty(key, "def_name", mv::Value(wxString::Format("P%X", key & 0xFFF)));
    }
    vector.SetProperty(0x20005, "value", mv::Value(1.0));
    vector.SetProperty(0x20007, "value", mv::Value(2.0));
    vector.SetProperty(0x20029, "value", mv::Value(1.0));
    vector.SetProperty(0x20035, "value", mv::Value(0.0));
    vector.CreateWithProperty(0x30001, "label", mv::Value("DI 1"));
    vector.CreateWithProperty(0x30002, "label", mv::Value("DI 2"));
    vector.CreateWithProperty(0x30003, "label", mv::Value("DI 3"));
    vector.CreateWithProperty(0x30004, "label", mv::Value(""));
    mvx::ModifiedOrCreatedCollector observer;
    vector.AfterLoad(&observer);
    EXPECT_EQ(vector.GetString(0x30001, "infotext"), "P5, P29");
    EXPECT_EQ(vector.GetString(0x30002, "infotext"), "P7");
    // An input that no parameter uses gets an empty text, which also replaces one left from an
    // earlier assignment. An input without a label gets no such property and isn't reported to the
    // observer.
    EXPECT_EQ(vector.GetString(0x30003, "infotext", "x"), "");
    EXPECT_FALSE(vector.HasProperty(0x30004, "infotext"));
    EXPECT_EQ(observer.ids, (mvx::IdList{0x30001, 0x30002, 0x30003}));
}

// The analog values are scaled to a falling range. Type 2 gives 2.5 - value / 8, so 0 to 20
// becomes 2.5 to 0; the other types give 2.5 - value / 4, so -10 to 10 becomes 5 to 0.
TEST_F(KestroVector, TheIoTestGoesOutInItsThreeBlocks) {
    EXPECT_FLOAT_EQ(KestroParameterObjectVector::AnalogStimulationValue(2, 20.0f), 0.0f);
    EXPECT_FLOAT_EQ(KestroParameterObjectVector::AnalogStimulationValue(2, 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(KestroParameterObjectVector::AnalogStimulationValue(1, -10.0f), 5.0f);
    EXPECT_FLOAT_EQ(KestroParameterObjectVector::AnalogStimulationValue(7, 10.0f), 0.0f);

    auto item = [&](uint32_t id, double value, bool override) {
        vector.CreateWithProperty(id, "value", mv::Value(value));
        vector.SetProperty(id, "manual override", mv::Value(override));
    };
    item(0xD0001, 0.0, true);  // voltage input: 0 V is 2.5
    item(0xD0002, 10.0, false);
    vector.SetProperty(0xD0002, "analog input type", mv::Value(2));  // current: 10 mA is 1.25
    item(0xD000B, 1, true);
    item(0xD000D, 1, false);
    item(0xD0015, 7.5, true);
    item(0xD0020, 1, true);
    item(0xD002A, 1, false);
    uint32_t word = 0xFFFFFFFF;
    KestroParameterObjectVector::Stimulation24 block24;
    KestroParameterObjectVector::Stimulation12 block12;
    // Filled with a pattern so that a byte which MakeIOStimulation forgets to clear shows up in
    // the comparison with the zeroed tables.
    block24.fill(0xAA);
    block12.fill(0xAA);
    vector.MakeIOStimulation(word, block24, block12);
    // Four items have the override on, so four bits are set. The values of the others go out all
    // the same: 0xD0002 is not overridden, yet its 1.25 stands at byte 12 of the larger block.
    EXPECT_EQ(word, 1u << 0 | 1u << 5 | 1u << 19 | 1u << 20);
    ByteTable b24(24, 0);
    b24[0] = 0x05;
    SPF::PutF32(b24.data(), 8, 2.5f);
    SPF::PutF32(b24.data(), 12, 1.25f);
    EXPECT_EQ(ByteTable(block24.begin(), block24.end()), b24);
    ByteTable b12(12, 0);
    b12[1] = 0x02;
    b12[3] = 1;
    SPF::PutF32(b12.data(), 4, 7.5f);
    EXPECT_EQ(ByteTable(block12.begin(), block12.end()), b12);
}

// The property's value is the key into its own table of types. The fallback text is returned for a
// key that isn't in the table (5), for an object without a table and for an id that doesn't exist.
TEST_F(KestroVector, EtherCatTextsOfTheMappedValue) {
    const wxString types = "1:UINT16" + wxString(mv::ValueTable::kSeparator) + "2:REAL";
    vector.CreateWithProperty(0x20070, "ethercat_data_types", mv::Value(types));
    vector.SetProperty(0x20070, "value", mv::Value(2.0));
    EXPECT_EQ(vector.GetEtherCATDataTypeText(0x20070, "?"), "REAL");
    vector.SetProperty(0x20070, "value", mv::Value(5.0));
    EXPECT_EQ(vector.GetEtherCATDataTypeText(0x20070, "?"), "?");
    vector.CreateWithProperty(0x20071, "value", mv::Value(1.0));
    EXPECT_EQ(vector.GetEtherCATDataTypeText(0x20071, "?"), "?");
    EXPECT_EQ(vector.GetEtherCATDataTypeText(0x20072, "none"), "none");
}

// The source has no templates and holds only raw fields, so identifier and label must be derived
// by the vector that takes the object. Ids not in the list stay with the source.
TEST_F(KestroVector, TakenObjectsGetTheirDerivedProperties) {
    KestroParameterObjectVector source;
    source.CreateWithProperty(0x20005, "usr_name", mv::Value("Speed"));
    source.SetProperty(0x20005, "group", mv::Value(1));
    source.SetProperty(0x20005, "ucsel", mv::Value(0));
    source.SetProperty(0x20005, "group_index", mv::Value(4));
    source.Create(0x20006);
    const mvx::IdList ids{0x20005};
    vector.TakeObjects(source, &ids);
    EXPECT_EQ(vector.GetCount(), 1u);
    EXPECT_EQ(vector.GetString(0x20005, "kestro_id"), " 1.004");
    EXPECT_EQ(vector.GetString(0x20005, "label"), "Speed");
    EXPECT_TRUE(source.Contains(0x20006));
}

// Objects may carry tables and labels of an older catalogue. The update overwrites them from the
// templates without marking them as modified, and leaves an object without a template as it is.
TEST_F(KestroVector, ValueTablesAndLabelsAreTakenFromTheTemplatesAgain) {
    Templates().CreateWithProperty(0x60049, "label", mv::Value("Output frequency"));
    Templates().CreateWithProperty(0x70058, "value_table", mv::Value("2:Ready"));
    vector.CreateWithProperty(0x60049, "label", mv::Value("stale"));
    vector.CreateWithProperty(0x70058, "value_table", mv::Value("2:stale"));
    vector.Create(0x60001);
    vector.UpdateValueTables();
    EXPECT_EQ(vector.GetString(0x60049, "label"), "Output frequency");
    EXPECT_EQ(vector.GetString(0x70058, "value_table"), "2:Ready");
    EXPECT_FALSE(vector.IsPropertyModified(0x70058, "value_table"));
    EXPECT_FALSE(vector.HasProperty(0x60001, "label"));
    EXPECT_TRUE(vector.IsKestroFamily());
    EXPECT_FALSE(vector.IsPendaroFamily());
}

}  // namespace
