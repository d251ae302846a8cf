// The parameter grid with a large parameter set: filling the value layout
// with 5,000 parameters (fill_ms, goal: at most 100 ms; refill_ms fills the
// same grid again), and bringing it up to date after 500 of their values
// changed, from the document's change notifications to the repainted window
// (refresh_ms, goal: within one 16 ms frame). subscribe_5000_ms is the
// document's share of a fill: the subscriptions alone. The grid needs an X
// display (run it with scripts/with-x). sort_5000_ms is a click on the
// "Index" label of the administration layout with the 5,000 parameters, from
// the click to the repainted rows (goal: 50 ms); sort_ids_5000_ms the
// document's share, the ordered id list alone; csv_export_5000_ms writes the
// value layout of the 5,000 rows to a CSV file (goal: 100 ms).
// fill_20000_ms fills the value layout with 20,000 parameters: a fill that
// grows with the rows takes about four times fill_ms.
// bench-libs: paramedit documents kestro_test_env

#include "benchtoolkit.h"
#include "documents/commandids.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/testdocument.h"
#include "paramedit/parametergrid.h"
#include "shell/kestropc.h"
#include "support/testenv.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t kParameters = 5000;
constexpr uint32_t kChanged = 500;
constexpr uint32_t kLargeSet = 20000;

// A drive's worth of parameters ten times over: numbers with unit and
// limits, every fourth one a choice from a value table.
void FillDocument(doctest::TestDocument& document, uint32_t count) {
    InverterParameterObjectVector& v = *document.GetParameterVector();
    for (uint32_t i = 1; i <= count; ++i) {
        const uint32_t id = 0x20000 + i;
        v.Create(id);
        auto set = [&](const wchar_t* name, const mv::Value& value) { v.SetProperty(id, name, value); };
        set(prop::kLabel, mv::Value(wxString::Format("Parameter %u", i)));
        set(prop::kKestroId, mv::Value(wxString::Format("%2u.%03u", i / 100, i % 100)));
        set(prop::kFilterGroup, mv::Value(int32_t(i % 30 + 1)));
        set(prop::kGroup, mv::Value(int32_t(i % 30 + 1)));  // 31 holds the group captions
        set(prop::kIndex, mv::Value(int32_t(i)));
        set(prop::kPwlRd, mv::Value(int32_t(2)));
        set(prop::kPwlWr, mv::Value(int32_t(2)));
        set(prop::kStatus, mv::Value(int32_t(i % 3)));
        if (i % 4 == 0) {
            set(prop::kValueTable, mv::Value(wxString(L"0:Off\x1F" L"1:On\x1F" L"2:Auto")));
            set(prop::kValue, mv::Value(double(i % 3)));
        } else {
            set(prop::kUnit, mv::Value(wxString(L"Hz")));
            set(prop::kPrec, mv::Value(int32_t(1)));
            set(prop::kLimitLo, mv::Value(0.0));
            set(prop::kLimitHi, mv::Value(10000.0));
            set(prop::kValue, mv::Value(double(i)));
        }
        set(prop::kValue2, mv::Value(v.GetDouble(id, prop::kValue, 0.0)));
    }
    v.MarkClean(nullptr);
}

struct Rig {
    std::string error;
    wxFrame* frame = nullptr;
    ParameterGrid* grid = nullptr;
    std::unique_ptr<doctest::TestDocument> document;

    Rig() {
        if (!StartBenchToolkit()) {
            error = "no display for the toolkit (run it with scripts/with-x)";
            return;
        }
        NewDocument();
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(1000, 800));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        ShowFramed(frame);
        NewGrid();
    }
    void NewDocument(uint32_t count = kParameters) {
        document = std::make_unique<doctest::TestDocument>();
        FillDocument(*document, count);
    }
    // A grid that shows nothing yet, in place of the last one.
    void NewGrid() {
        if (grid)
            grid->Destroy();
        grid = new ParameterGrid(frame, L"panel");
        frame->GetSizer()->Add(grid, 1, wxEXPAND);
        frame->Layout();
        Settle();
    }
    ~Rig() {
        if (grid)
            grid->Destroy();
        if (frame)
            frame->Destroy();
        Settle();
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

// The rig, or null with the benchmark skipped when it cannot run here.
Rig* ReadyRig(benchmark::State& state) {
    Rig& rig = TheRig();
    if (rig.error.empty())
        return &rig;
    state.SkipWithError(rig.error.c_str());
    return nullptr;
}

// Runs the step and gives its wall time to the benchmark as the iteration's.
template <typename Step>
void Timed(benchmark::State& state, Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void BM_Fill(benchmark::State& state) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    for (auto _ : state) {
        // The first fill of a grid on a drive just read.
        rig.NewGrid();
        rig.NewDocument(static_cast<uint32_t>(state.range(0)));
        Timed(state, [&] {
            rig.grid->SetupParValue(rig.document.get(), -1);
            rig.grid->Update();
        });
        Rig::Settle();
    }
    state.counters["rows"] = rig.grid->GetNumberRows();
}
BENCHMARK(BM_Fill)->Name("fill_ms")->Arg(kParameters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Fill)
    ->Name("fill_20000_ms")
    ->Arg(kLargeSet)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The document's part of a fill: one subscription per listed parameter,
// as the grid makes them, on a document that has none yet.
void BM_Subscribe(benchmark::State& state) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    for (auto _ : state) {
        rig.NewDocument();
        wxEvtHandler listener;
        Timed(state, [&] {
            for (uint32_t i = 1; i <= kParameters; ++i)
                rig.document->Subscribe(&listener, ID_GRID_CHANGE_NOTIFICATION, 0x20000 + i);
        });
        rig.document->Unsubscribe(&listener);
    }
}
BENCHMARK(BM_Subscribe)->Name("subscribe_5000_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same grid filled again, as when the user picks another filter group.
void BM_Refill(benchmark::State& state) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    rig.NewGrid();
    rig.NewDocument();
    rig.grid->SetupParValue(rig.document.get(), -1);
    Rig::Settle();
    for (auto _ : state) {
        Timed(state, [&] {
            rig.grid->SetFilterGroup(-1);
            rig.grid->Update();
        });
        Rig::Settle();
    }
    state.counters["rows"] = rig.grid->GetNumberRows();
}
BENCHMARK(BM_Refill)->Name("refill_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Refresh(benchmark::State& state) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    rig.NewGrid();
    rig.NewDocument();
    rig.grid->SetupParValue(rig.document.get(), -1);
    Rig::Settle();
    InverterParameterObjectVector& v = *rig.document->GetParameterVector();
    double offset = 0.5;
    for (auto _ : state) {
        // 500 values spread over the list, as a read of the drive brings them.
        for (uint32_t n = 0; n < kChanged; ++n) {
            const uint32_t id = 0x20001 + n * (kParameters / kChanged);
            v.SetProperty(id, prop::kValue, mv::Value(v.GetDouble(id, prop::kValue, 0) + offset));
        }
        offset = -offset;
        Timed(state, [&] {
            for (uint32_t n = 0; n < kChanged; ++n)
                rig.document->NotifyParameterChanged(0x20001 + n * (kParameters / kChanged));
            wxTheApp->ProcessPendingEvents();
            rig.grid->Update();
        });
        Rig::Settle();
    }
}
BENCHMARK(BM_Refresh)->Name("refresh_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);


// A click on a label that changes the order: the administration layout
// alternates between the index order and the group order.
void BM_Sort(benchmark::State& state) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    rig.NewGrid();
    rig.NewDocument();
    rig.grid->SetupParAdmin(rig.document.get(), -1);
    Rig::Settle();
    bool byIndex = true;
    for (auto _ : state) {
        const int col = rig.grid->FindColumn(byIndex ? prop::kIndex : prop::kKestroId);
        wxGridEvent click(rig.grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, rig.grid, -1, col);
        Timed(state, [&] {
            rig.grid->GetEventHandler()->ProcessEvent(click);
            rig.grid->Update();
        });
        byIndex = !byIndex;
        Rig::Settle();
    }
    state.counters["rows"] = rig.grid->GetNumberRows();
}
BENCHMARK(BM_Sort)->Name("sort_5000_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SortIds(benchmark::State& state) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    int32_t criterion = 1;
    size_t count = 0;
    for (auto _ : state) {
        mvx::IdList ids;
        Timed(state, [&] { rig.document->GetEditorParameterIds(ids, -1, true, criterion); });
        count = ids.size();
        criterion = 1 - criterion;
    }
    state.counters["rows"] = static_cast<double>(count);
}
BENCHMARK(BM_SortIds)->Name("sort_ids_5000_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Export(benchmark::State& state) {
    Rig* ready = ReadyRig(state);
    if (!ready)
        return;
    Rig& rig = *ready;
    rig.NewGrid();
    rig.NewDocument();
    rig.grid->SetupParValue(rig.document.get(), -1);
    Rig::Settle();
    const wxString path = wxString::FromUTF8(testenv::MakeTempDir() + "/export.csv");
    for (auto _ : state) {
        bool written = false;
        Timed(state, [&] { written = rig.grid->WriteCsvFile(path, L","); });
        if (!written)
            state.SkipWithError("the file could not be written");
    }
    state.counters["rows"] = rig.grid->GetNumberRows();
    std::remove(path.utf8_str());
}
BENCHMARK(BM_Export)->Name("csv_export_5000_ms")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
