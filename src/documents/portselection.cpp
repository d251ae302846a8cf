#include "documents/portselection.h"

#include <wx/defs.h>

namespace {

SelectComPortDialogFunction g_selectComPort = nullptr;

}  // namespace

void InstallSelectComPortDialog(SelectComPortDialogFunction function) { g_selectComPort = function; }

int ShowSelectComPortDialog(wxWindow* parent, const wxString& title, const wxString& message, wxString& portText,
                            int32_t fixedType, const wxString& extraPort, bool noTcp) {
    if (!g_selectComPort)
        return wxID_CANCEL;
    return g_selectComPort(parent, title, message, portText, fixedType, extraPort, noTcp);
}
