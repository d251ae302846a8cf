/*
 * Defines the shared text objects of the port selection, each from a type word, a key and an
 * English wording. The objects only hold texts; the code that shows one has to supply the values
 * for its $ placeholders.
 */
#include "dialogs/dialogtexts.h"

namespace dlgtext {

// The ampersand marks the letter that serves as keyboard shortcut and is not displayed as such.
mvx::ResText PortType(L"SelectComPortDialog", L"type", L"&Type");
mvx::ResText PortTypeAuto(L"ComPortType", L"auto", L"Auto");
mvx::ResText PortInterface(L"SelectComPortDialog", L"interface", L"&Bluetooth");
mvx::ResText PortIpAddress(L"SelectComPortDialog", L"ipaddress", L"IP Address");
mvx::ResText PortDriveNumber(L"SelectComPortDialog", L"address", L"&Address");
mvx::ResText PortBluetooth(L"SelectComPortDialog", L"bt", L"&Bluetooth");
mvx::ResText PortBluetoothCheck(L"SelectComPortDialog", L"bth", L"Connect via bluetooth");

// $3 of the permission text is the group that owns the device: the one the
// user must join (on Debian and Ubuntu "dialout").
mvx::ResText PortPermissionDenied(L"SelectComPortDialog", L"permission denied",
                                  L"$1 ($2): permission denied. Your user is not in the group \"$3\" that may "
                                  L"open serial ports. Add it with\n    sudo usermod -aG $3 $USER\nthen log out "
                                  L"and in again.");
mvx::ResText PortBusy(L"SelectComPortDialog", L"busy", L"$1 ($2): busy, another program holds it open.");
mvx::ResText PortAbsent(L"SelectComPortDialog", L"absent", L"$1 ($2): absent, no device at this path.");
// Leaves out $1, since a port number without a device has no path to show.
mvx::ResText PortNumberAbsent(L"SelectComPortDialog", L"number absent",
                              L"$2: absent, no serial device has this number.");
mvx::ResText PortNotSerial(L"SelectComPortDialog", L"not serial", L"$1 ($2): not a serial port.");
// Here $3 is the reason the port could not be opened, whereas in the permission text it is a group
// name.
mvx::ResText PortFailed(L"SelectComPortDialog", L"failed", L"$1 ($2): cannot be opened: $3.");

}  // namespace dlgtext
