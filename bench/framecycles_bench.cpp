// bench-libs: scope paramedit controls shell documents
// What the windows a technician opens and closes all day keep of the
// program's memory: the oscilloscope frame and the parameter editor, each
// opened from the main window's command on the simulated drive, looked at
// until the main window has read the drive's state again (its refresh,
// about once a second) and closed, 50 times in a row; a run takes about a
// minute. "growth_kB" is the heap's growth over the 50 cycles (goal: below
// 1024, 1 MB), "resident_kB" the process's resident set's; "first_kB" is
// the heap's growth of the first opening on a freshly connected drive,
// whose document then holds an oscilloscope model sized for the longest
// recording (393,216 rows of four channels) that takes memory only as it
// records ("model_kB"). Needs an X display with a window manager
// (scripts/with-x).
#include "benchtoolkit.h"
#include "comm/driveids.h"
#include "controls/registercontrolitems.h"
#include "core/scopedata.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "gui/docframe.h"
#include "gui/docmanager.h"
#include "gui/themestyle.h"
#include "paramedit/parametereditor.h"
#include "scope/registerscope.h"
#include "scope/scopeids.h"
#include "shell/doctemplates.h"
#include "shell/inverterview.h"
#include "shell/inverterviewmain.h"
#include "shell/kestropc.h"
#include "shell/mainframe.h"
#include "shell/programfolders.h"
#include "support/heapusage.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCycles = 50;
const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";

template <typename Done>
bool WaitFor(Done done, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

int QuietError(wxWindow*, const wxString&, const wxArrayString*, long) { return 5101; }
int QuietMessage(const wxString&, wxWindow*, const wxString&, long) { return wxID_OK; }

// The toolkit with the program's services and theme style, its settings in
// a home folder of its own.
bool StartProgramToolkit() {
    static const bool started = [] {
        char home[] = "/tmp/kestro-framecycles-XXXXXX";
        if (!mkdtemp(home))
            return false;
        setenv("HOME", home, 1);
        setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
        if (!StartBenchToolkit())
            return false;
        mvx::GuiServices services{};
        services.showError = &QuietError;
        services.showMessage = &QuietMessage;
        mvx::InstallGuiServices(services);
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        SetProgramDirOverride(KESTRO_BIN_DIR);
        KESTROpc::SetQuietMode(true);
        RegisterControlItems();
        RegisterScope();
        RegisterParameterEditor();
        mvx::SwitchOffThemeFades();
        return true;
    }();
    return started;
}

// The main window on a freshly connected simulated drive.
class MainWindowOnSimulator {
public:
    bool Open() {
        m_manager = std::make_unique<mvx::DocManager>();
        new KestroDocTemplate(m_manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                              KestroDeviceDocumentClass(), wxCLASSINFO(InverterViewMain));
        m_document = dynamic_cast<InverterDocument*>(m_manager->CreateDocument(kDemoFile, wxDOC_SILENT));
        if (!m_document || mvx::DocFrame::GetFrameList().empty())
            return false;
        m_main = dynamic_cast<MainFrame*>(mvx::DocFrame::GetFrameList()[0]);
        return m_main &&
               WaitFor([&] { return m_document->IsConnectionOpen() && m_document->GetState() == InverterDocument::StateReady; },
                       20000) &&
               WaitFor([&] { return m_main->IsActive(); }, 10000);
    }
    ~MainWindowOnSimulator() {
        for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList()) {
            frame->DetachDocManager();
            frame->Destroy();
        }
        WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); }, 10000);
        if (m_manager)
            if (wxDocument* open = m_manager->GetCurrentDocument()) {
                open->Modify(false);
                m_manager->CloseDocument(open, true);
            }
    }

    // The command opens the frame of the view; once active and looked at
    // until `lookedAt` answers true, it is closed, until the main window is
    // active again.
    template <typename LookedAt>
    bool OpenAndClose(int command, const wxString& viewName, LookedAt lookedAt) {
        wxCommandEvent event(wxEVT_MENU, command);
        m_main->ProcessWindowEvent(event);
        wxView* view = m_document->FindView(viewName);
        wxWeakRef<wxTopLevelWindow> frame(view ? dynamic_cast<wxTopLevelWindow*>(view->GetFrame()) : nullptr);
        if (!frame || !WaitFor([&] { return frame && frame->IsActive(); }, 10000) || !lookedAt(frame.get()))
            return false;
        frame->Close();
        return WaitFor([&] { return !frame && m_main->IsActive(); }, 10000);
    }

    InverterDocument* GetDocument() const { return m_document; }

private:
    std::unique_ptr<mvx::DocManager> m_manager;
    InverterDocument* m_document = nullptr;
    MainFrame* m_main = nullptr;
};

// Counts the document's notifications of the drive's state, which the main
// window reads at every refresh: a frame is looked at until it came once.
class StateReads : public wxEvtHandler {
public:
    StateReads() { Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { ++count; }); }
    bool WaitForNext() {
        const int seen = count;
        return WaitFor([&] { return count > seen; }, 10000);
    }
    int count = 0;
};

void Run(benchmark::State& state, int command, const wxString& viewName, bool scope) {
    if (!StartProgramToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    for (auto _ : state) {
        MainWindowOnSimulator window;
        if (!window.Open()) {
            state.SkipWithError("the simulated drive did not connect");
            return;
        }
        InverterDocument* document = window.GetDocument();
        StateReads reads;
        document->Subscribe(&reads, wxID_ANY, SPF::Id::kDriveState);
        auto cycle = [&] {
            return window.OpenAndClose(command, viewName, [&](wxTopLevelWindow*) { return reads.WaitForNext(); });
        };
        const size_t heap = testenv::HeapInUse();
        const bool first = cycle();
        state.counters["first_kB"] = double(long(testenv::HeapInUse()) - long(heap)) / 1024;
        const size_t resident = testenv::ResidentBytes();
        const testenv::HeapGrowth growth = first ? testenv::MeasureHeapGrowth(kCycles, cycle) : testenv::HeapGrowth{};
        document->Unsubscribe(&reads);
        if (growth.perCycle.size() != size_t(kCycles)) {
            state.SkipWithError("a frame did not open and close");
            return;
        }
        state.counters["growth_kB"] = double(growth.Total()) / 1024;
        state.counters["resident_kB"] = double(long(testenv::ResidentBytes()) - long(resident)) / 1024;
        if (!scope)
            continue;
        mvx::ScopeData* data = document->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels);
        const mv::ScopeRawData& raw = *data->GetRawData();
        state.counters["model_kB"] = double(raw.GetInputQueue().GetResidentBytes() +
                                            raw.GetRecordBuffer().GetResidentBytes() + data->GetCacheResidentBytes()) /
                                     1024;
    }
}

void BM_ScopeFrameOpenedAndClosed50Times(benchmark::State& state) {
    Run(state, ID_SHOW_OSCILLOSCOPE, InverterView::GetViewNameOf(InverterView::FrameOscilloscope), true);
}
BENCHMARK(BM_ScopeFrameOpenedAndClosed50Times)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_ParameterEditorOpenedAndClosed50Times(benchmark::State& state) {
    Run(state, ID_SHOW_PARAMETERS, L"para", false);
}
BENCHMARK(BM_ParameterEditorOpenedAndClosed50Times)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
