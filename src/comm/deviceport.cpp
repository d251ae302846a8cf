/*
 * Converts a DevicePort to and from its text form and reads numbers out of its parts. FromString
 * finds the scheme first and then cuts out the address and the optional parts; ToString writes
 * them back in one fixed order, which matters because ports are compared by their text. A text
 * without a known scheme is kept whole as the address, so it comes back unchanged.
 */
#include "comm/deviceport.h"

#include "texts/defaultcase.h"

#include <limits>

const wchar_t* const DevicePort::kSchemeSerialAuto = L"serial.auto";
const wchar_t* const DevicePort::kSchemeSerialSpf = L"serial.spf";
const wchar_t* const DevicePort::kSchemeTcpSpf = L"tcp.spf";
const wchar_t* const DevicePort::kSchemeDriveSupport = L"serial.drivesupport";
const wchar_t* const DevicePort::kSchemeSimulator = L"simulator.spf";
const wchar_t* const DevicePort::kBluetooth = L"bluetooth";

namespace {

// The text before the first of the given characters (the whole text when
// it holds none of it).
wxString CutAt(const wxString& text, wchar_t c) {
    size_t at = text.find(c);
    return at == wxString::npos ? text : text.substr(0, at);
}

// A whole, non-negative decimal number that fits 32 bits.
bool ParseDecimal(const wxString& text, int32_t& value) {
    if (text.empty())
        return false;
    // Adding up in 64 bits and testing after each digit keeps v from overflowing, however long the
    // text: 2147483647 passes, 2147483648 is refused. On failure value is left untouched.
    int64_t v = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int32_t>::max())
            return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

}  // namespace

DevicePort::DevicePort(int32_t type, const wxString& address, const wxString& name, const wxString& speed,
                       const wxString& ipAddress)
    : m_type(type), m_address(address), m_name(name), m_speed(speed), m_ipAddress(ipAddress) {}

DevicePort DevicePort::FromString(const wxString& text) {
    DevicePort port;
    size_t colon = text.find(L':');
    if (colon == wxString::npos) {
        port.m_address = text;
        return port;
    }
    wxString scheme = text.substr(0, colon);
    if (scheme == kSchemeSerialAuto) {
        port.m_type = TypeSerialAuto;
    } else if (scheme == kSchemeSerialSpf) {
        port.m_type = TypeSpf;
    } else if (scheme == kSchemeTcpSpf) {
        port.m_type = TypeSpf;
        port.m_transport = TransportTcp;
    } else if (scheme == kSchemeDriveSupport) {
        port.m_type = TypeDriveSupport;
    } else if (scheme == kSchemeSimulator) {
        port.m_type = TypeSimulator;
    } else {
        // A path such as C:\data also holds a colon; its scheme "C" is unknown, so the whole text
        // becomes the address, colon included.
        port.m_address = text;
        return port;
    }
    // The nested cuts end the address at whichever separator comes first: serial.spf:COM3|38400
    // leaves COM3.
    port.m_address = CutAt(CutAt(CutAt(CutAt(text.substr(colon + 1), L'['), L'|'), L'#'), L'?');
    // The optional parts are looked for in the whole text, as they always
    // have been, so texts written by older versions read the same.
    size_t open = text.find(L'[');
    if (open != wxString::npos)
        port.m_name = CutAt(text.substr(open + 1), L']');
    size_t bar = text.find(L'|');
    if (bar != wxString::npos)
        port.m_speed = CutAt(CutAt(text.substr(bar + 1), L'#'), L'?');
    port.m_bluetooth = text.find(wxString(L"#") + kBluetooth) != wxString::npos;
    size_t question = text.find(L'?');
    if (question != wxString::npos)
        port.m_ipAddress = text.substr(question + 1);
    return port;
}

wxString DevicePort::ToString() const {
    // Without a type there is no scheme to write, so name, speed and the other parts are left out.
    if (m_type == TypeNone)
        return m_address;
    wxString text;
    switch (m_type) {
    case TypeSerialAuto:
        text = kSchemeSerialAuto;
        break;
    case TypeSpf:
        text = m_transport == TransportTcp ? kSchemeTcpSpf : kSchemeSerialSpf;
        break;
    case TypeDriveSupport:
        text = kSchemeDriveSupport;
        break;
    case TypeSimulator:
        text = kSchemeSimulator;
        break;
    default:
        // SetType and the constructor accept any int32_t, so this can be reached. The text then
        // starts with the colon, and FromString would read it as a plain address.
        ShowDefaultCaseError(m_type, L"deviceport", __LINE__);
        break;
    }
    text << L":" << m_address;
    if (!m_name.empty())
        text << L"[" << m_name << L"]";
    if (!m_speed.empty())
        text << L"|" << m_speed;
    if (m_bluetooth)
        text << L"#" << kBluetooth;
    if (!m_ipAddress.empty())
        text << L"?" << m_ipAddress;
    return text;
}

wxString DevicePort::GetDisplayName() const {
    return m_name.empty() ? m_address : m_address + L"[" + m_name + L"]";
}

int32_t DevicePort::GetComPortNumber() const {
    size_t n = m_address.length();
    // More than three characters are required, which also keeps the index n - 2 valid. The prefix
    // itself is not checked, and COM123 gives 23.
    if (n <= 3 || !IsDigit(m_address[n - 1]))
        return 0;
    int32_t last = m_address[n - 1] - '0';
    if (IsDigit(m_address[n - 2]))
        return (m_address[n - 2] - '0') * 10 + last;
    return last;
}

int32_t DevicePort::GetBaudRate(int32_t defaultRate) const {
    // Needs no initial value: ParseDecimal sets it whenever it answers true, and it is read only
    // then. A speed of "0" is a valid number and gives 0, not the default.
    int32_t rate;
    return ParseDecimal(m_speed, rate) ? rate : defaultRate;
}

int32_t DevicePort::GetDriveNumber() const {
    int32_t number;
    return ParseDecimal(m_name, number) ? number : 1;
}

// Kept as text, the form ToString writes and GetBaudRate parses. A negative rate would keep its
// sign and so read back as the default.
void DevicePort::SetSpeed(int32_t baudRate) { m_speed = wxString::Format(L"%d", baudRate); }
