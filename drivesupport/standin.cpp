#include "drivesupport/standin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace dsim {

namespace {

constexpr int32_t kMaxDrive = 63;
constexpr int32_t kKeyFactor = 1000;
constexpr int32_t kIntegerUnit = 109;
// The drive states the status block reports.
constexpr uint32_t kStateStopped = 0;
constexpr uint32_t kStateError = 2;
constexpr uint32_t kStateRunning = 3;
constexpr uint32_t kTripErrorNumber = 17;
// The error a failed motor identification reports (both variants: "Autotune
// failed").
constexpr uint32_t kAutotuneErrorNumber = 15;
// What the variables block and the single reads of a drive at work say
// alike: the motor current while it turns (0.1 A), the DC link (V) and the
// heatsink (degrees).
constexpr int32_t kRunningCurrent = 23;
constexpr int32_t kDcLink = 325;
constexpr int32_t kHeatsink = 35;
// The error history variable: instance 0 packs the last four error
// numbers, newest first, a byte each into the low 16 bits of its first two
// words; instances 1 to 4 give the time of each, hours and seconds within
// the hour. The drive has seen an undervoltage, a lost link, a thermistor
// and an overload: errors its tables name.
constexpr int32_t kErrorHistoryVariable = 13;
constexpr int32_t kLastErrors[4] = {3, 9, 12, 5};
constexpr int32_t kLastErrorTimes[4][2] = {{1210, 1805}, {987, 12}, {512, 3300}, {96, 600}};

// The parameters whose values the program's rules read (the speed
// scaling, the full-scale values, the access codes and the packed fields)
// carry values a real drive would ship with; the rest follow a pattern.
struct Override {
    int32_t number;
    int32_t factory;
    int32_t minimum;
    int32_t maximum;
    int32_t decimals;
};
constexpr int32_t kWordMaximum = 0xFFFF;
// Variant A: 1 and 2 the speed range (1/60 Hz), 9 and 10 the motor's
// frequency and speed, 12 its power factor (the control page shows it), 14
// the code the user enters and 37 the drive's own code, 5 and 24 choices
// of a value table, 30, 32, 36, 40 and 60 packed fields.
// clang-format off
constexpr Override kOverridesA[] = {
    {1, 3000, 0, 24000, 1}, {2, 0, 0, 24000, 1},    {5, 0, 0, 1, 0},            {24, 1, 0, 1, 0},
    {7, 40, 0, 1000, 1},    {8, 100, 0, 1000, 0},   {12, 80, 0, 100, 2},
    {9, 50, 0, 400, 0},     {10, 1450, 0, 24000, 0}, {14, 0, 0, 9999, 0},       {37, 1134, 0, 9999, 0},
    {30, 0x3A5C, 0, kWordMaximum, 0}, {32, 0x0102, 0, kWordMaximum, 0}, {36, 0x1203, 0, kWordMaximum, 0},
    {40, 0x4005, 0, kWordMaximum, 0}, {60, 0x0021, 0, kWordMaximum, 0},
};
// clang-format on
// Variant B: 101 and 102 the frequency range, 109 and 110 the motor's
// frequency and speed, 114 the code the user enters, 240 and 630 the
// drive's codes.
constexpr Override kOverridesB[] = {
    {101, 3600, 0, 24000, 1}, {102, 0, 0, 24000, 1},  {107, 40, 0, 1000, 1},   {108, 100, 0, 1000, 0},
    {109, 50, 0, 400, 0},     {110, 0, 0, 24000, 0},  {114, 0, 0, 9999, 0},    {240, 1134, 0, 9999, 0},
    {630, 1234, 0, 9999, 0},
};

template <size_t N>
void ApplyOverrides(std::vector<ParameterDef>& table, const Override (&overrides)[N]) {
    for (const Override& o : overrides)
        for (ParameterDef& def : table)
            if (def.number == o.number) {
                def.factory = o.factory;
                def.minimum = o.minimum;
                def.maximum = o.maximum;
                def.decimals = o.decimals;
                def.unit = 0;
            }
}

std::vector<ParameterDef> MakeTable(bool variantA) {
    std::vector<ParameterDef> table;
    if (variantA) {
        for (int32_t g = 1; g <= 60; ++g)
            table.push_back({g, 0, g, (g * 37) % 500, 0, 1000 + g, g % 3, g % 5});
        ApplyOverrides(table, kOverridesA);
        return table;
    }
    // The drive's list order: one entry before the menus, then menus 1 to
    // 9 with 26, 41, 21, 21, 21, 31, 21, 21 and 44 parameters: 248 entries.
    table.push_back({1, 0, 100, 0, 0, 2000, 0, 0});
    const int32_t perMenu[] = {26, 41, 21, 21, 21, 31, 21, 21, 44};
    for (int32_t m = 1; m <= 9; ++m)
        for (int32_t g = 1; g <= perMenu[m - 1]; ++g)
            table.push_back({m, g, m * 100 + g, (m * 53 + g * 11) % 800, 0, 2000, g % 2,
                             g % 7 == 0 ? kIntegerUnit : g % 4});
    ApplyOverrides(table, kOverridesB);
    return table;
}

void Put16(uint8_t* out, int32_t size, int32_t word, uint32_t value) {
    const int32_t at = word * 2;
    if (at + 2 > size)
        return;
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* out, int32_t size, int32_t word, uint32_t value) {
    const int32_t at = word * 4;
    if (at + 4 > size)
        return;
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

int32_t Clamp(int32_t size) { return size < 0 ? 0 : size > 44 ? 44 : size; }

std::string CacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache";
    return std::string();
}

// --- the motor identification run
// Writing 1 to the start parameter (variant A (52, 0), variant B (4, 2))
// makes the drive measure its motor: its status reports state 5 for a
// while, then 0 again (measured), or 2 (failed, with error 15) until the
// drive is reset.
// KESTRO_DRIVESUPPORT_SELFCOM chooses the run: "fail" fails it,
// "measure=<ms>" sets its length (3000 ms), "never" never reports state 5.
namespace selfcom {

constexpr uint32_t kMeasuring = 5;
constexpr uint32_t kFailed = 2;
constexpr int32_t kDefaultMeasureMs = 3000;

struct Run {
    std::chrono::steady_clock::time_point start;
    bool failed = false;
};

struct Plan {
    bool fail = false;
    bool never = false;
    int32_t measureMs = kDefaultMeasureMs;
};

Plan ReadPlan() {
    Plan plan;
    const char* text = std::getenv("KESTRO_DRIVESUPPORT_SELFCOM");
    std::istringstream words(text ? text : "");
    std::string word;
    while (words >> word) {
        if (word == "fail")
            plan.fail = true;
        else if (word == "never")
            plan.never = true;
        else if (word.rfind("measure=", 0) == 0)
            plan.measureMs = std::atoi(word.c_str() + 8);
    }
    return plan;
}

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// By bus and drive; a drive without an entry has not been started.
std::map<std::pair<const void*, int32_t>, Run>& Runs() {
    static std::map<std::pair<const void*, int32_t>, Run> runs;
    return runs;
}

bool IsStart(bool variantA, int32_t a, int32_t b, int32_t value) {
    return value == 1 && (variantA ? a == 52 && b == 0 : a == 4 && b == 2);
}

void Start(const void* bus, int32_t drive) {
    std::lock_guard<std::mutex> lock(Lock());
    Runs()[{bus, drive}] = Run{std::chrono::steady_clock::now(), false};
}

// The state the status reports instead of `state`.
uint32_t StateOf(const void* bus, int32_t drive, uint32_t state) {
    std::lock_guard<std::mutex> lock(Lock());
    const auto it = Runs().find({bus, drive});
    if (it == Runs().end())
        return state;
    const Plan plan = ReadPlan();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                               it->second.start);
    if (elapsed.count() < plan.measureMs)
        return plan.never ? state : kMeasuring;
    if (!plan.fail) {
        Runs().erase(it);
        return state;
    }
    return kFailed;
}

void Reset(const void* bus, int32_t drive) {
    std::lock_guard<std::mutex> lock(Lock());
    Runs().erase({bus, drive});
}

}  // namespace selfcom

}  // namespace

const std::vector<ParameterDef>& ParameterTable(bool variantA) {
    static const std::vector<ParameterDef> a = MakeTable(true);
    static const std::vector<ParameterDef> b = MakeTable(false);
    return variantA ? a : b;
}

bool IsVariantA(int32_t drive) { return drive % 2 == 1; }

std::string SerialNumberOf(const std::string& port, int32_t drive) {
    // FNV-1a: stable across runs, unlike std::hash.
    uint32_t hash = 2166136261u;
    const std::string text = port + "#" + std::to_string(drive);
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "PD%08u", hash % 100000000u);
    return digits;
}

std::string StoreFileOf(const std::string& port) {
    const std::string folder = CacheFolder();
    if (folder.empty())
        return std::string();
    // The port name comes from the caller: reduced so that it can name
    // nothing but a file of this folder.
    std::string name;
    for (char c : port)
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    if (name.empty())
        name = "_";
    return folder + "/kestro/drivesupport/" + name + ".values";
}

Bus& TheBus() {
    static Bus bus;
    return bus;
}

void Bus::BeginCall(const char* name, int32_t drive, const std::string& detail) {
    m_faults = ReadFaults();
    CountLinkAt(name);
    if (!m_faults.log.empty()) {
        if (FILE* log = std::fopen(m_faults.log.c_str(), "a")) {
            if (detail.empty())
                std::fprintf(log, "%s %d\n", name, drive);
            else
                std::fprintf(log, "%s %d %s\n", name, drive, detail.c_str());
            std::fclose(log);
        }
    }
    if (m_faults.slowMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_faults.slowMs));
}

void Bus::CountLinkAt(const char* name) {
    const std::string request =
        m_faults.linkAtCall.empty() ? std::string() : m_faults.linkAtCall + ":" + std::to_string(m_faults.linkAt);
    // The program reloads the library to reconnect after a broken line,
    // which would start the count again on a line that is back: the count
    // lives in a file beside the control file, shared by every copy.
    const char* control = std::getenv("KESTRO_DRIVESUPPORT_CONTROL");
    const std::string countFile = control && *control ? std::string(control) + ".link-at" : std::string();
    if (!countFile.empty()) {
        std::ifstream in(countFile);
        std::string known;
        int32_t count = 0;
        if (in >> known >> count) {
            m_linkAtRequest = known;
            m_linkAtCount = count;
        } else {
            m_linkAtRequest.clear();
            m_linkAtCount = 0;
        }
    }
    bool changed = false;
    if (request != m_linkAtRequest) {
        // A new request counts afresh.
        m_linkAtRequest = request;
        m_linkAtCount = 0;
        changed = true;
    }
    if (request.empty()) {
        if (changed && !countFile.empty())
            std::remove(countFile.c_str());
        return;
    }
    if (m_linkAtCount < m_faults.linkAt && m_faults.linkAtCall == name) {
        ++m_linkAtCount;
        changed = true;
    }
    if (changed && !countFile.empty())
        std::ofstream(countFile, std::ios::trunc) << m_linkAtRequest << ' ' << m_linkAtCount;
    if (m_linkAtCount >= m_faults.linkAt)
        m_faults.link = true;
}

int32_t Bus::Initialize(const std::string& port, bool) {
    if (m_faults.init)
        return Code::kLinkError;
    if (m_port != port) {
        m_drives.clear();
        m_loaded = false;
    }
    m_port = port;
    m_initialised = true;
    return Code::kOk;
}

int32_t Bus::Enable() {
    if (!m_initialised)
        return Code::kNotReady;
    if (m_faults.enable || m_faults.link)
        return Code::kLinkError;
    m_enabled = true;
    LoadStore();
    return Code::kOk;
}

void Bus::Disable() { m_enabled = false; }

int32_t Bus::Check(int32_t drive) const {
    if (!m_enabled)
        return Code::kNotReady;
    if (m_faults.link)
        return Code::kLinkError;
    if (drive < 1 || drive > kMaxDrive || drive > m_faults.drives)
        return Code::kNoDrive;
    if (IsRestarting(drive))
        return Code::kLinkError;
    return Code::kOk;
}

bool Bus::IsRestarting(int32_t drive) const {
    const auto it = m_drives.find(drive);
    return it != m_drives.end() && std::chrono::steady_clock::now() < it->second.restartEnd;
}

Bus::Drive& Bus::DriveOf(int32_t drive) { return m_drives[drive]; }

const ParameterDef* Bus::Find(int32_t drive, int32_t a, int32_t b) const {
    for (const ParameterDef& def : ParameterTable(IsVariantA(drive)))
        if (def.a == a && def.b == b)
            return &def;
    return nullptr;
}

int32_t Bus::ValueOf(int32_t drive, const ParameterDef& def) {
    const Drive& d = DriveOf(drive);
    auto it = d.written.find(def.a * kKeyFactor + def.b);
    return it != d.written.end() ? it->second : def.factory;
}

bool Bus::Tripped(int32_t drive) {
    Drive& d = DriveOf(drive);
    if (m_faults.trip != drive) {
        d.tripCleared = false;
        return false;
    }
    return !d.tripCleared;
}

int32_t Bus::ReadId(int32_t drive, int32_t* id) {
    if (int32_t check = Check(drive))
        return check;
    if (!id)
        return Code::kBadArgument;
    *id = IsVariantA(drive) ? kVariantAId : kVariantBId;
    return Code::kOk;
}

int32_t Bus::ReadSerialNumber(int32_t drive, std::string& serial) {
    if (int32_t check = Check(drive))
        return check;
    serial = SerialNumberOf(m_port, drive);
    return Code::kOk;
}

int32_t Bus::ReadInfo(int32_t drive, uint8_t* buffer, int32_t size) {
    if (int32_t check = Check(drive))
        return check;
    if (!buffer)
        return Code::kBadArgument;
    size = Clamp(size);
    const bool a = IsVariantA(drive);
    const uint32_t words[11] = {
        static_cast<uint32_t>(1000 + drive), a ? 2u : 3u,  // voltage class
        a ? 75u : 220u,                                    // 0.75 kW, 2.2 kW
        0u,                                                // kW
        a ? 1u : 3u,                                       // phases
        0u,     0x0A01u, 312u, 0x0B02u, 105u, 0x0C03u};
    for (int32_t w = 0; w < 11; ++w)
        Put16(buffer, size, w, words[w]);
    return Code::kOk;
}

int32_t Bus::ReadStatus(int32_t drive, uint8_t* buffer, int32_t size) {
    if (int32_t check = Check(drive))
        return check;
    if (!buffer)
        return Code::kBadArgument;
    size = Clamp(size);
    const Drive& d = DriveOf(drive);
    const bool tripped = Tripped(drive);
    const uint32_t state =
        selfcom::StateOf(this, drive, tripped ? kStateError : d.running ? kStateRunning : kStateStopped);
    const int32_t speed = d.running && !tripped ? d.speedReference : 0;
    std::memset(buffer, 0, static_cast<size_t>(size));
    Put32(buffer, size, 0, state);
    const bool failedRun = !tripped && state == selfcom::kFailed;
    Put32(buffer, size, 1, tripped ? kTripErrorNumber : failedRun ? kAutotuneErrorNumber : 0);
    Put32(buffer, size, 2, (d.running ? 1u : 0u) | (tripped ? 0u : 2u));
    Put32(buffer, size, 3, 1u);
    Put32(buffer, size, 8, static_cast<uint32_t>(speed));
    return Code::kOk;
}

int32_t Bus::ReadVariables(int32_t drive, uint8_t* buffer, int32_t size) {
    if (int32_t check = Check(drive))
        return check;
    if (!buffer)
        return Code::kBadArgument;
    size = Clamp(size);
    const Drive& d = DriveOf(drive);
    const int32_t speed = d.running && !Tripped(drive) ? d.speedReference : 0;
    std::memset(buffer, 0, static_cast<size_t>(size));
    // The speed in 0.1 Hz (the program takes a tenth of it): a sixth of the
    // 1/60 Hz, rounded half away from zero.
    Put32(buffer, size, 0, static_cast<uint32_t>((speed + (speed < 0 ? -3 : 3)) / 6));
    Put32(buffer, size, 1, static_cast<uint32_t>(d.running ? kRunningCurrent : 0));  // current, 0.1 A
    Put32(buffer, size, 2, static_cast<uint32_t>(kDcLink));
    Put32(buffer, size, 3, static_cast<uint32_t>(kHeatsink));
    Put32(buffer, size, 4, static_cast<uint32_t>(drive));
    Put32(buffer, size, 9, 0u);
    Put32(buffer, size, 10, 0u);
    return Code::kOk;
}

int32_t Bus::ReadSingle(int32_t drive, int32_t a, int32_t b, int32_t c, uint8_t* buffer, int32_t size) {
    if (int32_t check = Check(drive))
        return check;
    if (!buffer)
        return Code::kBadArgument;
    size = Clamp(size);
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (const ParameterDef* def = c == 0 ? Find(drive, a, b) : nullptr) {
        if (def->number == m_faults.busyParameter)
            return Code::kNotReady;
        const int32_t words[6] = {ValueOf(drive, *def), def->maximum, def->minimum, def->decimals, 0, def->unit};
        for (int32_t w = 0; w < 6; ++w)
            Put32(buffer, size, w, static_cast<uint32_t>(words[w]));
        return Code::kOk;
    }
    if (a != 0 || b <= 0 || b > 99 || c < 0 || c > 4)
        return Code::kUnknownParameter;
    if (b == kErrorHistoryVariable) {
        const int32_t words[2] = {c == 0 ? kLastErrors[0] | kLastErrors[1] << 8 : kLastErrorTimes[c - 1][0],
                                  c == 0 ? kLastErrors[2] | kLastErrors[3] << 8 : kLastErrorTimes[c - 1][1]};
        for (int32_t w = 0; w < 2; ++w)
            Put32(buffer, size, w, static_cast<uint32_t>(words[w]));
        return Code::kOk;
    }
    // Actual values: variable b of instance c.
    int32_t words[6] = {0, 32767, -32768, 0, 0, 0};
    ActualValue(drive, b, c, words);
    for (int32_t w = 0; w < 6; ++w)
        Put32(buffer, size, w, static_cast<uint32_t>(words[w]));
    return Code::kOk;
}

// What a drive of the variant reports: the speeds, current, voltages and
// loads follow whether the motor turns, the counters and temperatures are
// those of a drive some years in service, and the variables that pack
// several values (times, instances, pairs, the serial number) carry them
// in the words the program takes them from. A variable the drive does not
// name reads 0.
void Bus::ActualValue(int32_t drive, int32_t variable, int32_t instance, int32_t (&words)[6]) {
    const Drive& d = DriveOf(drive);
    const bool tripped = Tripped(drive);
    const bool turning = d.running && !tripped;
    const bool a = IsVariantA(drive);
    int32_t& value = words[0];
    int32_t& decimals = words[3];
    if (instance == 0 && SpeedVariable(drive, variable, value, decimals))
        return;
    // Hours and the seconds within the hour.
    const auto time = [&](int32_t hours, int32_t seconds) {
        words[0] = hours;
        words[1] = seconds;
    };
    // Four 16-bit words: the first three, and the fourth spread over the
    // decimals, spare and unit words as the program joins them.
    const auto fourWords = [&](int32_t first, int32_t second, int32_t third, int32_t fourth) {
        words[0] = first;
        words[1] = second;
        words[2] = third;
        words[3] = (fourth >> 8) & 0xF;
        words[4] = (fourth >> 12) & 0xF;
        words[5] = fourth & 0xFF;
    };
    const auto withDecimals = [&](int32_t shown, int32_t places) {
        words[0] = shown;
        words[3] = places;
    };
    const auto pair = [&](int32_t first, int32_t second, int32_t places) {
        words[0] = first;
        words[1] = second;
        words[3] = places;
    };
    // The serial number's eight digits, then the drive number.
    const auto serial = [&] {
        const std::string text = SerialNumberOf(m_port, drive);
        const int32_t n = std::atoi(text.c_str() + 2);
        fourWords(n / 1000000, n / 100 % 10000, n % 100, drive);
    };
    // A variable of the kind the program scales by 1000/4096.
    const auto scaled = [](int32_t shown) { return (shown * 4096 + 999) / 1000; };
    const int32_t hertz = turning ? std::abs(d.speedReference) / 60 : 0;
    const uint16_t status = static_cast<uint16_t>((tripped ? 0 : 1) | (turning ? 2 : 0));
    const uint16_t control = turning ? 1 : 0;
    if (a) {
        switch (variable) {
        case 4: withDecimals(turning ? kRunningCurrent : 0, 1); break;     // motor current, 0.1 A
        case 5: value = std::min(230, hertz * 46 / 10); break;             // motor voltage, V
        case 6: value = kDcLink; break;                                    // DC link, V
        case 7: withDecimals(turning ? 15 : 0, 1); break;                  // motor torque, 0.1 A
        case 8: value = kHeatsink; break;                                  // heatsink, degrees
        case 9: withDecimals(0, 1); break;                                 // analog input 1, 0.1 %
        case 10: time(1234, 1805); break;                                  // run time
        case 11: time(96, 600); break;                                     // since the last trip
        case 12: time(987, 12); break;                                     // enabled
        case 14: time(1100, 300); break;                                   // fan
        case 15: value = instance == 1 && turning ? 1 : 0; break;          // digital inputs
        case 16: value = instance == 1 && !tripped ? 1 : 0; break;         // digital outputs
        case 21: fourWords(status, 0, 0, 0); break;                        // status words
        case 22: fourWords(control, 0, 0, 0); break;                       // control words
        case 23: time(512, 3300); break;                                   // at speed
        case 24: time(766, 0); break;                                      // until service
        case 26: pair(4563, 2, 1); break;                                  // 456.3 kWh and 2 MWh
        case 27: time(1234, 1805); break;
        case 30: serial(); break;
        case 31: pair(turning ? 450 : 0, turning ? 380 : 0, 1); break;  // motor and drive load, 0.1 %
        case 43: time(1100, 300); break;
        default: break;
        }
        return;
    }
    switch (variable) {
    case 5: withDecimals(turning ? kRunningCurrent : 0, 1); break;  // motor current, 0.1 A
    case 8: value = scaled(kDcLink); break;                         // DC link, V
    case 9: value = scaled(kHeatsink); break;                       // heatsink, degrees
    case 10: withDecimals(scaled(turning ? 37 : 0), 2); break;  // motor power, 0.01 kW
    case 11: value = turning ? 45 : 0; break;                   // motor torque, %
    case 12: value = scaled(0); break;                          // analog input 1, %
    case 17: value = 1234; break;                               // run time, hours
    case 18: value = 987; break;                                // enabled, hours
    case 19: withDecimals(hertz * 10, 1); break;                // scaled speed, 0.1 Hz
    case 23:
    case 31: time(1234, 1805); break;
    case 24:
    case 32: time(987, 12); break;
    case 33:
    case 34:
    case 65: time(96, 600); break;
    case 26: pair(4563, 20, 1); break;  // 456.3 kWh and 2.0 MWh
    case 30: serial(); break;
    case 49: value = 1100; break;                 // fan, hours
    case 50: value = 766; break;                  // until service, hours
    case 51: fourWords(status, 0, 0, 0); break;   // status words
    case 52: fourWords(control, 0, 0, 0); break;  // control words
    case 73: value = 125; break;                  // minutes
    case 79: pair(2350, 4125, 0); break;          // ambient and board, 0.01 degrees
    default: break;
    }
}

// Speeds in the drive's unit of 1/60 Hz, as the status reports them.
// Variant A's output frequency and speed reference count in 0.1 Hz times
// 512/125 (the program takes 125/512 of them); its motor speed (3), variant
// B's output frequency (4), speed reference (6) and motor speed (7) are in
// the speed unit itself.
bool Bus::SpeedVariable(int32_t drive, int32_t variable, int32_t& value, int32_t& decimals) {
    const Drive& d = DriveOf(drive);
    const int32_t turning = d.running && !Tripped(drive) ? d.speedReference : 0;
    if (IsVariantA(drive)) {
        if (variable == 1 || variable == 2) {
            const int64_t speed = variable == 1 ? turning : d.speedReference;
            // 1/60 Hz to 0.1 Hz is a sixth; rounded half away from zero.
            const int64_t scaled = speed * 512;
            value = static_cast<int32_t>((scaled + (scaled < 0 ? -375 : 375)) / 750);
            decimals = 1;
            return true;
        }
        if (variable == 3) {
            value = turning;
            return true;
        }
        return false;
    }
    if (variable == 4 || variable == 7) {
        value = turning;
        return true;
    }
    if (variable == 6) {
        value = d.speedReference;
        return true;
    }
    return false;
}

int32_t Bus::WriteSingle(int32_t drive, int32_t a, int32_t b, int32_t value) {
    if (int32_t check = Check(drive))
        return check;
    const ParameterDef* def = Find(drive, a, b);
    if (!def)
        return Code::kUnknownParameter;
    // The program sends 16 bits: a signed parameter gets them back as such.
    if (def->minimum < 0 && value > 0x7FFF && value <= 0xFFFF)
        value -= 0x10000;
    if (value < def->minimum || value > def->maximum)
        return Code::kBadArgument;
    if (m_faults.refuseWrite)
        return Code::kLocked;
    DriveOf(drive).written[a * kKeyFactor + b] = value;
    SaveDrive(drive);
    if (selfcom::IsStart(IsVariantA(drive), a, b, value))
        selfcom::Start(this, drive);
    return Code::kOk;
}

int32_t Bus::WriteList(int32_t drive, const int32_t* numbers, const int32_t* values, int32_t count) {
    if (int32_t check = Check(drive))
        return check;
    if (count < 0 || (count > 0 && (!numbers || !values)))
        return Code::kBadArgument;
    if (m_faults.refuseWrite)
        return Code::kLocked;
    const std::vector<ParameterDef>& table = ParameterTable(IsVariantA(drive));
    Drive& d = DriveOf(drive);
    for (int32_t i = 0; i < count; ++i)
        for (const ParameterDef& def : table)
            if (def.number == numbers[i] && values[i] >= def.minimum && values[i] <= def.maximum)
                d.written[def.a * kKeyFactor + def.b] = values[i];
    SaveDrive(drive);
    return Code::kOk;
}

int32_t Bus::Restore(int32_t drive, int32_t set) {
    if (int32_t check = Check(drive))
        return check;
    if (set != 1)
        return Code::kBadArgument;
    if (m_faults.refuseRestore)
        return Code::kLocked;
    DriveOf(drive).written.clear();
    SaveDrive(drive);
    return Code::kOk;
}

int32_t Bus::RunStop(int32_t drive, bool run) {
    if (int32_t check = Check(drive))
        return check;
    if (run && Tripped(drive))
        return Code::kTripped;
    DriveOf(drive).running = run;
    return Code::kOk;
}

int32_t Bus::Reset(int32_t drive) {
    if (int32_t check = Check(drive))
        return check;
    Drive& d = DriveOf(drive);
    d.running = false;
    selfcom::Reset(this, drive);
    if (m_faults.trip == drive)
        d.tripCleared = true;
    if (m_faults.restartMs > 0)
        d.restartEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_faults.restartMs);
    return Code::kOk;
}

int32_t Bus::SetSpeed(int32_t drive, int32_t speed) {
    if (int32_t check = Check(drive))
        return check;
    DriveOf(drive).speedReference = speed;
    return Code::kOk;
}

// Lines "drive a b value"; a line that does not read so is passed over.
void Bus::LoadStore() {
    if (m_loaded)
        return;
    m_loaded = true;
    const std::string path = StoreFileOf(m_port);
    if (path.empty())
        return;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        int32_t drive = 0, a = 0, b = 0, value = 0;
        if (!(fields >> drive >> a >> b >> value) || drive < 1 || drive > kMaxDrive || !Find(drive, a, b))
            continue;
        DriveOf(drive).written[a * kKeyFactor + b] = value;
    }
}

// Rewrites the whole file through a temporary one beside it, so that a
// crash leaves the old file or the new one, never half of one.
void Bus::SaveDrive(int32_t) {
    const std::string path = StoreFileOf(m_port);
    if (path.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        if (!file)
            return;
        for (const auto& [number, drive] : m_drives)
            for (const auto& [key, value] : drive.written)
                file << number << ' ' << key / kKeyFactor << ' ' << key % kKeyFactor << ' ' << value << '\n';
        if (!file.flush())
            return;
    }
    std::filesystem::rename(temporary, path, error);
}

}  // namespace dsim
