// The report of a failed connect.

#include "comm/spfdatatypes.h"

#include "comm/deviceport.h"
#include "files/restext.h"
#include "texts/reporterror.h"

namespace SPF {
namespace {

struct ErrorTextEntry {
    int32_t code;  // -1: any other code
    const wchar_t* serialKey;
    const wchar_t* serialDefault;
    const wchar_t* tcpKey;
    const wchar_t* tcpDefault;
};

const ErrorTextEntry kTexts[] = {
    {ErrCannotOpen, L"E102", L"E102 Cannot open serial port '$1'!", L"E102TCP",
     L"E102 Cannot open socket on IP address '$1'!"},
    {ErrNotOnline, L"E105", L"E105 Not online '$1'!", L"E105TCP", L"E105 Not online '$1'!"},
    {ErrNoAnswer, L"E103", L"E103 No answer received at serial port '$1'!", L"E103TCP",
     L"E103 No answer received at IP address '$1'!"},
    {ErrAddressNotAccessible, L"E104", L"E104 Address not accessible '$1'!", L"E104TCP",
     L"E104 IP address not accessible '$1'!"},
    {-1, L"E109", L"E109 Unknown error $2 at serial port '$1'!", L"E109TCP",
     L"E109 Unknown error $2 at IP address '$1'!"},
};

// The registered application text in the user's language; its English
// default while the text catalogue is not part of the program.
wxString ApplicationError(const wchar_t* key, const wchar_t* defaultText) {
    wxString text = mvx::FindResText(L"Error", L"Application", key);
    return text == wxString(L"Error|Application|") + key ? wxString(defaultText) : text;
}

}  // namespace

wxString ConnectionErrorText(int32_t code, const wxString& portText) {
    DevicePort port = DevicePort::FromString(portText);
    bool tcp = port.GetTransport() == DevicePort::TransportTcp;
    const auto* entry = &kTexts[0];
    while (entry->code != -1 && entry->code != code)
        ++entry;
    wxString text = tcp ? ApplicationError(entry->tcpKey, entry->tcpDefault)
                        : ApplicationError(entry->serialKey, entry->serialDefault);
    // $2 first: a port name that holds "$2" must stay as it is.
    text.Replace(L"$2", wxString::Format(L"%d", code));
    text.Replace(L"$1", tcp ? port.GetIpAddress() : port.GetDisplayName());
    return text;
}

void ReportConnectionError(wxWindow* parent, int32_t code, const wxString& portText) {
    if (code == 0)
        return;
    ReportError(parent, ConnectionErrorText(code, portText));
}

}  // namespace SPF
