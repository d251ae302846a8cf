#pragma once
// The drives the stand-in library simulates behind one port: up to 63
// drives, odd numbers of variant A and even ones of variant B. Each loaded
// copy of the library has one bus of its own. Parameter writes are kept per
// port and drive in a file of the user's cache folder, so that they outlive
// the program like the settings of a real drive.
#include "drivesupport/faults.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dsim {

// The library's result codes.
namespace Code {
constexpr int32_t kOk = 0;
constexpr int32_t kNoDrive = 3;
constexpr int32_t kBadArgument = 4;
constexpr int32_t kLinkError = 9;
constexpr int32_t kNotReady = 11;
constexpr int32_t kUnknownParameter = 12;
// What the drive itself answers when it refuses a request: it is tripped
// (and will not run), or its parameters are locked (no write, no restore).
constexpr int32_t kTripped = 80;
constexpr int32_t kLocked = 84;
}  // namespace Code

// Drive ids: variant A keeps 2 in the low byte and bits 12-15 clear, variant
// B has 1 in bits 12-15; the other bits carry the hardware revision.
constexpr int32_t kVariantAId = 0x0302;
constexpr int32_t kVariantBId = 0x1104;

// One entry of a drive's parameter list: its address (a, b) and number,
// and what a single read answers besides the value.
struct ParameterDef {
    int32_t a;
    int32_t b;
    int32_t number;
    int32_t factory;
    int32_t minimum;
    int32_t maximum;
    int32_t decimals;
    int32_t unit;
};
// 60 entries for variant A, parameters 1..60 at (1..60, 0); 248 for
// variant B at (m, g) with menu m = 1..9, so that no parameter shares an
// address with a variable (0, v, instance).
const std::vector<ParameterDef>& ParameterTable(bool variantA);

bool IsVariantA(int32_t drive);

// "PD" and eight digits, the same for a port and drive in every run.
std::string SerialNumberOf(const std::string& port, int32_t drive);

// The file that keeps the writes of a port: <cache>/kestro/drivesupport/
// <port>.values, with the port name reduced to letters, digits, '-' and '_'.
// Empty when neither XDG_CACHE_HOME nor HOME names a folder.
std::string StoreFileOf(const std::string& port);

class Bus {
public:
    int32_t Initialize(const std::string& port, bool bluetooth);
    int32_t Enable();
    void Disable();

    int32_t ReadId(int32_t drive, int32_t* id);
    int32_t ReadSerialNumber(int32_t drive, std::string& serial);
    int32_t ReadInfo(int32_t drive, uint8_t* buffer, int32_t size);
    int32_t ReadStatus(int32_t drive, uint8_t* buffer, int32_t size);
    int32_t ReadVariables(int32_t drive, uint8_t* buffer, int32_t size);
    int32_t ReadSingle(int32_t drive, int32_t a, int32_t b, int32_t c, uint8_t* buffer, int32_t size);
    int32_t WriteSingle(int32_t drive, int32_t a, int32_t b, int32_t value);
    // Calls `each` (number, value) for every entry in order.
    template <typename Each>
    int32_t ReadList(int32_t drive, Each each);
    int32_t WriteList(int32_t drive, const int32_t* numbers, const int32_t* values, int32_t count);
    int32_t Restore(int32_t drive, int32_t set);
    int32_t RunStop(int32_t drive, bool run);
    int32_t Reset(int32_t drive);
    int32_t SetSpeed(int32_t drive, int32_t speed);

    // Read without the lock, from any thread, also during a long call.
    int32_t Progress() const { return m_progress.load(); }
    void SetProgress(int32_t percent) { m_progress.store(percent); }

    // The faults of the call under way; read once at its start. The log
    // line is the name and the drive, then the detail when there is one.
    void BeginCall(const char* name, int32_t drive, const std::string& detail = std::string());
    const Faults& CallFaults() const { return m_faults; }

private:
    struct Drive {
        bool running = false;
        bool tripCleared = false;
        int32_t speedReference = 0;
        std::map<int32_t, int32_t> written;  // key a * 1000 + b
        // Restarting after a reset: no answer until then.
        std::chrono::steady_clock::time_point restartEnd{};
    };
    // Counts the call for a link-at request and breaks the line once it
    // is due.
    void CountLinkAt(const char* name);
    // Checks the state and the drive number; 0 when the drive may be used.
    int32_t Check(int32_t drive) const;
    bool IsRestarting(int32_t drive) const;
    Drive& DriveOf(int32_t drive);
    const ParameterDef* Find(int32_t drive, int32_t a, int32_t b) const;
    int32_t ValueOf(int32_t drive, const ParameterDef& def);
    bool Tripped(int32_t drive);
    // Sets `value` and `decimals` of a variable that tells the motor's speed.
    bool SpeedVariable(int32_t drive, int32_t variable, int32_t& value, int32_t& decimals);
    // The six words of an actual value's read.
    void ActualValue(int32_t drive, int32_t variable, int32_t instance, int32_t (&words)[6]);
    void LoadStore();
    void SaveDrive(int32_t drive);

    std::recursive_mutex m_lock;
    std::string m_port;
    bool m_initialised = false;
    bool m_enabled = false;
    bool m_loaded = false;
    std::map<int32_t, Drive> m_drives;
    Faults m_faults;
    // The link-at request in force ("call:n") and its calls counted so far
    // (kept in a file when a control file is named).
    std::string m_linkAtRequest;
    int32_t m_linkAtCount = 0;
    std::atomic<int32_t> m_progress{0};

public:
    std::recursive_mutex& Lock() { return m_lock; }
};

Bus& TheBus();

template <typename Each>
int32_t Bus::ReadList(int32_t drive, Each each) {
    if (int32_t check = Check(drive))
        return check;
    const std::vector<ParameterDef>& table = ParameterTable(IsVariantA(drive));
    SetProgress(0);
    for (size_t i = 0; i < table.size(); ++i) {
        if (m_faults.paceMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_faults.paceMs));
        each(table[i].number, ValueOf(drive, table[i]));
        SetProgress(static_cast<int32_t>((i + 1) * 100 / table.size()));
    }
    SetProgress(100);
    return Code::kOk;
}

}  // namespace dsim
