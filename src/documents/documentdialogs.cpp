#include "documents/documentdialogs.h"

#include "documents/documenttexts.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"

#include <wx/defs.h>

namespace {

int32_t AskPlainly(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent, const wxString&) {
    wxArrayString captions;
    for (uint32_t id : ids)
        captions.Add(document.GetParameterCaption(id));
    const int answer = mvx::ShowError(parent, doctext::DataSetsDifferQuestion.GetText(), &captions,
                                      mvx::mvxMD_ICON_QUESTION | mvx::mvxMD_OK | mvx::mvxMD_CANCEL |
                                          mvx::mvxMD_ESCAPE_BUTTON2 | mvx::mvxMD_DETAILS);
    return answer == wxID_OK ? wxID_OK : wxID_CANCEL;
}

DifferentParameterValuesDialogFunction g_dialog = AskPlainly;

}  // namespace

void InstallDifferentParameterValuesDialog(DifferentParameterValuesDialogFunction dialog) {
    g_dialog = dialog ? dialog : AskPlainly;
}

int32_t ShowDifferentParameterValuesDialog(InverterDocument& document, const mvx::IdList& ids, wxWindow* parent,
                                           const wxString& windowName) {
    return g_dialog(document, ids, parent, windowName);
}
