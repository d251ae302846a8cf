// One refresh pass of the error state panel against the drive peer over TCP
// loopback: the four error and state words, the error counters, the twenty
// history slots and the operating hours (27 drive requests), then the
// panel's rebuild of its lists when the pass has ended (pass_ms; one slot
// changes every pass, so the chronology is rebuilt each time). The same
// requests, as the peer received them, are then sent again as bare round
// trips on a connection of their own, to a second drive peer with the
// same data, without thread, queues or GUI
// (bare_ms). The goal: the ratio at most 1.5 (ratio: the median of the
// passes' ratios, with ratio_min and ratio_max). The medians of wake_ms,
// thread_ms, handover_ms and panel_ms split a pass (see below), and
// KESTRO_BENCH_PASSES=1 prints each pass's split, so that a slow pass shows
// where it lost its time. The passes start once the frame has been shown
// and has stopped repainting, and after a first pass that fills the
// history; the repaint of what a pass changed is then done at once and
// measured apart (paint_ms; ratio_painted counts it in), so that it does
// not land in the next pass. The peer listens on port
// 80, so this needs root; the panel needs an X display (scripts/with-x).
// bench-libs: views controls shell documents drivepeer

#include "benchtoolkit.h"
#include "comm/replyevents.h"
#include "comm/spf_qd.h"
#include "comm/spfconnection.h"
#include "controls/registercontrolitems.h"
#include "documents/commandids.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/kestroparametertemplates.h"
#include "documents/readparametersdialog.h"
#include "files/languagetexts.h"
#include "gui/menuhelpers.h"
#include "gui/windowhelpers.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"
#include "views/errorstatepanel.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGiveUpMs = 120000;

class BenchView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

class BenchFrame : public wxFrame {
public:
    BenchFrame() : wxFrame(nullptr, wxID_ANY, "drive", wxPoint(0, 0), wxSize(700, 600)) {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunDeviceReadCommand(this, document); }, ID_READ_FROM_DEVICE);
    }
    KestroDocument* document = nullptr;
};

// Ends the loop when `done` holds after a notification, or after the limit.
class Watch : public wxEvtHandler {
public:
    Watch(wxEventLoopBase& loop, std::function<bool()> done) : m_loop(loop), m_done(std::move(done)) {
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) {
            if (m_done())
                m_loop.Exit(0);
        });
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_loop.Exit(1); });
        m_timer.StartOnce(kGiveUpMs);
    }

private:
    wxEventLoopBase& m_loop;
    std::function<bool()> m_done;
    wxTimer m_timer;
};

// When the GUI thread handles the reply that ends a pass.
class ReplyTimes : public wxEventFilter {
public:
    ReplyTimes() { wxEvtHandler::AddFilter(this); }
    ~ReplyTimes() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != kestroEVT_VALUE)
            return Event_Skip;
        if (static_cast<KestroValueWxEvent&>(event).GetNativeId() == SPF::Id::kErrorStateBatchEnd)
            end = std::chrono::steady_clock::now();
        return Event_Skip;
    }
    void Clear() { end = std::chrono::steady_clock::time_point(); }
    std::chrono::steady_clock::time_point end;
};

// How many windows were painted, and when the last one was.
class Paints : public wxEventFilter {
public:
    Paints() { wxEvtHandler::AddFilter(this); }
    ~Paints() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) {
            ++count;
            last = std::chrono::steady_clock::now();
        }
        return Event_Skip;
    }
    int count = 0;
    std::chrono::steady_clock::time_point last;
};

// Runs the loop until the frame was painted and then nothing was painted
// for a while. A frame just shown paints its content more than once while
// it maps, takes the focus and the theme's transitions play: those
// repaints belong to showing the window, not to a pass, and land in
// whatever passes run then.
bool Settle(wxWindow* frame, const Paints& paints) {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    const int before = paints.count;
    wxGUIEventLoop loop;
    wxTimer tick;
    bool quiet = false;
    tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto now = std::chrono::steady_clock::now();
        if (frame->IsShownOnScreen() && paints.count > before && now - paints.last > 500ms)
            quiet = true;
        if (quiet || now - start > 10s)
            loop.Exit(0);
    });
    tick.Start(50);
    loop.Run();
    return quiet;
}

double Ms(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void Replay(SPF::Connection& connection, const std::vector<drivepeer::Request>& requests) {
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
        } else if (command == 2 && !r.data.empty()) {
            buffer.length = static_cast<uint8_t>(r.data.size() - 1);
            std::copy(r.data.begin() + 1, r.data.end(), buffer.data);
            if (buffer.length > 0)
                connection.TransferTableRead(r.data[0], buffer);
            else
                connection.ReadTable(r.data[0], buffer);
        } else if (!r.data.empty()) {
            connection.ReadTable(r.data[0], buffer);
        }
    }
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_ErrorStatePassAgainstBareRoundTrips(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    // As the program runs: update-UI and idle events only where a window
    // asks.
    mvx::SendUpdateUiOnlyWhereAsked();
    mvx::SendIdleEventsOnlyWhereAsked();
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto bin = exe.parent_path().parent_path() / "bin";
    SPF::SetLibraryFile(wxFileName((bin / "Spf_QD.so").string()));
    mvx::SetResourcesDirOverride((bin / "resources").string());
    RegisterControlItems();
    std::string address;
    int failure = 0;
    std::unique_ptr<drivepeer::Peer> peer = drivepeer::Peer::StartTcpOnPort80(address, &failure);
    if (!peer) {
        state.SkipWithError("the drive peer cannot listen on TCP port 80 (needs root)");
        return;
    }
    // The bare side has a drive of its own: the peer serves one link at a
    // time, and a second connection would take the document's away.
    std::string bareAddress;
    std::unique_ptr<drivepeer::Peer> barePeer = drivepeer::Peer::StartTcpOnPort80(bareAddress, &failure);
    if (!barePeer) {
        state.SkipWithError("no second loopback address for the bare side's drive peer");
        return;
    }
    for (drivepeer::Peer* p : {peer.get(), barePeer.get()}) {
        drivepeer::InstallDrive(*p, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*p, drivepeer::SmallestDrive());
    }
    const wxString port = wxString(L"tcp.spf:COM1?") + address;
    const wxString barePort = wxString(L"tcp.spf:COM1?") + bareAddress;

    auto* frame = new BenchFrame;
    auto* document = new KestroDocument;
    auto* view = new BenchView;
    view->SetDocument(document);
    view->SetFrame(frame);
    frame->document = document;
    {
        wxGUIEventLoop loop;
        Watch ready(loop, [document] {
            return document->GetState() == InverterDocument::StateReady && !document->IsReadingMMIData();
        });
        document->Subscribe(&ready, 1, SPF::Id::kMmiDataRead);
        if (!document->OpenPort(port) || loop.Run() != 0) {
            state.SkipWithError("the document did not get ready");
            return;
        }
        document->Unsubscribe(&ready);
    }
    auto* panel = new ErrorStatePanel(document, frame, "panel");
    frame->Show();
    Paints paints;
    if (!Settle(frame, paints)) {
        state.SkipWithError("the frame was not shown, or did not stop repainting");
        return;
    }

    SPF::Connection bare;
    if (bare.Open(DevicePort::FromString(barePort)) != 0) {
        state.SkipWithError("no bare connection to the drive peer");
        return;
    }
    std::vector<double> passMs, bareMs, ratios;
    // Where a pass's time goes: until the drive gets the first request
    // (the thread's wake), from it to the last request (the thread's
    // round trips), from the last request until the GUI thread handles the
    // pass's end (the hand-over), and from there to the panel's update
    // done; and the longest gap between two requests.
    std::vector<double> wakeMs, threadMs, handoverMs, panelMs, gapMs;
    const bool detail = std::getenv("KESTRO_BENCH_PASSES") != nullptr;
    // The repaint of what a pass changed, which the toolkit does after the
    // pass: it is measured on its own, so that it does not land in the
    // next pass.
    std::vector<double> paintMs, paintedRatios;
    ReplyTimes replies;
    size_t requests = 0;
    uint32_t stamp = 1000;
    // One pass of the panel; t0 and t1 its start and its end.
    std::chrono::steady_clock::time_point t0, t1;
    auto onePass = [&] {
        ++stamp;
        for (drivepeer::Peer* p : {peer.get(), barePeer.get()})
            p->WithState([&](drivepeer::DriveState& s) {
                drivepeer::ErrorHistoryEntry entry;
                entry.number = 7;
                entry.timeStamp = stamp;
                drivepeer::SetErrorHistoryEntry(s, 3, entry);
            });
        peer->ClearRequests();
        replies.Clear();
        wxGUIEventLoop loop;
        const uint32_t expected = stamp;
        Watch end(loop, [] { return true; });
        t0 = std::chrono::steady_clock::now();
        panel->RequestValues();
        document->Subscribe(&end, 1, SPF::Id::kErrorStateBatchEnd);
        bool ended = loop.Run() == 0;
        // The panel's own notification of the pass end was queued before
        // the watch's: let it run.
        wxTheApp->ProcessPendingEvents();
        t1 = std::chrono::steady_clock::now();
        document->Unsubscribe(&end);
        bool rebuilt = false;
        for (const ErrorStatePanel::HistoryEntry& e : panel->GetChronologyEntries())
            rebuilt = rebuilt || e.timeStamp == expected;
        return ended && rebuilt;
    };
    // The first pass fills the history's twenty rows and brings the list's
    // scroll bars, which repaints the whole list: the passes measured are
    // those of an open window, each changing one time.
    if (!onePass()) {
        state.SkipWithError("the first pass did not end with the new history");
        return;
    }
    frame->Update();
    if (!Settle(frame, paints)) {
        state.SkipWithError("the frame did not stop repainting after the first pass");
        return;
    }
    for (auto _ : state) {
        const int paintsBefore = paints.count;
        if (!onePass()) {
            state.SkipWithError("the pass did not end with the new history");
            return;
        }
        const int paintsInPass = paints.count - paintsBefore;
        frame->Update();
        const auto painted = std::chrono::steady_clock::now();
        const std::vector<drivepeer::Request> sent = peer->Requests();
        const auto t2 = std::chrono::steady_clock::now();
        Replay(bare, sent);
        const auto t3 = std::chrono::steady_clock::now();
        passMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bareMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        paintMs.push_back(Ms(t1, painted));
        if (bareMs.back() > 0) {
            ratios.push_back(passMs.back() / bareMs.back());
            paintedRatios.push_back((passMs.back() + paintMs.back()) / bareMs.back());
        }
        requests = sent.size();
        if (!sent.empty()) {
            double gap = 0;
            for (size_t i = 1; i < sent.size(); ++i)
                gap = std::max(gap, Ms(sent[i - 1].received, sent[i].received));
            wakeMs.push_back(Ms(t0, sent.front().received));
            threadMs.push_back(Ms(sent.front().received, sent.back().received));
            handoverMs.push_back(Ms(sent.back().received, replies.end));
            panelMs.push_back(Ms(replies.end, t1));
            gapMs.push_back(gap);
            if (detail)
                std::fprintf(stderr,
                             "pass %.2f bare %.2f wake %.2f thread %.2f gap %.2f handover %.2f panel %.2f "
                             "paint %.2f (%d windows painted in the pass, %d after)\n",
                             passMs.back(), bareMs.back(), wakeMs.back(), threadMs.back(), gap, handoverMs.back(),
                             panelMs.back(), paintMs.back(), paintsInPass,
                             paints.count - paintsBefore - paintsInPass);
        }
    }
    bare.Close();
    panel->Destroy();
    document->Modify(false);
    document->GetParameterVector()->MarkClean(nullptr);
    document->DeleteAllViews();
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    state.counters["pass_ms"] = Median(passMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["wake_ms"] = Median(wakeMs);
    state.counters["thread_ms"] = Median(threadMs);
    state.counters["handover_ms"] = Median(handoverMs);
    state.counters["panel_ms"] = Median(panelMs);
    state.counters["paint_ms"] = Median(paintMs);
    state.counters["ratio_painted"] = Median(paintedRatios);
    state.counters["gap_max_ms"] = gapMs.empty() ? 0 : *std::max_element(gapMs.begin(), gapMs.end());
    state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_ErrorStatePassAgainstBareRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);

}  // namespace
