/*
 * Keeps the installed dialog functions in two structs local to this file and hands them out by
 * reference. An install call overwrites the whole struct, so a reference fetched earlier sees the
 * new functions. The question about differing data sets goes through a wrapper that falls back on
 * a plain message box.
 */
#include "documents/documentdialogs.h"

#include "documents/documenttexts.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"

#include <wx/defs.h>

namespace {

// The captions fill the details of the box. Whatever answer is not OK becomes Cancel, so callers
// need to test for wxID_OK alone.
int32_t AskPlainly(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent, const wxString&) {
    wxArrayString captions;
    for (uint32_t id : ids)
        captions.Add(document.GetParameterCaption(id));
    const int answer = mvx::ShowError(parent, doctext::DataSetsDifferQuestion.GetText(), &captions,
                                      mvx::mvxMD_ICON_QUESTION | mvx::mvxMD_OK | mvx::mvxMD_CANCEL |
                                          mvx::mvxMD_ESCAPE_BUTTON2 | mvx::mvxMD_DETAILS);
    return answer == wxID_OK ? wxID_OK : wxID_CANCEL;
}

DocumentDialogs g_dialogs;
TransferDialogs g_transferDialogs;

}  // namespace

void InstallDocumentDialogs(const DocumentDialogs& dialogs) { g_dialogs = dialogs; }

const DocumentDialogs& GetDocumentDialogs() { return g_dialogs; }

void InstallTransferDialogs(const TransferDialogs& dialogs) { g_transferDialogs = dialogs; }

const TransferDialogs& GetTransferDialogs() { return g_transferDialogs; }

int32_t ShowDifferentParameterValuesDialog(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent,
                                           const wxString& windowName) {
    const DifferentParameterValuesDialogFunction dialog = g_dialogs.differentParameterValues;
    return (dialog ? dialog : AskPlainly)(document, ids, parent, windowName);
}
