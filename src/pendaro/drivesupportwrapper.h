#pragma once

// The program's binding of the drive-support library, the outside library
// that reaches the second family's drives. A wrapper loads a copy of its
// own from the pool beside the program (DriveSupportWrapper.so,
// DriveSupportWrapper.1.so, ...): one per physical port in use, since a
// copy keeps the state of one port. Every call into the library holds the
// wrapper's recursive mutex, and every library code is mapped to the
// program's codes; an operation whose entry point is missing answers 112
// and calls nothing. What crosses the boundary is plain C
// (drivesupport/drivesupportapi.h).

#include "files/librarypool.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Pendaro {

// The size of every value buffer the library writes into.
constexpr size_t kValueBufferSize = 44;

// The step of starting the library's communication that failed.
enum class OpenStep : int32_t { None, Initialise, Enable };

class DriveSupportWrapper {
public:
    // The entry points, in the order they are looked up.
    enum Slot {
        SlotInitializeDriveSupport,
        SlotUpdateComms,
        SlotEnableCommunication,
        SlotDisableCommunication,
        SlotReadDLLVersionNumber,
        SlotReadDriveID,
        SlotReadDriveSerialNumber,
        SlotReadDriveInfo,
        SlotReadDriveStatus,
        SlotUpgradeDriveFirmware,
        SlotGetProgress,
        SlotReadParameterListFromDrive,
        SlotWriteParameterListToDrive,
        SlotReadUserParameterFromDrive,
        SlotReadSingleParameterFromDrive,
        SlotWriteSingleParameterToDrive,
        SlotRestoreDefaultParamSet,
        SlotRunDrive,
        SlotStopDrive,
        SlotResetDrive,
        SlotSetDriveSpeedRef,
        SlotReadDriveVariables,
        SlotCount
    };

    // Takes the next free copy of the process-wide pool; without one the
    // wrapper exists with no entry points.
    DriveSupportWrapper();
    // Takes the next free copy of the given pool (a pool of other files).
    explicit DriveSupportWrapper(mvx::LibraryPool& pool);
    // Disables the communication when it was enabled, then frees the copy.
    virtual ~DriveSupportWrapper();
    DriveSupportWrapper(const DriveSupportWrapper&) = delete;
    DriveSupportWrapper& operator=(const DriveSupportWrapper&) = delete;

    // All entry points were found.
    bool IsComplete() const;
    bool IsLoaded() const { return m_module != nullptr; }
    bool IsBound(Slot slot) const { return m_functions[slot] != nullptr; }
    static int32_t MapResult(int32_t libraryCode);

    // Initialises the library for the port unless that succeeded before,
    // then enables the communication unless that succeeded before; both
    // under one hold of the lock, so that two connections of the port do
    // not both start it. A failed step is tried again at the next call;
    // which one failed goes to `failed` (None on success).
    int32_t Open(const wxString& portAddress, bool bluetooth, OpenStep* failed = nullptr);
    bool IsInitialised() const;
    bool IsCommunicationEnabled() const;

    virtual int32_t InitializeDriveSupport(const wxString& portAddress, int32_t bluetooth);
    virtual int32_t EnableCommunication();
    virtual int32_t UpdateComms(const wxString& text, int32_t value);
    virtual void DisableCommunication();
    // 16 bits.
    virtual int32_t ReadDLLVersionNumber();
    virtual int32_t ReadDriveID(int32_t drive, int32_t& driveId);
    // Without an answer from the library the text stays as it was.
    virtual int32_t ReadDriveSerialNumber(int32_t drive, int32_t kind, wxString& serial);
    // The buffers hold kValueBufferSize bytes.
    virtual int32_t ReadDriveInfo(int32_t drive, int32_t kind, uint8_t* buffer);
    virtual int32_t ReadDriveStatus(int32_t drive, int32_t kind, uint8_t* buffer);
    virtual int32_t UpgradeDriveFirmware(int32_t drive, int32_t kind, const wxString& file, const wxString& version,
                                         int32_t options);
    // The library's answer as it is (a percentage, not a code).
    virtual int32_t GetProgress();
    // Appends the pairs in the library's order: firsts to one list,
    // seconds to the other.
    virtual int32_t ReadParameterListFromDrive(int32_t drive, int32_t kind, std::vector<int32_t>& firsts,
                                               std::vector<int32_t>& seconds);
    virtual int32_t WriteParameterListToDrive(int32_t drive, const std::vector<int32_t>& numbers,
                                              const std::vector<int32_t>& values, int32_t kind, int32_t set,
                                              int32_t options);
    virtual int32_t ReadUserParameterFromDrive(int32_t drive, int32_t kind, const std::vector<int32_t>& numbers);
    virtual int32_t ReadSingleParameterFromDrive(int32_t drive, int32_t a, int32_t b, int32_t c, uint8_t* buffer);
    virtual int32_t WriteSingleParameterToDrive(int32_t drive, int32_t a, int32_t b, int32_t value);
    virtual int32_t RestoreDefaultParamSet(int32_t drive, int32_t set);
    virtual int32_t RunDrive(int32_t drive, int32_t kind);
    virtual int32_t StopDrive(int32_t drive, int32_t kind);
    virtual int32_t ResetDrive(int32_t drive, int32_t kind);
    virtual int32_t SetDriveSpeedRef(int32_t drive, int32_t kind, int32_t speed);
    virtual int32_t ReadDriveVariables(int32_t drive, int32_t kind, uint8_t* buffer);

    // The progress of the long call under way, or of the last one, as the
    // thread that makes it publishes it: any thread reads it at once,
    // without waiting for that call to return.
    int32_t GetPublishedProgress() const { return m_progress.load(); }

private:
    void Bind();
    template <typename F>
    F Function(Slot slot) const {
        return reinterpret_cast<F>(m_functions[slot]);
    }
    // Asks the library for its progress and publishes it; with the lock
    // held, so also from within a call of the library.
    void PublishProgressLocked();
    static void AddPair(void* context, int32_t first, int32_t second);

    mvx::ModuleHandle m_module = nullptr;
    mvx::LibraryPool* m_pool = nullptr;
    void* m_functions[SlotCount] = {};
    mutable std::recursive_mutex m_lock;
    bool m_initialised = false;
    // Set before EnableCommunication is called; the destructor then
    // disables, whatever the enabling answered.
    bool m_enableCalled = false;
    bool m_enabled = false;
    std::atomic<int32_t> m_progress{0};
};

// The name of the library file beside the program.
constexpr const wchar_t* kDriveSupportFileName = L"DriveSupportWrapper.so";

// The pool of library copies beside the program's executable, made on
// first use. SetDriveSupportFile points it elsewhere (test programs, which
// do not lie in the program folder): the pool is made anew from that file
// at its next use, unless a copy of the present pool is in use (false
// then, and the pool stays).
bool SetDriveSupportFile(const wxFileName& file);
size_t GetFreeDriveSupportCopies();
// Why a new port can have no copy now (the pool's own words), empty while
// one is free.
wxString DescribeDriveSupportShortage();

}  // namespace Pendaro
