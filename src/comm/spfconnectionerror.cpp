// The report of a failed connect.

#include "comm/spfdatatypes.h"

#include "comm/deviceport.h"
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

}  // namespace

wxString ConnectionErrorText(int32_t code, const wxString& portText) {
    DevicePort port = DevicePort::FromString(portText);
    bool tcp = port.GetTransport() == DevicePort::TransportTcp;
    const auto* entry = &kTexts[0];
    while (entry->code != -1 && entry->code != code)
        ++entry;
    wxString text = (tcp ? entry->tcp : entry->serial)->GetText();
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
