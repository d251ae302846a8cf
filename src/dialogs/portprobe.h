#pragma once

// Probes serial ports on a worker thread, so that a window never waits for
// a device to open: the window starts the probe and collects what came in
// on its own timer. Opening a port can take long (a Bluetooth serial port
// connects first, a hung USB adapter stalls), and the user must be able to
// pick a port meanwhile.

#include "files/comportenum.h"
#include "files/thread.h"

#include <wx/string.h>

#include <cstdint>
#include <mutex>
#include <vector>

struct PortProbeResult {
    uint32_t number = 0;  // n of "COMn"
    wxString path;        // its device path; empty when no device has the number
    mvx::DeviceAccess access = mvx::DeviceAccess::Absent;
    int error = 0;        // the system's error number of a failed open
};

class PortProbe : public mvx::Thread {
public:
    // The numbers are probed in this order, each once.
    explicit PortProbe(std::vector<uint32_t> numbers);
    ~PortProbe() override;

    // What the worker found since the last call, in probing order.
    std::vector<PortProbeResult> TakeResults();
    // True once every number has been probed (or the probe was stopped).
    bool IsFinished() const;

    void Run() override;

private:
    const std::vector<uint32_t> m_numbers;
    mutable std::mutex m_lock;
    std::vector<PortProbeResult> m_results;
    bool m_finished = false;
};

// The group that owns the device (the one a user must be in to open it);
// "dialout", the serial group of Debian and Ubuntu, when it cannot be told.
wxString DeviceGroupName(const wxString& path);
