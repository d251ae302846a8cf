#pragma once

// The second family's connection to one drive on a drive-support port.
// Several drives hang on one physical port, each with its own document,
// thread and connection; all connections to one port address share one
// library wrapper, found through the process-wide port registry of the
// connections that are connected. Only the owning communication thread
// calls a connection, except GetProgress, which the GUI thread may call.

#include "comm/connection.h"
#include "pendaro/drivesupportwrapper.h"

#include <wx/arrstr.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Pendaro {

// Drive kinds as the library takes them.
constexpr int32_t kKindUnknown = 0;
constexpr int32_t kKindB = 1;
constexpr int32_t kKindA = 2;
constexpr int32_t kUnknownDriveId = -1;

class Connection : public ::Connection {
public:
    Connection() = default;
    // Closes, and lets go of a wrapper a failed open left attached.
    ~Connection() override;

    // Attaches the port's wrapper and starts the library's communication.
    int32_t OpenPort() override;
    // OpenPort, then (unless a simulator port or identifyOnConnect is off)
    // the drive id and serial number; registers the connection.
    int32_t Connect() override;
    // Lets go of the wrapper and unregisters; 0.
    int32_t Close() override;
    // The progress the library published last; 0 without a wrapper. Never
    // waits for a library call under way, and never connects.
    int32_t GetProgress() override;

    int32_t ReadDriveID();
    int32_t GetDriveId() const { return m_driveId; }
    int32_t GetDriveKind() const { return m_driveKind; }
    wxString GetSerialNumber() const { return m_serialNumber; }
    int32_t GetDriveNumber() const { return m_port.GetDriveNumber(); }
    // Which step of starting the library failed at the last open, so that
    // the user is told the library did not start rather than that the port
    // would not open. Any thread may ask once the open's answer is out.
    OpenStep GetFailedOpenStep() const { return m_failedStep.load(); }

    // One library call each, after reconnecting on demand. A link error
    // closes the connection and sets stateChanged, so that the thread
    // reports the loss; the next call tries to reconnect.
    int32_t ReadDriveInfo(uint8_t* buffer);
    int32_t ReadDriveStatus(uint8_t* buffer);
    int32_t ReadDriveVariables(uint8_t* buffer);
    int32_t ReadDriveSerialNumber();
    int32_t ReadSingleParameter(int32_t a, int32_t b, int32_t c, uint8_t* buffer);
    int32_t WriteSingleParameter(int32_t a, int32_t b, uint16_t value);
    // The second number of every pair, in the library's order.
    int32_t ReadParameterList(std::vector<int32_t>& values);
    int32_t SetDriveSpeedRef(int32_t speed);
    int32_t RestoreDefaultParamSet(int32_t set);
    int32_t RunStopDrive(bool run);
    int32_t ResetDrive();

    // The port of the drive the owning document stands for. A link that
    // comes up on demand before any connect named a port goes there, never
    // to a port and drive of nobody's choosing. Set before the owning
    // thread runs.
    void SetAssignedPort(const DevicePort& port) { m_assignedPort = port; }

    // The wrapper this connection holds, for the tests of sharing.
    std::shared_ptr<DriveSupportWrapper> GetWrapper() const;

    // Codes that tell of a broken line rather than a refusal of the drive.
    static bool IsLinkError(int32_t result);

private:
    template <typename Op>
    int32_t Perform(Op op);
    // With the registry's mutex held.
    void AttachWrapperLocked();
    void ReleaseWrapperLocked();
    int32_t ReadIdentification();
    void CheckLinkLost(int32_t result, bool anyFailure);
    void SetDriveId(int32_t id);

    // Written by the owning thread with the registry's mutex held, so that
    // other connections may share it from the registry; m_wrapperLock
    // guards it further for the GUI thread's progress query.
    std::shared_ptr<DriveSupportWrapper> m_wrapper;
    mutable std::mutex m_wrapperLock;
    DevicePort m_assignedPort;
    std::atomic<OpenStep> m_failedStep{OpenStep::None};
    int32_t m_driveId = kUnknownDriveId;
    int32_t m_driveKind = kKindUnknown;
    wxString m_serialNumber;
};

// The ports and drives of the connected second-family connections.
namespace PortRegistry {
// The drive numbers on the port of that address, in registry order.
std::vector<int32_t> ListDrivesOnPort(const wxString& address);
// The distinct addresses, in order of first appearance.
wxArrayString ListOpenPorts();
}  // namespace PortRegistry

// A copy of the library is free for a new port.
bool IsDriveSupportLibraryFree();

}  // namespace Pendaro
