/*
 * Forwards a port choice to the dialog function installed at the moment of the call, and leaves
 * portText untouched when there is none.
 */
#include "documents/portselection.h"

#include "documents/documentdialogs.h"

#include <wx/defs.h>

int ShowSelectComPortDialog(wxWindow* parent, const wxString& title, const wxString& message, wxString& portText,
                            int32_t fixedType, const wxString& extraPort, bool noTcp) {
    const SelectComPortDialogFunction dialog = GetDocumentDialogs().selectComPort;
    if (!dialog)
        return wxID_CANCEL;
    return dialog(parent, title, message, portText, fixedType, extraPort, noTcp);
}
