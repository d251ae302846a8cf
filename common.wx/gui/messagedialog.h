#pragma once

// The program's one message box: every error, warning, question and
// confirmation goes through it, mostly through mvx::ShowError (declared in
// files/guiservices.h, served by this dialog once GuiLibraryServices are
// installed there). Its style word (the mvxMD_ bits of files/guiservices.h)
// chooses buttons, icon, escape button and a resizable details list; the
// whole message can be copied with Ctrl+C or, since GTK windows have no
// system menu, with "Copy" from the dialog's right-click menu. Every error
// box also writes its text (with its details) to the error output when it
// is shown, so that a run from a terminal or a script keeps the reason
// after the box has closed.

#include "files/guiservices.h"
#include "files/restext.h"

#include <cstdint>

#include <wx/dialog.h>

class wxStaticBitmap;
class wxListCtrl;

namespace mvx {

// The library's shared texts: the caption of every error box ($1 the
// program's display name) and the two internal-error reports.
extern ResText ErrorCaptionText;
extern ResTextError SoftwareInternalError;     // $1 source file, $2 line
extern ResTextError SoftwareDefaultCaseError;  // $1 value, $2 source file, $3 line

class MessageDialog : public wxDialog {
public:
    // Standard buttons chosen by the style word.
    MessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style);
    // Up to four buttons of the caller; a pair with id 0 or an empty label
    // makes none.
    MessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style, int32_t id1,
                  const wxString& label1, int32_t id2, const wxString& label2, int32_t id3 = 0,
                  const wxString& label3 = wxString(), int32_t id4 = 0, const wxString& label4 = wxString());

    // Adds the details list (null does nothing) and appends the details to
    // the copied message; call before ShowModal.
    void SetDetails(const wxArrayString* details);
    // Modal over its parent's top-level window (the application's top
    // window without a parent), and in front of it whenever that window
    // is activated while the box is open.
    int ShowModal() override;
    void CopyToClipboard();

    static long GetWindowStyle(uint32_t style);

    const wxString& GetMessage() const { return m_message; }
    uint32_t GetStyle() const { return m_style; }
    wxStaticBitmap* GetHelpPicture() const { return m_helpPicture; }
    wxListCtrl* GetDetailsList() const { return m_details; }

    void OnKeyUp(wxKeyEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    void OnButton(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnOwnerActivate(wxActivateEvent& event);
    void BuildHead(wxSizer* column);
    void AddButton(wxSizer* row, int32_t id, const wxString& label);
    void AddHelpPicture(wxSizer* column);
    void Finish(wxSizer* column, wxSizer* buttons);

    wxString m_message;
    // The message and its details as the error output gets them.
    wxString m_errorLine;
    uint32_t m_style = 0;
    wxStaticBitmap* m_helpPicture = nullptr;
    int32_t m_customIds[4] = {0, 0, 0, 0};
    wxListCtrl* m_details = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// "Error - " and the program's display name, in the current language.
wxString GetErrorCaption();

// Whether a box of standard buttons with this caption and style reports
// an error: it has the error icon or the error caption, or it warns and
// asks nothing (no Yes, No or Cancel to choose). A box with buttons of the
// caller's reports one by the error icon or caption alone.
bool IsErrorBox(const wxString& caption, uint32_t style);
// The error output's line of an error box: the message, then each detail
// on a line of its own. The box writes it itself when it is shown; a box
// that is answered without being shown writes it with this.
void WriteErrorBoxText(const wxString& message, const wxArrayString* details = nullptr);

int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style);
int ShowMessageWithButton(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                          int32_t id, const wxString& label);
int ShowMessageOkAbort(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                       const wxString& okLabel, const wxString& abortLabel);
int ShowMessageSaveAbort(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                         const wxString& saveLabel, int32_t secondId, const wxString& secondLabel,
                         const wxString& abortLabel);
int ShowMessageWithButtons(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                           int32_t id1, const wxString& label1, int32_t id2, const wxString& label2, int32_t id3,
                           const wxString& label3, int32_t id4, const wxString& label4);

namespace detail {
// The error box behind mvx::ShowError.
int ShowErrorImpl(wxWindow* parent, const wxString& message, const wxArrayString* details, long style);
}  // namespace detail

}  // namespace mvx
