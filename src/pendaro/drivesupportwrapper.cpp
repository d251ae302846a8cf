/*
 * Gives each wrapper its own loaded copy of the drive-support library and forwards calls to the
 * functions found in it by name. The constructors take a copy from the shared pool and resolve the
 * entry points; Open then initialises the library and enables communication, after which the drive
 * calls can follow. Calls into the library run under the wrapper's mutex, and most result codes
 * pass through MapResult. Long transfers also refresh the stored progress. The destructor disables
 * communication before it gives the copy back.
 */
#include "pendaro/drivesupportwrapper.h"

#include "drivesupport/drivesupportapi.h"
#include "files/programlibrarypool.h"
#include "platform/textencoding.h"

#include <dlfcn.h>

#include <memory>

namespace Pendaro {

namespace {

// Comes from the wrapper itself and bypasses MapResult; it means that the slot is empty, so the
// library was not called.
constexpr int32_t kMissingEntryPoint = 112;

// Looked up in slot order.
const char* const kEntryPointNames[DriveSupportWrapper::SlotCount] = {
    "InitializeDriveSupport",
    "UpdateComms",
    "EnableCommunication",
    "DisableCommunication",
    "ReadDLLVersionNumber",
    "ReadDriveID",
    "ReadDriveSerialNumber",
    "ReadDriveInfo",
    "ReadDriveStatus",
    "UpgradeDriveFirmware",
    "GetProgress",
    "ReadParameterListFromDrive",
    "WriteParameterListToDrive",
    "ReadUserParameterFromDrive",
    "ReadSingleParameterFromDrive",
    "WriteSingleParameterToDrive",
    "RestoreDefaultParamSet",
    "RunDrive",
    "StopDrive",
    "ResetDrive",
    "SetDriveSpeedRef",
    "ReadDriveVariables",
};

// The copies of the drive-support library beside the program.
mvx::ProgramLibraryPool& Pool() {
    // Created on first use and shared by all wrappers, so that they draw on the same set of
    // copies.
    static mvx::ProgramLibraryPool pool(kDriveSupportFileName);
    return pool;
}

// A text as UTF-16 code units of this machine's byte order.
std::vector<uint16_t> ToUnits(const wxString& text) {
    // Each unit is joined from two bytes, low byte first: 0x34, 0x12 becomes 0x1234. The casts to
    // uint8_t matter where char is signed, since a byte such as 0x80 would otherwise turn negative
    // and fill the upper bits.
    const std::string bytes = textenc::ToUtf16LE(text, false);
    std::vector<uint16_t> units(bytes.size() / 2);
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                         static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return units;
}

// The reverse of ToUnits. The count is tested before it is converted to size_t, where a negative
// one would become a huge length.
wxString FromUnits(const uint16_t* units, int32_t count) {
    if (!units || count <= 0)
        return wxString();
    std::string bytes(static_cast<size_t>(count) * 2, '\0');
    for (int32_t i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return textenc::FromUtf16LE(bytes);
}

// Callback by which the library delivers a text. The context is the caller's wxString, and the
// units are copied during the call, so the library's buffer need not outlive it.
void AssignText(void* context, const uint16_t* text, int32_t count) {
    *static_cast<wxString*>(context) = FromUnits(text, count);
}

// Travels through the library's untyped context pointer to AddPair. It lives on the stack of
// ReadParameterListFromDrive and is valid only during that call.
struct PairLists {
    DriveSupportWrapper* wrapper;
    std::vector<int32_t>* firsts;
    std::vector<int32_t>* seconds;
};

int32_t Count(const std::vector<int32_t>& list) { return static_cast<int32_t>(list.size()); }

}  // namespace

bool SetDriveSupportFile(const wxFileName& file) { return Pool().SetFile(file); }

size_t GetFreeDriveSupportCopies() { return Pool().GetFreeCount(); }

wxString DescribeDriveSupportShortage() { return Pool().DescribeShortage(); }

DriveSupportWrapper::DriveSupportWrapper() {
    // Besides the module this settles m_pool, which the destructor needs to return the copy to the
    // pool it came from.
    m_module = Pool().LoadNext(m_pool);
    Bind();
}

DriveSupportWrapper::DriveSupportWrapper(mvx::LibraryPool& pool) : m_pool(&pool) {
    m_module = Pool().LoadNextOf(pool);
    Bind();
}

// Communication must be disabled while the module is still loaded, because the function pointers
// lead into it. The test is on m_enableCalled, not m_enabled, so an enable attempt that failed is
// also followed by a disable.
DriveSupportWrapper::~DriveSupportWrapper() {
    if (m_enableCalled)
        DisableCommunication();
    if (m_module)
        Pool().Unload(*m_pool, m_module);
}

// The name table and the slot enum share one order; a new entry point must take the same place in
// both. A name the library lacks leaves a null slot, which the method concerned checks before
// calling.
void DriveSupportWrapper::Bind() {
    if (!m_module)
        return;
    for (int slot = 0; slot < SlotCount; ++slot)
        m_functions[slot] = ::dlsym(m_module, kEntryPointNames[slot]);
}

bool DriveSupportWrapper::IsComplete() const {
    for (void* function : m_functions)
        if (!function)
            return false;
    return true;
}

// Zero stays success, a few codes get fixed values, and the rest move up by 512, so 3 becomes 515.
// Codes 6, 7 and 15 all become 518 and can no longer be told apart by the caller.
int32_t DriveSupportWrapper::MapResult(int32_t code) {
    switch (code) {
    case 0: return 0;
    case 5: return 7;
    case 6:
    case 7:
    case 15: return 518;
    case 8: return 5;
    case 9:
    case 10: return 2;
    default: return code + 512;
    }
}

// Steps already done are skipped, so Open can be repeated: after a failed enable, the next call
// only enables again. Once the library is initialised, the port address is not used here. With an
// incomplete library the error is returned while the step stays None, as no step was tried.
int32_t DriveSupportWrapper::Open(const wxString& portAddress, bool bluetooth, OpenStep* failed) {
    OpenStep ignored = OpenStep::None;
    OpenStep& step = failed ? *failed : ignored;
    step = OpenStep::None;
    if (!IsComplete())
        return kMissingEntryPoint;
    // Held across both steps so that no other thread gets in between. The methods called below
    // lock again, which works because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_initialised) {
        const int32_t result = InitializeDriveSupport(portAddress, bluetooth ? 1 : 0);
        if (result != 0) {
            step = OpenStep::Initialise;
            return result;
        }
    }
    const int32_t result = m_enabled ? 0 : EnableCommunication();
    if (result != 0)
        step = OpenStep::Enable;
    return result;
}

bool DriveSupportWrapper::IsInitialised() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_initialised;
}

bool DriveSupportWrapper::IsCommunicationEnabled() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_enabled;
}

int32_t DriveSupportWrapper::InitializeDriveSupport(const wxString& portAddress, int32_t bluetooth) {
    // The signature comes from the library's header and the address from the slot. The leading
    // colons pick the library's function over the member of the same name, and decltype does not
    // evaluate it, so no link to the library arises. Type and slot must name the same function.
    auto f = Function<decltype(&::InitializeDriveSupport)>(SlotInitializeDriveSupport);
    if (!f)
        return kMissingEntryPoint;
    const std::vector<uint16_t> port = ToUnits(portAddress);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The length is passed in UTF-16 units, not characters; a character outside the basic plane
    // counts as two.
    const int32_t result = MapResult(f(port.data(), static_cast<int32_t>(port.size()), bluetooth));
    // A failed repeat also clears the flag, so the next Open initialises again.
    m_initialised = result == 0;
    return result;
}

int32_t DriveSupportWrapper::EnableCommunication() {
    auto f = Function<decltype(&::EnableCommunication)>(SlotEnableCommunication);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Set before the call, so that the destructor disables communication even when enabling fails.
    m_enableCalled = true;
    const int32_t result = MapResult(f());
    m_enabled = result == 0;
    return result;
}

int32_t DriveSupportWrapper::UpdateComms(const wxString& text, int32_t value) {
    auto f = Function<decltype(&::UpdateComms)>(SlotUpdateComms);
    if (!f)
        return kMissingEntryPoint;
    const std::vector<uint16_t> units = ToUnits(text);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(units.data(), static_cast<int32_t>(units.size()), value));
}

// Leaves m_initialised as it is, so a later Open goes straight to enabling.
void DriveSupportWrapper::DisableCommunication() {
    auto f = Function<decltype(&::DisableCommunication)>(SlotDisableCommunication);
    if (!f)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_enabled = false;
    m_enableCalled = false;
    f();
}

int32_t DriveSupportWrapper::ReadDLLVersionNumber() {
    auto f = Function<decltype(&::ReadDLLVersionNumber)>(SlotReadDLLVersionNumber);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f()) & 0xFFFF;
}

int32_t DriveSupportWrapper::ReadDriveID(int32_t drive, int32_t& driveId) {
    auto f = Function<decltype(&::ReadDriveID)>(SlotReadDriveID);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, &driveId));
}

// The text arrives through AssignText during the call; serial keeps its old content if the library
// does not call back.
int32_t DriveSupportWrapper::ReadDriveSerialNumber(int32_t drive, int32_t kind, wxString& serial) {
    auto f = Function<decltype(&::ReadDriveSerialNumber)>(SlotReadDriveSerialNumber);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind, &AssignText, &serial));
}

// The buffer must hold at least kValueBufferSize bytes, for that size is what the library is told.
// The same holds for the other methods that take a buffer.
int32_t DriveSupportWrapper::ReadDriveInfo(int32_t drive, int32_t kind, uint8_t* buffer) {
    auto f = Function<decltype(&::ReadDriveInfo)>(SlotReadDriveInfo);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind, buffer, static_cast<int32_t>(kValueBufferSize)));
}

int32_t DriveSupportWrapper::ReadDriveStatus(int32_t drive, int32_t kind, uint8_t* buffer) {
    auto f = Function<decltype(&::ReadDriveStatus)>(SlotReadDriveStatus);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind, buffer, static_cast<int32_t>(kValueBufferSize)));
}

int32_t DriveSupportWrapper::UpgradeDriveFirmware(int32_t drive, int32_t kind, const wxString& file,
                                                  const wxString& version, int32_t options) {
    auto f = Function<decltype(&::UpgradeDriveFirmware)>(SlotUpgradeDriveFirmware);
    if (!f)
        return kMissingEntryPoint;
    const std::vector<uint16_t> fileUnits = ToUnits(file);
    const std::vector<uint16_t> versionUnits = ToUnits(version);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int32_t result = MapResult(f(drive, kind, fileUnits.data(), static_cast<int32_t>(fileUnits.size()),
                                       versionUnits.data(), static_cast<int32_t>(versionUnits.size()), options));
    PublishProgressLocked();
    return result;
}

// Returns the library's figure unmapped. It waits for the lock, so during a transfer on another
// thread it answers only afterwards; the copy in m_progress is refreshed meanwhile by AddPair.
int32_t DriveSupportWrapper::GetProgress() {
    auto f = Function<decltype(&::GetProgress)>(SlotGetProgress);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int32_t progress = f();
    m_progress.store(progress);
    return progress;
}

// The caller must already hold the lock, which is not taken here. Without the entry point the last
// stored progress stays.
void DriveSupportWrapper::PublishProgressLocked() {
    if (auto f = Function<decltype(&::GetProgress)>(SlotGetProgress))
        m_progress.store(f());
}

// Called by the library once per pair. Both lists grow together, so equal indexes belong together,
// and the progress is refreshed after each pair.
void DriveSupportWrapper::AddPair(void* context, int32_t first, int32_t second) {
    auto* lists = static_cast<PairLists*>(context);
    lists->firsts->push_back(first);
    lists->seconds->push_back(second);
    lists->wrapper->PublishProgressLocked();
}

// Pairs are appended: the lists are not cleared first, and pairs received before an error remain
// in them. The caller should pass empty lists and check the result before using them.
int32_t DriveSupportWrapper::ReadParameterListFromDrive(int32_t drive, int32_t kind, std::vector<int32_t>& firsts,
                                                        std::vector<int32_t>& seconds) {
    auto f = Function<decltype(&::ReadParameterListFromDrive)>(SlotReadParameterListFromDrive);
    if (!f)
        return kMissingEntryPoint;
    PairLists lists{this, &firsts, &seconds};
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int32_t result = MapResult(f(drive, kind, &AddPair, &lists));
    PublishProgressLocked();
    return result;
}

int32_t DriveSupportWrapper::WriteParameterListToDrive(int32_t drive, const std::vector<int32_t>& numbers,
                                                       const std::vector<int32_t>& values, int32_t kind, int32_t set,
                                                       int32_t options) {
    auto f = Function<decltype(&::WriteParameterListToDrive)>(SlotWriteParameterListToDrive);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Each list goes with its own count, and the lengths are not compared here; keeping numbers
    // and values paired is up to the caller.
    const int32_t result =
        MapResult(f(drive, numbers.data(), Count(numbers), values.data(), Count(values), kind, set, options));
    PublishProgressLocked();
    return result;
}

int32_t DriveSupportWrapper::ReadUserParameterFromDrive(int32_t drive, int32_t kind,
                                                        const std::vector<int32_t>& numbers) {
    auto f = Function<decltype(&::ReadUserParameterFromDrive)>(SlotReadUserParameterFromDrive);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind, numbers.data(), Count(numbers)));
}

int32_t DriveSupportWrapper::ReadSingleParameterFromDrive(int32_t drive, int32_t a, int32_t b, int32_t c,
                                                          uint8_t* buffer) {
    auto f = Function<decltype(&::ReadSingleParameterFromDrive)>(SlotReadSingleParameterFromDrive);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, a, b, c, buffer, static_cast<int32_t>(kValueBufferSize)));
}

int32_t DriveSupportWrapper::WriteSingleParameterToDrive(int32_t drive, int32_t a, int32_t b, int32_t value) {
    auto f = Function<decltype(&::WriteSingleParameterToDrive)>(SlotWriteSingleParameterToDrive);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, a, b, value));
}

int32_t DriveSupportWrapper::RestoreDefaultParamSet(int32_t drive, int32_t set) {
    auto f = Function<decltype(&::RestoreDefaultParamSet)>(SlotRestoreDefaultParamSet);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, set));
}

int32_t DriveSupportWrapper::RunDrive(int32_t drive, int32_t kind) {
    auto f = Function<decltype(&::RunDrive)>(SlotRunDrive);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind));
}

// Shares the lock with the transfers, so it waits until a call already running on this wrapper has
// returned.
int32_t DriveSupportWrapper::StopDrive(int32_t drive, int32_t kind) {
    auto f = Function<decltype(&::StopDrive)>(SlotStopDrive);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind));
}

int32_t DriveSupportWrapper::ResetDrive(int32_t drive, int32_t kind) {
    auto f = Function<decltype(&::ResetDrive)>(SlotResetDrive);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind));
}

int32_t DriveSupportWrapper::SetDriveSpeedRef(int32_t drive, int32_t kind, int32_t speed) {
    auto f = Function<decltype(&::SetDriveSpeedRef)>(SlotSetDriveSpeedRef);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind, speed));
}

// Fills the caller's buffer under the same size rule as ReadDriveInfo.
int32_t DriveSupportWrapper::ReadDriveVariables(int32_t drive, int32_t kind, uint8_t* buffer) {
    auto f = Function<decltype(&::ReadDriveVariables)>(SlotReadDriveVariables);
    if (!f)
        return kMissingEntryPoint;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return MapResult(f(drive, kind, buffer, static_cast<int32_t>(kValueBufferSize)));
}

}  // namespace Pendaro
