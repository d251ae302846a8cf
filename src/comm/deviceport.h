#pragma once

// The name of one device connection and its link settings. Its text form
// travels through the program (dialogs, document paths, the communication
// thread):
//   scheme ":" address ["[" name "]"] ["|" speed] ["#bluetooth"] ["?" IP address]
// e.g. serial.spf:COM3|38400, tcp.spf:COM1?192.168.0.20. A text without a
// known scheme is a plain address (a file path, say) of type 0.

#include <wx/string.h>

#include <cstdint>

class DevicePort {
public:
    enum DeviceType : int32_t {
        TypeNone = 0,
        TypeSerialAuto = 1,    // "serial.auto"
        TypeSpf = 2,           // "serial.spf" (transport 0) or "tcp.spf" (transport 1)
        TypeDriveSupport = 3,  // "serial.drivesupport"
        TypeSimulator = 4,     // "simulator.spf"
    };
    enum Transport : int32_t { TransportSerial = 0, TransportTcp = 1 };

    static const wchar_t* const kSchemeSerialAuto;
    static const wchar_t* const kSchemeSerialSpf;
    static const wchar_t* const kSchemeTcpSpf;
    static const wchar_t* const kSchemeDriveSupport;
    static const wchar_t* const kSchemeSimulator;
    static const wchar_t* const kBluetooth;

    DevicePort() = default;
    DevicePort(int32_t type, const wxString& address, const wxString& name, const wxString& speed,
               const wxString& ipAddress);

    static DevicePort FromString(const wxString& text);
    void SetFromString(const wxString& text) { *this = FromString(text); }
    void Clear() { *this = DevicePort(); }

    wxString ToString() const;
    wxString GetDisplayName() const;
    wxString GetAddress() const { return m_address; }
    wxString GetIpAddress() const { return m_ipAddress; }
    wxString GetName() const { return m_name; }
    wxString GetSpeed() const { return m_speed; }
    int32_t GetType() const { return m_type; }
    int32_t GetTransport() const { return m_transport; }

    bool IsValid() const { return m_type != TypeNone; }
    bool IsSerialAuto() const { return m_type == TypeSerialAuto; }
    bool IsSpf() const { return m_type == TypeSpf; }
    bool IsDriveSupport() const { return m_type == TypeDriveSupport; }
    bool IsSimulator() const { return m_type == TypeSimulator; }
    bool IsBluetooth() const { return m_bluetooth; }

    // The number at the end of the address: COM3 gives 3, COM12 12; only the
    // last two digits count. 0 when there is none.
    int32_t GetComPortNumber() const;
    // The speed as a decimal number, or the default when it is empty or not
    // a whole decimal number.
    int32_t GetBaudRate(int32_t defaultRate) const;
    // The name as a decimal number (second-family drive number), else 1.
    int32_t GetDriveNumber() const;

    void SetType(int32_t type) { m_type = type; }
    void SetTransport(int32_t transport) { m_transport = transport; }
    void SetBluetooth(bool bluetooth) { m_bluetooth = bluetooth; }
    void SetIpAddress(const wxString& ipAddress) { m_ipAddress = ipAddress; }
    void SetSpeed(int32_t baudRate);

    // Two ports are the same port when their text forms are equal.
    bool operator==(const DevicePort& other) const { return ToString() == other.ToString(); }
    bool operator!=(const DevicePort& other) const { return !(*this == other); }

private:
    int32_t m_type = TypeNone;
    int32_t m_transport = TransportSerial;
    wxString m_address;
    wxString m_name;
    wxString m_speed;
    bool m_bluetooth = false;
    wxString m_ipAddress;
};
