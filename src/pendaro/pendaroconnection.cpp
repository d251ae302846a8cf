#include "pendaro/pendaroconnection.h"

#include "comm/pendaronativeid.h"
#include "comm/spfdatatypes.h"

#include <utility>

namespace Pendaro {

namespace {

struct Entry {
    DevicePort port;
    Connection* connection;
};

// Plain and taken without time-out: every holder only walks a short list,
// or frees a wrapper no other connection holds.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

bool IsOwnFamilyPort(const DevicePort& port) { return port.IsDriveSupport() || port.IsSimulator(); }

// The library's line errors as the wrapper maps them: 9 and 10 give 2, 8
// gives 5 and 5 gives 7.
constexpr int32_t kLinkErrors[] = {2, 5, 7};

}  // namespace

Connection::~Connection() {
    Close();
    std::lock_guard<std::mutex> registry(RegistryMutex());
    ReleaseWrapperLocked();
}

bool Connection::IsLinkError(int32_t result) {
    for (int32_t code : kLinkErrors)
        if (result == code)
            return true;
    return false;
}

std::shared_ptr<DriveSupportWrapper> Connection::GetWrapper() const {
    std::lock_guard<std::mutex> lock(m_wrapperLock);
    return m_wrapper;
}

void Connection::AttachWrapperLocked() {
    std::shared_ptr<DriveSupportWrapper> wrapper;
    const wxString address = m_port.GetAddress();
    for (const Entry& entry : Registry())
        if (entry.connection != this && entry.connection->m_wrapper && entry.port.GetAddress() == address) {
            wrapper = entry.connection->m_wrapper;
            break;
        }
    // Loads the next free copy, or none.
    if (!wrapper)
        wrapper = std::make_shared<DriveSupportWrapper>();
    std::lock_guard<std::mutex> lock(m_wrapperLock);
    m_wrapper = std::move(wrapper);
}

// The last reference frees the wrapper here, under the registry's mutex:
// no other connection can meanwhile take it from the registry, nor load
// another copy for the same port while this one still disables it.
void Connection::ReleaseWrapperLocked() {
    std::shared_ptr<DriveSupportWrapper> released;
    {
        std::lock_guard<std::mutex> lock(m_wrapperLock);
        released = std::move(m_wrapper);
    }
    released.reset();
}

int32_t Connection::OpenPort() {
    if (connected)
        return 0;
    m_failedStep.store(OpenStep::None);
    // A connection that no connect and no document gave a port would open
    // the empty address and, by default, drive 1: some other drive than
    // the one its document names.
    if (!m_port.IsValid())
        m_port = m_assignedPort;
    if (!IsOwnFamilyPort(m_port))
        return SPF::ErrCannotOpen;
    std::shared_ptr<DriveSupportWrapper> wrapper;
    {
        std::lock_guard<std::mutex> registry(RegistryMutex());
        if (!m_wrapper)
            AttachWrapperLocked();
        // A wrapper without a copy, or with an incomplete one, is let go:
        // kept, it would answer every later open with the same refusal even
        // once a copy is free again.
        if (!m_wrapper->IsComplete()) {
            ReleaseWrapperLocked();
            return SPF::ErrNoUsableLibrary;
        }
        wrapper = m_wrapper;
    }
    OpenStep failed = OpenStep::None;
    const int32_t result = wrapper->Open(m_port.GetAddress(), m_port.IsBluetooth(), &failed);
    m_failedStep.store(failed);
    connected = result == 0;
    return result;
}

int32_t Connection::Connect() {
    int32_t result = OpenPort();
    if (result != 0)
        return result;
    if (!m_port.IsSimulator() && identifyOnConnect) {
        result = ReadIdentification();
        if (result != 0) {
            Close();
            return result;
        }
    }
    std::lock_guard<std::mutex> registry(RegistryMutex());
    Registry().push_back({m_port, this});
    return 0;
}

// The drive id and serial number of a link that has just been opened: a
// failure here loses no link the document knew of.
int32_t Connection::ReadIdentification() {
    int32_t id = m_driveId;
    int32_t result = m_wrapper->ReadDriveID(GetDriveNumber(), id);
    if (result != 0)
        return result;
    SetDriveId(id);
    return m_wrapper->ReadDriveSerialNumber(GetDriveNumber(), m_driveKind, m_serialNumber);
}

int32_t Connection::Close() {
    if (!connected)
        return 0;
    connected = false;
    std::lock_guard<std::mutex> registry(RegistryMutex());
    std::vector<Entry>& entries = Registry();
    std::erase_if(entries, [this](const Entry& e) { return e.connection == this; });
    ReleaseWrapperLocked();
    return 0;
}

int32_t Connection::GetProgress() {
    std::lock_guard<std::mutex> lock(m_wrapperLock);
    return m_wrapper ? m_wrapper->GetPublishedProgress() : 0;
}

void Connection::SetDriveId(int32_t id) {
    m_driveId = id;
    m_driveKind = IsDriveTypeA(id) ? kKindA : IsDriveTypeB(id) ? kKindB : kKindUnknown;
}

void Connection::CheckLinkLost(int32_t result, bool anyFailure) {
    if (!connected || result == 0 || !(anyFailure || IsLinkError(result)))
        return;
    Close();
    stateChanged = true;
}

int32_t Connection::ReadDriveID() {
    int32_t result = EnsureConnected();
    if (result != 0)
        return result;
    int32_t id = m_driveId;
    result = m_wrapper->ReadDriveID(GetDriveNumber(), id);
    CheckLinkLost(result, true);
    if (result == 0)
        SetDriveId(id);
    return result;
}

template <typename Op>
int32_t Connection::Perform(Op op) {
    int32_t result = EnsureConnected();
    if (result != 0)
        return result;
    result = op(*m_wrapper);
    CheckLinkLost(result, false);
    return result;
}

int32_t Connection::ReadDriveInfo(uint8_t* buffer) {
    return Perform([&](DriveSupportWrapper& w) { return w.ReadDriveInfo(GetDriveNumber(), m_driveKind, buffer); });
}

int32_t Connection::ReadDriveStatus(uint8_t* buffer) {
    return Perform([&](DriveSupportWrapper& w) { return w.ReadDriveStatus(GetDriveNumber(), m_driveKind, buffer); });
}

int32_t Connection::ReadDriveVariables(uint8_t* buffer) {
    return Perform(
        [&](DriveSupportWrapper& w) { return w.ReadDriveVariables(GetDriveNumber(), m_driveKind, buffer); });
}

int32_t Connection::ReadDriveSerialNumber() {
    return Perform([&](DriveSupportWrapper& w) {
        return w.ReadDriveSerialNumber(GetDriveNumber(), m_driveKind, m_serialNumber);
    });
}

int32_t Connection::ReadSingleParameter(int32_t a, int32_t b, int32_t c, uint8_t* buffer) {
    return Perform(
        [&](DriveSupportWrapper& w) { return w.ReadSingleParameterFromDrive(GetDriveNumber(), a, b, c, buffer); });
}

int32_t Connection::WriteSingleParameter(int32_t a, int32_t b, uint16_t value) {
    return Perform([&](DriveSupportWrapper& w) {
        return w.WriteSingleParameterToDrive(GetDriveNumber(), a, b, static_cast<int32_t>(value));
    });
}

int32_t Connection::ReadParameterList(std::vector<int32_t>& values) {
    return Perform([&](DriveSupportWrapper& w) {
        std::vector<int32_t> numbers;
        return w.ReadParameterListFromDrive(GetDriveNumber(), m_driveKind, numbers, values);
    });
}

int32_t Connection::SetDriveSpeedRef(int32_t speed) {
    return Perform([&](DriveSupportWrapper& w) { return w.SetDriveSpeedRef(GetDriveNumber(), m_driveKind, speed); });
}

int32_t Connection::RestoreDefaultParamSet(int32_t set) {
    return Perform([&](DriveSupportWrapper& w) { return w.RestoreDefaultParamSet(GetDriveNumber(), set); });
}

int32_t Connection::RunStopDrive(bool run) {
    return Perform([&](DriveSupportWrapper& w) {
        return run ? w.RunDrive(GetDriveNumber(), m_driveKind) : w.StopDrive(GetDriveNumber(), m_driveKind);
    });
}

int32_t Connection::ResetDrive() {
    return Perform([&](DriveSupportWrapper& w) { return w.ResetDrive(GetDriveNumber(), m_driveKind); });
}

namespace PortRegistry {

std::vector<int32_t> ListDrivesOnPort(const wxString& address) {
    std::lock_guard<std::mutex> registry(RegistryMutex());
    std::vector<int32_t> drives;
    for (const Entry& entry : Registry())
        if (entry.port.GetAddress() == address)
            drives.push_back(entry.port.GetDriveNumber());
    return drives;
}

wxArrayString ListOpenPorts() {
    std::lock_guard<std::mutex> registry(RegistryMutex());
    wxArrayString addresses;
    for (const Entry& entry : Registry())
        if (addresses.Index(entry.port.GetAddress(), true) == wxNOT_FOUND)
            addresses.Add(entry.port.GetAddress());
    return addresses;
}

}  // namespace PortRegistry

bool IsDriveSupportLibraryFree() { return GetFreeDriveSupportCopies() > 0; }

}  // namespace Pendaro
