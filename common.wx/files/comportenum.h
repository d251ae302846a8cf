#pragma once

// Serial ports as users see them: "COMn". On this platform the number maps
// to a device path through platform/comportmap.h (the serial devices
// present, numbered in a stable order, or KESTRO_COM<n> in the
// environment); the configuration may add mappings of its own.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

class wxConfigBase;

namespace mvx {

// "COM" and the number (its low 16 bits) in decimal.
wxString GetComPortName(uint32_t number);
// The device path of COMn; empty when no device has the number.
wxString GetComPortDevicePath(uint32_t number);
// The device path of a device name: "COMn" through the mapping, another
// plain name under /dev; empty for names that hold a path of their own.
wxString GetDevicePath(const wxString& name);
// Whether a device opens now for reading and writing, and why not.
enum class DeviceAccess {
    Usable,
    Absent,            // no such device (unplugged, or a mapping to nothing)
    PermissionDenied,  // the user may not open it (not in the device's group)
    Busy,              // another program holds it
    NotSerial,         // opens, but is no terminal device
    Failed,            // any other error of the system
};
// The system's error number of a failed open is left in *error when given
// (0 otherwise).
DeviceAccess ProbeDevice(const wxString& path, int* error = nullptr);
// True when the device opens now for reading and writing and no other
// program holds it (the exclusive lock of the port drivers).
bool CanOpenDevice(const wxString& path);
bool ComPortExists(uint32_t number);
// Appends the names of the usable ports COM1 .. COM(count - 1) in ascending
// order; always true.
bool EnumerateComPorts(wxArrayString& list, uint32_t count);

// Copies the mappings of the configuration group "/ComPorts" (entries
// "COMn" = device path) into the environment, where the protocol library
// reads them too; a mapping the environment already has stays. Call at
// start-up, before other threads run.
void ApplyComPortSettings(wxConfigBase& config);

}  // namespace mvx
