// The report of a failed connect.

#include "comm/spfdatatypes.h"

#include "comm/deviceport.h"
#include "comm/spf_qd.h"
#include "files/comportenum.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

namespace SPF {
namespace {

struct ErrorTextEntry {
    int32_t code;  // -1: any other code
    const mvx::ResText* serial;
    const mvx::ResText* tcp;
};

const ErrorTextEntry kTexts[] = {
    {ErrCannotOpen, &apptext::ErrorE102, &apptext::ErrorE102TCP},
    {ErrNotOnline, &apptext::ErrorE105, &apptext::ErrorE105TCP},
    {ErrNoAnswer, &apptext::ErrorE103, &apptext::ErrorE103TCP},
    {ErrAddressNotAccessible, &apptext::ErrorE104, &apptext::ErrorE104TCP},
    {-1, &apptext::ErrorE109, &apptext::ErrorE109TCP},
};

// The library answers only that a COM port cannot be opened. One that
// another program holds (its exclusive mark or lock) is told apart here,
// after the failure, so that the user knows to close that program.
bool IsHeldByAnotherProgram(const DevicePort& port) {
    const int32_t number = port.GetComPortNumber();
    return number > 0 &&
           mvx::ProbeDevice(mvx::GetComPortDevicePath(static_cast<uint32_t>(number))) == mvx::DeviceAccess::Busy;
}

const mvx::ResText& TextOf(int32_t code, const DevicePort& port, bool tcp) {
    if (code == ErrCannotOpen && !tcp && IsHeldByAnotherProgram(port))
        return apptext::ErrorE102Busy;
    const auto* entry = &kTexts[0];
    while (entry->code != -1 && entry->code != code)
        ++entry;
    return tcp ? *entry->tcp : *entry->serial;
}

}  // namespace

wxString ConnectionErrorText(int32_t code, const wxString& portText) {
    DevicePort port = DevicePort::FromString(portText);
    bool tcp = port.GetTransport() == DevicePort::TransportTcp;
    wxString text = TextOf(code, port, tcp).GetText();
    // $2 first: a port name that holds "$2" must stay as it is.
    text.Replace(L"$2", wxString::Format(L"%d", code));
    text.Replace(L"$1", tcp ? port.GetIpAddress() : port.GetDisplayName());
    // A missing protocol library function or copy: when every copy is in
    // use (another connection took the last one between the test for a
    // free copy and this one's load), the user is told that limit.
    if (code == ErrMissingFunction && !port.IsDriveSupport()) {
        const wxString shortage = DescribeLibraryShortage();
        if (!shortage.empty())
            text << L"\n" << shortage;
    }
    return text;
}

void ReportConnectionError(wxWindow* parent, int32_t code, const wxString& portText) {
    if (code == 0)
        return;
    ReportError(parent, ConnectionErrorText(code, portText));
}

}  // namespace SPF
