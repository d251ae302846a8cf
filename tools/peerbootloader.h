#pragma once

// The drive peer's boot loader: the device command 0x80 restarts the
// drive into it (the link drops), 4 starts programming, flash page writes
// land in the drive's flash while programming, 0 goes back to normal
// operation. On a pseudo-terminal the running firmware answers only at
// 38400 Bd and the boot loader only at 115200 Bd, as the real line
// speeds go; over TCP the speed is not seen. Faults are set per step.

#include "tools/drivepeer.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace drivepeer {

struct BootLoaderFaults {
    // The drive starts in its boot loader (a former update stopped half-way).
    bool startInBootLoader = false;
    // Nothing answers at the normal speed (pseudo-terminal), or the first
    // `silentConnects` log-ins get no answer (any link).
    int silentConnects = 0;
    // The start of programming is refused even in the boot loader.
    bool refuseStart = false;
    // The n-th flash page write (from 1) is refused; 0: none.
    uint32_t failWriteAt = 0;
    // The n-th flash page write (from 1) stores a wrong byte, so its
    // read-back differs; 0: none.
    uint32_t corruptWriteAt = 0;
    // The command back to normal operation is refused.
    bool refuseNormal = false;
    // Back in normal operation after a completed update, the drive reports
    // a firmware version one minor step up: the firmware the file brought.
    bool newerAfterUpdate = false;
};

class BootLoader {
public:
    enum class Mode { Normal, BootLoader, Programming };

    Mode GetMode() const;
    // Flash page writes taken, by start address: how often each was written.
    std::map<uint32_t, int> Writes() const;
    // The device commands received, in order.
    std::vector<uint8_t> Commands() const;
    // The flash bytes written (address -> byte).
    std::map<uint32_t, uint8_t> Flash() const;
    // The start-programming command was accepted this often.
    int Starts() const;
    // From the first flash page write to the last, in milliseconds.
    double ProgrammingMs() const;

private:
    friend std::shared_ptr<BootLoader> InstallBootLoader(Peer& peer, const BootLoaderFaults& faults);
    mutable std::mutex m_mutex;
    BootLoaderFaults m_faults;
    Mode m_mode = Mode::Normal;
    std::map<uint32_t, int> m_writes;
    std::map<uint32_t, uint8_t> m_flash;
    std::vector<uint8_t> m_commands;
    uint32_t m_pageWrites = 0;
    int m_logins = 0;
    int m_starts = 0;
    // False from the start of programming until the command back to
    // normal operation: the old firmware is erased, the new one not whole.
    bool m_firmwareIntact = true;
    std::chrono::steady_clock::time_point m_firstWrite;
    std::chrono::steady_clock::time_point m_lastWrite;
};

// Teaches the peer the boot loader; the returned object tells what the
// drive went through.
std::shared_ptr<BootLoader> InstallBootLoader(Peer& peer, const BootLoaderFaults& faults = {});

}  // namespace drivepeer
