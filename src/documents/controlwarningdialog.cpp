/*
 * Asks the user to confirm manual control, through the dialog set in GetDocumentDialogs or, when
 * none is set, through a Yes/No warning box.
 */
#include "documents/controlwarningdialog.h"

#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "files/guiservices.h"
#include "files/restext.h"

#include <wx/defs.h>

namespace {

// Warning icon, Yes and No, No the escape button and the one with the
// focus: Enter alone does not confirm.
constexpr long kWarningStyle =
    mvx::mvxMD_ICON_WARNING | mvx::mvxMD_YES | mvx::mvxMD_NO | mvx::mvxMD_ESCAPE_BUTTON2 | mvx::mvxMD_FOCUS_NO;

mvx::ResText WarningTitle(L"ControlWarning", L"title", L"Manual control");
mvx::ResText WarningText(L"ControlWarning", L"text",
                         L"The PC is about to take manual control of the drive.\n"
                         L"The motor may start, stop or change its speed at once.\n"
                         L"Make sure that this is safe for people and machine.\n\n"
                         L"Take manual control?");

int32_t StandIn(wxWindow* parent) {
    // Yes is turned into ID_MANUAL_CONTROL_CONFIRMED so that callers compare with one code,
    // whichever dialog ran. Other answers pass through unchanged and must be read as a refusal.
    const int answer = mvx::ShowMessage(WarningText.GetText(), parent, WarningTitle.GetText(), kWarningStyle);
    return answer == wxID_YES ? ID_MANUAL_CONTROL_CONFIRMED : answer;
}

}  // namespace

int32_t ShowControlWarningDialog(wxWindow* parent) {
    const ControlWarningDialogFunction dialog = GetDocumentDialogs().controlWarning;
    return dialog ? dialog(parent) : StandIn(parent);
}
