// bench-libs: core
// Property lookup by name in a list of 100 entries, and object lookup by id
// in a vector of 5,000 objects. The "allocs" counter counts operator new
// calls per lookup and must stay 0.
#include "core/parameterobjectvector.h"
#include "core/propertymap.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/alloccounter.inc"

namespace {

// The number in a name is also its value and its place in the order of adding, so "property name
// 99" is the last entry.
PropertyMap MakeMap() {
    PropertyMap m;
    for (int i = 0; i < 100; ++i)
        m.Add(wxString::Format("property name %d", i), i);
    return m;
}

// The counter is divided by the iterations: 5 allocations in 1,000 lookups show as 0.005. The
// right side of the assignment is evaluated first, so the total is read before counters can
// allocate its new entry.
void ReportAllocs(benchmark::State& state, long before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// The last entry: the whole list is walked.
void BM_PropertyLookupLastOfHundred_wxString(benchmark::State& state) {
    PropertyMap m = MakeMap();
    // Built before the count is read, so that the key's own allocation is not charged to the
    // lookups.
    const wxString key = "property name 99";
    long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.GetLong(key, -1));
    ReportAllocs(state, before);
}
BENCHMARK(BM_PropertyLookupLastOfHundred_wxString);

// The literal is passed anew on each lookup, so a conversion that allocates would show up in
// allocs, unlike with the ready-made key above.
void BM_PropertyLookupLastOfHundred_literal(benchmark::State& state) {
    PropertyMap m = MakeMap();
    long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.GetLong("property name 99", -1));
    ReportAllocs(state, before);
}
BENCHMARK(BM_PropertyLookupLastOfHundred_literal);

void BM_PropertyLookupMiddleOfHundred(benchmark::State& state) {
    PropertyMap m = MakeMap();
    const wxString key = "property name 50";
    long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(&m.GetValue(key));
    ReportAllocs(state, before);
}
BENCHMARK(BM_PropertyLookupMiddleOfHundred);

void BM_PropertyLookupMissing(benchmark::State& state) {
    PropertyMap m = MakeMap();
    const wxString key = "no such property";
    long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Find(key));
    ReportAllocs(state, before);
}
BENCHMARK(BM_PropertyLookupMissing);

// Ids rise in steps of 3, from 0x10000 to 0x13A95, which leaves gaps between them.
void Fill(mvx::ParameterObjectVector& v) {
    for (uint32_t i = 0; i < 5000; ++i)
        v.Create(0x00010000u + i * 3);
}

// Alternating ids defeat the one-entry cache: every lookup searches.
void BM_VectorFindById_uncached(benchmark::State& state) {
    mvx::ParameterObjectVector v;
    Fill(v);
    // The last object and the middle one; both indexes must stay below the 5,000 that Fill
    // creates.
    const uint32_t a = 0x00010000u + 4999 * 3, b = 0x00010000u + 2500 * 3;
    bool flip = false;
    long before = g_allocations.load();
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(v.Find(flip ? a : b));
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_VectorFindById_uncached);

void BM_VectorFindById_missing(benchmark::State& state) {
    mvx::ParameterObjectVector v;
    Fill(v);
    long before = g_allocations.load();
    // 7 lies below the smallest id, so this is a miss before the first object, not one in a gap
    // such as 0x10001.
    for (auto _ : state)
        benchmark::DoNotOptimize(v.Find(7));
    ReportAllocs(state, before);
}
BENCHMARK(BM_VectorFindById_missing);

void BM_VectorFindById_cached(benchmark::State& state) {
    mvx::ParameterObjectVector v;
    Fill(v);
    // Index 4,000, id 0x12EE0. The same id is asked for each time, so after the first lookup the
    // one-entry cache can answer.
    const uint32_t id = 0x00010000u + 4000 * 3;
    long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(v.Find(id));
    ReportAllocs(state, before);
}
BENCHMARK(BM_VectorFindById_cached);

// A typical accessor: object by id, then property by name.
void BM_VectorGetDoubleByIdAndName(benchmark::State& state) {
    mvx::ParameterObjectVector v;
    Fill(v);
    // Done before the count is read, so creating the properties is not counted. "maximum" is added
    // last of the three.
    for (uint32_t i = 0; i < 5000; ++i) {
        uint32_t id = 0x00010000u + i * 3;
        v.SetProperty(id, "value", mv::Value(1.5));
        v.SetProperty(id, "minimum", mv::Value(0.0));
        v.SetProperty(id, "maximum", mv::Value(10.0));
    }
    const uint32_t a = 0x00010000u + 4999 * 3, b = 0x00010000u + 10 * 3;
    bool flip = false;
    long before = g_allocations.load();
    for (auto _ : state) {
        // Flipped before use, so the first lookup takes a, the next b; no two in a row share an
        // id.
        flip = !flip;
        benchmark::DoNotOptimize(v.GetDouble(flip ? a : b, "maximum", 0.0));
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_VectorGetDoubleByIdAndName);

}  // namespace
