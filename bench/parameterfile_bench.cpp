// bench-libs: documents files core pugixml::pugixml z
// Saving and loading a parameter file of 5,000 parameters with 10
// properties each, the size of a large drive's full parameter set, through
// the container, the XML kit and the parameter list, beside a floor that
// does the least any reader or writer of the same file must do: zlib's
// deflate or inflate of the payload and pugixml's writer or parser of the
// UTF-16 text. Both run in each iteration, one after the other, so that a
// busy machine slows them alike; the counters give the time of each and
// the ratio. Goals: load at most 3 times the floor, save at most 2 times.
#include "core/parameterlistxml.h"
#include "core/parameterobjectvector.h"
#include "core/value.h"
#include "documents/inverterparameterobjectvector.h"
#include "files/encodedxmlfile.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kParameters = 5000;
constexpr double kLoadGoal = 3.0;
constexpr double kSaveGoal = 2.0;
constexpr uint8_t kKey = 0x3C;
const char kHeader[] = "mvXDPV1*TN*";

mvxEncodedFile Kind() {
    mvxEncodedFile d;
    d.typeCode = "*TN*";
    d.typeValue = "Kestro";
    d.keyByte = kKey;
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

std::string Path(const char* what) {
    return "/tmp/kestro-bench-" + std::to_string(::getpid()) + "-" + what + ".kst";
}

double PeakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// --- the floor ----------------------------------------------------------------

// Unscrambles the archive, inflates the one entry and parses its text.
bool FloorLoad(const std::string& path, pugi::xml_document& doc) {
    std::string file = ReadAll(path);
    const size_t header = sizeof kHeader - 1;
    if (file.size() < header + 30)
        return false;
    auto* zip = reinterpret_cast<unsigned char*>(file.data()) + header;
    const size_t zipSize = file.size() - header;
    for (size_t i = 0; i < zipSize; ++i)
        zip[i] ^= kKey;
    const size_t data = 30 + size_t(Le16(zip + 26)) + Le16(zip + 28);
    if (data >= zipSize)
        return false;

    std::vector<unsigned char> text(size_t(Le16(zip + 22) | uint32_t(Le16(zip + 24)) << 16));
    if (text.empty())
        text.resize(zipSize * 8);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = zip + data;
    z.avail_in = uInt(zipSize - data);
    int rc = Z_OK;
    size_t produced = 0;
    while (rc == Z_OK) {
        if (produced == text.size())
            text.resize(text.size() * 2);
        z.next_out = text.data() + produced;
        z.avail_out = uInt(text.size() - produced);
        rc = inflate(&z, Z_NO_FLUSH);
        produced = text.size() - z.avail_out;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return false;
    return doc.load_buffer(text.data(), produced, pugi::parse_default, pugi::encoding_utf16_le);
}

struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// Writes the text, deflates it into a ZIP archive of one entry, scrambles
// the archive and writes the file.
bool FloorSave(const pugi::xml_document& doc, const std::string& path) {
    StringWriter text;
    doc.save(text, " ", pugi::format_indent | pugi::format_write_bom | pugi::format_no_declaration,
             pugi::encoding_utf16_le);

    std::string zip(30 + 8, '\0');
    std::memcpy(zip.data(), "PK\3\4", 4);
    zip[8] = 8;  // deflate
    zip[26] = 8;
    std::memcpy(zip.data() + 30, "file.xml", 8);
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    const size_t start = zip.size();
    zip.resize(start + deflateBound(&z, uLong(text.bytes.size())));
    z.next_in = reinterpret_cast<Bytef*>(text.bytes.data());
    z.avail_in = uInt(text.bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(zip.data() + start);
    z.avail_out = uInt(zip.size() - start);
    const int rc = deflate(&z, Z_FINISH);
    zip.resize(start + z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        return false;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(text.bytes.data()), uInt(text.bytes.size()));
    zip.append("PK\1\2", 4);  // a central directory entry stands for the rest of the archive
    zip.append(reinterpret_cast<const char*>(&crc), 4);
    for (char& c : zip)
        c = char(uint8_t(c) ^ kKey);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(kHeader, 1, sizeof kHeader - 1, f) == sizeof kHeader - 1 &&
                    std::fwrite(zip.data(), 1, zip.size(), f) == zip.size();
    return std::fclose(f) == 0 && ok;
}

// --- the program's road ----------------------------------------------------------

bool Save(const mvx::ParameterObjectVector& v, const std::string& path) {
    mvxEncodedXMLFile f(Kind());
    return mvx::WriteParameterList(f.root, v) && f.Save(path).IsOk();
}

bool Load(const std::string& path) {
    mvxEncodedXMLFile f(Kind());
    mvx::ParameterObjectVector v;
    return f.Load(path).IsOk() && mvx::ReadParameterList(f.root, v) && v.GetCount() == kParameters;
}

// What a document's load does with the file: read into a staged vector of
// its own, which then replaces the document's content.
bool LoadIntoDocumentVector(const std::string& path, InverterParameterObjectVector& document) {
    mvxEncodedXMLFile f(Kind());
    if (!f.Load(path).IsOk())
        return false;
    InverterParameterObjectVector staged;
    if (!staged.ReadXML(f.root))
        return false;
    document.TakeContent(staged);
    document.AfterLoad(nullptr);
    return document.GetCount() == kParameters;
}

void Report(benchmark::State& state, double floor, double ours, double goal) {
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["kestro_ms"] = ours / n * 1e3;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    state.counters["goal"] = goal;
    state.counters["peak_rss_MB"] = PeakRssMB();
}

void BM_SaveParameterFile(benchmark::State& state) {
    mvx::ParameterObjectVector v;
    Fill(v);
    const std::string ours = Path("save");
    const std::string floorPath = Path("save-floor");
    // The floor writes the same tree the program writes.
    if (!Save(v, ours)) {
        state.SkipWithError("save failed");
        return;
    }
    pugi::xml_document doc;
    {
        mvxEncodedXMLFile f(Kind());
        f.Load(ours);
        const std::string utf8 = f.root.ToString().utf8_string();
        doc.load_buffer(utf8.data(), utf8.size());
    }
    double floor = 0, program = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!FloorSave(doc, floorPath))
            state.SkipWithError("floor save failed");
        floor += Seconds(t0);
        t0 = Clock::now();
        if (!Save(v, ours))
            state.SkipWithError("save failed");
        program += Seconds(t0);
    }
    ::unlink(ours.c_str());
    ::unlink(floorPath.c_str());
    Report(state, floor, program, kSaveGoal);
}
BENCHMARK(BM_SaveParameterFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times `load` of a saved parameter file against the floor's parse of the
// same file.
template <typename Load>
void RunLoadBenchmark(benchmark::State& state, const char* name, Load load) {
    const std::string path = Path(name);
    {
        mvx::ParameterObjectVector v;
        Fill(v);
        if (!Save(v, path)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    double floor = 0, program = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            pugi::xml_document doc;
            if (!FloorLoad(path, doc) || !doc.first_child())
                state.SkipWithError("floor load failed");
        }
        floor += Seconds(t0);
        t0 = Clock::now();
        if (!load(path))
            state.SkipWithError("load failed");
        program += Seconds(t0);
    }
    ::unlink(path.c_str());
    Report(state, floor, program, kLoadGoal);
}

void BM_LoadParameterFile(benchmark::State& state) {
    RunLoadBenchmark(state, "load", [](const std::string& path) { return Load(path); });
}
BENCHMARK(BM_LoadParameterFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadDocumentVector(benchmark::State& state) {
    RunLoadBenchmark(state, "document", [](const std::string& path) {
        InverterParameterObjectVector document;
        return LoadIntoDocumentVector(path, document);
    });
}
BENCHMARK(BM_LoadDocumentVector)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
