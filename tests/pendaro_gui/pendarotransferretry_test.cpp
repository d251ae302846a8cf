// The second family's drive lost in the middle of a read or a write
// through the data-transfer dialog (the stand-in library's broken line)
// and back before the user answers Retry: every parameter is read (or
// written) again; and the Abort/Retry/Ignore boxes of the family's
// transfers leave their text on the error output once.
#include "comm/spfnativeid.h"
#include "dialogs/answeredbox.h"
#include "documents/inverterparameterobjectvector.h"
#include "gui/consolelog.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendaroregistration.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendaro/pendarotransferdialogs.h"
#include "pendaro/pendarowritedialog.h"
#include "pendaroguifixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

namespace {

using pendarogui::PendaroTest;

constexpr int kWaitMs = 20000;

// The ids of the successful reads and writes the document is handed.
class Successes : public wxEventFilter {
public:
    Successes() { wxEvtHandler::AddFilter(this); }
    ~Successes() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == EVT_PENDARO_VALUE) {
            auto& value = static_cast<PendaroValueWxEvent&>(event);
            if (value.GetResult() == 0)
                read.insert(value.GetId32());
        } else if (event.GetEventType() == EVT_PENDARO_PARAMETER_SET) {
            auto& set = static_cast<PendaroParameterSetWxEvent&>(event);
            if (set.GetResult() == 0)
                written.insert(set.GetId32());
        }
        return Event_Skip;
    }
    std::set<uint32_t> read;
    std::set<uint32_t> written;
};

using transfertest::TheBoxes;

class TransferRetry : public PendaroTest {
protected:
    void SetUp() override {
        PendaroTest::SetUp();
        RegisterSecondFamily();
        m_log = m_control + ".log";
        // The transfers' boxes are the program's own; the fixture catches
        // the error boxes.
        transfertest::AnswerBoxesInTurn();
    }
    void TearDown() override {
        TheBoxes() = transfertest::Boxes();
        documents.clear();
        PendaroTest::TearDown();
    }
    PendaroDeviceDocument& Ready(const wxString& port) {
        documents.push_back(std::make_unique<PendaroDeviceDocument>());
        PendaroDeviceDocument& d = *documents.back();
        EXPECT_TRUE(d.OnOpenDocument(port));
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReading; }, kWaitMs));
        EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReady; }, kWaitMs));
        return d;
    }
    // The line breaks in the stand-in at the `at`-th call of the name and
    // stays broken; the boxes are answered in turn from `answers`, the
    // line back before a Retry. The break lands on that call however far
    // the thread has run ahead of the dialog.
    void LoseLineAt(const std::string& call, size_t at, const std::vector<int>& answers) {
        std::ofstream(m_log, std::ios::trunc);
        const std::string log = "log=" + m_log;
        SetFaults(log + " link-at=" + call + ":" + std::to_string(at));
        TheBoxes() = transfertest::Boxes();
        for (int answer : answers)
            TheBoxes().steps.push_back(
                {answer, answer == wxID_RETRY ? std::function<void()>([this, log] { SetFaults(log); }) : nullptr});
    }
    // How often a line of the error output holds the text since `from`.
    static size_t ErrorLinesWith(const wxString& text, size_t from) {
        const wxArrayString& lines = ConsoleLog::GetLines();
        size_t n = 0;
        for (size_t i = std::min(from, lines.size()); i < lines.size(); ++i)
            n += lines[i].StartsWith(ConsoleLog::GetErrorPrefix()) && lines[i].Contains(text);
        return n;
    }
    // Every Abort/Retry/Ignore box: its text on the error output, once.
    static void ExpectBoxesOnErrorOutput(size_t from) {
        for (const wxString& text : TheBoxes().shown)
            EXPECT_EQ(ErrorLinesWith(text, from), 1u) << text;
    }

    std::vector<std::unique_ptr<PendaroDeviceDocument>> documents;
    std::string m_log;
};

TEST_F(TransferRetry, AMidReadLossWithRetryReadsEveryParameter) {
    const struct {
        const char* name;
        size_t at;
        std::vector<int> answers;
        int result;
    } cases[] = {
        {"lost at the first parameter", 1, {wxID_RETRY}, wxID_OK},
        {"lost in the middle", 20, {wxID_RETRY}, wxID_OK},
        // The one answer ends the read: the parameter the box named and
        // those after it stay unread, and are named once it has ended.
        {"Ignore while lost", 20, {wxID_IGNORE}, wxID_CANCEL},
    };
    int port = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PendaroDeviceDocument& d = Ready(wxString::Format("serial.drivesupport:COM%d[1]", port++));
        Boxes().clear();
        const size_t linesBefore = ConsoleLog::GetLines().size();
        mvx::IdList ids;
        d.GetIdsToRead(ids);
        LoseLineAt("ReadSingleParameterFromDrive", c.at, c.answers);
        Successes successes;
        EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), c.result);
        const size_t ignored = static_cast<size_t>(std::count(c.answers.begin(), c.answers.end(), wxID_IGNORE));
        ASSERT_EQ(TheBoxes().shown.size(), c.answers.size());
        for (const wxString& text : TheBoxes().shown)
            EXPECT_TRUE(text.StartsWith(L"Reading parameter failed!")) << text;
        ExpectBoxesOnErrorOutput(linesBefore);
        // The report of what stayed unread, after Ignore only.
        ASSERT_EQ(Boxes().size(), ignored > 0 ? 1u : 0u);
        mvx::IdList unread;
        for (uint32_t id : ids)
            if (SPF::GroupOf(id) == SPF::Group::kParameter && !successes.read.count(id))
                unread.push_back(id);
        if (ignored == 0)
            EXPECT_TRUE(unread.empty()) << unread.size();
        else
            EXPECT_GT(unread.size(), ignored);
        if (ignored > 0 && !unread.empty()) {
            const wxString& report = Boxes().front().message;
            EXPECT_TRUE(report.StartsWith(L"These parameters were not read:")) << report;
            EXPECT_TRUE(report.Contains(d.GetParameterVector()->GetParameterCaption(unread.front()))) << report;
        }
        SetFaults("");
        documents.clear();
    }
}

TEST_F(TransferRetry, AMidWriteLossWithRetryWritesEveryParameter) {
    // Every parameter may be written at this level, whatever the drive's
    // access values.
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    const struct {
        size_t at;
        int answer;
        int result;
    } cases[] = {
        {1, wxID_RETRY, wxID_OK},
        {10, wxID_RETRY, wxID_OK},
        // While the line is still down the one answer ends the write, and
        // the report names what stayed unwritten.
        {10, wxID_IGNORE, wxID_CANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << (c.answer == wxID_IGNORE ? ", Ignore" : ", Retry"));
        const size_t at = c.at;
        const int port = static_cast<int>(80 + at) + (c.answer == wxID_IGNORE ? 1 : 0);
        PendaroDeviceDocument& d = Ready(wxString::Format("serial.drivesupport:COM%d[1]", port));
        Boxes().clear();
        const size_t linesBefore = ConsoleLog::GetLines().size();
        mvx::IdList ids;
        InverterParameterObjectVector* vector = d.GetParameterVector();
        for (size_t i = 0; i < vector->GetCount(); ++i)
            if (SPF::GroupOf(vector->GetIdAt(i)) == SPF::Group::kParameter)
                ids.push_back(vector->GetIdAt(i));
        ASSERT_GT(ids.size(), 10u);
        LoseLineAt("WriteSingleParameterToDrive", at, {c.answer});
        Successes successes;
        EXPECT_EQ(RunPendaroWriteParametersDialog(nullptr, &d, vector, ids, KESTROpc::AccessOEM, 0, nullptr, 0,
                                                  wxString()),
                  c.result);
        ASSERT_EQ(TheBoxes().shown.size(), 1u);
        EXPECT_TRUE(TheBoxes().shown[0].StartsWith(L"Writing parameter failed!")) << TheBoxes().shown[0];
        ExpectBoxesOnErrorOutput(linesBefore);
        mvx::IdList unwritten;
        for (uint32_t id : ids)
            if (!successes.written.count(id))
                unwritten.push_back(id);
        if (c.answer == wxID_IGNORE) {
            ASSERT_EQ(Boxes().size(), 1u);
            const wxString& report = Boxes().front().message;
            EXPECT_TRUE(report.StartsWith(L"These parameters were not written:")) << report;
            ASSERT_FALSE(unwritten.empty());
            EXPECT_TRUE(report.Contains(vector->GetParameterCaption(unwritten.front()))) << report;
            SetFaults("");
            documents.clear();
            continue;
        }
        EXPECT_TRUE(Boxes().empty()) << Boxes().front().message;
        EXPECT_TRUE(unwritten.empty()) << unwritten.size() << " parameters never written, the first " << std::hex
                                       << unwritten.front();
        SetFaults("");
        documents.clear();
    }
}

// The boxes of the family's transfers that end at their failure, answered
// Abort: their text is on the error output too.
TEST_F(TransferRetry, TheBoxOfEveryTransferWritesItsTextToTheErrorOutput) {
    struct Case {
        const char* name;
        const char* faults;
        std::function<int32_t(PendaroDeviceDocument&)> run;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"values", "link", [](PendaroDeviceDocument& d) { return RunPendaroReadDialog(nullptr, &d); },
         L"Reading parameter failed!\n"},
        {"parameter list", "link", [](PendaroDeviceDocument& d) { return RunReadParameterListDialogOnDrive(nullptr, &d); },
         L"Reading parameter list failed!\n"},
        {"reset", "refuse-restore",
         [](PendaroDeviceDocument& d) { return RunResetParameterSetDialogOnDrive(nullptr, &d); },
         L"Reset parameter set failed!\n"},
        {"write", "refuse-write",
         [](PendaroDeviceDocument& d) {
             return RunPendaroWriteParametersDialog(nullptr, &d, d.GetParameterVector(), {0x20004},
                                                    KESTROpc::AccessOEM, 0, nullptr, 0, wxString());
         },
         L"Writing parameter failed!\n"},
    };
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    int port = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendaroDeviceDocument& d = Ready(wxString::Format("serial.drivesupport:COM%d[1]", port++));
        TheBoxes() = transfertest::Boxes();
        const size_t linesBefore = ConsoleLog::GetLines().size();
        SetFaults(c.faults);
        EXPECT_EQ(c.run(d), wxID_CANCEL);
        SetFaults("");
        ASSERT_EQ(TheBoxes().shown.size(), 1u);
        EXPECT_TRUE(TheBoxes().shown[0].StartsWith(c.text)) << TheBoxes().shown[0];
        ExpectBoxesOnErrorOutput(linesBefore);
        documents.clear();
    }
}

}  // namespace
