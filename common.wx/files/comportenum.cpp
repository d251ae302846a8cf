#include "files/comportenum.h"

#include "platform/comportmap.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mvx {

wxString GetComPortName(uint32_t number) {
    return wxString::Format("COM%u", unsigned(static_cast<uint16_t>(number)));
}

wxString GetComPortDevicePath(uint32_t number) {
    return wxString::FromUTF8(comportmap::DevicePath(static_cast<uint16_t>(number)));
}

wxString GetDevicePath(const wxString& name) {
    wxString digits;
    unsigned long n = 0;
    if (name.StartsWith("COM", &digits) && !digits.empty() && digits[0] != '0' && digits.ToULong(&n, 10) &&
        n <= 0xFFFF && digits.find_first_not_of("0123456789") == wxString::npos)
        return GetComPortDevicePath(static_cast<uint32_t>(n));
    // A name is one entry of /dev: anything with a path of its own could
    // reach outside it.
    if (name.empty() || name.Contains("/") || name == "." || name == "..")
        return wxString();
    return "/dev/" + name;
}

DeviceAccess ProbeDevice(const wxString& path, int* error) {
    if (error)
        *error = 0;
    if (path.empty())
        return DeviceAccess::Absent;
    const int fd = ::open(path.utf8_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        if (error)
            *error = cause;
        switch (cause) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOTDIR: return DeviceAccess::Absent;
        case EACCES:
        case EPERM: return DeviceAccess::PermissionDenied;
        // A program that set TIOCEXCL keeps every later open out.
        case EBUSY: return DeviceAccess::Busy;
        default: return DeviceAccess::Failed;
        }
    }
    DeviceAccess access = DeviceAccess::Usable;
    // Exclusive as a Windows COM handle: a port whose driver holds the lock
    // (or that another program opened exclusively) is in use.
    if (!::isatty(fd))
        access = DeviceAccess::NotSerial;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        access = DeviceAccess::Busy;
    ::close(fd);
    return access;
}

bool CanOpenDevice(const wxString& path) { return ProbeDevice(path) == DeviceAccess::Usable; }

bool ComPortExists(uint32_t number) {
    return CanOpenDevice(GetComPortDevicePath(number));
}

bool EnumerateComPorts(wxArrayString& list, uint32_t count) {
    const wxAppConsole* app = wxAppConsole::GetInstance();
    const bool busy = app && app->IsGUI();
    if (busy)
        wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    // One scan of the devices instead of one per number probed; numbers
    // without a device are not usable anyway.
    for (const comportmap::PortEntry& port : comportmap::ListPorts()) {
        if (port.number == 0 || port.number >= count || port.number > 0xFFFF)
            continue;
        if (CanOpenDevice(wxString::FromUTF8(port.path)))
            list.Add(GetComPortName(port.number));
    }
    if (busy)
        wxEndBusyCursor();
    return true;
}

void ApplyComPortSettings(wxConfigBase& config) {
    const wxString oldPath = config.GetPath();
    config.SetPath("/ComPorts");
    wxString key;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(key, cookie); more; more = config.GetNextEntry(key, cookie)) {
        wxString digits;
        unsigned long n = 0;
        if (!key.StartsWith("COM", &digits) || digits.empty() || digits[0] == '0' || !digits.ToULong(&n, 10) ||
            n == 0 || n > 0xFFFF)
            continue;
        const wxString path = config.Read(key, wxString());
        const std::string var = "KESTRO_COM" + std::to_string(n);
        if (!path.empty())
            ::setenv(var.c_str(), path.utf8_str(), 0);
    }
    config.SetPath(oldPath);
}

}  // namespace mvx
