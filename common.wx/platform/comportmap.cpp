/*
 * Finds serial devices by scanning a directory, numbers them and lays the mappings from the
 * environment over the result. ListPortsUnder builds that table; DevicePath and NumberOfDevice
 * search it in opposite directions. Nothing is kept between calls, so a device plugged in or
 * removed can shift the numbers of those sorted after it.
 */
#include "platform/comportmap.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

extern char** environ;

namespace comportmap {
namespace {

// Device name prefixes in numbering order.
constexpr const char* kKinds[] = {"ttyS", "ttyUSB", "ttyACM", "rfcomm"};

// Takes decimal digits up to the end of the text, so a bare "ttyS" or "ttyS0x" is no port. The
// output is written only on success.
bool ParseNumber(const char* text, uint32_t& out) {
    if (*text == '\0') return false;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Tested after each digit, which keeps the next multiplication by ten far inside 64 bits.
        if (value > UINT32_MAX) return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

// The kernel lists every possible 8250 line as ttyS*, most without
// hardware behind them; their sysfs "type" is 0 (unknown port) then.
bool IsRealUart(const std::string& sysTtyDir, const std::string& name) {
    std::ifstream in(sysTtyDir + "/" + name + "/type");
    int type = 0;
    return in && (in >> type) && type != 0;
}

struct Found {
    size_t kind;
    uint32_t index;
    std::string name;
};

std::map<uint32_t, std::string> EnvironmentMap() {
    std::map<uint32_t, std::string> result;
    static constexpr char kPrefix[] = "KESTRO_COM";
    for (char** env = environ; env && *env; ++env) {
        const char* entry = *env;
        if (std::strncmp(entry, kPrefix, sizeof kPrefix - 1) != 0) continue;
        const char* eq = std::strchr(entry, '=');
        // An empty value counts as not set, as it does in DevicePath.
        if (!eq || eq[1] == '\0') continue;
        std::string digits(entry + sizeof kPrefix - 1, eq);
        uint32_t number = 0;
        // "KESTRO_COM07" is not COM7: DevicePath looks the name up exactly.
        if (digits[0] != '0' && ParseNumber(digits.c_str(), number)) result[number] = eq + 1;
    }
    return result;
}

// The path with every link resolved, or the path itself where that fails
// (a mapping may name a device that is not there now).
std::string Canonical(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result(resolved);
    // realpath allocates its result with malloc when given no buffer, so it must be freed here.
    free(resolved);
    return result;
}

}  // namespace

std::vector<PortEntry> ListPortsUnder(const std::string& devDir, const std::string& sysTtyDir) {
    std::vector<Found> found;
    // A directory that cannot be opened yields no devices, but the environment's mappings are
    // still listed.
    if (DIR* dir = opendir(devDir.c_str())) {
        while (dirent* de = readdir(dir)) {
            for (size_t k = 0; k < std::size(kKinds); ++k) {
                size_t len = std::strlen(kKinds[k]);
                uint32_t index = 0;
                if (std::strncmp(de->d_name, kKinds[k], len) == 0 && ParseNumber(de->d_name + len, index)) {
                    if (k == 0 && !IsRealUart(sysTtyDir, de->d_name)) break;
                    found.push_back({k, index, de->d_name});
                    break;
                }
            }
        }
        closedir(dir);
    }
    // Compares the parsed numbers rather than the names, which puts ttyUSB2 before ttyUSB10.
    // readdir promises no order, so the numbering rests on this sort.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.index < b.index;
    });

    std::map<uint32_t, std::string> ports;
    uint32_t number = 0;
    for (const Found& f : found) ports[++number] = devDir + "/" + f.name;
    // A mapping replaces the device at its number without moving the others. With ttyS0 and
    // ttyUSB0 present, KESTRO_COM2=/dev/pts/3 leaves ttyS0 at 1, puts /dev/pts/3 at 2, and ttyUSB0
    // has no number.
    for (auto& [n, path] : EnvironmentMap()) ports[n] = path;

    std::vector<PortEntry> result;
    result.reserve(ports.size());
    for (auto& [n, path] : ports) result.push_back({n, path});
    return result;
}

std::vector<PortEntry> ListPorts() { return ListPortsUnder("/dev", "/sys/class/tty"); }

std::string DevicePath(uint32_t number) {
    if (number == 0) return {};
    // The environment answers alone for a mapped number, without a
    // directory scan.
    std::string var = "KESTRO_COM" + std::to_string(number);
    if (const char* mapped = std::getenv(var.c_str()); mapped && *mapped) return mapped;
    for (const PortEntry& e : ListPorts())
        if (e.number == number) return e.path;
    return {};
}

uint32_t NumberOfDevice(const std::string& path) {
    if (path.empty()) return 0;
    // Resolved once before the loop; each listed path is resolved only if its text differs from
    // the given one.
    const std::string wanted = Canonical(path);
    for (const PortEntry& e : ListPorts())
        if (e.path == path || Canonical(e.path) == wanted) return e.number;
    return 0;
}

std::string PortName(uint32_t number) { return "COM" + std::to_string(number); }

}  // namespace comportmap
