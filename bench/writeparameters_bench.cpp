// A full parameter write of the drive peer's records over TCP loopback
// through the write dialog on a connection of its own (write_ms: from
// showing the dialog until it has ended, connect and disconnect
// included). The bare side connects the same way and makes the same
// round trips (the drive's record read, then the record write) one after
// the other without thread, queues or GUI (bare_ms). Goal: write_ms at
// most 1.5 times bare_ms. Each iteration gives one ratio; the counters
// give their median and range and the machine's one-minute load before
// and after. The dialog waits a fixed 200 ms after it told its own thread
// to stop before it ends: ratio_with_wait counts that wait on the bare
// side too, as the firmware update's benchmark counts its waits, and
// own_ratio leaves it out of the write, so that what the dialog spends on
// showing, connecting and the records shows by itself. records_ratio
// times the records alone: on the dialog's side from the connect's reply
// to the last write's reply as the GUI thread handles them, on the bare
// side from the open connection to the last write. show_ms times what
// any such dialog costs before the first step can start and after the
// last: a dialog of the same layout built, shown until its first idle
// time on screen, ended and destroyed, with no transfer; own_less_show
// leaves that out of the write too, so that what is left is the
// transfer's own work. Where the write's own time goes: start_ms from
// building the dialog to the connect's reply, closing_ms from the last
// write's reply to the disconnect's, late_ms how much later than its
// 200 ms the close timer came, end_ms from the close timer until the
// dialog is gone. Before each dialog the toolkit handles what the last
// one left (the window manager's answers to its closing), as a user's
// click finds it: charged to the next dialog, on a loaded machine that
// made it look up to 2 ms slower to show than it is. The peer listens on
// port 80, so this needs root, and the dialog an X display (run it with
// scripts/with-x).
// bench-libs: dialogs drivepeer

#include "benchtoolkit.h"
#include "comm/driveids.h"
#include "comm/replyevents.h"
#include "comm/setparametercommand.h"
#include "comm/spf_qd.h"
#include "comm/spfconnection.h"
#include "comm/spfrecords.h"
#include "dialogs/stepprogress.h"
#include "dialogs/writeparameters.h"
#include "documents/commandids.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/shellservices.h"
#include "texts/reporterror.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"

#include <benchmark/benchmark.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The dialog's close timer after the disconnect of its own connection.
constexpr double kCloseWaitMs = 200;

double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return load;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// When the GUI thread handles the connect's reply, the last write's, the
// disconnect's and the close timer.
class RecordReplies : public wxEventFilter {
public:
    RecordReplies() { wxEvtHandler::AddFilter(this); }
    ~RecordReplies() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == kestroEVT_CONNECT_INFO)
            connected = std::chrono::steady_clock::now();
        else if (type == kestroEVT_PARAMETER_SET)
            lastWrite = std::chrono::steady_clock::now();
        else if (type == KestroDisconnectInfoWxEventType)
            disconnected = std::chrono::steady_clock::now();
        else if (type == wxEVT_TIMER && event.GetId() == ID_ACCESS_CLOSE_TIMER)
            closeTimer = std::chrono::steady_clock::now();
        return Event_Skip;
    }
    double Ms() const { return MsBetween(connected, lastWrite); }
    std::chrono::steady_clock::time_point connected, lastWrite, disconnected, closeTimer;
};

// Handles what the toolkit has pending until nothing more has come for a
// while: the window manager answers a closed dialog a little later.
void SettleToolkit() {
    constexpr auto kQuiet = std::chrono::milliseconds(10);
    constexpr auto kLongest = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (std::chrono::steady_clock::now() - last < kQuiet && std::chrono::steady_clock::now() - start < kLongest) {
        if (wxTheApp->Pending()) {
            while (wxTheApp->Pending())
                wxTheApp->Dispatch();
            last = std::chrono::steady_clock::now();
        }
        wxTheApp->ProcessIdle();
        wxMilliSleep(1);
    }
}

// The dialog's layout, shown and ended at its first idle time on screen,
// as the write dialog starts there.
class ShownOnly : public wxDialog {
public:
    ShownOnly()
        : wxDialog(nullptr, wxID_ANY, L"Data Transfer", wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, L"dialog") {
        m_progress.Build(this, wxString(L' ', 66), wxID_ABORT);
    }
    void OnInternalIdle() override {
        if (!m_ended && IsShownOnScreen()) {
            m_ended = true;
            EndModal(wxID_OK);
        }
    }

private:
    StepProgress m_progress;
    bool m_ended = false;
};

double ShowMs() {
    const auto t0 = std::chrono::steady_clock::now();
    {
        ShownOnly dialog;
        dialog.ShowModal();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void QuietReporter(wxWindow*, const wxString& text) { std::fprintf(stderr, "%s\n", text.utf8_str().data()); }

void BM_ParameterWriteAgainstBareRoundTrips(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto bin = exe.parent_path().parent_path() / "bin";
    SPF::SetLibraryFile(wxFileName((bin / "Spf_QD.so").string()));
    InstallErrorReporter(&QuietReporter);
    std::string address;
    int failure = 0;
    auto peer = drivepeer::Peer::StartTcpOnPort80(address, &failure);
    if (!peer) {
        state.SkipWithError("the drive peer cannot listen on TCP port 80 (needs root)");
        return;
    }
    drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
    drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
    std::map<uint16_t, drivepeer::Bytes> records;
    peer->WithState([&](drivepeer::DriveState& s) { records = s.parameterRecords; });
    KestroParameterObjectVector vector;
    mvx::IdList ids;
    std::vector<SPF::ParameterRecord> sent;
    for (const auto& [index, bytes] : records) {
        SPF::ParameterRecord record;
        std::copy(bytes.begin(), bytes.begin() + SPF::ParameterRecord::kSize, record.bytes);
        vector.SetFromParameterRecord(record, nullptr);
        ids.push_back(SPF::ComposeNativeId(SPF::Group::kParameter, index));
        sent.push_back(record);
    }
    const wxString port = wxString(L"tcp.spf:COM1?") + address;

    std::vector<double> writeMs, bareMs, ratios, withWait, own, recordRatios, showMs, ownLessShow;
    std::vector<double> startMs, closingMs, lateMs, endMs;
    const double loadBefore = LoadAverage();
    for (auto _ : state) {
        SettleToolkit();
        const auto t0 = std::chrono::steady_clock::now();
        int result;
        RecordReplies replies;
        {
            WriteParametersDialog dialog(nullptr, &vector, port, KESTROpc::AccessUser, 0);
            dialog.SetIds(ids);
            result = dialog.ShowModal();
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (result != wxID_OK) {
            state.SkipWithError("the write did not finish");
            return;
        }
        SPF::Connection connection;
        const auto t2 = std::chrono::steady_clock::now();
        if (connection.Open(DevicePort::FromString(port)) != 0) {
            state.SkipWithError("no bare connection to the drive peer");
            return;
        }
        const auto opened = std::chrono::steady_clock::now();
        uint8_t out[KestroValueRecord::kDataSize];
        for (const SPF::ParameterRecord& record : sent)
            if (KestroSetParameterCommand::WriteRecord(connection, record, KESTROpc::AccessUser,
                                                       KestroWriteMode::kValuesOnly, out) != 0) {
                state.SkipWithError("a bare write failed");
                return;
            }
        const auto written = std::chrono::steady_clock::now();
        connection.Close();
        const auto t3 = std::chrono::steady_clock::now();
        recordRatios.push_back(replies.Ms() / std::chrono::duration<double, std::milli>(written - opened).count());
        writeMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        ratios.push_back(writeMs.back() / bareMs.back());
        withWait.push_back(writeMs.back() / (bareMs.back() + kCloseWaitMs));
        own.push_back((writeMs.back() - kCloseWaitMs) / bareMs.back());
        startMs.push_back(MsBetween(t0, replies.connected));
        closingMs.push_back(MsBetween(replies.lastWrite, replies.disconnected));
        lateMs.push_back(MsBetween(replies.disconnected, replies.closeTimer) - kCloseWaitMs);
        endMs.push_back(MsBetween(replies.closeTimer, t1));
        SettleToolkit();
        showMs.push_back(ShowMs());
        ownLessShow.push_back((writeMs.back() - kCloseWaitMs - showMs.back()) / bareMs.back());
    }
    state.counters["write_ms"] = Median(writeMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["ratio_with_wait"] = Median(withWait);
    state.counters["own_ratio"] = Median(own);
    state.counters["own_ratio_min"] = *std::min_element(own.begin(), own.end());
    state.counters["own_ratio_max"] = *std::max_element(own.begin(), own.end());
    state.counters["records_ratio"] = Median(recordRatios);
    state.counters["records_ratio_min"] = *std::min_element(recordRatios.begin(), recordRatios.end());
    state.counters["records_ratio_max"] = *std::max_element(recordRatios.begin(), recordRatios.end());
    state.counters["show_ms"] = Median(showMs);
    state.counters["own_less_show"] = Median(ownLessShow);
    state.counters["own_less_show_min"] = *std::min_element(ownLessShow.begin(), ownLessShow.end());
    state.counters["own_less_show_max"] = *std::max_element(ownLessShow.begin(), ownLessShow.end());
    state.counters["start_ms"] = Median(startMs);
    state.counters["closing_ms"] = Median(closingMs);
    state.counters["late_ms"] = Median(lateMs);
    state.counters["end_ms"] = Median(endMs);
    state.counters["records"] = static_cast<double>(sent.size());
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
    InstallErrorReporter(nullptr);
}
BENCHMARK(BM_ParameterWriteAgainstBareRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(11);

}  // namespace
