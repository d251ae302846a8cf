// A schematic page of 200 value items: reading the page file, creating the
// items and showing the page (load_show_ms, goal: within 100 ms), and
// bringing every item up to date after 200 values changed, from the
// document's change notifications to the repainted page (refresh_ms, goal:
// within one 16 ms frame). The items are the program's edit rows
// ("EditwithLabel"); the "_light" figures show the same page with a value
// text of the benchmark's own that only repaints on its notification, which
// is the page's own share. Needs an X display (run it with scripts/with-x).
// bench-libs: controls shell documents

#include "benchtoolkit.h"
#include "controls/registercontrolitems.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/testdocument.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/schematicmainpanel.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr int kItems = 200;
constexpr uint32_t kFirstId = 0x60001;
constexpr int kNotification = 6049;

// A value text that asks for a repaint on its parameter's notification and
// counts its paints.
class BenchValueItem : public ControlItem {
public:
    BenchValueItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                   const wxPoint& pos, const wxSize& size, long style, const wxString& name)
        : ControlItem(attributes, document, parent, id, pos, size, style, name) {
        SetSize(attributes.GetSize(wxSize(80, 20)));
        if (document)
            document->Subscribe(this, kNotification, GetParameterId());
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { Refresh(false); });
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            InverterDocument* doc = GetDocument();
            const double value = doc ? doc->GetParameterVector()->GetDouble(GetParameterId(), prop::kValue, 0) : 0;
            dc.DrawText(wxString::Format("%.1f Hz", value), 2, 2);
            ++paints;
        });
        SetValid();
    }
    static inline long paints = 0;
};

struct Rig {
    std::string error;
    wxString folder;
    wxFrame* frame = nullptr;
    SchematicMainPanel* panel = nullptr;
    std::unique_ptr<doctest::TestDocument> document;

    Rig() {
        if (!StartBenchToolkit()) {
            error = "no display for the toolkit (run it with scripts/with-x)";
            return;
        }
        wxInitAllImageHandlers();
        RegisterControlItems();
        ControlItemFactory::Register(new ControlItemFactoryOf<BenchValueItem>(L"BenchValue"));
        if (!ControlItemFactory::IsRegistered(L"EditwithLabel")) {
            error = "the program's item kinds are not registered";
            return;
        }
        WritePages();
        document = std::make_unique<doctest::TestDocument>();
        InverterParameterObjectVector& v = *document->GetParameterVector();
        for (int i = 0; i < kItems; ++i) {
            const uint32_t id = kFirstId + i;
            v.Create(id);
            v.SetProperty(id, prop::kLabel, mv::Value(wxString::Format("Value %d", i)));
            v.SetProperty(id, prop::kUnit, mv::Value(wxString(L"Hz")));
            v.SetProperty(id, prop::kPrec, mv::Value(int32_t(1)));
            v.SetProperty(id, prop::kValue, mv::Value(double(i)));
        }
        v.MarkClean(nullptr);
        frame = new wxFrame(nullptr, wxID_ANY, "schematic", wxPoint(0, 0), wxSize(1300, 900));
        frame->Show();
        // Until the window manager has framed it, the frame's client area is
        // a guess; a page laid out in it then is squeezed once the frame
        // arrives (a scroll bar given negative room). The program's pages
        // come into a main window that is long framed.
        for (int i = 0; i < 300 && frame->GetSize() == frame->GetClientSize(); ++i) {
            Settle();
            wxMilliSleep(10);
        }
        Settle();
    }
    ~Rig() {
        if (frame)
            frame->Destroy();
        Settle();
        SetProgramDirOverride(wxString());
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder.ToStdString(), ignored);
    }
    // 200 items in 10 columns of 20 rows on a 1200 x 800 picture.
    void WritePages() {
        char pattern[] = "/tmp/kestro-schematic-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::create_directories((folder + "/schematics").ToStdString());
        SetProgramDirOverride(folder);
        wxImage picture(1200, 800);
        picture.SetRGB(wxRect(0, 0, 1200, 800), 230, 236, 240);
        picture.SaveFile(folder + "/schematics/bench.png", wxBITMAP_TYPE_PNG);
        WritePage(L"EditwithLabel", L"bench.xml");
        WritePage(L"BenchValue", L"light.xml");
    }
    void WritePage(const wxString& type, const wxString& name) {
        wxString text = "<schematic>\n <description name=\"Bench\"/>\n <background src=\"bench\"/>\n";
        for (int i = 0; i < kItems; ++i)
            text << wxString::Format(" <control type=\"%s\" paramobjid=\"%u\" x=\"%d\" y=\"%d\" width=\"110\" "
                                     "height=\"36\"/>\n",
                                     type, kFirstId + i, 10 + (i / 20) * 118, 10 + (i % 20) * 39);
        text << "</schematic>\n";
        wxFFile(folder + "/schematics/" + name, "w").Write(text, wxConvUTF8);
    }
    void NewPanel(const wxString& page) {
        if (panel)
            panel->Destroy();
        panel = nullptr;
        Settle();
        panel = new SchematicMainPanel(L"schematics/" + page, document.get(), frame);
        panel->GetWindow()->SetSize(frame->GetClientSize());
        panel->Show();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

Rig* ReadyRig(benchmark::State& state) {
    Rig& rig = TheRig();
    if (rig.error.empty())
        return &rig;
    state.SkipWithError(rig.error.c_str());
    return nullptr;
}

template <typename Step>
void Timed(benchmark::State& state, Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void LoadShow(benchmark::State& state, const wxString& page) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    for (auto _ : state) {
        if (rig.panel) {
            rig.panel->Destroy();
            rig.panel = nullptr;
            Rig::Settle();
        }
        Timed(state, [&] {
            rig.NewPanel(page);
            rig.panel->GetWindow()->Update();
        });
        Rig::Settle();
    }
    state.counters["items"] = static_cast<double>(rig.panel->GetItems().size());
}
void BM_LoadShow(benchmark::State& state) { LoadShow(state, L"bench.xml"); }
void BM_LoadShowLight(benchmark::State& state) { LoadShow(state, L"light.xml"); }
BENCHMARK(BM_LoadShow)->Name("load_show_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadShowLight)->Name("load_show_light_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void Refresh(benchmark::State& state, const wxString& page) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    rig.NewPanel(page);
    Rig::Settle();
    InverterParameterObjectVector& v = *rig.document->GetParameterVector();
    double offset = 0.5;
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i)
            v.SetProperty(kFirstId + i, prop::kValue, mv::Value(v.GetDouble(kFirstId + i, prop::kValue, 0) + offset));
        offset = -offset;
        const long paintsBefore = BenchValueItem::paints;
        Timed(state, [&] {
            for (int i = 0; i < kItems; ++i)
                rig.document->NotifyParameterChanged(kFirstId + i);
            wxTheApp->ProcessPendingEvents();
            rig.panel->GetWindow()->Update();
            for (ControlItem* item : rig.panel->GetItems())
                item->Update();
        });
        if (page == L"light.xml" && BenchValueItem::paints - paintsBefore < kItems)
            state.SkipWithError("not every item was repainted");
        Rig::Settle();
    }
    state.counters["items"] = static_cast<double>(rig.panel->GetItems().size());
}
void BM_Refresh(benchmark::State& state) { Refresh(state, L"bench.xml"); }
void BM_RefreshLight(benchmark::State& state) { Refresh(state, L"light.xml"); }
BENCHMARK(BM_RefreshLight)->Name("refresh_light_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Refresh)->Name("refresh_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
