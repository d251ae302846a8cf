/*
 * Tests the mapping from COM numbers to device paths, the listing of usable ports and the probe
 * that tells why a device cannot be opened. Pseudo-terminals play the serial ports, and KESTRO_COM
 * environment variables map numbers to them. A port in use is imitated by an exclusive flock held
 * through a second descriptor. Environment variables are shared by the whole process, so the tests
 * remove those they set.
 */
#include "files/comportenum.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A pseudo-terminal whose slave side stands in for a serial port.
struct Pty {
    // Both ends stay open for the life of the object; with the master closed, the slave could no
    // longer be opened by name.
    int master = -1, slave = -1;
    char name[256] = {};
    Pty() { EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0); }
    ~Pty() {
        ::close(slave);
        ::close(master);
    }
};

// Overwrites an existing value and removes the variable at the end of the scope; an earlier value
// is not restored.
struct EnvVar {
    std::string name;
    EnvVar(const std::string& n, const std::string& v) : name(n) { ::setenv(n.c_str(), v.c_str(), 1); }
    ~EnvVar() { ::unsetenv(name.c_str()); }
};

}  // namespace

TEST(ComPorts, NamesKeepTheLow16Bits) {
    EXPECT_EQ(mvx::GetComPortName(12), "COM12");
    // 65539 & 0xFFFF is 3.
    EXPECT_EQ(mvx::GetComPortName(65536 + 3), "COM3");
}

TEST(ComPorts, MappedNumberReachesItsDevice) {
    Pty pty;
    EnvVar map("KESTRO_COM12", pty.name);
    EXPECT_EQ(mvx::GetComPortDevicePath(12), pty.name);
    EXPECT_EQ(mvx::GetDevicePath("COM12"), pty.name);
    EXPECT_TRUE(mvx::ComPortExists(12));
    EXPECT_EQ(mvx::GetDevicePath("ttyUSB0"), "/dev/ttyUSB0");
    // A name that would lead out of /dev gives an empty path, which CanOpenDevice then rejects.
    EXPECT_EQ(mvx::GetDevicePath("../etc/passwd"), "");
    EXPECT_FALSE(mvx::CanOpenDevice(""));
    EXPECT_FALSE(mvx::CanOpenDevice("/etc/hostname"));  // not a terminal
}

TEST(ComPorts, EnumerationProbesBelowTheCountAndSkipsHeldPorts) {
    Pty a, b, held;
    EnvVar m3("KESTRO_COM3", a.name), m5("KESTRO_COM5", b.name), m4("KESTRO_COM4", held.name);
    const int holder = ::open(held.name, O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    // A flock belongs to the open file description, so the probe's own open of the same device
    // conflicts with it even inside one process.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    wxArrayString list;
    list.Add("kept");
    // COM5 is mapped to a working terminal, so its absence below comes from the limit and not from
    // a failed probe. Existing entries of the list are kept.
    EXPECT_TRUE(mvx::EnumerateComPorts(list, 5));
    EXPECT_EQ(list[0], "kept");
    EXPECT_NE(list.Index("COM3"), wxNOT_FOUND);
    EXPECT_EQ(list.Index("COM4"), wxNOT_FOUND);  // held by another program
    EXPECT_EQ(list.Index("COM5"), wxNOT_FOUND);  // the count itself is not probed
    ::close(holder);

    wxArrayString none;
    // Finding no port still counts as success.
    EXPECT_TRUE(mvx::EnumerateComPorts(none, 1));
    EXPECT_TRUE(none.empty());
}

TEST(ComPorts, ConfigurationMapsWhatTheEnvironmentLeavesOpen) {
    Pty pty;
    ::unsetenv("KESTRO_COM21");
    // Set before the settings are applied: a mapping already in the environment wins over the one
    // in the configuration.
    EnvVar preset("KESTRO_COM22", "/dev/null-preset");
    wxFileConfig config("kestro-test", "", "", "", 0);
    config.Write("/ComPorts/COM21", wxString(pty.name));
    config.Write("/ComPorts/COM22", "/dev/other");
    // The leading zero makes this key invalid; it must not be read as COM23.
    config.Write("/ComPorts/COM023", "/dev/ignored");
    mvx::ApplyComPortSettings(config);
    EXPECT_EQ(mvx::GetComPortDevicePath(21), pty.name);
    EXPECT_EQ(mvx::GetComPortDevicePath(22), "/dev/null-preset");
    EXPECT_EQ(std::getenv("KESTRO_COM23"), nullptr);
    ::unsetenv("KESTRO_COM21");
}

namespace {

// The probe as an ordinary user sees it: as root the probe runs in a child
// that gives up root first, since root opens any device.
mvx::DeviceAccess ProbeAsUser(const std::string& path) {
    // Without root the permission check already applies to this process, so no child is needed.
    if (::geteuid() != 0)
        return mvx::ProbeDevice(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group has to go first, since a process that has given up root may no longer change
        // it. Exit code 100 reports that dropping root failed.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(mvx::ProbeDevice(path)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "could not drop root";
    // The result travels as an exit code, so the DeviceAccess values must fit into 0 to 255 and
    // stay clear of 100.
    return static_cast<mvx::DeviceAccess>(WEXITSTATUS(status));
}

}  // namespace

TEST(ComPorts, ProbeTellsWhyADeviceCannotBeOpened) {
    Pty free, held;
    const int holder = ::open(held.name, O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // mkstemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char locked[] = "/tmp/kestro-probe-XXXXXX";
    const int lockedFd = ::mkstemp(locked);
    ASSERT_GE(lockedFd, 0);
    ::close(lockedFd);
    // Mode 0 shuts out every user but root, which is why this path is probed through ProbeAsUser
    // and is not in the table.
    ASSERT_EQ(::chmod(locked, 0), 0);
    char plain[] = "/tmp/kestro-plain-XXXXXX";
    const int plainFd = ::mkstemp(plain);
    ASSERT_GE(plainFd, 0);
    ::close(plainFd);

    struct Case {
        std::string path;
        mvx::DeviceAccess access;
    };
    const Case cases[] = {
        {free.name, mvx::DeviceAccess::Usable},
        {held.name, mvx::DeviceAccess::Busy},
        {"/nonexistent/ttyUSB0", mvx::DeviceAccess::Absent},
        {"", mvx::DeviceAccess::Absent},
        {plain, mvx::DeviceAccess::NotSerial},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvx::ProbeDevice(c.path), c.access) << c.path;
    // Starts at -1 so that ENOENT can only have been written by the probe.
    int error = -1;
    EXPECT_EQ(mvx::ProbeDevice("/nonexistent/ttyUSB0", &error), mvx::DeviceAccess::Absent);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(ProbeAsUser(locked), mvx::DeviceAccess::PermissionDenied);
    EXPECT_FALSE(mvx::CanOpenDevice(held.name));
    EXPECT_TRUE(mvx::CanOpenDevice(free.name));
    ::close(holder);
    ::unlink(locked);
    ::unlink(plain);
}
