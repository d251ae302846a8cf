#pragma once

// The user texts of the commissioning and service dialogs. Type word,
// domain and key are what the text tables translate; they stay exactly as
// they are.

#include "files/restext.h"

namespace dlgtext {

// Port selection: row labels, type entries and the Bluetooth check box
extern mvx::ResText PortType;
extern mvx::ResText PortTypeAuto;
extern mvx::ResText PortInterface;
extern mvx::ResText PortIpAddress;
extern mvx::ResText PortDriveNumber;
extern mvx::ResText PortBluetooth;
extern mvx::ResText PortBluetoothCheck;

// Port selection: why a serial port cannot be used. $1 is the device path,
// $2 the port name ("COM3"), $3 the detail.
extern mvx::ResText PortPermissionDenied;
extern mvx::ResText PortBusy;
extern mvx::ResText PortAbsent;
extern mvx::ResText PortNumberAbsent;
extern mvx::ResText PortNotSerial;
extern mvx::ResText PortFailed;

}  // namespace dlgtext
