// Every window of the program shows its content whole, at the main
// window's default size and at 800x600, in English and in German: each row
// of the table opens one page, view, frame, dialog or wizard on one source,
// and the layout check looks at what opened. At the default size nothing
// needs a sideways scroll bar; at 800x600 the first column of every page
// is in view and the rest may lie behind a visible sideways bar. A new
// window is one more row.

#include "programwindows.h"

#include "core/parameterobjectvector.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrofileformats.h"
#include "paramedit/parametermenu.h"
#include "pendaro/pendarodocument.h"
#include "support/testenv.h"
#include "shell/mainframe.h"
#include "shell/taskbarpanel.h"
#include "support/guitest.h"
#include "support/layoutcheck.h"
#include "texts/appcommandtext.h"
#include "files/restext.h"

#include <gtest/gtest.h>
#include <iostream>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/wizard.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

using apptest::Source;

const wxSize kDefaultSize(1000, 700);

// One S-record line: type, address and data with its count and checksum.
std::string SRecord(char type, uint32_t address, int addressBytes, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(addressBytes + data.size() + 1)};
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    bytes.push_back(static_cast<uint8_t>(~sum));
    std::string line{'S', type};
    char hex[3];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    return line + "\r\n";
}

std::string SRecords() {
    return SRecord('0', 0, 2, {'k', 'e', 's', 't', 'r', 'o'}) + SRecord('1', 0x1000, 2, {1, 2, 3, 4, 5, 6, 7, 8}) +
           SRecord('5', 1, 2, {}) + SRecord('9', 0x1000, 2, {});
}
const wxSize kSmallSize(800, 600);

class Layout;

// Rows known to fail the check today: by source, row name, size (0x0:
// both sizes), language (none: both) and, for the rows of every parameter
// page, the page's filter group (none: all). They are looked at all the
// same and what is not whole is printed, but it fails nothing yet. Each
// entry goes once its window passes; the log says so.
constexpr int32_t kEveryPage = INT32_MIN;
struct KnownFailing {
    Source source;
    const char* row;
    wxSize size;
    const char* language = nullptr;
    int32_t page = kEveryPage;
};
const wxSize kBothSizes(0, 0);
const char* const kGermanOnly = "de_DE";

// The monitoring views: pages whose table is wider than the centre
// (developer, device utilisation).
const KnownFailing kViewRowsBeingMended[] = {
    {Source::Simulator, "device utilisation page", kDefaultSize},
    {Source::Simulator, "developer page", kDefaultSize},
    {Source::TwoProcessorDrive, "developer page", kDefaultSize},
    {Source::TwoProcessorDrive, "device utilisation page", kDefaultSize},
};

// The parameter pages that still fail: at 1000x700 grids wider than the
// centre beside both panes whole (all parameters, compared values, the
// pages whose values or acceptance texts are long: motor control (in German
// its one-word choices cannot break), the drive's fieldbus and basic
// settings in German).
const KnownFailing kShellRowsNotYetMended[] = {
    {Source::Simulator, "All Parameters page", kDefaultSize},
    {Source::Simulator, "parameter page compared with a file", kDefaultSize},
    {Source::Simulator, "parameter page", kDefaultSize, kGermanOnly, 34},
    {Source::Drive, "All Parameters page", kDefaultSize},
    {Source::Drive, "parameter page compared with a file", kDefaultSize},
    {Source::Drive, "parameter page", kDefaultSize, kGermanOnly, 1},
    {Source::Drive, "parameter page", kDefaultSize, kGermanOnly, 4},
    {Source::Drive, "parameter page", kDefaultSize, nullptr, 34},
};

bool IsKnownFailing(Source source, const char* row, const wxSize& size, const wxString& language,
                    int32_t page = kEveryPage) {
    const auto listed = [&](const auto& list) {
        for (const KnownFailing& known : list)
            if (known.source == source && std::string(known.row) == row &&
                (known.size == kBothSizes || known.size == size) && (!known.language || language == known.language) &&
                (known.page == kEveryPage || known.page == page))
                return true;
        return false;
    };
    return listed(kViewRowsBeingMended) || listed(kShellRowsNotYetMended);
}

// Where the row's window is: the main window's centre (a page), each
// parameter page the task bar lists in turn, or the windows the row opens
// (frames and modal dialogs).
enum class Shows { Page, ParameterPages, Windows };

struct Row {
    const char* name;
    int32_t accessLevel;
    Shows shows;
    std::function<void(Layout&)> open;
    layoutcheck::Options options = {};
    // The page shows whole without scrolling at the default size.
    bool fitsAtDefaultSize = false;
    // What the check allows at 800x600 instead, where that differs.
    std::optional<layoutcheck::Options> atSmallSize = {};
    // Every value of the page is in view at 800x600 too, none behind a
    // sideways bar.
    bool wholeAtSmallSize = false;
};

// The options with every column heading also in the language shown: each
// translation of a text of that English default.
layoutcheck::Options InLanguageShown(layoutcheck::Options options) {
    const std::vector<mvx::ResText*>* texts = mvx::ResText::GetRegistry();
    for (std::vector<wxString>* headings : {&options.fillColumns, &options.keyColumns, &options.nameColumns}) {
        const std::vector<wxString> english = *headings;
        for (const wxString& heading : english)
            for (const mvx::ResText* text : texts ? *texts : std::vector<mvx::ResText*>())
                if (text->GetDefaultText() == heading && !text->GetTranslation().empty())
                    headings->push_back(text->GetTranslation());
    }
    return options;
}

// The findings of several looks at the same windows, each once.
class Findings {
public:
    void Add(const std::vector<layoutcheck::Finding>& findings) {
        for (const layoutcheck::Finding& f : findings)
            if (m_seen.insert(f.where + "\n" + f.what).second)
                m_list.push_back(f);
    }
    const std::vector<layoutcheck::Finding>& List() const { return m_list; }

private:
    std::set<wxString> m_seen;
    std::vector<layoutcheck::Finding> m_list;
};

class Layout : public apptest::ProgramWindows {
public:
    void AnswerQuestionsWith(int answer) { QuestionAnswer() = answer; }
    // Parameter pages by the task bar's item of that caption.
    void ShowAllParameters() {
        CommandString(FormatCommandWithId(AppCommand::kParameterPanel, InverterDocument::FilterAllParameters));
    }
    void ShowParameterGroup(int32_t group) { CommandString(FormatCommandWithId(AppCommand::kParameterPanel, group)); }
    // The document's own file (the simulator's) or the shipped demonstration
    // file, as the compare command loads it once the user picked it.
    void CompareWithOwnFile() {
        const bool secondFamily = document->IsPendaroFamily();
        if (secondFamily) {
            const wxString path = wxString::FromUTF8(folder + "/compare.ktp");
            ASSERT_TRUE(document->OnSaveDocument(path)) << path;
            LoadCompareFile(frame.get(), document.get(), path, MakePendaroFileFormat());
        } else {
            LoadCompareFile(frame.get(), document.get(), KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst",
                            MakeKestroFileFormat());
        }
    }
    // Compare values loaded by an earlier row stay in the document; the
    // plain page is looked at without them.
    void CompareOff() {
        if (document->HasCompareValues())
            document->ClearCompareValues();
    }
    void ControlWarning() { GetDocumentDialogs().controlWarning(frame.get()); }
    void DifferentValues() {
        mvx::IdList ids;
        document->GetParameterVector()->CollectIds(ids, KESTROpc::GetAccessLevel(), 2, 0);
        if (ids.size() > 20)
            ids.resize(20);
        GetDocumentDialogs().differentParameterValues(*document, ids, frame.get(), L"frame");
    }
    // A firmware file of three records, checked and handed to the update
    // dialog as the Device menu's command does.
    void UpdateFirmware() {
        const std::string path = folder + "/firmware.s19";
        ASSERT_TRUE(testenv::WriteFileBytes(path, SRecords()));
        int32_t lines = 0;
        ASSERT_TRUE(GetTransferDialogs().checkFirmwareFile(wxString::FromUTF8(path), &lines));
        GetTransferDialogs().updateFirmware(frame.get(), document->GetDevicePort().ToString(), wxString::FromUTF8(path),
                                            true, lines);
    }
    void Command(int id) { ProgramWindows::Command(id); }
    void CommandString(const wxString& text) { ProgramWindows::CommandString(text); }
    MainFrame* Frame() { return frame.get(); }

protected:
    // One program start per source, language and size: German is switched
    // to as the user switches it, then every row is looked at.
    void Run(Source source, int32_t accessLevel, const std::vector<Row>& rows, const wchar_t* language,
             const wxSize& size) {
        if (!IsLanguageChosen(language))
            GTEST_SKIP() << "KESTRO_LAYOUT_LANGUAGE picks another language";
        Open(source, accessLevel);
        if (HasFatalFailure() || IsSkipped())
            return;
        if (wxString(language) != L"en_US") {
            ChangeLanguage(language);
            if (HasFatalFailure())
                return;
        }
        Resize(size);
        for (const Row& row : rows)
            if (IsChosen(row))
                RunRow(source, row, size, language);
    }

private:
    // KESTRO_LAYOUT_ROWS, when set, picks the rows whose name contains it:
    // one window at a time while working on it.
    static bool IsChosen(const Row& row) {
        const char* chosen = std::getenv("KESTRO_LAYOUT_ROWS");
        return !chosen || std::string(row.name).find(chosen) != std::string::npos;
    }
    // KESTRO_LAYOUT_LANGUAGE, when set, picks one language.
    static bool IsLanguageChosen(const wchar_t* language) {
        const char* chosen = std::getenv("KESTRO_LAYOUT_LANGUAGE");
        return !chosen || wxString::FromUTF8(chosen) == language;
    }

    // A window is looked at once its layout stands still, and again once it
    // stood still while its values had a while to come (one refresh of
    // 0.5 s and its replies), so that a value that arrives wider than the
    // room made for the first one is seen too.
    void Look(wxWindow* window, const layoutcheck::Options& options, Findings& findings) {
        Settle(window);
        findings.Add(layoutcheck::Check(window, options));
        Settle(window, kValuesMs);
        findings.Add(layoutcheck::Check(window, options));
        Shoot();
    }
    static constexpr long kValuesMs = 700;

    // KESTRO_LAYOUT_SHOTS=<folder>, when set, keeps a picture of the screen
    // at each window's last look, named after its row and size: what the
    // check saw, to be looked at by eye.
    void Shoot() {
        const char* folder = std::getenv("KESTRO_LAYOUT_SHOTS");
        if (!folder)
            return;
        std::string name;
        for (char c : m_shotName)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        const wxString file =
            wxString::FromUTF8(folder) + "/" + wxString::FromUTF8(name + "-" + std::to_string(++m_shots)) + ".png";
        const wchar_t* argv[] = {L"import", L"-window", L"root", file.wc_str(), nullptr};
        wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    }
    std::string m_shotName;
    int m_shots = 0;

    void RunRow(Source source, const Row& row, const wxSize& size, const wxString& language) {
        const std::string where = std::string(row.name) + " (" + apptest::SourceName(source) + ", " +
                                  std::to_string(size.x) + "x" + std::to_string(size.y) + ", " +
                                  language.utf8_string() + ")";
        const bool known = IsKnownFailing(source, row.name, size, language);
        m_shotName = std::string(apptest::SourceName(source)) + "-" + language.utf8_string() + "-" +
                     std::to_string(size.x) + "x" + std::to_string(size.y) + "-" + row.name;
        SCOPED_TRACE(where);
        if (KESTROpc::GetAccessLevel() != row.accessLevel) {
            ChangeAccessLevel(row.accessLevel);
        }
        layoutcheck::Options options = size == kSmallSize && row.atSmallSize ? *row.atSmallSize : row.options;
        options.noScrolling = row.fitsAtDefaultSize && size == kDefaultSize;
        options = InLanguageShown(options);
        options.noSidewaysScrolling = size == kDefaultSize || row.wholeAtSmallSize;
        options.firstColumnInView = size == kSmallSize;
        // At 800x600 a page shown whole may leave My Controls at its
        // captions, its values behind its sideways bar.
        if (size == kSmallSize)
            options.sidewaysPanes = {L"SideBar"};
        Findings findings;
        // What the known list excuses on some of a row's parameter pages.
        Findings excused;
        bool excusedPageWhole = false;
        int dialogs = 0;
        {
            apptest::ModalLook look([&](wxDialog* dialog) {
                ++dialogs;
                Look(dialog, options, findings);
                if (auto* wizard = dynamic_cast<wxWizard*>(dialog)) {
                    // Every page of a wizard, in its order.
                    for (wxWizardPage* page = wizard->GetCurrentPage(); page && page->GetNext();) {
                        page = page->GetNext();
                        if (!wizard->ShowPage(page))
                            break;
                        Look(dialog, options, findings);
                    }
                }
            });
            row.open(*this);
        }
        if (HasFatalFailure())
            return;
        if (row.shows == Shows::Page) {
            Look(frame, options, findings);
        } else if (row.shows == Shows::ParameterPages) {
            TaskBarPanel* tasks = frame->GetTaskBar();
            ASSERT_TRUE(tasks) << "no task bar";
            const std::vector<int32_t> groups = tasks->GetParameterItemValues();
            EXPECT_FALSE(groups.empty()) << "the task bar lists no parameter page";
            const std::string shotName = m_shotName;
            for (int32_t group : groups) {
                // All Parameters is a row of its own.
                if (group == InverterDocument::FilterAllParameters)
                    continue;
                ShowParameterGroup(group);
                m_shotName = shotName + "-" + std::to_string(group);
                Findings page;
                Look(frame, options, page);
                // Named by the page's group: the grids of all pages share
                // their window's name.
                std::vector<layoutcheck::Finding> named = page.List();
                for (layoutcheck::Finding& finding : named)
                    finding.where = wxString::Format("page of group %d: ", group) + finding.where;
                if (!known && IsKnownFailing(source, row.name, size, language, group)) {
                    excused.Add(named);
                    excusedPageWhole = excusedPageWhole || named.empty();
                } else {
                    findings.Add(named);
                }
            }
        } else {
            // Some frames are built when the toolkit idles next.
            guitest::WaitFor([&] { return dialogs > 0 || !OtherWindows().empty(); }, 10000);
            const std::vector<wxTopLevelWindow*> windows = OtherWindows();
            EXPECT_TRUE(dialogs > 0 || !windows.empty()) << "the row opened no window";
            for (wxTopLevelWindow* window : windows)
                Look(window, options, findings);
        }
        if (excusedPageWhole)
            std::cout << "[ layout ] a page is whole now, take it off the known list: " << where << std::endl;
        if (!excused.List().empty())
            std::cout << "[ layout ] known, not yet whole: " << where << ": " << excused.List().size() << " things\n"
                      << layoutcheck::Describe(excused.List()).utf8_string() << std::endl;
        if (known) {
            // Still looked at, so that the log shows what is left of it and
            // when it has become whole.
            if (findings.List().empty())
                std::cout << "[ layout ] whole now, take it off the known list: " << where << std::endl;
            else
                std::cout << "[ layout ] known, not yet whole: " << where << ": " << findings.List().size()
                          << " things\n"
                          << layoutcheck::Describe(findings.List()).utf8_string() << std::endl;
        } else {
            EXPECT_TRUE(findings.List().empty()) << findings.List().size() << " things not whole:\n"
                                                 << layoutcheck::Describe(findings.List()).utf8_string();
        }
        CloseOtherWindows();
    }
};

// The name column takes what the value columns leave, but shows the
// longest name up to its first letters.
const layoutcheck::Options kParameterGrid{{L"Description"}, {}, {L"Name"}};
// At 800x600 a page's first column is in view and the rest lies behind a
// visible sideways bar: on a parameter page the number, the name and the
// values the user edits; the second data set and, compared with a file,
// the compare columns follow behind the bar.
const layoutcheck::Options kParameterGridAtSmallSize{{L"Description"}, {L"Number", L"Value 1"}, {L"Name"}};
// The administration grids hold sixteen columns of a parameter's make-up:
// the parameter they describe is in view, the others lie beyond the grid's
// sideways scroll bar.
const layoutcheck::Options kAdministrationGrid{{L"Name"}, {L"Index", L"Number"}, {}};
// The error history records a dozen values per error: beyond the time, the
// number and the message its list scrolls sideways. The message takes what
// the time, the number and the count leave it.
const layoutcheck::Options kErrorHistory{{L"Message"}, {L"Time", L"Active Time", L"Number", L"Count"}, {}};

void Page(Layout& t, const wchar_t* command) { t.CommandString(MakeTextCommand(command)); }

// Rows shared by the sources with a drive behind them.
std::vector<Row> DriveRows(int32_t level) {
    return {
        {"drive page",
         level,
         Shows::Page,
         [](Layout& t) { Page(t, AppCommand::kCockpit); },
         {},
         true,
         std::nullopt,
         true},
        {"All Parameters page", level, Shows::Page,
         [](Layout& t) {
             t.CompareOff();
             t.ShowAllParameters();
         },
         kParameterGrid, false, kParameterGridAtSmallSize},
        {"parameter page", level, Shows::ParameterPages, [](Layout& t) { t.CompareOff(); }, kParameterGrid, false,
         kParameterGridAtSmallSize},
        {"parameter page compared with a file", level, Shows::ParameterPages, [](Layout& t) { t.CompareWithOwnFile(); },
         kParameterGrid, false, kParameterGridAtSmallSize},
        {"actual values page", level, Shows::Page, [](Layout& t) { Page(t, AppCommand::kActualValuesPanel); }},
        {"error page", level, Shows::Page, [](Layout& t) { Page(t, AppCommand::kErrorPanel); }, kErrorHistory},
        {"control page", level, Shows::Page, [](Layout& t) { Page(t, AppCommand::kControlPanel); }},
        {"oscilloscope page", level, Shows::Page, [](Layout& t) { Page(t, AppCommand::kScopePanel); }},
        {"actual values frame", level, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_ACTUAL_VALUES); }},
        {"parameter frame", level, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_PARAMETERS); }, kParameterGrid},
        {"device information frame", level, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_DEVICE_INFO); }},
        {"error frame", level, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_ERROR_STATE); }, kErrorHistory},
        {"control frame", level, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_CONTROL); }},
        {"oscilloscope frame", level, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_OSCILLOSCOPE); }},
        {"multi-pump frame", level, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_MULTI_PUMP); }},
        {"parameter dialog", level, Shows::Windows,
         [](Layout& t) { t.CommandString(FormatCommandWithId(AppCommand::kParameter, -1)); }, kParameterGrid},
        {"reading dialog", level, Shows::Windows, [](Layout& t) { t.Command(ID_READ_FROM_DEVICE); }},
        {"self-commissioning wizard", level, Shows::Windows, [](Layout& t) { t.Command(ID_SELF_COMMISSIONING); }},
        {"manual control warning", level, Shows::Windows, [](Layout& t) { t.ControlWarning(); }},
        {"different data sets dialog", level, Shows::Windows, [](Layout& t) { t.DifferentValues(); }, kParameterGrid},
    };
}

// Each source in each language and at each size is a test of its own, so
// that none takes long and they run side by side.
#define LAYOUT_TESTS(Name, source, level, rows)                                            \
    TEST_F(Layout, Name) { Run(source, level, rows(), L"en_US", kDefaultSize); }           \
    TEST_F(Layout, Name##At800x600) { Run(source, level, rows(), L"en_US", kSmallSize); }  \
    TEST_F(Layout, Name##InGerman) { Run(source, level, rows(), L"de_DE", kDefaultSize); } \
    TEST_F(Layout, Name##InGermanAt800x600) { Run(source, level, rows(), L"de_DE", kSmallSize); }

std::vector<Row> Join(std::vector<Row> rows, const std::vector<Row>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

std::vector<Row> WithoutDocumentRows() {
    return {
        {"welcome page", KESTROpc::AccessUser, Shows::Page, [](Layout& t) { t.Frame()->ShowWelcomePage(); }, {}, true},
        // Its one column is as wide as the longest line can be.
        {"log page", KESTROpc::AccessUser, Shows::Page, [](Layout& t) { t.Frame()->ShowLogPane(); }, {{L""}, {}, {}}},
        {"about box", KESTROpc::AccessUser, Shows::Windows, [](Layout& t) { t.Command(wxID_ABOUT); }},
        {"access level dialog", KESTROpc::AccessUser, Shows::Windows, [](Layout& t) { t.Command(ID_ACCESS_LEVEL); }},
        {"port selection", KESTROpc::AccessUser, Shows::Windows, [](Layout& t) { t.Command(ID_CONNECT); }},
        {"language selection", KESTROpc::AccessUser, Shows::Windows, [](Layout& t) { t.Command(ID_SELECT_LANGUAGE); }},
        {"amortisation", KESTROpc::AccessUser, Shows::Windows, [](Layout& t) { t.Command(ID_CUSTOM_TOOL1); }},
    };
}
LAYOUT_TESTS(WithoutDocument, Source::None, KESTROpc::AccessUser, WithoutDocumentRows)

std::vector<Row> SimulatorRows() {
    return Join(
        DriveRows(KESTROpc::AccessUser),
        {
            {"graphs page", KESTROpc::AccessUser, Shows::Windows,
             [](Layout& t) { t.CommandString(FormatCommandWithText(AppCommand::kSchematic, L"graphs.xml")); }},
            {"device utilisation page", KESTROpc::AccessApplication, Shows::Page,
             [](Layout& t) { Page(t, AppCommand::kDeviceUtilization); }},
            {"device utilisation frame", KESTROpc::AccessApplication, Shows::Windows,
             [](Layout& t) { t.Command(ID_SHOW_DEVICE_UTILIZATION); }},
            {"multi-pump page", KESTROpc::AccessApplication, Shows::Page,
             [](Layout& t) { Page(t, AppCommand::kMultipump); }},
            {"parameter administration", KESTROpc::AccessDeveloper, Shows::Windows,
             [](Layout& t) { t.Command(ID_PARAMETER_ADMINISTRATION); }, kAdministrationGrid},
            {"MMI administration", KESTROpc::AccessDeveloper, Shows::Windows,
             [](Layout& t) { t.Command(ID_MMI_ADMINISTRATION); }, kAdministrationGrid},
            {"customer page", KESTROpc::AccessUser, Shows::Windows,
             [](Layout& t) { t.CommandString(FormatCommandWithText(AppCommand::kSchematic, L"amortisation.xml")); }},
            {"pages at the developer level", KESTROpc::AccessDeveloper, Shows::Page,
             [](Layout& t) { Page(t, AppCommand::kCockpit); }},
            {"developer page", KESTROpc::AccessDeveloper, Shows::Page,
             [](Layout& t) { Page(t, AppCommand::kDeveloper); }},
        });
}
LAYOUT_TESTS(Simulator, Source::Simulator, KESTROpc::AccessUser, SimulatorRows)

std::vector<Row> DriveSourceRows() {
    return Join(
        DriveRows(KESTROpc::AccessOEM),
        {
            {"connecting page", KESTROpc::AccessOEM, Shows::Page, [](Layout& t) { t.Frame()->ShowConnectPane(); }},
            {"firmware update", KESTROpc::AccessOEM, Shows::Windows, [](Layout& t) { t.UpdateFirmware(); }},
            {"PROFINET name", KESTROpc::AccessOEM, Shows::Windows, [](Layout& t) { t.Command(ID_PROFINET_NAME); }},
            {"Bluetooth name", KESTROpc::AccessOEM, Shows::Windows, [](Layout& t) { t.Command(ID_BLUETOOTH_NAME); }},
            {"delete error history", KESTROpc::AccessOEM, Shows::Windows,
             [](Layout& t) { t.Command(ID_DELETE_ERROR_HISTORY); }},
            {"reset EtherNet/IP", KESTROpc::AccessOEM, Shows::Windows,
             [](Layout& t) { t.Command(ID_RESET_ETHERNETIP); }},
            // Nothing is modified: the write asks whether to write every value.
            {"writing dialog", KESTROpc::AccessOEM, Shows::Windows,
             [](Layout& t) {
                 t.AnswerQuestionsWith(wxID_YES);
                 t.Command(ID_WRITE_TO_DEVICE);
                 t.AnswerQuestionsWith(wxID_NO);
             }},
        });
}
LAYOUT_TESTS(Drive, Source::Drive, KESTROpc::AccessOEM, DriveSourceRows)

std::vector<Row> TwoProcessorDriveRows() {
    return {
        {"actual values page", KESTROpc::AccessDeveloper, Shows::Page,
         [](Layout& t) { Page(t, AppCommand::kActualValuesPanel); }},
        {"actual values frame", KESTROpc::AccessDeveloper, Shows::Windows,
         [](Layout& t) { t.Command(ID_SHOW_ACTUAL_VALUES); }},
        {"developer page", KESTROpc::AccessDeveloper, Shows::Page, [](Layout& t) { Page(t, AppCommand::kDeveloper); }},
        {"developer frame", KESTROpc::AccessDeveloper, Shows::Windows, [](Layout& t) { t.Command(ID_SHOW_DEVELOPER); }},
        {"device utilisation page", KESTROpc::AccessDeveloper, Shows::Page,
         [](Layout& t) { Page(t, AppCommand::kDeviceUtilization); }},
        {"multi-pump page", KESTROpc::AccessDeveloper, Shows::Page, [](Layout& t) { Page(t, AppCommand::kMultipump); }},
        {"self-commissioning wizard", KESTROpc::AccessDeveloper, Shows::Windows,
         [](Layout& t) { t.Command(ID_SELF_COMMISSIONING); }},
    };
}
LAYOUT_TESTS(TwoProcessorDrive, Source::TwoProcessorDrive, KESTROpc::AccessDeveloper, TwoProcessorDriveRows)

// Above the user's level My Controls shows its log button, whose caption
// may be wider than the items' captions.
Row DrivePageAtApplicationLevel() {
    return {"drive page at the application level",
            KESTROpc::AccessApplication,
            Shows::Page,
            [](Layout& t) { Page(t, AppCommand::kCockpit); },
            {},
            true,
            std::nullopt,
            true};
}

std::vector<Row> SecondFamilyRows() { return Join(DriveRows(KESTROpc::AccessUser), {DrivePageAtApplicationLevel()}); }
LAYOUT_TESTS(SecondFamily, Source::SecondFamily, KESTROpc::AccessUser, SecondFamilyRows)

std::vector<Row> SecondFamilyVariantBRows() {
    return {
        {"drive page",
         KESTROpc::AccessUser,
         Shows::Page,
         [](Layout& t) { Page(t, AppCommand::kCockpit); },
         {},
         true,
         std::nullopt,
         true},
        {"parameter page", KESTROpc::AccessUser, Shows::ParameterPages, [](Layout&) {}, kParameterGrid, false,
         kParameterGridAtSmallSize},
        {"All Parameters page", KESTROpc::AccessUser, Shows::Page, [](Layout& t) { t.ShowAllParameters(); },
         kParameterGrid, false, kParameterGridAtSmallSize},
        {"actual values page", KESTROpc::AccessUser, Shows::Page,
         [](Layout& t) { Page(t, AppCommand::kActualValuesPanel); }},
        {"actual values frame", KESTROpc::AccessUser, Shows::Windows,
         [](Layout& t) { t.Command(ID_SHOW_ACTUAL_VALUES); }},
        DrivePageAtApplicationLevel(),
    };
}
LAYOUT_TESTS(SecondFamilyVariantB, Source::SecondFamilyB, KESTROpc::AccessUser, SecondFamilyVariantBRows)

std::vector<Row> RecordingRows() {
    return {
        {"recording page", KESTROpc::AccessUser, Shows::Page, [](Layout& t) { Page(t, AppCommand::kScopePanel); }},
        {"oscilloscope viewer", KESTROpc::AccessUser, Shows::Windows,
         [](Layout& t) { t.Command(ID_SHOW_OSCILLOSCOPE); }},
    };
}
LAYOUT_TESTS(Recording, Source::Recording, KESTROpc::AccessUser, RecordingRows)

}  // namespace
