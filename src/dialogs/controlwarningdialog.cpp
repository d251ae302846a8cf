/*
 * Shows the safety warning that precedes manual control and reports whether the user confirmed it.
 * RunControlWarningDialog runs the dialog modally and reduces its result to two ids, confirmed or
 * cancelled. The continue button starts disabled and follows the check box, and its handler tests
 * the box once more before it ends the dialog. The message can also be copied, by key or by
 * context menu, and both ways end in CopyMessage.
 */
#include "dialogs/controlwarningdialog.h"

#include "documents/commandids.h"
#include "documents/controlwarningdialog.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/toplevel.h>

namespace {

constexpr int kBorder = 10;
constexpr int kCheckId = 0;

mvx::ResText Title(L"WarnManControl", L"title", L"Manual Control");
mvx::ResText Message(L"WarnManControl", L"message",
                     L"Please make sure that no danger is caused by the drive, before activating manual control!\n\n"
                     L"- Drive settings will be changed.\n"
                     L"- The drive may be charged.\n"
                     L"- The drive may start.\n"
                     L"- External devices like brakes or braking resistors might be activated.\n"
                     L"- After switching off manual control settings are reverted. This might cause a restart of "
                     L"the drive!");
mvx::ResText Security(L"WarnManControl", L"security", L"I have read and understood the safety instructions");

class ControlWarningDialog : public wxDialog {
public:
    explicit ControlWarningDialog(wxWindow* parent)
        : wxDialog(parent, wxID_ANY, Title.GetText(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                   "dialog") {
        auto* icon = new wxStaticBitmap(this, wxID_ANY,
                                        wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX), wxDefaultPosition,
                                        wxDefaultSize, 0, "staticBitmap");
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(CreateTextSizer(Message.GetText()), 0, wxALL, kBorder);
        column->AddSpacer(20);
        m_check = new wxCheckBox(this, kCheckId, Security.GetText(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "check");
        column->Add(m_check, 0, wxALL, kBorder);

        // On a PDA-sized screen the icon stands above the text instead of beside it. It then gets
        // no bottom border, since the text below brings its own border on all sides.
        const bool small = wxSystemSettings::GetScreenType() <= wxSYS_SCREEN_PDA;
        auto* head = new wxBoxSizer(small ? wxVERTICAL : wxHORIZONTAL);
        head->Add(icon, 0, small ? (wxTOP | wxLEFT | wxRIGHT) : wxALL, kBorder);
        head->Add(column, 1, wxEXPAND);

        m_continue = new wxButton(this, ID_MANUAL_CONTROL_CONFIRMED, mvx::libtext::ButtonContinue.GetText());
        // Matches the unticked check box at the start; from then on OnCheck keeps the two in step.
        m_continue->Disable();
        auto* cancel = new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonCancel.GetText());
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(m_continue, 0, wxALL, kBorder);
        buttons->Add(cancel, 0, wxALL, kBorder);

        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(head, 1, wxEXPAND);
        top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
        SetSizerAndFit(top);
        // Escape and the close box then act as the Cancel button, so leaving the dialog that way
        // never confirms.
        SetEscapeId(wxID_CANCEL);
        // Enter alone must not confirm: Cancel is the default button.
        cancel->SetDefault();
        cancel->SetFocus();

        Bind(wxEVT_CHECKBOX, &ControlWarningDialog::OnCheck, this, kCheckId);
        Bind(wxEVT_BUTTON, &ControlWarningDialog::OnButton, this, ID_MANUAL_CONTROL_CONFIRMED);
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { CopyMessage(); }, wxID_COPY);
        Bind(wxEVT_CONTEXT_MENU, &ControlWarningDialog::OnContextMenu, this);
        // Key releases reach the focused control, not the dialog.
        for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_check),
                                 static_cast<wxWindow*>(m_continue), static_cast<wxWindow*>(cancel)})
            window->Bind(wxEVT_KEY_UP, &ControlWarningDialog::OnKeyUp, this);

        // A minimized main window is restored first, before the dialog is placed relative to its
        // parent. Without a parent the cast yields null and the step is skipped.
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(parent)); top && top->IsIconized())
            top->Iconize(false);
        mvx::AdjustDialogProportion(this);
        mvx::PlaceNearParent(this);
        mvx::SetAppIcon(this);
    }

    wxCheckBox* GetCheck() const { return m_check; }

private:
    void OnCheck(wxCommandEvent&) {
        // Runs on ticking and on unticking alike, so taking the tick back disables the button
        // again.
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(ID_MANUAL_CONTROL_CONFIRMED)))
            button->Enable(m_check->IsChecked());
    }
    void OnButton(wxCommandEvent& event) {
        // Only a ticked safety line confirms, whatever reached the button.
        if (m_check->IsChecked())
            EndModal(event.GetId());
    }
    // Bound to the dialog and to its three controls, because key events don't travel up to the
    // parent window. Only Ctrl+C without Alt or Shift copies; any other key is skipped on to its
    // normal handling.
    void OnKeyUp(wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == 'c' || key == 'C') && event.ControlDown() && !event.AltDown() && !event.ShiftDown()) {
            CopyMessage();
            return;
        }
        event.Skip();
    }
    // GTK windows have no system menu: Copy is offered on the right click.
    void OnContextMenu(wxContextMenuEvent&) {
        wxMenu menu;
        menu.Append(wxID_COPY, mvx::libtext::MenuEditCopy.GetText());
        // Returns only once the menu is closed, so the menu can live on the stack. The chosen
        // entry arrives at this dialog as a wxID_COPY menu event, which the constructor bound to
        // CopyMessage.
        PopupMenu(&menu);
    }
    void CopyMessage() {
        // If the clipboard can't be opened, nothing is copied and the user isn't told.
        if (!wxTheClipboard->Open())
            return;
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(Message.GetText()));
        wxTheClipboard->Close();
    }

    wxCheckBox* m_check = nullptr;
    wxButton* m_continue = nullptr;
};

}  // namespace

int32_t RunControlWarningDialog(wxWindow* parent) {
    ControlWarningDialog dialog(parent);
    const int answer = dialog.ShowModal();
    // Whatever ends the dialog other than the confirmation counts as Cancel, so the caller has
    // just two answers to tell apart.
    return answer == ID_MANUAL_CONTROL_CONFIRMED ? int32_t{ID_MANUAL_CONTROL_CONFIRMED} : int32_t{wxID_CANCEL};
}
