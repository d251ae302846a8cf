// One table read through the protocol library over TCP loopback against
// the drive peer, beside a plain loopback round trip of the same bytes.
// Reported: the median time of one round trip (median_us).
// bench-libs: drivepeer spfcodec dl

#include "spf/spf_qd.h"
#include "tools/drivepeer.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

std::string LibraryPath() {
    // The benchmarks live in build/bench, the program folder is build/bin.
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path() / "bin" / "Spf_QD.so").string();
}

double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Request and answer of a read of table 88 holding 16 bytes.
const drivepeer::Bytes kTableContent(16, 0x5A);

void BM_SpfTableReadOverTcp(benchmark::State& state) {
    auto peer = drivepeer::Peer::StartTcp();
    peer->WithState([](drivepeer::DriveState& s) { s.tables[88] = kTableContent; });
    void* lib = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        state.SkipWithError(dlerror());
        return;
    }
    auto setTcp = reinterpret_cast<decltype(&SetTCPPort)>(dlsym(lib, "SetTCPPort"));
    auto online = reinterpret_cast<decltype(&Online)>(dlsym(lib, "Online"));
    auto rdTable = reinterpret_cast<decltype(&RD_Table)>(dlsym(lib, "RD_Table"));
    setTcp(peer->Port(), "127.0.0.1");
    online();
    unsigned char length = 0;
    unsigned char buffer[251];
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (rdTable(88, &length, buffer) != 0) state.SkipWithError("table read failed");
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(times);
    dlclose(lib);
}
BENCHMARK(BM_SpfTableReadOverTcp)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same request and answer bytes over a plain loopback connection with
// an echo-style server that answers as soon as the end byte is in.
void BM_PlainLoopbackRoundTrip(benchmark::State& state) {
    const drivepeer::Bytes requestWire = drivepeer::EncodeFrame(0x02, {}, {88});
    const drivepeer::Bytes answerWire = drivepeer::EncodeFrame(0x82, {}, kTableContent);

    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::thread server([&] {
        int fd = accept(listener, nullptr, nullptr);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        uint8_t buf[512];
        for (;;) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            if (buf[n - 1] == 0) send(fd, answerWire.data(), answerWire.size(), MSG_NOSIGNAL);
        }
        close(fd);
    });
    int client = socket(AF_INET, SOCK_STREAM, 0);
    connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    uint8_t buf[512];
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        send(client, requestWire.data(), requestWire.size(), MSG_NOSIGNAL);
        size_t got = 0;
        while (got < answerWire.size()) {
            ssize_t n = recv(client, buf + got, sizeof buf - got, 0);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(times);
    close(client);
    server.join();
    close(listener);
}
BENCHMARK(BM_PlainLoopbackRoundTrip)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
