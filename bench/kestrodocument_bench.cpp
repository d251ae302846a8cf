// The whole road of a connected drive: a document opens the drive peer's
// port over TCP loopback, connects, identifies it, reads every parameter
// record, actual value and MMI record through the main window's read
// command and becomes ready (connect_and_read_ms). It runs twice: with the
// document layer's own reading dialog (/builtin) and, as the program reads,
// through the "Data Transfer" dialog of the dialogs layer installed as the
// transfer dialogs (/transfer_dialog). The same requests, as
// the peer received them, are then sent again as bare round trips on a
// connection of their own that connects the same way, without thread,
// queues or GUI (bare_ms), so
// that the document's own cost shows as the ratio of the two (goal: at most
// 1.5). Each iteration gives one ratio; the counters give their median and
// range (ratio, ratio_min, ratio_max), the GUI thread's idle passes and
// update-UI events per read, and the machine's load before and after
// (load_before, load_after: the one-minute figure of /proc/loadavg), so that
// a figure quoted from a run can be checked against another. The peer
// listens on port 80, so this needs root; the documents need an X display
// (run it with scripts/with-x).
// bench-libs: dialogs documents drivepeer

#include "benchtoolkit.h"
#include "comm/spf_qd.h"
#include "comm/replyevents.h"
#include "comm/spfconnection.h"
#include "dialogs/readingdialogs.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/kestrodocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "documents/readparametersdialog.h"
#include "files/languagetexts.h"
#include "gui/docmanager.h"
#include "gui/menuhelpers.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGiveUpMs = 120000;

// The one-minute load average; -1 when it cannot be read.
double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return load;
}

// Counts what the GUI thread's toolkit does for the document: idle passes
// (idle events the application object gets) and update-UI events; and when
// the GUI thread handles the first value reply and the end marker, so that
// the time splits into the connect, the parameter read and the MMI data.
class ToolkitWork : public wxEventFilter {
public:
    ToolkitWork() : start(std::chrono::steady_clock::now()) { wxEvtHandler::AddFilter(this); }
    ~ToolkitWork() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_IDLE && (event.GetEventObject() == nullptr || event.GetEventObject() == wxTheApp))
            ++idlePasses;
        else if (type == wxEVT_UPDATE_UI)
            ++updateUi;
        else if (type == kestroEVT_VALUE) {
            const auto now = std::chrono::steady_clock::now();
            if (firstValue == std::chrono::steady_clock::time_point())
                firstValue = now;
            if (static_cast<KestroValueWxEvent&>(event).GetNativeId() == SPF::Id::kEndMarker)
                endMarker = now;
        }
        return Event_Skip;
    }
    static double Ms(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }
    long idlePasses = 0;
    long updateUi = 0;
    std::chrono::steady_clock::time_point start, firstValue, endMarker;
};

class BenchView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

// The main window's part: the read command the document asks for.
class BenchFrame : public wxFrame {
public:
    BenchFrame() : wxFrame(nullptr, wxID_ANY, "drive") {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunDeviceReadCommand(this, document); },
             ID_READ_FROM_DEVICE);
    }
    KestroDocument* document = nullptr;
};

// Runs the event loop until the document is ready and its MMI data are in.
// The news may come before the loop runs (the read runs in the nested loop
// of its dialog) or while a nested loop runs: the exit is scheduled then.
class ReadyWatch : public wxEvtHandler {
public:
    ReadyWatch(KestroDocument& document, wxEventLoopBase& loop) : m_document(document), m_loop(loop) {
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { Check(); });
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Finish(1); });
        m_timer.StartOnce(kGiveUpMs);
    }
    void Check() {
        if (m_document.GetState() == InverterDocument::StateReady && !m_document.IsReadingMMIData())
            Finish(0);
    }
    // 0 once ready, 1 when given up.
    int Run() {
        Check();
        if (m_result >= 0)
            return m_result;
        m_running = true;
        const int result = m_loop.Run();
        m_running = false;
        return result;
    }

private:
    void Finish(int result) {
        if (m_result < 0)
            m_result = result;
        if (m_running)
            m_loop.ScheduleExit(m_result);
    }

    KestroDocument& m_document;
    wxEventLoopBase& m_loop;
    wxTimer m_timer;
    int m_result = -1;
    bool m_running = false;
};

struct Rig {
    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    std::string error;

    Rig() {
        if (!StartBenchToolkit()) {
            error = "no display for the toolkit (run it with scripts/with-x)";
            return;
        }
        // As the program runs: update-UI events only where a window asks.
        mvx::SendUpdateUiOnlyWhereAsked();
        const auto exe = std::filesystem::read_symlink("/proc/self/exe");
        const auto bin = exe.parent_path().parent_path() / "bin";
        SPF::SetLibraryFile(wxFileName((bin / "Spf_QD.so").string()));
        mvx::SetResourcesDirOverride((bin / "resources").string());
        int failure = 0;
        peer = drivepeer::Peer::StartTcpOnPort80(address, &failure);
        if (!peer) {
            error = "the drive peer cannot listen on TCP port 80 (needs root)";
            return;
        }
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        // Load the catalogue once, outside the measured part.
        KestroParameterTemplates templates;
    }
    wxString PortText() const { return wxString(L"tcp.spf:COM1?") + address; }

    // One connect and read, timed from the document's creation until it is
    // ready with its MMI data in; closing it afterwards is not timed. -1
    // when the document did not get ready.
    double ConnectAndRead() {
        auto* frame = new BenchFrame;
        const auto start = std::chrono::steady_clock::now();
        auto* document = new KestroDocument;
        auto* view = new BenchView;
        view->SetDocument(document);
        view->SetFrame(frame);
        frame->document = document;
        wxGUIEventLoop loop;
        ReadyWatch watch(*document, loop);
        document->Subscribe(&watch, 1, SPF::Id::kMmiDataRead);
        bool ready = false;
        if (document->OpenPort(PortText()))
            ready = watch.Run() == 0;
        const auto end = std::chrono::steady_clock::now();
        document->Unsubscribe(&watch);
        document->Modify(false);
        document->GetParameterVector()->MarkClean(nullptr);
        document->DeleteAllViews();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        return ready ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
    }

    // The requests the peer received, made again one after the other on a
    // connection of their own.
    static void Replay(SPF::Connection& connection, const std::vector<drivepeer::Request>& requests) {
        for (const drivepeer::Request& r : requests) {
            SPF::DataBuffer buffer;
            const uint8_t command = r.command;
            if ((command & 0x03) == 0 && command <= 12) {  // page read
                const size_t addressBytes = ((command >> 2) & 3) + 1;
                if (r.data.size() < addressBytes + 1)
                    continue;
                uint32_t pageAddress = 0;
                for (size_t i = 0; i < addressBytes; ++i)
                    pageAddress = pageAddress << 8 | r.data[i];
                const uint8_t control = r.data[addressBytes];
                buffer.length = static_cast<uint8_t>((control & 0x3F) + 1);
                connection.ReadPage(control & 0xC0, pageAddress, buffer);
            } else if (command == 2 && !r.data.empty()) {  // table read, with or without a selector
                buffer.length = static_cast<uint8_t>(r.data.size() - 1);
                std::copy(r.data.begin() + 1, r.data.end(), buffer.data);
                if (buffer.length > 0)
                    connection.TransferTableRead(r.data[0], buffer);
                else
                    connection.ReadTable(r.data[0], buffer);
            } else if (command == 3 && !r.data.empty() && r.data[0] == 0) {
                connection.Login();
            } else if (!r.data.empty()) {
                connection.ReadTable(r.data[0], buffer);
            }
        }
    }
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Most(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The reading runners of the program's own dialogs while it lives; the
// document layer's stand-ins before and after.
class TransferDialogsInstalled {
public:
    explicit TransferDialogsInstalled(bool install) : m_before(GetTransferDialogs()) {
        if (!install)
            return;
        TransferDialogs dialogs = m_before;
        dialogs.readParameters = &RunReadParametersDialogOnDrive;
        dialogs.readParametersForNewDocument = &RunReadParametersDialogForNewDocumentOnDrive;
        InstallTransferDialogs(dialogs);
    }
    ~TransferDialogsInstalled() { InstallTransferDialogs(m_before); }

private:
    TransferDialogs m_before;
};

// Argument 0: the document layer's own reading dialog; 1: the program's
// "Data Transfer" dialog.
void BM_ConnectAndReadAgainstBareRoundTrips(benchmark::State& state) {
    Rig rig;
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    const TransferDialogsInstalled dialogs(state.range(0) != 0);
    const double loadBefore = LoadAverage();
    std::vector<double> documentMs;
    std::vector<double> bareMs;
    std::vector<double> ratios;
    std::vector<double> idlePasses;
    std::vector<double> updateUi;
    std::vector<double> untilFirstValue, untilEndMarker, mmiData;
    std::vector<double> connectDone, firstRead, lastRequest, bareConnect;
    size_t requests = 0;
    for (auto _ : state) {
        rig.peer->ClearRequests();
        ToolkitWork work;
        const double readMs = rig.ConnectAndRead();
        idlePasses.push_back(static_cast<double>(work.idlePasses));
        updateUi.push_back(static_cast<double>(work.updateUi));
        untilFirstValue.push_back(ToolkitWork::Ms(work.start, work.firstValue));
        untilEndMarker.push_back(ToolkitWork::Ms(work.start, work.endMarker));
        mmiData.push_back(readMs - untilEndMarker.back());
        if (readMs < 0) {
            state.SkipWithError("the document did not get ready");
            return;
        }
        const std::vector<drivepeer::Request> sent = rig.peer->Requests();
        rig.peer->ClearRequests();
        // The bare side connects the same way (library copy, log-in,
        // identification), then sends the rest of what the document sent.
        SPF::Connection connection;
        const auto t2 = std::chrono::steady_clock::now();
        if (connection.Open(DevicePort::FromString(rig.PortText())) != 0) {
            state.SkipWithError("no bare connection to the drive peer");
            return;
        }
        const size_t connectRequests = std::min(rig.peer->Requests().size(), sent.size());
        bareConnect.push_back(ToolkitWork::Ms(t2, std::chrono::steady_clock::now()));
        if (connectRequests > 0 && connectRequests < sent.size()) {
            connectDone.push_back(ToolkitWork::Ms(work.start, sent[connectRequests - 1].received));
            firstRead.push_back(ToolkitWork::Ms(work.start, sent[connectRequests].received));
            lastRequest.push_back(ToolkitWork::Ms(work.start, sent.back().received));
        }
        Rig::Replay(connection, std::vector<drivepeer::Request>(sent.begin() + connectRequests, sent.end()));
        const auto t3 = std::chrono::steady_clock::now();
        connection.Close();
        documentMs.push_back(readMs);
        bareMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        if (bareMs.back() > 0)
            ratios.push_back(readMs / bareMs.back());
        requests = sent.size();
    }
    // Medians: on a shared machine single runs of either side stray far.
    const double document = Median(documentMs);
    const double bare = Median(bareMs);
    state.counters["connect_and_read_ms"] = document;
    state.counters["bare_ms"] = bare;
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["ratio_of_medians"] = bare > 0 ? document / bare : 0;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = Least(ratios);
    state.counters["ratio_max"] = Most(ratios);
    state.counters["idle_passes"] = Median(idlePasses);
    state.counters["update_ui"] = Median(updateUi);
    // Where the time goes: until the first value reply is handled (the
    // connect, and the dialog shown), until the end marker (the parameter
    // read), and from it until ready (the MMI data, and closing the read).
    state.counters["first_value_ms"] = Median(untilFirstValue);
    state.counters["end_marker_ms"] = Median(untilEndMarker);
    state.counters["mmi_ms"] = Median(mmiData);
    // On the drive's side: when the last request of the connect, the first
    // request after it and the last request of all arrived, and how long
    // the bare connect took, so that the time before the read starts
    // splits off from the read itself.
    state.counters["connect_done_ms"] = Median(connectDone);
    state.counters["first_read_ms"] = Median(firstRead);
    state.counters["last_request_ms"] = Median(lastRequest);
    state.counters["bare_connect_ms"] = Median(bareConnect);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
}
BENCHMARK(BM_ConnectAndReadAgainstBareRoundTrips)
    ->ArgName("transfer_dialog")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(21);

}  // namespace
