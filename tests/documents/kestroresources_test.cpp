// The template resources the program ships, against the drive they
// describe: they load without a message in every language they offer, and
// every value the drive peer answers, stored the way a document stores it,
// lands on a template with a label.

#include "comm/spf_qd_simulation.h"
#include "comm/spfnativeid.h"
#include "comm/spfnumbers.h"
#include "comm/spfrecords.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "kestrofixture.h"
#include "testdocument.h"
#include "support/guitest.h"
#include "tools/drivetables.h"
#include "tools/drivevalues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

using doctest::KestroTest;
using doctest::Language;
using drivepeer::Bytes;
using drivepeer::DriveState;

class ShippedResources : public KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
    }
    void ExpectLoadsQuietly(Language language) {
        doctest::UseLanguage(language);
        InvalidateKestroTemplates();
        KestroParameterTemplates templates;
        for (const doctest::ShownError& e : Shown())
            ADD_FAILURE() << e.message << (e.details.empty() ? wxString() : ": " + e.details[0]);
        for (int32_t n = 1; n <= 62; ++n) {
            KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
            EXPECT_NE(templates.GetErrorText(n), "?") << n;
        }
        for (int32_t n = 0; n <= 7; ++n)
            EXPECT_NE(templates.GetStateText(n), "?") << n;
    }

    // The drive of the peer, with its identification and running values.
    static DriveState Drive() {
        std::unique_ptr<drivepeer::Peer> peer = drivepeer::Peer::StartTcp();
        EXPECT_NE(peer, nullptr);
        DriveState state;
        if (!peer)
            return state;
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        peer->WithState([&](DriveState& s) { state = s; });
        return state;
    }
    using Span = KestroParameterObjectVector::RecordBytes;
};

TEST_F(ShippedResources, LoadWithoutAnyMessageInEnglish) {
    ExpectLoadsQuietly(Language::English);
    KestroParameterTemplates templates;
    // The filtered mechanical frequency is the rotor's; the ramp's output
    // is the output frequency.
    EXPECT_EQ(templates.GetTemplateVector().GetString(0x60049, "label"), "Rotor frequency");
    EXPECT_EQ(templates.GetTemplateVector().GetString(0x60068, "label"), "Output frequency");
}

TEST_F(ShippedResources, LoadWithoutAnyMessageInGerman) {
    ExpectLoadsQuietly(Language::German);
    KestroParameterTemplates templates;
    const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
    EXPECT_EQ(t.GetString(0x60049, "label"), "Rotorfrequenz");
    EXPECT_EQ(t.GetString(0x60068, "label"), "Ausgangsfrequenz");
    EXPECT_EQ(t.GetString(0xD000B, "label"), "Setze Digitaleingang 1");
    EXPECT_EQ(t.GetString(0x60066, "unit"), wxString::FromUTF8("°C"));
    EXPECT_EQ(templates.GetStateText(7), wxString::FromUTF8("Freigegeben, läuft"));
    EXPECT_EQ(t.GetString(0x110401, "label"), wxString::FromUTF8("Gerätename"));
}

// The motor's speed and its setpoint are written in min⁻¹ in both
// languages, as the second family's speeds are.
TEST_F(ShippedResources, SpeedsAreInMinutesToTheMinusOne) {
    for (Language language : {Language::English, Language::German}) {
        SCOPED_TRACE(static_cast<int>(language));
        ExpectLoadsQuietly(language);
        // The shipped tables, without the developer's own of the test data.
        KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
        InvalidateKestroTemplates();
        KestroParameterTemplates templates;
        const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
        for (uint32_t id : {0x6009Eu, 0x60013u})
            EXPECT_EQ(t.GetString(id, "unit"), wxString::FromUTF8("min⁻¹")) << std::hex << id;
        for (size_t i = 0; i < t.GetCount(); ++i)
            for (const char* other : {"min-1", "rpm", "1/min", "U/min"})
                EXPECT_NE(t.GetString(t.GetIdAt(i), "unit"), other) << std::hex << t.GetIdAt(i);
    }
}

// Everything a value read of the peer answers, stored as the document's
// value replies store it; the groups that the template files cannot name
// (error history, error counters, host name, second processor, multi-pump,
// processor comparison) are left out.
TEST_F(ShippedResources, EveryValueThePeerAnswersHasATemplateWithALabel) {
    KestroParameterTemplates templates;
    KestroParameterObjectVector vector;
    vector.SetTemplates(&templates);
    DriveState s = Drive();
    for (const drivepeer::DriveValue& v : drivepeer::DriveValues()) {
        uint32_t word = 0;
        std::memcpy(&word, v.bytes.data(), std::min<size_t>(4, v.bytes.size()));
        float f = 0;
        std::memcpy(&f, &word, 4);
        if (v.id >> 16 == 6)
            vector.SetDoubleValueStamped(v.id, f, nullptr);
        else
            vector.SetUIntValueStamped(v.id, word, nullptr);
    }
    for (auto& [index, bytes] : s.parameterRecords) {
        SPF::ParameterRecord record;
        std::memcpy(record.bytes, bytes.data(), record.kSize);
        vector.SetFromParameterRecord(record, nullptr);
    }
    for (auto& [index, bytes] : s.mmiRecords) {
        if (index == 31 || index == 32)
            continue;  // reserved: a value read never reaches them
        SPF::MmiRecord record;
        std::memcpy(record.bytes, bytes.data(), record.kSize);
        vector.SetFromMMIRecord(record, nullptr);
    }
    // Every board type and a newer drive, so that every row of the blocks
    // is set.
    for (uint32_t board = 0; board <= 6; ++board) {
        EXPECT_EQ(vector.SetDeviceStateRecord(Span(s.tables[66]), 0x30046, "MP", board, nullptr), SPF::Success);
        EXPECT_EQ(vector.SetFlagsRecord(Span(s.tables[187]), 0x30046, "MP", board, nullptr), SPF::Success);
        EXPECT_EQ(vector.SetAnalogInputRecord(Span(s.tables[115]), 2, board, nullptr), SPF::Success);
        EXPECT_EQ(vector.SetExtraIoRecord(Span(s.tables[188]), board, nullptr), SPF::Success);
    }
    EXPECT_EQ(vector.SetOperatingDataRecord(Span(s.tables[85]), 2, nullptr), SPF::Success);
    EXPECT_EQ(vector.SetIdentificationRecord(Span(s.tables[2]), nullptr), SPF::Success);
    EXPECT_EQ(vector.SetGroup10Record(Span(s.tables[84]), nullptr), SPF::Success);
    EXPECT_EQ(vector.SetVersionRecord(Span(s.tables[89]), nullptr), SPF::Success);
    const Bytes header = drivepeer::GetMemory(s, drivepeer::kLookupTablePages, 32);
    EXPECT_EQ(vector.SetLookupTableHeader(Span(header), nullptr), SPF::Success);
    const Bytes body = drivepeer::GetMemory(s, drivepeer::kLookupTablePages + 32, drivepeer::kLookupTableSize);
    for (uint32_t row = 0; row < 8; ++row) {
        // A row read lands at offset 8 whatever row was asked.
        Bytes record(body);
        std::memcpy(record.data() + 8, body.data() + 8 + 32 * row, 32);
        EXPECT_EQ(vector.SetLookupTableBlock(0x190000 + 10 * row, Span(record), nullptr), SPF::Success);
    }
    for (uint32_t index : {81u, 82u, 100u, 400u})
        EXPECT_EQ(vector.SetLookupTableBlock(0x190000 + index, Span(body), nullptr), SPF::Success);
    const Bytes pulses = drivepeer::GetMemory(s, drivepeer::kPulseMapPages, drivepeer::kPulseMapSize);
    EXPECT_EQ(vector.SetPulseMap(0x1C0000, Span(pulses), nullptr), SPF::Success);
    Bytes utilisation = s.tables[204];
    utilisation.insert(utilisation.end(), s.tables[205].begin(), s.tables[205].end());
    utilisation.insert(utilisation.end(), s.tables[206].begin(), s.tables[206].end());
    for (uint32_t key : {0x1E000Au, 0x1E001Eu, 0x1E0032u})
        EXPECT_EQ(vector.SetUtilisationRecord(key, Span(utilisation), nullptr), SPF::Success);
    vector.SetStringValue(0x1D0001, "00:1A:2B:3C:4D:5E", nullptr);

    const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
    size_t checked = 0;
    for (size_t i = 0; i < vector.GetCount(); ++i) {
        const uint32_t id = vector.GetIdAt(i);
        if (InverterParameterTemplates::GetGroupKeyOfId(id).StartsWith("#"))
            continue;
        ++checked;
        EXPECT_TRUE(t.HasProperty(id, "label")) << std::hex << id;
    }
    EXPECT_GT(checked, 1300u);
    wxArrayString missing;
    vector.CheckLanguageData(missing);
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? wxString() : missing[0]);
}

// The simulator answers its tables as a drive does: each one it answers is
// a value or a block of values the catalogue names.
TEST_F(ShippedResources, EveryTableTheSimulatorAnswersIsNamedByATemplate) {
    KestroParameterTemplates templates;
    const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
    // The blocks a table holds, by the group their values belong to.
    const std::map<uint16_t, uint32_t> blocks{
        {SPF::Table::kIdentification, SPF::Group::kIdentification},
        {SPF::Table::kDeviceState, SPF::Group::kDeviceState},
        {SPF::Table::kGroup10Record, SPF::Group::kMainsVoltage},
        {SPF::Table::kOperatingData, SPF::Group::kOperatingData},
        {SPF::Table::kDeviceData, SPF::Group::kVersions},
        {SPF::Table::kAnalogInputs, SPF::Group::kAnalogInputs},
        {SPF::Table::kDigitalOutputBits, SPF::Group::kFlags},
        {SPF::Table::kBoardFlags, SPF::Group::kBoardFlags},
    };
    const std::map<uint16_t, uint32_t> utilisation{
        {SPF::Table::kUtilisation1, SPF::Id::kUtilisationTemperatures},
        {SPF::Table::kUtilisation2, SPF::Id::kUtilisationLoad1},
        {SPF::Table::kUtilisation3, SPF::Id::kUtilisationLoad2},
    };
    std::unique_ptr<SPF::SPF_QD> driver(SPF::NewSimulationDriver());
    size_t answered = 0;
    for (uint16_t table = 1; table < 256; ++table) {
        uint8_t length = 0;
        uint8_t data[256] = {};
        if (driver->RD_Table(table, &length, data) != 0)
            continue;
        ++answered;
        SCOPED_TRACE(table);
        // The multi-pump status is shown only by its own view, which names
        // its rows itself; the catalogue holds nothing of it.
        if (table == SPF::Table::kMultipumpStatus)
            continue;
        // The motor identification's records (its score, and the indexes
        // and values of the parameters it identified) are shown only by the
        // self-commissioning wizard, which names them itself.
        if (table == SPF::Table::kSecondProcessorValues || table == SPF::Table::kSecondProcessorComparison)
            continue;
        const auto block = blocks.find(table);
        if (block != blocks.end()) {
            SPF::IdList ids;
            SPF::AddGroupIds(ids, block->second);
            ASSERT_FALSE(ids.empty());
            for (uint32_t id : ids)
                EXPECT_TRUE(t.HasProperty(id, "label")) << std::hex << id;
            continue;
        }
        // A block of utilisation classes: the classes after the block's id
        // are named.
        const auto classes = utilisation.find(table);
        if (classes != utilisation.end()) {
            size_t named = 0;
            for (uint32_t id = classes->second + 1; id < classes->second + 20; ++id)
                named += t.HasProperty(id, "label") ? 1 : 0;
            EXPECT_GT(named, 0u);
            continue;
        }
        // A single value: an actual value, a 32-bit value or a byte value.
        EXPECT_TRUE(t.HasProperty(SPF::MakeNativeId(SPF::Group::kFloatValue, table), "label") ||
                    t.HasProperty(SPF::MakeNativeId(SPF::Group::kWordValue, table), "label") ||
                    t.HasProperty(SPF::MakeNativeId(SPF::Group::kByteValue, table), "label"));
    }
    EXPECT_GT(answered, 20u);
}

// The drive's records through the vector and back: what is read is what
// would be written.
TEST_F(ShippedResources, ThePeersRecordsGoBackByteForByte) {
    KestroParameterTemplates templates;
    KestroParameterObjectVector vector;
    vector.SetTemplates(&templates);
    DriveState s = Drive();
    ASSERT_GT(s.parameterRecords.size(), 60u);
    for (auto& [index, bytes] : s.parameterRecords) {
        SCOPED_TRACE(index);
        SPF::ParameterRecord record;
        std::memcpy(record.bytes, bytes.data(), record.kSize);
        vector.SetFromParameterRecord(record, nullptr);
        SPF::ParameterRecord written;
        ASSERT_TRUE(vector.MakeSPFParameter(0x20000 + index, written));
        EXPECT_EQ(Bytes(written.bytes, written.bytes + written.kSize), bytes);
    }
    for (auto& [index, bytes] : drivepeer::MmiRecords()) {
        SCOPED_TRACE(index);
        SPF::MmiRecord record;
        std::memcpy(record.bytes, bytes.data(), record.kSize);
        vector.SetFromMMIRecord(record, nullptr);
        SPF::MmiRecord written;
        ASSERT_TRUE(vector.MakeSPFMMIData(0xE0000 + index, written));
        EXPECT_EQ(Bytes(written.bytes, written.bytes + written.kSize), bytes);
    }
    // The drive's German names arrive as ISO 8859-1 bytes.
    EXPECT_EQ(vector.GetString(0x201C2, "def_name"), wxString::FromUTF8("Eingänge"));
    EXPECT_EQ(vector.GetFilterGroupName(34), "Motor control");
}

// The simulated drive's factory settings: the parameters of the templates
// as the shipped simulator file delivers them, and nothing else (the
// file's own information aside), under the name the simulator's firmware
// version gives.
const wxString kSimulatorFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";

bool IsFactoryContent(uint32_t id) {
    return SPF::GroupOf(id) == SPF::Group::kParameter || id == 0xF0001 || id == 0x1F0001;
}

TEST_F(ShippedResources, TheSimulatorsFactorySettingsAreItsShippedParameters) {
    doctest::TestDocument simulator;
    ASSERT_TRUE(simulator.LoadDocumentFile(kSimulatorFile, MakeKestroFileFormat()));
    const InverterParameterObjectVector& delivered = *simulator.GetParameterVector();
    // The name the document gives its factory settings file, also once
    // its simulated drive has connected: that drive tells no version of
    // its own.
    auto device = std::make_unique<KestroDeviceDocument>();
    ASSERT_TRUE(device->OnOpenDocument(kSimulatorFile));
    wxEvtHandler watcher;
    int states = 0;
    watcher.Bind(wxEVT_COMMAND_ENTER, [&](wxCommandEvent&) { ++states; });
    device->Subscribe(&watcher, 1, SPF::Id::kDocumentState);
    EXPECT_TRUE(guitest::WaitFor([&] { return states > 0; }, 10000)) << "the simulated drive did not connect";
    device->Unsubscribe(&watcher);
    EXPECT_EQ(device->GetDeviceVersion(), 0x30004);
    EXPECT_TRUE(device->HasFeature("FactorySettings"));
    // (The tests run from a folder of their own; the program's is the
    // build's.)
    EXPECT_TRUE(device->GetFactorySettingsFile().EndsWith("/files/03.04.default"))
        << device->GetFactorySettingsFile();
    const wxString path = KESTRO_BIN_DIR "/files/03.04.default";
    device.reset();
    doctest::TestDocument factory;
    ASSERT_TRUE(factory.LoadDocumentFile(path, MakeKestroFileFormat())) << "no factory settings for the simulator";
    const InverterParameterObjectVector& defaults = *factory.GetParameterVector();
    size_t parameters = 0;
    for (size_t i = 0; i < delivered.GetCount(); ++i) {
        const uint32_t id = delivered.GetIdAt(i);
        if (SPF::GroupOf(id) != SPF::Group::kParameter)
            continue;
        ++parameters;
        SCOPED_TRACE(wxString::Format("#%08X", id).ToStdString());
        ASSERT_TRUE(defaults.Contains(id));
        for (const wchar_t* name : {L"value", L"value_2", L"limit_lo", L"limit_hi", L"def_name", L"usr_name"})
            EXPECT_EQ(defaults.GetString(id, name), delivered.GetString(id, name)) << wxString(name);
    }
    EXPECT_GT(parameters, 60u);
    for (size_t i = 0; i < defaults.GetCount(); ++i) {
        const uint32_t id = defaults.GetIdAt(i);
        EXPECT_TRUE(IsFactoryContent(id) && delivered.Contains(id)) << wxString::Format("#%08X", id);
    }
}

// Writes the factory settings above anew through the program's own save:
// run documents_tests with KESTRO_FACTORY_OUT=<path>,
// --gtest_also_run_disabled_tests and --gtest_filter='*WriteSimulatorFactory*'.
TEST_F(ShippedResources, DISABLED_WriteSimulatorFactorySettings) {
    const char* out = std::getenv("KESTRO_FACTORY_OUT");
    ASSERT_TRUE(out);
    doctest::TestDocument document;
    ASSERT_TRUE(document.LoadDocumentFile(kSimulatorFile, MakeKestroFileFormat()));
    InverterParameterObjectVector& v = *document.GetParameterVector();
    for (size_t i = v.GetCount(); i-- > 0;)
        if (!IsFactoryContent(v.GetIdAt(i)))
            v.Remove(v.GetIdAt(i));
    ASSERT_TRUE(document.SaveDocumentFile(wxString::FromUTF8(out), MakeKestroFileFormat()));
}

}  // namespace
