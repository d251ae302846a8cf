// The developer window against the drive peer: the lookup table and pulse
// map shown, edited, written and read back byte for byte; the value-list
// texts and grid cells refused when they hold no number or one outside its
// field; a write that fails part way; the lookup-table file and its checks;
// the parameter files; and the hosts.

#include "controls/errorpeerfixture.h"
#include "documents/commandids.h"
#include "documents/kestroparameterobjectvector.h"
#include "support/commalocale.h"
#include "support/fdcapture.h"
#include "support/guitest.h"
#include "support/testenv.h"
#include "views/developerframe.h"
#include "views/developermainpanel.h"
#include "views/developerpanel.h"
#include "views/lookuptableimage.h"

#include <gtest/gtest.h>

#include <wx/activityindicator.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using errortest::ErrorPeerTest;

// The id of the header grid's row 1: the header's parameters start at 0x180001 and follow the
// rows.
constexpr uint32_t kUniversalCount = 0x180002;
// The first of 256 consecutive ids; value i of the list is kFirstUniversal + i.
constexpr uint32_t kFirstUniversal = 0x190065;
// The first of 557 consecutive ids, so the last value of the map is kFirstPulsMap + 556.
constexpr uint32_t kFirstPulsMap = 0x1C0001;
constexpr uint8_t kWritePage4 = 13;  // a page write with a four-byte address

// Stores the lowest byte first, whatever the machine's own order: 0x2A0 becomes A0 02 00 00. The
// caller must leave four bytes of room after the offset.
void PutWord(drivepeer::Bytes& b, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
// Goes through the bits of the float so that it gets the same byte order as the whole numbers.
void PutFloat(drivepeer::Bytes& b, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutWord(b, offset, bits);
}

// What the test's drive holds, and what it is expected to hold after an
// edit: the values are set field by field, apart from the program's code.
struct TableContent {
    uint32_t number = 42;
    // The counts are set independently of the lists' lengths. By default the universal list holds
    // four values but its count is 3, which lets the tests tell the values in use from what lies
    // behind them.
    uint16_t universalCount = 3;
    uint16_t teravonCount = 2;
    uint32_t version = 7;
    uint32_t flags = 0;
    std::string name = "ABC";
    float coefficients[2] = {1.25f, -2.5f};
    float values[64] = {};
    std::vector<uint32_t> universal = {7, 8, 9, 10};
    std::vector<uint32_t> teravon = {100, 200};

    TableContent() {
        // Value i is i / 4 - 4, from -4.0 at index 0 to 11.75 at index 63. Quarters are exact in a
        // float, so the texts with six decimals can be compared literally.
        for (int i = 0; i < 64; ++i) values[i] = static_cast<float>(i) * 0.25f - 4.0f;
    }
    // Lays the fields out at fixed offsets: the header up to 32, two coefficients, 64 values from
    // 40, then two lists of 256 words from 296 and 1320, which end at 2344. A list longer than 256
    // would run over its area, so the tests' lists must stay within it.
    drivepeer::Bytes Image() const {
        drivepeer::Bytes b(drivepeer::kLookupTableImageSize, 0);
        PutWord(b, 0, number);
        // The two counts are 16-bit fields, low byte first, unlike the four-byte words around
        // them.
        b[4] = static_cast<uint8_t>(universalCount), b[5] = static_cast<uint8_t>(universalCount >> 8);
        b[6] = static_cast<uint8_t>(teravonCount), b[7] = static_cast<uint8_t>(teravonCount >> 8);
        PutWord(b, 8, version);
        PutWord(b, 12, flags);
        // At most 16 bytes are copied, without a terminator; a shorter name is followed by zeros
        // because the buffer starts zeroed.
        std::memcpy(b.data() + 16, name.data(), std::min<size_t>(name.size(), 16));
        PutFloat(b, 32, coefficients[0]);
        PutFloat(b, 36, coefficients[1]);
        for (int i = 0; i < 64; ++i) PutFloat(b, 40 + 4 * i, values[i]);
        for (size_t i = 0; i < universal.size(); ++i) PutWord(b, 296 + 4 * i, universal[i]);
        for (size_t i = 0; i < teravon.size(); ++i) PutWord(b, 1320 + 4 * i, teravon[i]);
        return b;
    }
};

// Builds 557 words that differ from one another, in steps of three: PulsMapOf(5) holds 5, 8, 11
// and ends with 5 + 3 * 556 = 1673. A shifted or missing word therefore shows in a comparison, and
// another start value gives another map.
drivepeer::Bytes PulsMapOf(uint32_t first) {
    drivepeer::Bytes b(drivepeer::kPulseMapSize, 0);
    for (uint32_t i = 0; i < 557; ++i) PutWord(b, 4 * i, first + 3 * i);
    return b;
}

// The toolkit's error log while it lives.
class LogCapture : public wxLog {
public:
    // SetActiveTarget hands back the target it replaces, which the destructor puts back. Captures
    // must therefore end in the reverse order of their creation, as scopes do.
    LogCapture() : m_old(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_old); }
    std::vector<wxString> errors;

protected:
    // Records below or above the error level are dropped rather than passed on to the old target.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level == wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* m_old;
};

struct Message {
    wxString text;
    wxString caption;
};
// The message replacement installed in SetUp captures nothing, so it needs a list it can reach
// without the fixture. The list outlives a test, which is why SetUp clears it.
std::vector<Message>& Messages() {
    static std::vector<Message> messages;
    return messages;
}

// Replaces the two things that would wait for a user: message boxes are recorded in Messages, and
// the file chooser records its call in offered and answers with chosen. The tests connect through
// ConnectWithTable or Connect, create the panel and then send it the events a user would cause.
class DeveloperPanelTest : public ErrorPeerTest {
protected:
    void SetUp() override {
        ErrorPeerTest::SetUp();
        if (IsSkipped())
            return;
        Messages().clear();
        mvx::GuiServices services{};
        services.showMessage = [](const wxString& message, wxWindow*, const wxString& caption, long) -> int {
            Messages().push_back({message, caption});
            return wxID_OK;
        };
        mvx::InstallGuiServices(services);
        // The process id keeps test processes that run side by side out of each other's folder.
        // Removing it first clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() / ("developer-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The chooser holds a pointer to this fixture, so TearDown has to take it out again before
        // the fixture is gone.
        DeveloperPanel::SetFileChooser([this](bool save, const wxString& title, const wxString& defaultName) {
            offered.push_back({save, title, defaultName});
            return chosen;
        });
    }
    void TearDown() override {
        DeveloperPanel::SetFileChooser(nullptr);
        std::error_code ignored;
        // With an error code the call does not throw, so a folder that cannot be removed does not
        // keep the base's TearDown from running.
        fs::remove_all(folder, ignored);
        ErrorPeerTest::TearDown();
    }

    // The drive with the table and the pulse map, connected and read.
    void ConnectWithTable(const TableContent& content = TableContent()) {
        InstallDrive(drivepeer::TwoProcessorDrive());
        // The table and the map are put into the drive before the document is opened, because the
        // document gets them by reading the drive.
        peer->WithState([&](drivepeer::DriveState& s) {
            drivepeer::SetLookupTable(s, content.Image());
            drivepeer::SetPulseMap(s, PulsMapOf(5));
        });
        ASSERT_TRUE(OpenDocument());
        ASSERT_TRUE(WaitUntilRead()) << "the document was not read from the peer";
        ASSERT_TRUE(document->HasLookupTables()) << "the drive's lookup table was not read";
        ASSERT_TRUE(document->HasParameterGroup(DeveloperPanel::kPulsMapGroup));
    }
    // The panel in a host of at least its least size, as the developer
    // window holds it (the main page scrolls it instead). Squeezed below
    // it, the last value lists had no height left and GTK complained of
    // their scroll bars.
    DeveloperPanel* MakePanel() {
        auto* panel = new DeveloperPanel(document.get(), host, "panel");
        Place(panel);
        host->GetSizer()->SetSizeHints(host);
        host->Layout();
        return panel;
    }
    // ChangeValue sends no event and marks the text as unmodified. MarkDirty makes it count as
    // typed by a user before the Enter event goes out; a test on refused lists relies on that
    // mark.
    static void Enter(wxTextCtrl* text, const wxString& value) {
        text->ChangeValue(value);
        text->MarkDirty();
        wxCommandEvent enter(wxEVT_TEXT_ENTER, text->GetId());
        enter.SetEventObject(text);
        text->ProcessWindowEvent(enter);
    }
    // A cell edit as the grid reports it; false when the panel vetoed it.
    static bool Edit(wxGrid* grid, int row, int column, const wxString& text) {
        // Only the event before the change is sent, and nothing is put into the cell here. What a
        // test sees afterwards comes from the panel's handler, through the document or a reload.
        wxGridEvent changing(grid->GetId(), wxEVT_GRID_CELL_CHANGING, grid, row, column);
        changing.SetString(text);
        grid->ProcessWindowEvent(changing);
        return changing.IsAllowed();
    }
    // The event goes to the button directly, not by way of the mouse, so tests that write wait
    // until the button is enabled before they call this.
    static void Click(wxButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    // Copies the table out while WithState holds the drive's state, so the caller compares a copy
    // that later writes do not change.
    drivepeer::Bytes DriveTable() const {
        drivepeer::Bytes bytes;
        peer->WithState([&](drivepeer::DriveState& s) { bytes = drivepeer::GetLookupTable(s); });
        return bytes;
    }
    drivepeer::Bytes DrivePulsMap() const {
        drivepeer::Bytes bytes;
        peer->WithState([&](drivepeer::DriveState& s) { bytes = drivepeer::GetPulseMap(s); });
        return bytes;
    }
    // Counts the page writes that begin at exactly this address. The address leads the request's
    // data with its highest byte first, so 0x100A740 is looked for as 01 00 A7 40. The size check
    // comes before the comparison, which needs four bytes, and also demands data behind the
    // address.
    size_t PageWritesAt(uint32_t address) const {
        const drivepeer::Bytes prefix = {uint8_t(address >> 24), uint8_t(address >> 16), uint8_t(address >> 8),
                                         uint8_t(address)};
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kWritePage4 && r.data.size() > 4 && std::equal(prefix.begin(), prefix.end(), r.data.begin()))
                ++n;
        return n;
    }
    // Turns the panel's header and table into an image through the program's own class. Comparing
    // it with TableContent::Image, which is built separately, checks the layout as well as the
    // values.
    static drivepeer::Bytes ImageOf(const DeveloperPanel* panel) {
        const LookupTableImage image(panel->BuildLUTHeader(), panel->BuildLUTTable());
        return drivepeer::Bytes(image.Data(), image.Data() + LookupTableImage::kSize);
    }
    // The default differs from the values the tests expect, so a parameter that is missing shows
    // as a failure and not as a zero.
    uint32_t Value(uint32_t id) const { return document->GetParameterUInt(id, L"value", 0xDEADBEEF); }
    wxString PathOf(const std::string& name) const { return wxString((folder / name).string()); }
    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // One call of the file chooser, with what the panel asked for.
    struct Offer {
        bool save;
        wxString title;
        wxString defaultName;
    };
    fs::path folder;
    wxString chosen;
    std::vector<Offer> offered;
};

TEST_F(DeveloperPanelTest, TheControlsShowTheDrivesTable) {
    ConnectWithTable();
    // Taken before the panel exists, because opening the document may have set the flag already;
    // only a change by the panel counts.
    const bool modified = document->IsModified();
    DeveloperPanel* panel = MakePanel();
    guitest::Yield();
    EXPECT_EQ(document->IsModified(), modified) << "showing the table changed the document";
    wxGrid* header = panel->GetHeaderGrid();
    EXPECT_EQ(header->GetCellValue(0, 0), L"42");
    EXPECT_EQ(header->GetCellValue(1, 0), L"3");
    EXPECT_EQ(header->GetCellValue(2, 0), L"2");
    EXPECT_EQ(header->GetCellValue(3, 0), L"7");
    EXPECT_EQ(header->GetCellValue(5, 0), L"ABC");
    EXPECT_EQ(panel->GetCoefficientGrid()->GetCellValue(0, 0), L"1.250000");
    EXPECT_EQ(panel->GetCoefficientGrid()->GetCellValue(1, 0), L"-2.500000");
    EXPECT_EQ(panel->GetLutGrid()->GetCellValue(0, 0), L"-4.000000");
    // Row 7, column 7 is index 8 * 7 + 7 = 63, the last value: 63 * 0.25 - 4 = 11.75.
    EXPECT_EQ(panel->GetLutGrid()->GetCellValue(7, 7), L"11.750000");
    EXPECT_EQ(panel->GetLutGrid()->GetColLabelValue(0), L"Value 1");
    // The fourth value is shown although the count is 3, and the unused rest of the list follows
    // as zeros.
    EXPECT_TRUE(panel->GetUniversalText()->GetValue().StartsWith(L"7, 8, 9, 10, 0, "));
    ASSERT_TRUE(panel->GetPulsMapText());
    EXPECT_TRUE(panel->GetPulsMapText()->GetValue().StartsWith(L"5, 8, 11, "));
    // The default name is made of the table's number, its name and the given ending.
    EXPECT_EQ(panel->DefaultFileName(L"-Parameter"), L"42-ABC-Parameter");
}

// Large numbers and floats with their six decimals show whole: the grids'
// columns grow to them.
TEST_F(DeveloperPanelTest, TheGridsColumnsFitTheirValues) {
    // The values make long texts: the first coefficient has nine digits before its six decimals,
    // and the other value has a sign as well. That one is stored as -224748880, the nearest float.
    TableContent content;
    content.number = 4000000000u;
    content.coefficients[0] = 861082304.0f;
    content.values[5] = -224748879.0f;
    ConnectWithTable(content);
    DeveloperPanel* panel = MakePanel();
    for (wxGrid* grid : {panel->GetHeaderGrid(), panel->GetCoefficientGrid(), panel->GetLutGrid()})
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            for (int r = 0; r < grid->GetNumberRows(); ++r) {
                const wxString text = grid->GetCellValue(r, c);
                EXPECT_GE(grid->GetColSize(c), grid->GetTextExtent(text).GetWidth() + 4)
                    << grid->GetName() << " cell " << r << "," << c << " \"" << text << "\"";
            }
}

// Takes an edit all the way round: the cells change the document, the write button sends it to the
// drive, and the drive's bytes must equal an image built by hand. Then the drive is changed behind
// the document's back and the read button must bring the new content in.
TEST_F(DeveloperPanelTest, AnEditedTableIsWrittenAndReadBackByteForByte) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetWriteButton()->IsEnabled(); }));
    EXPECT_TRUE(Edit(panel->GetHeaderGrid(), 0, 0, L"0x2A0"));
    EXPECT_TRUE(Edit(panel->GetLutGrid(), 2, 3, L"1.5"));
    EXPECT_TRUE(Edit(panel->GetCoefficientGrid(), 1, 0, L"0.125"));
    Enter(panel->GetUniversalText(), L"5, 6");
    // The list is stored whole (count 256); the user then gives the count
    // the drive is to use.
    EXPECT_TRUE(Edit(panel->GetHeaderGrid(), 1, 0, L"2"));
    TableContent expected;
    expected.number = 0x2A0;
    // The grid has eight values in a row, so row 2, column 3 is index 19.
    expected.values[8 * 2 + 3] = 1.5f;
    expected.coefficients[1] = 0.125f;
    // The old values 9 and 10 must be gone too: entering a list sets the whole list, with zeros
    // after the last value given, and Image leaves the same places zero.
    expected.universal = {5, 6};
    expected.universalCount = 2;

    peer->ClearRequests();
    Click(panel->GetWriteButton());
    // The click only starts the write. It goes on while WaitFor runs the event loop, so the drive
    // may be compared only once the panel is no longer busy.
    EXPECT_TRUE(panel->IsBusy());
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsBusy(); }, 20000)) << "the write did not end";
    for (const auto& e : Shown())
        EXPECT_FALSE(e.message.StartsWith(L"Sending")) << e.message;
    EXPECT_EQ(DriveTable(), expected.Image());
    // This is the address of the map's first page. The map was not edited, so its content alone
    // could not show whether it was sent.
    EXPECT_EQ(PageWritesAt(0x100A740), 1u) << "the pulse map was not sent";
    EXPECT_EQ(DrivePulsMap(), PulsMapOf(5));

    // A changed drive read back: the document holds what the drive holds.
    TableContent changed = expected;
    changed.name = "Changed";
    changed.universal = {1, 2, 3};
    changed.universalCount = 3;
    // The change is made in the peer's state directly, so the panel can learn of it only through
    // the read that follows.
    peer->WithState([&](drivepeer::DriveState& s) {
        drivepeer::SetLookupTable(s, changed.Image());
        drivepeer::SetPulseMap(s, PulsMapOf(1000));
    });
    Click(panel->GetReadButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetHeaderGrid()->GetCellValue(5, 0) == L"Changed"; }, 20000))
        << "the read did not reload the panel";
    EXPECT_FALSE(panel->IsBusy());
    EXPECT_EQ(ImageOf(panel), changed.Image());
    EXPECT_EQ(panel->BuildPulsMap(), [] {
        KestroSetSendPulsMapCommand::PulsMap map;
        const drivepeer::Bytes bytes = PulsMapOf(1000);
        std::copy(bytes.begin(), bytes.end(), map.begin());
        return map;
    }());
    EXPECT_TRUE(panel->GetPulsMapText()->GetValue().StartsWith(L"1000, 1003, "));
}

// First the tokens of a list are tried one case at a time, then the permitted number of tokens. A
// refused list must store nothing, not even its valid tokens; an accepted one sets the full 256
// values.
TEST_F(DeveloperPanelTest, TheValueListsTakeNumbersOnly) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    struct Case {
        const wchar_t* text;
        std::vector<uint32_t> stored;  // empty with a refusal
        const wchar_t* refusal;        // the start of the message, or null
    };
    // An empty token counts as 0, so "1,,2" stores 1, 0, 2. A leading zero does not make a number
    // octal: "010" is ten, while 0x makes it hexadecimal. 4294967295 is the largest value of 32
    // bits and the next one is refused, with another error than text that is no number.
    const Case cases[] = {
        {L"", {}, nullptr},
        {L"1,,2", {1, 0, 2}, nullptr},
        {L"1,2,", {1, 2}, nullptr},
        {L" 3 , 4", {3, 4}, nullptr},
        {L"010", {10}, nullptr},
        {L"09", {9}, nullptr},
        {L"0x1F", {31}, nullptr},
        {L"4294967295", {4294967295u}, nullptr},
        {L"4294967296", {}, L"E931"},
        {L"1, ten, 3", {}, L"E201 'ten'"},
        {L"12abc", {}, L"E201 '12abc'"},
        {L"-1", {}, L"E201 '-1'"},
    };
    for (const Case& c : cases) {
        // A known state before each case: a stored list, its count put
        // back to the two values the drive is to use.
        Enter(panel->GetUniversalText(), L"77, 78");
        ASSERT_TRUE(Edit(panel->GetHeaderGrid(), 1, 0, L"2"));
        // The count must be 2 before the case, because an accepted list leaves 256 there and a
        // refused one has to leave it alone.
        ASSERT_EQ(Value(kUniversalCount), 2u);
        Messages().clear();
        Enter(panel->GetUniversalText(), c.text);
        const std::string what = wxString(c.text).ToStdString();
        if (c.refusal) {
            ASSERT_EQ(Messages().size(), 1u) << what;
            EXPECT_TRUE(Messages()[0].text.StartsWith(c.refusal)) << what << ": " << Messages()[0].text;
            EXPECT_EQ(Messages()[0].caption, L"UNIVERSAL Data") << what;
            EXPECT_EQ(Value(kUniversalCount), 2u) << what;
            // With "1, ten, 3" the first token is valid, yet 77 is still stored: the list is
            // checked before anything is changed.
            EXPECT_EQ(Value(kFirstUniversal), 77u) << what;
            // The text still counts as edited after a refusal, so the user's input is not taken as
            // stored.
            EXPECT_TRUE(panel->GetUniversalText()->IsModified()) << what;
            continue;
        }
        EXPECT_TRUE(Messages().empty()) << what;
        // All 256 values were set, so the count says 256 whatever the
        // number of tokens; the marked cell asks the user to check it.
        EXPECT_EQ(Value(kUniversalCount), 256u) << what;
        // The places after the given tokens are compared with 0, which shows that the 77 and 78
        // stored before the case do not survive in them.
        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ(Value(kFirstUniversal + static_cast<uint32_t>(i)), i < c.stored.size() ? c.stored[i] : 0u)
                << what << " value " << i;
        EXPECT_EQ(panel->GetHeaderGrid()->GetCellValue(1, 0), L"256") << what;
        EXPECT_EQ(panel->GetHeaderGrid()->GetCellBackgroundColour(1, 0), wxColour(255, 255, 0)) << what;
    }

    // The number of tokens: 256 at most, the pulse map exactly 557.
    auto tokens = [](size_t n) {
        // Gives the numbers 1 to n, so the last value stored also tells how many there were.
        wxString text;
        for (size_t i = 0; i < n; ++i) text << (i ? L"," : L"") << static_cast<unsigned>(i + 1);
        return text;
    };
    // A null refusal marks a list that is taken. The rows act on the same panel one after the
    // other, and the checks after the loop rely on the two accepted rows.
    const struct {
        wxTextCtrl* text;
        size_t count;
        const wchar_t* refusal;
        const wchar_t* caption;
    } counts[] = {
        {panel->GetUniversalText(), 257, L"Too many values", L"UNIVERSAL Data"},
        {panel->GetTeravonText(), 257, L"Too many values", L"TERAVON Data"},
        {panel->GetUniversalText(), 256, nullptr, nullptr},
        {panel->GetPulsMapText(), 556, L"Too few values", L"Puls Map Data"},
        {panel->GetPulsMapText(), 558, L"Too many values", L"Puls Map Data"},
        {panel->GetPulsMapText(), 557, nullptr, nullptr},
    };
    for (const auto& c : counts) {
        Messages().clear();
        Enter(c.text, tokens(c.count));
        if (c.refusal) {
            ASSERT_EQ(Messages().size(), 1u) << c.count;
            EXPECT_EQ(Messages()[0].text, c.refusal) << c.count;
            EXPECT_EQ(Messages()[0].caption, c.caption) << c.count;
        } else {
            EXPECT_TRUE(Messages().empty()) << c.count;
        }
    }
    // The 557 comes from the last accepted map, whose final token is its own length.
    EXPECT_EQ(Value(kFirstPulsMap + 556), 557u);
    EXPECT_EQ(Value(kUniversalCount), 256u);
}

// Each row has the range of its field: the two counts take 16 bits, the number 32. The cases build
// on one another, so a refused 65536 has to leave the 65535 of the case before it.
TEST_F(DeveloperPanelTest, TheHeaderCellsTakeTheirFieldsNumbersOnly) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    wxGrid* header = panel->GetHeaderGrid();
    struct Case {
        int row;
        const wchar_t* text;
        bool taken;
        uint32_t value;  // of the row's parameter afterwards
    };
    const Case cases[] = {
        {1, L"65535", true, 65535},     {1, L"65536", false, 65535}, {2, L"70000", false, 2},
        {2, L"12", true, 12},           {0, L"0x10", true, 16},      {0, L"010", true, 10},
        {0, L"4294967295", true, 4294967295u}, {0, L"4294967296", false, 4294967295u},
        {3, L"seven", false, 7},        {4, L"", false, 0},          {3, L"1.5", false, 7},
    };
    for (const Case& c : cases) {
        Messages().clear();
        const std::string what = std::to_string(c.row) + " " + wxString(c.text).ToStdString();
        EXPECT_EQ(Edit(header, c.row, 0, c.text), c.taken) << what;
        // The rows' ids follow one another from 0x180001, so row 1 is kUniversalCount.
        EXPECT_EQ(Value(0x180001 + static_cast<uint32_t>(c.row)), c.value) << what;
        // A refusal is a veto together with exactly one message; an accepted value shows none.
        EXPECT_EQ(Messages().size(), c.taken ? 0u : 1u) << what;
    }
    // The name is a text of at most 16 characters.
    EXPECT_TRUE(Edit(header, 5, 0, L"New name"));
    EXPECT_EQ(document->GetParameterString(0x180006, L"value", wxString()), L"New name");
}

// The program's texts must keep the decimal point even where the C library formats numbers with a
// comma. Otherwise "2.75" would be read differently from one machine to the next.
TEST_F(DeveloperPanelTest, TheGridsReadAndShowPointDecimalsInEveryLocale) {
    ConnectWithTable();
    testenv::CommaNumbers german;
    if (!german.IsActive())
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    char buffer[16];
    // Makes sure that the comma is really in force; without it the checks below would pass in any
    // case and show nothing.
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    ASSERT_STREQ(buffer, "1,5") << "the locale does not use a decimal comma";
    DeveloperPanel* panel = MakePanel();
    EXPECT_EQ(panel->GetCoefficientGrid()->GetCellValue(0, 0), L"1.250000");
    EXPECT_TRUE(Edit(panel->GetCoefficientGrid(), 0, 0, L"2.75"));
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(0x190051, L"value", 0), 2.75);
    // The comma form is refused as a whole rather than read as 3, which the unchanged 2.75
    // confirms.
    EXPECT_FALSE(Edit(panel->GetCoefficientGrid(), 0, 0, L"3,5"));
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(0x190051, L"value", 0), 2.75);
    EXPECT_FALSE(Edit(panel->GetLutGrid(), 0, 0, L"x"));
    // 1e39 is a valid number for a double but lies beyond the largest float, about 3.4e38.
    EXPECT_FALSE(Edit(panel->GetLutGrid(), 0, 0, L"1e39"));
    EXPECT_TRUE(Edit(panel->GetLutGrid(), 0, 0, L"-0.5"));
    // Fills the grids again from the document, since Edit does not change the cells itself. The
    // texts checked afterwards are therefore what was stored.
    panel->ReloadAll();
    EXPECT_EQ(panel->GetLutGrid()->GetCellValue(0, 0), L"-0.500000");
    EXPECT_EQ(panel->GetCoefficientGrid()->GetCellValue(0, 0), L"2.750000");
}

TEST_F(DeveloperPanelTest, AWriteThatFailsPartWaySaysSo) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetWriteButton()->IsEnabled(); }));
    // The addresses follow from pages of 64 bytes. The table's 2344 bytes need 37 pages from
    // 0x100B000, so 0x100B0C0 is 192 bytes on and page 4. The map's 557 words are 2228 bytes and
    // need 35 pages from 0x100A740, so 0x100A780 is page 2.
    const struct {
        uint32_t address;
        const wchar_t* text;
    } cases[] = {
        {0x100B0C0, L"Sending lookup table fail!\nPage 4 of 37 (address 0x100B0C0) failed: the drive now holds a "
                    L"partly written table; pages 1 to 3 were written."},
        {0x100B000, L"Sending lookup table fail!\nPage 1 of 37 (address 0x100B000) failed: nothing of the table was "
                    L"written."},
        {0x100A780, L"Sending Puls Map fail!\nPage 2 of 35 (address 0x100A780) failed: the drive now holds a partly "
                    L"written table; pages 1 to 1 were written."},
    };
    for (const auto& c : cases) {
        const drivepeer::Bytes prefix = {uint8_t(c.address >> 24), uint8_t(c.address >> 16), uint8_t(c.address >> 8),
                                         uint8_t(c.address)};
        // Keeps the handler that the wrapper replaces, so that it can be put back after the case.
        // Only the page at this address answers with an error; the others are written as usual.
        drivepeer::Handler usual;
        peer->Wrap(kWritePage4, prefix, [&](drivepeer::Handler inner) {
            usual = inner;
            return drivepeer::ErrorAnswer(0x05);
        });
        Shown().clear();
        Click(panel->GetWriteButton());
        // Both conditions are needed: the message must be there, and the run must have ended
        // before the next case clicks again.
        ASSERT_TRUE(guitest::WaitFor([&] { return !Shown().empty() && !panel->IsBusy(); }, 20000))
            << "the failed write was not reported";
        EXPECT_EQ(Shown()[0].message, c.text);
        // Without this the page would go on failing in the later cases. The map's case would then
        // report the table's first page instead of its own.
        peer->On(kWritePage4, prefix, usual);
        // The pulse map's reply of a failed table write may still be on its
        // way; it must not count for the next case.
        ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsBusy(); }));
        guitest::Yield();
    }
}

// A map with a missing value must be held back as a whole while the lookup table still goes out.
// The panel also has to stop being busy, though no reply for the map will come.
TEST_F(DeveloperPanelTest, APartialPulsMapIsNotSent) {
    ConnectWithTable();
    // The document lost one value of the map.
    document->GetParameterVector()->Remove(kFirstPulsMap + 100);
    DeveloperPanel* panel = MakePanel();
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetWriteButton()->IsEnabled(); }));
    peer->ClearRequests();
    Click(panel->GetWriteButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return !panel->IsBusy(); }, 20000)) << "the indicator kept running";
    EXPECT_EQ(PageWritesAt(0x100B000), 1u);
    EXPECT_EQ(PageWritesAt(0x100A740), 0u);
    // The drive still holds the map it started with.
    EXPECT_EQ(DrivePulsMap(), PulsMapOf(5));
}

// Saves the table, compares the file byte for byte, changes the document and loads the file again.
// Both clicks use the same path in chosen, and the last entry of offered tells whether the panel
// asked to save or to open.
TEST_F(DeveloperPanelTest, TheLookupTableFileKeepsTheTable) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    chosen = PathOf("table.bin");
    Click(static_cast<wxButton*>(panel->FindWindow(ID_DEVELOPER_WRITE_LUT_BIN)));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(offered[0].save);
    EXPECT_EQ(offered[0].defaultName, L"42-ABC");
    EXPECT_EQ(offered[0].title, L"WriteLutBin");
    TableContent content;
    // The drive's table came with flags 0, so the 4 is expected from the saving; after the loading
    // the panel's image must carry it too.
    content.flags = 4;  // kept in a file
    // The file holds the values the document holds; the list beyond the
    // count is not among them.
    content.universal = {7, 8, 9};
    const std::string bytes = ReadBytes(folder / "table.bin");
    ASSERT_EQ(bytes.size(), LookupTableImage::kSize);
    EXPECT_EQ(drivepeer::Bytes(bytes.begin(), bytes.end()), content.Image());

    // Changed in the document, then loaded: everything as in the file, and
    // the pulse map as it was.
    Enter(panel->GetUniversalText(), L"1");
    // Fills the map with nines, which differ from the drive's values, so that the checks at the
    // end can tell an untouched map from a reloaded one.
    Enter(panel->GetPulsMapText(), [] {
        wxString text;
        for (int i = 0; i < 557; ++i) text << (i ? L"," : L"") << 9;
        return text;
    }());
    ASSERT_TRUE(Edit(panel->GetHeaderGrid(), 5, 0, L"Other"));
    Click(static_cast<wxButton*>(panel->FindWindow(ID_DEVELOPER_READ_LUT_BIN)));
    EXPECT_FALSE(offered.back().save);
    EXPECT_EQ(ImageOf(panel), content.Image());
    EXPECT_EQ(panel->GetHeaderGrid()->GetCellValue(5, 0), L"ABC");
    EXPECT_EQ(Value(kFirstPulsMap), 9u) << "loading a lookup table changed the pulse map";
    EXPECT_EQ(Value(kFirstPulsMap + 556), 9u);
}

// A file is taken only at exactly 2344 bytes. One byte less, one more, an empty file and a short
// text must each give one error that names the size found, and leave the table as it was.
TEST_F(DeveloperPanelTest, ALookupTableFileOfAnotherSizeChangesNothing) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    const drivepeer::Bytes before = ImageOf(panel);
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* error;
    } cases[] = {
        {"empty.bin", std::string(), L"holds 0 bytes"},
        {"short.bin", std::string(LookupTableImage::kSize - 1, '\x11'), L"holds 2343 bytes"},
        {"long.bin", std::string(LookupTableImage::kSize + 1, '\x22'), L"holds 2345 bytes"},
        {"garbage.bin", std::string("this is no table\n"), L"holds 17 bytes"},
        {"missing.bin", std::string(), L"Cannot open file"},
    };
    for (const auto& c : cases) {
        // The last case is never written, so it fails at the opening and not at the size check.
        if (std::string(c.name) != "missing.bin")
            WriteBytes(folder / c.name, c.bytes);
        // A new capture for each file, so that the count of one error belongs to this file alone.
        LogCapture log;
        EXPECT_FALSE(panel->ReadLutBinFile(PathOf(c.name))) << c.name;
        ASSERT_EQ(log.errors.size(), 1u) << c.name;
        EXPECT_NE(log.errors[0].Find(c.error), wxNOT_FOUND) << c.name << ": " << log.errors[0];
        EXPECT_EQ(ImageOf(panel), before) << c.name;
    }
}

// Covers two ways for a save to fail: the file cannot be created at all, or the writing breaks off
// after it was begun. In the second case the file already there must keep its content.
TEST_F(DeveloperPanelTest, AFailedSaveLeavesNoHalfWrittenFile) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    // A folder that does not exist: nothing can be created.
    {
        LogCapture log;
        EXPECT_FALSE(panel->WriteLutBinFile(PathOf("no/such/folder/table.bin")));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(log.errors[0].StartsWith(L"Cannot save current contents in file")) << log.errors[0];
    }
    // The write fails after the file was created: the old file stays whole
    // and no other file is left behind.
    const fs::path old = folder / "old.bin";
    WriteBytes(old, "old content");
    const std::vector<std::pair<const char*, std::function<bool()>>> writers = {
        {"lookup table", [&] { return panel->WriteLutBinFile(wxString(old.string())); }},
        {"parameters", [&] { return panel->WriteParameterBinFile(wxString(old.string()), false); }},
    };
    for (const auto& [what, write] : writers) {
        LogCapture log;
        // Lowers the largest file size the process may write to 100 bytes, so that a write breaks
        // off part way. Going past the limit raises SIGXFSZ, which would end the process by
        // default, so the signal is ignored before the limit is set.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, which allows the process to raise
        // the soft one again afterwards.
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool written = write();
        // The limit holds for the whole process, so it is lifted before the checks, whose own
        // output may go to a file. The signal is restored only after that.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(written) << what;
        ASSERT_EQ(log.errors.size(), 1u) << what;
        EXPECT_TRUE(log.errors[0].StartsWith(L"Cannot save current contents in file")) << what;
        EXPECT_EQ(ReadBytes(old), "old content") << what;
        // Old.bin must be the only entry in the folder, so a temporary file under any other name
        // would show here.
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 1u) << what << ": a temporary file was left behind";
    }
}

// Builds the expected file from the document's records and compares it whole. A record takes 64
// bytes: 60 of the parameter and four closing bytes.
TEST_F(DeveloperPanelTest, TheParameterFilesHoldOneRecordPerParameter) {
    ConnectWithTable();
    DeveloperPanel* panel = MakePanel();
    const struct {
        int button;
        const wchar_t* defaultName;
        bool motor;
    } cases[] = {
        {ID_DEVELOPER_WRITE_PARAMETER_BIN, L"42-ABC-Parameter", false},
        {ID_DEVELOPER_WRITE_MOTOR_PARAMETER_BIN, L"42-ABC-Motor-Parameter", true},
    };
    for (const auto& c : cases) {
        const std::string name = c.motor ? "motor.bin" : "parameters.bin";
        chosen = PathOf(name);
        offered.clear();
        Click(static_cast<wxButton*>(panel->FindWindow(c.button)));
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0].defaultName, c.defaultName);
        EXPECT_EQ(offered[0].title, L"WriteLutBin");
        mvx::IdList ids;
        if (c.motor)
            document->GetMotorParameterIds(ids);
        else
            document->GetParameterIdsOfGroup2(ids);
        // The files hold their records by ascending id, whatever order the document lists them in.
        std::sort(ids.begin(), ids.end());
        auto* vector = static_cast<KestroParameterObjectVector*>(document->GetParameterVector());
        std::string expected;
        for (uint32_t id : ids) {
            SPF::ParameterRecord record;
            // A parameter for which no record can be made is left out without a gap.
            if (!vector->MakeSPFParameter(id, record))
                continue;
            expected.append(reinterpret_cast<const char*>(record.bytes), 60);
            // The length is given because the text contains zero bytes, at the first of which
            // append would otherwise stop.
            expected.append("\xFF\x00\xFF\x00", 4);
        }
        const std::string bytes = ReadBytes(folder / name);
        EXPECT_EQ(bytes.size() % 64, 0u) << name;
        // The motor file may be empty, for a drive without motor parameters; the parameter file
        // may not.
        EXPECT_FALSE(c.motor ? false : bytes.empty()) << name;
        EXPECT_EQ(bytes, expected) << name;
    }
}

// Checks the two hosts of the panel, the developer window and the main page, on a drive set up
// without the table and the map. Both must pass a document taken away on to the panel inside.
TEST_F(DeveloperPanelTest, TheHostsHoldThePanel) {
    Connect();
    // A drive without a pulse map: no box for it, all buttons present.
    auto* frame = new DeveloperFrame(document.get(), nullptr, nullptr, L"Developer");
    // Tells when the frame is really deleted, since Destroy on a frame only schedules it. The wait
    // at the end keeps it from reaching into the second half of the test.
    wxWeakRef<DeveloperFrame> alive(frame);
    frame->Show();
    DeveloperPanel* panel = frame->GetDeveloperPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetPulsMapText());
    EXPECT_TRUE(panel->GetUniversalText());
    // The loop relies on the buttons' ids following one another without a gap between these two.
    for (int id = ID_DEVELOPER_READ; id <= ID_DEVELOPER_WRITE_MOTOR_PARAMETER_BIN; ++id)
        EXPECT_TRUE(panel->FindWindow(id)) << "button " << id;
    EXPECT_GE(frame->GetSize().GetWidth(), DeveloperFrame::kWidth);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), L"&Developer");
    // The indicator shows only while it runs.
    EXPECT_TRUE(guitest::WaitFor([&] { return panel->GetReadButton()->IsEnabled(); }));
    EXPECT_FALSE(panel->GetActivityIndicator()->IsShown());
    frame->SetDocument(nullptr);
    EXPECT_FALSE(panel->GetDocument());
    frame->Destroy();
    ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));

    auto* main = new DeveloperMainPanel(document.get(), host, "panel");
    Place(main->GetWindow());
    ASSERT_TRUE(main->GetDeveloperPanel());
    main->SetDocument(nullptr);
    EXPECT_FALSE(main->GetDeveloperPanel()->GetDocument());
}

// The panel comes up with the drive's table without a complaint of the
// toolkit on the error output, in the developer window's host and on the
// main page: the grids' and the value lists' scroll bars were given less
// than no room.
TEST_F(DeveloperPanelTest, ThePanelComesUpWithoutAToolkitComplaint) {
    ConnectWithTable();
    // The toolkit writes its complaints to the error output itself and not through wxLog, so the
    // capture is made at the file descriptor.
    testenv::FdCapture errors(STDERR_FILENO, testenv::MakeTempDir() + "/stderr.txt");
    auto* main = new DeveloperMainPanel(document.get(), host, "panel");
    Place(main->GetWindow());
    // The complaints come when the windows are laid out and drawn, so the event loop gets several
    // turns before the panel is judged.
    for (int i = 0; i < 10; ++i)
        guitest::Yield();
    // The first panel is removed so that the second one has the host to itself.
    main->GetWindow()->Destroy();
    DeveloperPanel* panel = MakePanel();
    for (int i = 0; i < 10; ++i)
        guitest::Yield();
    for (wxTextCtrl* text : {panel->GetUniversalText(), panel->GetTeravonText(), panel->GetPulsMapText()}) {
        ASSERT_TRUE(text);
        // Checks the cause as well as the message: a list with less than its least height has no
        // room for its scroll bar.
        EXPECT_GE(text->GetSize().y, text->GetMinSize().y) << text->GetId();
    }
    // The capture ends before the checks, so that their own messages do not go into the captured
    // text.
    const std::string written = errors.Stop();
    EXPECT_EQ(written.find("Gtk-"), std::string::npos) << written;
}

// In a scrolling pane narrower than the lookup table, the value lists and
// the buttons keep to the width the pane shows: only the table needs its
// sideways bar. Where a button does not fit beside the one before, it
// starts a row below.
TEST_F(DeveloperPanelTest, TheListsAndButtonsKeepToTheWidthThePaneShows) {
    Connect();
    auto* main = new DeveloperMainPanel(document.get(), host, "panel");
    wxWindow* pane = main->GetWindow();
    DeveloperPanel* panel = main->GetDeveloperPanel();
    ASSERT_TRUE(panel);
    int widest = 0;
    std::vector<wxWindow*> buttons;
    for (int id = ID_DEVELOPER_READ; id <= ID_DEVELOPER_WRITE_MOTOR_PARAMETER_BIN; ++id) {
        buttons.push_back(panel->FindWindow(id));
        ASSERT_TRUE(buttons.back());
        // The widest button sets the widths tried below, so the test does not depend on the font
        // or the language of the labels.
        widest = std::max(widest, buttons.back()->GetBestSize().x);
    }
    // The pane's margins: the main panel's and the panel's own, both sides.
    const int margins = 2 * (40 + 2 + 10) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, pane);
    // The first width has room for three of the widest button, without the gaps between them. The
    // second has room for little more than one, so the buttons have to go on to further rows.
    for (int width : {widest * 3 + margins, widest + 20 + margins}) {
        SCOPED_TRACE(width);
        pane->SetSize(wxSize(width, 400));
        guitest::Yield();
        // The new width reaches the inner windows only after some events. Edges are compared in
        // screen coordinates because the box and the pane have different parents.
        ASSERT_TRUE(guitest::WaitFor([&] {
            return panel->GetUniversalText()->GetParent()->GetScreenRect().GetRight() <=
                   pane->GetScreenPosition().x + pane->GetClientSize().x;
        })) << "the UNIVERSAL box reaches beyond the pane";
        // Computed again after the wait, as a scroll bar that appears or goes changes the pane's
        // client width.
        const int right = pane->GetScreenPosition().x + pane->GetClientSize().x;
        for (wxWindow* button : buttons)
            EXPECT_LE(button->GetScreenRect().GetRight(), right) << button->GetLabel();
        EXPECT_LE(panel->GetTeravonText()->GetParent()->GetScreenRect().GetRight(), right);
    }
}

}  // namespace
