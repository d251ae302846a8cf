// The side bar's value log as bytes: UTF-16LE with byte-order mark, CR LF
// records, the separator by the chosen filter, header fields by label,
// data set and unit, and a row for every arrival of the drive's state value.

#include "sidebarfixture.h"

#include "shell/sidebarlog.h"
#include "support/commalocale.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/ffile.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using sidebartest::SideBarTest;

// The log button's caption as words: until the panel is laid out at its
// width, or while it is narrow, the caption may show on two lines.
wxString LogCaption(const SideBarPanel& sideBar) {
    wxString caption = sideBar.GetLogButton()->GetLabel();
    caption.Replace("\n", " ");
    return caption;
}

constexpr uint32_t kState = 0x10002;

// The file's text after its byte-order mark, read as UTF-16LE.
wxString ReadLog(const wxString& path, bool* bom) {
    wxFFile file(path, "rb");
    wxString bytes;
    std::string raw;
    char buffer[4096];
    size_t got;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
        raw.append(buffer, got);
    *bom = raw.size() >= 2 && raw[0] == '\xFF' && raw[1] == '\xFE';
    wxString text;
    for (size_t i = 2; i + 1 < raw.size(); i += 2)
        text += wxUniChar(static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8));
    return text;
}

class SideBarLog : public SideBarTest {
protected:
    void SetUp() override {
        SideBarTest::SetUp();
        KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        document->threadOpen = true;
        Add(kState, {{"value", mv::Value(uint32_t{7})}});
        Add(0x2008A, {{"value", mv::Value(1)}});  // data sets shown: the second one gets an item
        Add(0x20005, {{"value", 12.5}, {"value_2", 3.25}, {"prec", mv::Value(int32_t{1})}, {"label", "Ramp"},
                      {"unit", "s"}, {"unit_2", "ms"}});
        Add(0x60049, {{"value", 1234.5}, {"label", "Speed"}, {"unit", "rpm"}});
        Add(0x6004A, {{"value", std::nan("")}, {"label", "Torque"}});
        Add(0x6004B, {{"value", "on, off"}, {"label", "State"}});
        Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 0L);
        Build();
        for (uint32_t id : {0x20005u, 0x100005u, 0x2FF01u, 0x60049u, 0x6004Au, 0x6004Bu})
            sideBar->AddItem(id);
        path = wxString::FromUTF8(testenv::MakeTempDir() + "/values.csv");
    }
    // One arrival of the state value, as the drive's reply notifies it.
    void Arrive(size_t rows) {
        document->NotifyParameterChanged(kState);
        wxString text;
        ASSERT_TRUE(guitest::WaitFor([&] {
            bool bom;
            wxString t = ReadLog(path, &bom);
            return static_cast<size_t>(t.Freq('\n')) >= rows;
        })) << "no row";
    }
    wxString path;
};

TEST_F(SideBarLog, RowsFollowTheHeaderInUtf16WithTheChosenSeparator) {
    const struct {
        int filter;
        const char* separator;
    } filters[] = {{0, "\t"}, {1, ","}, {2, ","}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.filter);
        ASSERT_TRUE(sideBar->StartLogToFile(path, f.filter));
        EXPECT_TRUE(sideBar->IsLogging());
        EXPECT_EQ(LogCaption(*sideBar), "Stop log");
        EXPECT_EQ(sideBar->GetDropTarget(), nullptr);
        Arrive(2);
        Arrive(3);
        document->threadOpen = false;  // the connection closed: no row
        document->NotifyParameterChanged(kState);
        guitest::Yield();
        guitest::Yield();
        document->threadOpen = true;
        Arrive(4);
        sideBar->StopLog();
        EXPECT_NE(sideBar->GetDropTarget(), nullptr);
        EXPECT_EQ(LogCaption(*sideBar), "Start log");

        bool bom = false;
        const wxString text = ReadLog(path, &bom);
        EXPECT_TRUE(bom);
        ASSERT_TRUE(text.EndsWith("\r\n"));
        wxArrayString lines = wxSplit(text.Left(text.length() - 1), '\n', 0);
        ASSERT_EQ(lines.size(), 4u) << text;
        const wxString sep = f.separator;
        const wxString quote = sep == "," ? "\"" : "";
        EXPECT_EQ(lines[0], "Timestamp" + sep + "Ramp (Value 1) [s]" + sep + "Ramp (Value 2) [ms]" + sep +
                                "Speed [rpm]" + sep + "Torque" + sep + "State\r");
        for (size_t row = 1; row < 4; ++row) {
            ASSERT_TRUE(lines[row].EndsWith("\r"));
            wxArrayString fields = wxSplit(lines[row].BeforeLast('\r'), sep[0], 0);
            // The state text holds the comma separator: it comes quoted.
            ASSERT_GE(fields.size(), 6u) << lines[row];
            EXPECT_EQ(fields[1], "12.5");
            EXPECT_EQ(fields[2], "3.2") << "the second value by the parameter's precision";
            EXPECT_EQ(fields[3], "1234.5");
            EXPECT_EQ(fields[4], "") << "NaN";
            EXPECT_TRUE(lines[row].EndsWith(sep + quote + "on, off" + quote + "\r")) << lines[row];
        }
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SideBarLog, WhileLoggingTheItemListStaysAsItWas) {
    ASSERT_TRUE(sideBar->StartLogToFile(path, 0));
    EXPECT_FALSE(sideBar->AddItem(0x20006));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E300 ")) << Shown()[0].message;
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, sideBar->GetId(), sideBar->ClientToScreen(wxPoint(5, 5)));
    sideBar->GetEventHandler()->ProcessEvent(menu);
    ASSERT_EQ(Shown().size(), 2u) << "no menu while logging";
    EXPECT_TRUE(Shown()[1].message.StartsWith("E301 ")) << Shown()[1].message;
    const std::vector<ControlItem*> before = sideBar->GetItems();
    document->Subscribe(frame, 1, 0x10009);
    document->NotifyParameterChanged(0x10009);
    guitest::Yield();
    guitest::Yield();
    EXPECT_EQ(sideBar->GetItems(), before) << "a data-set change waits for the end of the log";
    wxCommandEvent out(EVT_CONTROL_ITEM_DRAGGED_OUT, 0x60049);
    sideBar->GetEventHandler()->ProcessEvent(out);
    EXPECT_EQ(sideBar->GetItems(), before);
    sideBar->StopLog();
    EXPECT_NE(sideBar->GetItems()[0], before[0]) << "rebuilt when the log ends";
}

// The window is rebuilt while the log runs (a new access level, a new
// language, the drive read again): the side bar that follows goes on with
// the same file and columns, or, where none may log, the user is told that
// the log has stopped.
TEST_F(SideBarLog, ARebuiltSideBarGoesOnWithTheLogOrSaysItStopped) {
    mvx::GuiServices services{};
    services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
        Shown().push_back({message, wxArrayString()});
        return 5100;
    };
    mvx::InstallGuiServices(services);
    const struct {
        const char* name;
        bool rebuilt;               // a new side bar follows
        KESTROpc::AccessLevel level;  // the level it is made at
        bool goesOn;
    } cases[] = {
        {"rebuilt at the same level", true, KESTROpc::AccessOEM, true},
        {"rebuilt at a level that may not log", true, KESTROpc::AccessUser, false},
        {"hidden, no side bar after it", false, KESTROpc::AccessOEM, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown().clear();
        KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
        path = wxString::FromUTF8(testenv::MakeTempDir() + "/values" + std::to_string(n++) + ".csv");
        if (!sideBar)
            Build();
        ASSERT_TRUE(sideBar->StartLogToFile(path, 0));
        Arrive(2);
        // As the main window leaves its side bar.
        sideBar->DetachDocument();
        sideBar->Destroy();
        guitest::WaitFor([&] { return !sideBar; });
        KESTROpc::SetAccessLevel(c.level);
        if (c.rebuilt)
            Build();
        // Whatever no side bar took is closed once the toolkit is idle.
        guitest::Yield();
        guitest::Yield();
        if (c.goesOn) {
            ASSERT_TRUE(sideBar->IsLogging());
            EXPECT_EQ(LogCaption(*sideBar), "Stop log");
            EXPECT_TRUE(sideBar->GetLogButton()->IsEnabled());
            EXPECT_EQ(sideBar->GetDropTarget(), nullptr);
            Arrive(3);
            sideBar->StopLog();
            EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
        } else {
            if (sideBar) {
                EXPECT_FALSE(sideBar->IsLogging());
            }
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0].message, "The value log to '" + path + "' has stopped.");
            document->NotifyParameterChanged(kState);
            guitest::Yield();
            guitest::Yield();
        }
        bool bom = false;
        const wxString text = ReadLog(path, &bom);
        wxArrayString lines = wxSplit(text.Left(text.length() - 1), '\n', 0);
        ASSERT_EQ(lines.size(), c.goesOn ? 3u : 2u) << text;
        EXPECT_TRUE(lines[0].StartsWith("Timestamp\tRamp (Value 1) [s]")) << lines[0];
        EXPECT_EQ(wxSplit(lines.back(), '\t', 0).size(), wxSplit(lines[0], '\t', 0).size()) << "same columns";
        if (!c.rebuilt)
            Build();
    }
}

// A disk that fills up: the first failed row is reported and the log ends,
// rather than failing silently on every row after.
TEST_F(SideBarLog, AFileThatCannotBeWrittenIsReportedOnceAndTheLogStops) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    sideBar->StartLogToFile("/dev/full", 0);
    EXPECT_FALSE(sideBar->IsLogging());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E10205 Unable to write to file '/dev/full'!");
    document->NotifyParameterChanged(kState);
    guitest::Yield();
    guitest::Yield();
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(LogCaption(*sideBar), "Start log");
    EXPECT_NE(sideBar->GetDropTarget(), nullptr);
}

TEST(SideBarLogTimestamp, TheLocaleGivesTheDateAndTheDecimalPoint) {
    const wxDateTime when(17, wxDateTime::Dec, 2026, 9, 5, 3, 7);
    EXPECT_EQ(sidebarlog::FormatTimestamp(when), "12/17/26 09:05:03.007");
    const char* name = testenv::CommaLocale();
    if (!name)
        GTEST_SKIP() << "no locale with a decimal comma";
    const std::string before = setlocale(LC_ALL, nullptr);
    ASSERT_NE(setlocale(LC_ALL, name), nullptr);
    const wxString german = sidebarlog::FormatTimestamp(when);
    setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(german, "17.12.2026 09:05:03,007");
}

}  // namespace
