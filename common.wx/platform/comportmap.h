#pragma once

// Maps the port numbers users see ("COMn") to serial device paths. Plain C++
// without the toolkit, because the protocol library compiles this file too
// and must link nothing but the system.
//
// Numbering: the serial devices present are numbered from 1 in a stable
// order: real /dev/ttyS* ports, then /dev/ttyUSB*, /dev/ttyACM* and
// /dev/rfcomm*, each kind by its number. An environment variable
// KESTRO_COM<n> (for example KESTRO_COM7=/dev/pts/3) maps the number n to
// any path and takes precedence over the numbering.

#include <cstdint>
#include <string>
#include <vector>

namespace comportmap {

struct PortEntry {
    uint32_t number;   // n of "COMn", from 1
    std::string path;  // device path
};

// The device path of COMn; empty when no device has that number.
std::string DevicePath(uint32_t number);

// All numbered ports in ascending number order.
std::vector<PortEntry> ListPorts();

// The same, looking for devices in devDir and for the ttyS* port types in
// sysTtyDir (normally "/dev" and "/sys/class/tty"); for tests.
std::vector<PortEntry> ListPortsUnder(const std::string& devDir, const std::string& sysTtyDir);

// The number of the device at this path, links on either side resolved
// (a /dev/serial/by-id name finds its ttyUSB port); the first number in
// ascending order when two name the same device, 0 when none does.
uint32_t NumberOfDevice(const std::string& path);

// "COM" and the number in decimal.
std::string PortName(uint32_t number);

}  // namespace comportmap
