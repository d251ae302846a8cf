// Writing a parameter vector into the drive peer through the write dialog
// on a connection of its own, as a parameter file is written into a drive:
// every record arrives; four failures of one item give one prompt, whose
// Ignore goes on with the next item and whose Abort ends the write; Abort
// in the middle ends at the next reply. While the dialog waits for its own
// thread to end, it still paints and answers.

#include "portfixture.h"

#include "comm/comthread.h"
#include "comm/driveids.h"
#include "comm/replyevents.h"
#include "comm/spfnativeid.h"
#include "comm/spfrecords.h"
#include "dialogs/writeparameters.h"
#include "documents/kestroparameterobjectvector.h"
#include "tools/drivetables.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t kTableWrite = 3;
constexpr uint8_t kParameterTable = 9;
constexpr int kDialogLimitMs = 60000;

struct Prompts {
    std::vector<wxString> shown;
    std::deque<int> answers;  // wxID_IGNORE, wxID_RETRY or wxID_ABORT
};

Prompts& ThePrompts() {
    static Prompts prompts;
    return prompts;
}

class WriteParameters : public porttest::PortDialogTest {
protected:
    void SetUp() override {
        PortDialogTest::SetUp();
        ThePrompts() = Prompts();
        mvx::GuiServices services = mvx::GetGuiServices();
        services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
            ThePrompts().shown.push_back(message);
            if (ThePrompts().answers.empty())
                return static_cast<int>(wxID_ABORT);
            const int answer = ThePrompts().answers.front();
            ThePrompts().answers.pop_front();
            return answer;
        };
        mvx::InstallGuiServices(services);
        // The records of a drive, as a file holds them.
        std::unique_ptr<drivepeer::Peer> reader = drivepeer::Peer::StartPty();
        ASSERT_TRUE(reader);
        drivepeer::InstallValueData(*reader, drivepeer::SmallestDrive());
        reader->WithState([&](drivepeer::DriveState& s) { records = s.parameterRecords; });
        ASSERT_GE(records.size(), 20u);
        for (const auto& [index, bytes] : records) {
            SPF::ParameterRecord record;
            std::copy(bytes.begin(), bytes.begin() + SPF::ParameterRecord::kSize, record.bytes);
            ASSERT_TRUE(vector.SetFromParameterRecord(record, nullptr));
            ids.push_back(SPF::ComposeNativeId(SPF::Group::kParameter, index));
        }
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        // The drive holds the same records with other values (bytes 52 to
        // 59), which a write puts back into the record the drive has.
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        peer->WithState([](drivepeer::DriveState& s) {
            for (auto& [index, bytes] : s.parameterRecords)
                std::fill(bytes.begin() + 52, bytes.begin() + 60, 0xEE);
        });
        portText = L"tcp.spf:COM1?" + wxString(address);
    }

    int Run(std::function<void(wxDialog&)> during = {}) {
        int result = -1;
        wxTimer guard;
        wxDialog* shown = nullptr;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the write did not end within " << kDialogLimitMs << " ms";
            if (shown && shown->IsModal())
                shown->EndModal(-99);
        });
        guard.StartOnce(kDialogLimitMs);
        WriteParametersDialog dialog(nullptr, &vector, portText, KESTROpc::AccessUser, 0);
        shown = &dialog;
        dialog.SetIds(ids);
        if (during)
            dialog.CallAfter([&] { during(dialog); });
        result = dialog.ShowModal();
        written = dialog.GetReceived();
        return result;
    }

    // The records the drive holds now, without the value flag byte.
    std::map<uint16_t, drivepeer::Bytes> DriveRecords() {
        std::map<uint16_t, drivepeer::Bytes> held;
        peer->WithState([&](drivepeer::DriveState& s) {
            for (const auto& [index, bytes] : s.parameterRecords)
                held[index] = drivepeer::Bytes(bytes.begin(), bytes.begin() + SPF::ParameterRecord::kSize);
        });
        return held;
    }

    std::map<uint16_t, drivepeer::Bytes> Expected(const std::vector<uint16_t>& without = {}) {
        std::map<uint16_t, drivepeer::Bytes> expected;
        for (const auto& [index, bytes] : records)
            if (std::find(without.begin(), without.end(), index) == without.end())
                expected[index] = drivepeer::Bytes(bytes.begin(), bytes.begin() + SPF::ParameterRecord::kSize);
        return expected;
    }

    size_t ParameterWrites() const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            n += r.command == kTableWrite && !r.data.empty() && r.data[0] == kParameterTable;
        return n;
    }

    // The record index of each parameter write the drive got, in order.
    std::vector<uint16_t> WriteOrder() const {
        std::vector<uint16_t> order;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kTableWrite && r.data.size() > 2 && r.data[0] == kParameterTable)
                order.push_back(static_cast<uint16_t>((r.data[1] | r.data[2] << 8) & 0x3FF));
        return order;
    }

    uint16_t IndexAt(size_t i) const { return static_cast<uint16_t>(ids[i] & 0xFFFF); }

    static std::vector<uint16_t> Indexes(const mvx::IdList& list) {
        std::vector<uint16_t> indexes;
        for (uint32_t id : list)
            indexes.push_back(static_cast<uint16_t>(id & 0xFFFF));
        return indexes;
    }

    std::map<uint16_t, drivepeer::Bytes> records;
    KestroParameterObjectVector vector;
    mvx::IdList ids;
    mvx::IdList written;
    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    wxString portText;
};

TEST_F(WriteParameters, EveryRecordArrivesOnAnOwnConnection) {
    EXPECT_EQ(Run(), wxID_OK) << (Shown().empty() ? wxString() : Shown()[0].message);
    // Compared whole, reported by size: a record dump drowns the log.
    const auto held = DriveRecords();
    EXPECT_TRUE(held == Expected()) << held.size() << " records held of " << Expected().size();
    EXPECT_TRUE(written == ids) << written.size() << " written of " << ids.size();
    EXPECT_TRUE(ThePrompts().shown.empty()) << (ThePrompts().shown.empty() ? wxString() : ThePrompts().shown[0]);
}

// The third item fails at every try: one prompt after its fourth failure;
// Ignore goes on. Then the seventh fails: Abort ends the write.
TEST_F(WriteParameters, FourFailuresGiveOnePromptIgnoreGoesOnAbortEnds) {
    const uint16_t third = IndexAt(2), seventh = IndexAt(6);
    peer->Wrap(kTableWrite, {kParameterTable}, [third, seventh](drivepeer::Handler inner) -> drivepeer::Handler {
        return [inner, third, seventh](const drivepeer::Request& r, drivepeer::DriveState& s) {
            const uint16_t index = r.data.size() > 2 ? static_cast<uint16_t>((r.data[1] | r.data[2] << 8) & 0x3FF) : 0;
            if (index == third || index == seventh)
                return drivepeer::ErrorAnswer(0x88)(r, s);
            return inner(r, s);
        };
    });
    ThePrompts().answers = {wxID_IGNORE, wxID_ABORT};
    EXPECT_EQ(Run(), wxID_CANCEL);
    ASSERT_EQ(ThePrompts().shown.size(), 2u);
    EXPECT_TRUE(ThePrompts().shown[0].StartsWith(L"Writing parameter failed!")) << ThePrompts().shown[0];
    const std::vector<uint16_t> order = WriteOrder();
    EXPECT_EQ(std::count(order.begin(), order.end(), third), 4);
    // Nothing behind a failing record goes to the drive before its tries
    // and the user's answer, and nothing after Abort.
    const std::vector<uint16_t> expectedOrder{IndexAt(0), IndexAt(1), third,      third,      third,  third,  IndexAt(3),
                                              IndexAt(4), IndexAt(5), seventh,    seventh,    seventh, seventh};
    EXPECT_EQ(order, expectedOrder);
    const mvx::IdList expected{ids[0], ids[1], ids[3], ids[4], ids[5]};
    EXPECT_EQ(written, expected);
}

// Abort while the drive has gone quiet: the failed request's reply ends
// the write, without a prompt, before the abort timer would.
TEST_F(WriteParameters, AbortWhileTheDriveIsQuietEndsWithoutPrompt) {
    peer->Wrap(kTableWrite, {kParameterTable}, [](drivepeer::Handler inner) {
        return drivepeer::FirstThen(3, inner, drivepeer::Silence());
    });
    const int result = Run([this](wxDialog& dialog) {
        EXPECT_TRUE(guitest::WaitFor([this] { return ParameterWrites() >= 4; }, 20000));
        wxCommandEvent click(wxEVT_BUTTON, wxID_ABORT);
        dialog.GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(written.size(), 3u) << "the drive got the writes of records "
                                  << ::testing::PrintToString(WriteOrder()) << ", the dialog counted "
                                  << ::testing::PrintToString(Indexes(written));
    EXPECT_TRUE(ThePrompts().shown.empty());
}

// Abort while the drive answers: the next reply ends the write.
TEST_F(WriteParameters, AbortInTheMiddleEndsAtTheNextReply) {
    peer->Wrap(kTableWrite, {kParameterTable}, [](drivepeer::Handler inner) { return drivepeer::Slow(inner, 30); });
    const int result = Run([this](wxDialog& dialog) {
        EXPECT_TRUE(guitest::WaitFor([this] { return ParameterWrites() >= 6; }, 20000));
        wxCommandEvent click(wxEVT_BUTTON, wxID_ABORT);
        dialog.GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), ids.size());
    EXPECT_TRUE(ThePrompts().shown.empty());
}

// The first line of the dialog's status.
wxString StatusOf(wxWindow& dialog) {
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            return text->GetLabel();
    return wxString();
}

// Waits on the GUI thread itself, without handling an event meanwhile.
bool HoldUntil(const std::function<bool()>& condition, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// While a new status is drawn, the drive already has the request it
// stands for: the dialog posts first and paints meanwhile.
class PaintWatch : public wxEventFilter {
public:
    struct Watched {
        wxString status;
        std::function<bool()> driveHasIt;
        bool seen = false;
        bool had = false;
    };
    explicit PaintWatch(std::vector<Watched> watched) : watched(std::move(watched)) { wxEvtHandler::AddFilter(this); }
    ~PaintWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (event.GetEventType() != wxEVT_PAINT || !dynamic_cast<WriteParametersDialog*>(window))
            return Event_Skip;
        const wxString status = StatusOf(*window);
        for (Watched& w : watched)
            if (!w.seen && status == w.status) {
                w.seen = true;
                w.had = HoldUntil(w.driveHasIt, 3000);
            }
        return Event_Skip;
    }
    std::vector<Watched> watched;
};

TEST_F(WriteParameters, TheDriveWorksWhileTheStatusIsDrawn) {
    PaintWatch watch({{L"Connect to Device", [this] { return !peer->Requests().empty(); }},
                      {L"Writing parameters", [this] { return ParameterWrites() > 0; }}});
    EXPECT_EQ(Run(), wxID_OK);
    bool drawn = false;
    for (const PaintWatch::Watched& w : watch.watched) {
        SCOPED_TRACE(w.status);
        // On a loaded machine the dialog may be mapped only after its first
        // status has gone: a status never drawn has nothing to show.
        if (!w.seen)
            continue;
        drawn = true;
        EXPECT_TRUE(w.had) << "the drive had nothing to do while the status was drawn";
    }
    EXPECT_TRUE(drawn) << "no status was drawn";
    EXPECT_TRUE(DriveRecords() == Expected());
}

// A list without records ends as done at once: its last status stays.
TEST_F(WriteParameters, NothingToWriteEndsDisconnecting) {
    ids = {SPF::ComposeNativeId(3, 1), SPF::ComposeNativeId(5, 2)};
    WriteParametersDialog dialog(nullptr, &vector, portText, KESTROpc::AccessUser, 0);
    dialog.SetIds(ids);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(StatusOf(dialog), L"Disconnecting");
    EXPECT_EQ(ParameterWrites(), 0u);
}

// On a connection of its own nothing else waits for the thread: it writes
// every record while the GUI thread is still busy with the first reply.
class BusyAtFirstReply : public wxEventFilter {
public:
    explicit BusyAtFirstReply(std::function<bool()> allWritten) : m_allWritten(std::move(allWritten)) {
        wxEvtHandler::AddFilter(this);
    }
    ~BusyAtFirstReply() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == kestroEVT_PARAMETER_SET && !m_done) {
            m_done = true;
            allWritten = HoldUntil(m_allWritten, 5000);
        }
        return Event_Skip;
    }
    bool allWritten = false;

private:
    std::function<bool()> m_allWritten;
    bool m_done = false;
};

TEST_F(WriteParameters, AnOwnThreadWritesOnWhileTheDialogIsBusy) {
    ASSERT_GT(ids.size(), 40u) << "a list longer than a borrowed thread's commands";
    BusyAtFirstReply busy([this] { return ParameterWrites() >= ids.size(); });
    EXPECT_EQ(Run(), wxID_OK);
    EXPECT_TRUE(busy.allWritten) << ParameterWrites() << " records written of " << ids.size();
    EXPECT_TRUE(DriveRecords() == Expected());
    EXPECT_TRUE(written == ids);
}

// Keeps the thread busy for a while, as a request to a slow link does.
class BusyCommand : public mvx::ThreadCommandProcessor {
public:
    BusyCommand(std::atomic<int>& state, int ms) : m_state(state), m_ms(ms) {}
    int32_t Execute(mvx::DeviceComThread*) override {
        m_state = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(m_ms));
        m_state = 2;
        return 0;
    }

private:
    std::atomic<int>& m_state;
    int m_ms;
};

class WriteDialogWithThread : public WriteParametersDialog {
public:
    using WriteParametersDialog::WriteParametersDialog;
    InverterComThread* Thread() const { return GetThread(); }
};

// When the drive has confirmed the disconnect, the thread is given work that
// outlasts the close timer: while the dialog waits for the thread to end,
// the GUI thread still handles its events (a timer of the test ticks), and
// the write ends as written once the thread is done.
class BusyWhenDisconnected : public wxEventFilter {
public:
    explicit BusyWhenDisconnected(WriteDialogWithThread& dialog) : m_dialog(dialog) { wxEvtHandler::AddFilter(this); }
    ~BusyWhenDisconnected() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == KestroDisconnectInfoWxEventType && busy == 0 && m_dialog.Thread()) {
            m_dialog.Thread()->AddCommand(new BusyCommand(busy, 1500), 1000);
            // The thread takes it before it is asked to stop; no event is
            // handled meanwhile.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (busy == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (event.GetEventType() == wxEVT_TIMER && event.GetId() == ID_ACCESS_CLOSE_TIMER) {
            closeTimerFired = true;
        }
        return Event_Skip;
    }

    std::atomic<int> busy{0};
    bool closeTimerFired = false;

private:
    WriteDialogWithThread& m_dialog;
};

TEST_F(WriteParameters, TheDialogAnswersWhileItsThreadEnds) {
    WriteDialogWithThread dialog(nullptr, &vector, portText, KESTROpc::AccessUser, 0);
    dialog.SetIds(ids);
    BusyWhenDisconnected filter(dialog);
    size_t ticksWhileEnding = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (filter.closeTimerFired && filter.busy == 1)
            ++ticksWhileEnding;
    });
    ticker.Start(20);
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the write did not end within " << kDialogLimitMs << " ms";
        if (dialog.IsModal())
            dialog.EndModal(-99);
    });
    guard.StartOnce(kDialogLimitMs);
    const int result = dialog.ShowModal();
    ticker.Stop();
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(filter.busy, 2) << "the thread was not kept busy as planned";
    EXPECT_GT(ticksWhileEnding, 0u) << "the dialog froze while its thread ended";
    EXPECT_TRUE(DriveRecords() == Expected());
}

}  // namespace
