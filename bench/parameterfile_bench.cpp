// bench-libs: files core
// Saving and loading a parameter file of 5,000 parameters with 10
// properties each, the size of a large drive's full parameter set.
#include "core/parameterlistxml.h"
#include "core/parameterobjectvector.h"
#include "core/value.h"
#include "files/encodedxmlfile.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int kParameters = 5000;

mvxEncodedFile Kind() {
    mvxEncodedFile d;
    d.typeCode = "*TN*";
    d.typeValue = "Kestro";
    d.keyByte = 0x3C;
    return d;
}

void Fill(mvx::ParameterObjectVector& v) {
    for (int i = 0; i < kParameters; ++i) {
        const uint32_t id = 0x10000u * uint32_t(1 + i / 500) + uint32_t(i % 500);
        v.Create(id);
        PropertyMap& p = v.Find(id)->GetProperties();
        p.Set(wxS("value"), mv::Value(1.5 * i));
        p.Set(wxS("value_def"), mv::Value(0.25 * i));
        p.Set(wxS("min"), mv::Value(-1000.0));
        p.Set(wxS("max"), mv::Value(1000.0));
        p.Set(wxS("unit"), mv::Value(wxString("rpm")));
        p.Set(wxS("name"), mv::Value(wxString::Format("Parameter %d & more", i)));
        p.Set(wxS("access"), mv::Value(int32_t(2)));
        p.Set(wxS("flags"), mv::Value(uint32_t(0x8001)));
        p.Set(wxS("readonly"), mv::Value(false));
        p.Set(wxS("decimals"), mv::Value(int32_t(2)));
    }
}

std::string Path() { return "/tmp/kestro-bench-" + std::to_string(::getpid()) + ".kst"; }

void BM_SaveParameterFile(benchmark::State& state) {
    mvx::ParameterObjectVector v;
    Fill(v);
    for (auto _ : state) {
        mvxEncodedXMLFile f(Kind());
        WriteParameterList(f.root, v);
        if (!f.Save(Path()).IsOk())
            state.SkipWithError("save failed");
    }
    state.counters["peak_rss_MB"] = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_maxrss) / 1024.0;
    }();
}
BENCHMARK(BM_SaveParameterFile)->Unit(benchmark::kMillisecond);

void BM_LoadParameterFile(benchmark::State& state) {
    {
        mvx::ParameterObjectVector v;
        Fill(v);
        mvxEncodedXMLFile f(Kind());
        WriteParameterList(f.root, v);
        f.Save(Path());
    }
    for (auto _ : state) {
        mvxEncodedXMLFile f(Kind());
        mvx::ParameterObjectVector v;
        if (!f.Load(Path()).IsOk() || !ReadParameterList(f.root, v) || v.GetCount() != kParameters)
            state.SkipWithError("load failed");
    }
    ::unlink(Path().c_str());
    state.counters["peak_rss_MB"] = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return double(u.ru_maxrss) / 1024.0;
    }();
}
BENCHMARK(BM_LoadParameterFile)->Unit(benchmark::kMillisecond);

}  // namespace
