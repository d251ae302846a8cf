// The library's entry points: each takes the bus's lock, reads the faults
// a test asked for and hands the call to the bus of this copy.
#include "drivesupport/drivesupportapi.h"
#include "drivesupport/standin.h"

#include <mutex>
#include <string>
#include <vector>

#define DS_EXPORT extern "C" __attribute__((visibility("default")))

using dsim::Bus;
using dsim::Code::kBadArgument;
using dsim::Code::kOk;

namespace {

constexpr int32_t kLibraryVersion = 0x0103;
constexpr int32_t kMaxTextCount = 1024;

// The stand-in's ports are plain names ("COM3", "/dev/ttyUSB0"): every code
// unit outside ASCII becomes '_'.
std::string Narrow(const uint16_t* text, int32_t count) {
    std::string out;
    if (!text || count <= 0)
        return out;
    if (count > kMaxTextCount)
        count = kMaxTextCount;
    for (int32_t i = 0; i < count; ++i)
        out += text[i] > 0 && text[i] < 0x80 ? static_cast<char>(text[i]) : '_';
    return out;
}

// Runs op with the bus locked after the call's faults were read.
template <typename Op>
int32_t Call(const char* name, int32_t drive, Op op, const std::string& detail = std::string()) {
    Bus& bus = dsim::TheBus();
    std::lock_guard<std::recursive_mutex> lock(bus.Lock());
    bus.BeginCall(name, drive, detail);
    return op(bus);
}

}  // namespace

DS_EXPORT int32_t InitializeDriveSupport(const uint16_t* port, int32_t portCount, int32_t bluetooth) {
    const std::string name = Narrow(port, portCount);
    // The port in the log: which port a program started matters as much as
    // which drive it asked.
    return Call(
        "InitializeDriveSupport", 0, [&](Bus& bus) { return bus.Initialize(name, bluetooth != 0); }, name);
}

#ifndef DRIVESUPPORT_INCOMPLETE
// The one entry point a deliberately incomplete copy lacks: the program
// never calls it, and must refuse such a copy all the same.
DS_EXPORT int32_t UpdateComms(const uint16_t*, int32_t, int32_t) {
    return Call("UpdateComms", 0, [](Bus&) { return kOk; });
}
#endif

DS_EXPORT int32_t EnableCommunication(void) {
    return Call("EnableCommunication", 0, [](Bus& bus) { return bus.Enable(); });
}

DS_EXPORT int32_t DisableCommunication(void) {
    return Call("DisableCommunication", 0, [](Bus& bus) {
        bus.Disable();
        return kOk;
    });
}

DS_EXPORT int32_t ReadDLLVersionNumber(void) {
    return Call("ReadDLLVersionNumber", 0, [](Bus&) { return kLibraryVersion; });
}

DS_EXPORT int32_t ReadDriveID(int32_t drive, int32_t* driveId) {
    return Call("ReadDriveID", drive, [&](Bus& bus) { return bus.ReadId(drive, driveId); });
}

DS_EXPORT int32_t ReadDriveSerialNumber(int32_t drive, int32_t, DriveSupportTextSink sink, void* context) {
    return Call("ReadDriveSerialNumber", drive, [&](Bus& bus) {
        std::string serial;
        const int32_t result = bus.ReadSerialNumber(drive, serial);
        if (result == kOk && sink) {
            std::vector<uint16_t> text(serial.begin(), serial.end());
            sink(context, text.data(), static_cast<int32_t>(text.size()));
        }
        return result;
    });
}

DS_EXPORT int32_t ReadDriveInfo(int32_t drive, int32_t, uint8_t* buffer, int32_t size) {
    return Call("ReadDriveInfo", drive, [&](Bus& bus) { return bus.ReadInfo(drive, buffer, size); });
}

DS_EXPORT int32_t ReadDriveStatus(int32_t drive, int32_t, uint8_t* buffer, int32_t size) {
    return Call("ReadDriveStatus", drive, [&](Bus& bus) { return bus.ReadStatus(drive, buffer, size); });
}

DS_EXPORT int32_t UpgradeDriveFirmware(int32_t drive, int32_t, const uint16_t*, int32_t, const uint16_t*, int32_t,
                                       int32_t) {
    return Call("UpgradeDriveFirmware", drive, [&](Bus& bus) {
        // There is no firmware to replace; the transfer is over at once.
        bus.SetProgress(100);
        return kOk;
    });
}

// Unlocked: the program may ask while a long call of this copy runs.
DS_EXPORT int32_t GetProgress(void) { return dsim::TheBus().Progress(); }

DS_EXPORT int32_t ReadParameterListFromDrive(int32_t drive, int32_t, DriveSupportPairSink sink, void* context) {
    return Call("ReadParameterListFromDrive", drive, [&](Bus& bus) {
        if (!sink)
            return kBadArgument;
        return bus.ReadList(drive, [&](int32_t number, int32_t value) { sink(context, number, value); });
    });
}

DS_EXPORT int32_t WriteParameterListToDrive(int32_t drive, const int32_t* numbers, int32_t numberCount,
                                            const int32_t* values, int32_t valueCount, int32_t, int32_t, int32_t) {
    return Call("WriteParameterListToDrive", drive, [&](Bus& bus) {
        if (numberCount != valueCount)
            return kBadArgument;
        return bus.WriteList(drive, numbers, values, numberCount);
    });
}

DS_EXPORT int32_t ReadUserParameterFromDrive(int32_t drive, int32_t, const int32_t*, int32_t) {
    return Call("ReadUserParameterFromDrive", drive, [&](Bus& bus) {
        int32_t id = 0;
        return bus.ReadId(drive, &id);
    });
}

DS_EXPORT int32_t ReadSingleParameterFromDrive(int32_t drive, int32_t a, int32_t b, int32_t c, uint8_t* buffer,
                                               int32_t size) {
    // The address in the log: which parameter was asked, and in which order.
    return Call(
        "ReadSingleParameterFromDrive", drive, [&](Bus& bus) { return bus.ReadSingle(drive, a, b, c, buffer, size); },
        std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
}

DS_EXPORT int32_t WriteSingleParameterToDrive(int32_t drive, int32_t a, int32_t b, int32_t value) {
    return Call("WriteSingleParameterToDrive", drive, [&](Bus& bus) { return bus.WriteSingle(drive, a, b, value); });
}

DS_EXPORT int32_t RestoreDefaultParamSet(int32_t drive, int32_t set) {
    return Call("RestoreDefaultParamSet", drive, [&](Bus& bus) { return bus.Restore(drive, set); });
}

DS_EXPORT int32_t RunDrive(int32_t drive, int32_t) {
    return Call("RunDrive", drive, [&](Bus& bus) { return bus.RunStop(drive, true); });
}

DS_EXPORT int32_t StopDrive(int32_t drive, int32_t) {
    return Call("StopDrive", drive, [&](Bus& bus) { return bus.RunStop(drive, false); });
}

DS_EXPORT int32_t ResetDrive(int32_t drive, int32_t) {
    return Call("ResetDrive", drive, [&](Bus& bus) { return bus.Reset(drive); });
}

DS_EXPORT int32_t SetDriveSpeedRef(int32_t drive, int32_t, int32_t speed) {
    return Call("SetDriveSpeedRef", drive, [&](Bus& bus) { return bus.SetSpeed(drive, speed); });
}

DS_EXPORT int32_t ReadDriveVariables(int32_t drive, int32_t, uint8_t* buffer, int32_t size) {
    return Call("ReadDriveVariables", drive, [&](Bus& bus) { return bus.ReadVariables(drive, buffer, size); });
}
