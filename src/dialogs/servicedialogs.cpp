/*
 * Runs the service dialogs modally on the stack and hands back the ShowModal result as the
 * command's return value. The runners share one signature, although About and access level ignore
 * the document. Dialogs that work on a document go through one template, which takes the title
 * from the dialog class itself.
 */
#include "dialogs/servicedialogs.h"

#include "dialogs/aboutdialog.h"
#include "dialogs/accessleveldialog.h"
#include "dialogs/deviceactiondialog.h"
#include "dialogs/devicenamedialog.h"

#include <wx/app.h>

namespace {

wxString TitleOf(const wxString& name) {
    // Without an application object the title ends after the " : ".
    return name + " : " + (wxTheApp ? wxTheApp->GetAppDisplayName() : wxString());
}

template <typename Dialog>
int32_t RunWithDocument(InverterDocument* document, wxWindow* parent) {
    Dialog dialog(document, parent, TitleOf(Dialog::NameText()), "frame");
    return dialog.ShowModal();
}

}  // namespace

namespace servicedialogs {

int32_t RunAbout(InverterDocument*, wxWindow* parent) {
    // About gets an empty title here instead of one from TitleOf.
    AboutDialog dialog(parent, wxString(), "frame");
    return dialog.ShowModal();
}

int32_t RunAccessLevel(InverterDocument*, wxWindow* parent) {
    AccessLevelDialog dialog(parent, TitleOf(AccessLevelDialog::NameText()), "frame");
    return dialog.ShowModal();
}

int32_t RunProfinetName(InverterDocument* document, wxWindow* parent) {
    return RunWithDocument<ProfinetNameDialog>(document, parent);
}

int32_t RunBluetoothName(InverterDocument* document, wxWindow* parent) {
    return RunWithDocument<BluetoothNameDialog>(document, parent);
}

int32_t RunDeleteErrorHistory(InverterDocument* document, wxWindow* parent) {
    return RunWithDocument<DeleteErrorHistoryDialog>(document, parent);
}

int32_t RunResetEthernetip(InverterDocument* document, wxWindow* parent) {
    return RunWithDocument<EthernetipParameterResetDialog>(document, parent);
}

}  // namespace servicedialogs
