/*
 * Builds and runs the modal message box and decides which boxes count as errors. A constructor
 * turns the style word, or the caller's ids and labels, into a column of icon with text, optional
 * picture and button row, and Finish sizes and places the window. SetDetails may then slip a list
 * into that finished column, so it comes between construction and ShowModal. ShowModal writes an
 * error's text to the error output, watches the owner window while the box is open, and returns
 * the id that a button handler passed to EndModal. The free functions wrap this sequence around a
 * dialog that lives for one call.
 */
#include "gui/messagedialog.h"

#include "files/filehelpers.h"
#include "files/libtexts.h"
#include "gui/consolelog.h"
#include "gui/guiutils.h"
#include "gui/windowhelpers.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stdpaths.h>
#include <wx/weakref.h>

namespace mvx {

ResText ErrorCaptionText(L"ErrorMessage", L"Title", L"Error - $1");
ResTextError SoftwareInternalError(L"Application", L"SW.Internal",
                                   L"E99999 Software: Internal error encountered, \nin file \n'$1' \nat line $2");
ResTextError SoftwareDefaultCaseError(
    L"Application", L"SW.DefaultCase",
    L"E99998 Software: Unexpected default case encountered, \nvalue=$1 in file \n'$2' \nat line $3");

namespace {

// Masks out the icon part of the style word, which is compared as a whole, so just one of these
// bits should be set.
constexpr uint32_t kIconMask = mvxMD_ICON_WARNING | mvxMD_ICON_ERROR | mvxMD_ICON_QUESTION | mvxMD_ICON_INFORMATION;
constexpr uint32_t kEscapeMask = mvxMD_ESCAPE_BUTTON1 | mvxMD_ESCAPE_BUTTON2 | mvxMD_ESCAPE_BUTTON3 | mvxMD_ESCAPE_BUTTON4;
constexpr uint32_t kCloseBoxButtons = mvxMD_OK | mvxMD_CANCEL | mvxMD_CLOSE;
constexpr long kBaseStyle = wxCAPTION | wxSYSTEM_MENU;
// The standard buttons with which a box asks for a choice rather than
// reports.
constexpr uint32_t kChoiceButtons = mvxMD_CANCEL | mvxMD_YES | mvxMD_NO | mvxMD_YES_TO_ALL | mvxMD_NO_TO_ALL;

// Tells the two constructors' boxes apart when one is shown. The style bits of a box with its own
// buttons don't say whether it offers a choice, so a mere warning there isn't taken for an error.
bool HasCustomButtons(const int32_t ids[4]) { return ids[0] != 0 || ids[1] != 0 || ids[2] != 0 || ids[3] != 0; }

// Said by the box itself, whatever it asks.
bool ReportsError(const wxString& caption, uint32_t style) {
    return (style & mvxMD_ICON_ERROR) || caption == GetErrorCaption();
}

// Message "A" with details "x" and "y" gives three lines: A, x, y. Without details it is the
// message alone, and no line break is added at the end.
wxString ErrorLineOf(const wxString& message, const wxArrayString* details) {
    wxString line = message;
    if (details)
        for (const wxString& detail : *details)
            line << "\n" << detail;
    return line;
}

// Ties a style bit to the button id that ShowModal returns for it and to the button's label. The
// label is held by reference and its text is fetched only when a dialog is built.
struct StandardButton {
    uint32_t bit;
    int32_t id;
    const ResTextButton& label;
};

// The order of this table is the order of the buttons from left to right, whatever the order of
// the bits in the style word.
const StandardButton kStandardButtons[] = {
    {mvxMD_OK, wxID_OK, libtext::ButtonOk},
    {mvxMD_CANCEL, wxID_CANCEL, libtext::ButtonCancel},
    {mvxMD_YES, wxID_YES, libtext::ButtonYes},
    {mvxMD_NO, wxID_NO, libtext::ButtonNo},
    {mvxMD_YES_TO_ALL, wxID_YESTOALL, libtext::ButtonYesToAll},
    {mvxMD_NO_TO_ALL, wxID_NOTOALL, libtext::ButtonNoToAll},
    {mvxMD_ABORT, wxID_ABORT, libtext::ButtonAbort},
    {mvxMD_RETRY, wxID_RETRY, libtext::ButtonRetry},
    {mvxMD_IGNORE, wxID_IGNORE, libtext::ButtonIgnore},
    {mvxMD_CLOSE, wxID_CLOSE, libtext::ButtonClose},
};

// Entry i belongs to button i of the caller, that is to m_customIds[i]; the two must stay in step.
const uint32_t kEscapeBits[4] = {mvxMD_ESCAPE_BUTTON1, mvxMD_ESCAPE_BUTTON2, mvxMD_ESCAPE_BUTTON3,
                                 mvxMD_ESCAPE_BUTTON4};

// The window gets a close box only if there is an answer for it: a button marked as escape button,
// or one with the id wxID_CANCEL. Otherwise the user has to press one of the buttons.
long CustomWindowStyle(uint32_t style, const int32_t ids[4]) {
    bool closable = (style & kEscapeMask) != 0;
    for (int i = 0; i < 4; ++i)
        closable = closable || ids[i] == wxID_CANCEL;
    return closable ? (kBaseStyle | wxCLOSE_BOX) : kBaseStyle;
}

wxBitmap IconBitmap(uint32_t style) {
    wxArtID art;
    switch (style & kIconMask) {
    case mvxMD_ICON_WARNING: art = wxART_WARNING; break;
    case mvxMD_ICON_ERROR: art = wxART_ERROR; break;
    case mvxMD_ICON_QUESTION: art = wxART_QUESTION; break;
    case mvxMD_ICON_INFORMATION: art = wxART_INFORMATION; break;
    default: return wxBitmap();  // no single icon bit: an empty picture
    }
    wxIcon icon = wxArtProvider::GetIcon(art, wxART_MESSAGE_BOX);
    wxBitmap bitmap;
    // The art provider may have no such icon; the bitmap then stays empty.
    if (icon.IsOk())
        bitmap.CopyFromIcon(icon);
    return bitmap;
}

}  // namespace

// OnCopy is reached from the popup menu that OnContextMenu opens, whose choice arrives here as a
// menu event.
wxBEGIN_EVENT_TABLE(MessageDialog, wxDialog)
    EVT_KEY_UP(MessageDialog::OnKeyUp)
    EVT_MENU(wxID_COPY, MessageDialog::OnCopy)
wxEND_EVENT_TABLE()

long MessageDialog::GetWindowStyle(uint32_t style) {
    long result = kBaseStyle;
    // A box with just Yes and No gets no close box, so it can't be dismissed from the title bar
    // without an answer.
    if (style & kCloseBoxButtons)
        result |= wxCLOSE_BOX;
    // Only a box with a details list has something that gains from more room.
    if (style & mvxMD_DETAILS)
        result |= wxRESIZE_BORDER;
    return result;
}

// GetWindowStyle is static, so it can be called here for the base class before the dialog's own
// members exist.
MessageDialog::MessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, GetWindowStyle(style), "dialog"),
      m_message(message),
      m_errorLine(message),
      m_style(style) {
    // GTK windows have no system menu to put "Copy" in; it is offered in the
    // dialog's right-click menu instead.
    Bind(wxEVT_CONTEXT_MENU, &MessageDialog::OnContextMenu, this);

    auto* column = new wxBoxSizer(wxVERTICAL);
    BuildHead(column);
    // Messages that begin with E103 and don't mention "IP" anywhere, in that exact spelling, get
    // an extra help picture below the text.
    if (message.StartsWith("E103") && !message.Contains("IP"))
        AddHelpPicture(column);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const StandardButton& b : kStandardButtons) {
        if (!(style & b.bit))
            continue;
        AddButton(buttons, b.id, b.label.GetText());
        switch (b.bit) {
        case mvxMD_OK:
            // Without a Cancel button, a wxID_CANCEL event still ends the box, with wxID_CANCEL as
            // its result. With one, the Cancel case below binds its own handler.
            if (!(style & mvxMD_CANCEL))
                Bind(wxEVT_BUTTON, &MessageDialog::OnButton, this, wxID_CANCEL);
            break;
        // AddButton has just bound OnButton to the same id. Handlers bound later are tried first,
        // so OnCancel takes the event.
        case mvxMD_CANCEL: Bind(wxEVT_BUTTON, &MessageDialog::OnCancel, this, wxID_CANCEL); break;
        case mvxMD_NO:
            // The button exists by now because AddButton ran just before the switch; moved ahead
            // of it, the lookup would find nothing.
            if (style & mvxMD_FOCUS_NO)
                FindWindow(wxID_NO)->SetFocus();
            break;
        case mvxMD_CLOSE:
            // OK and Cancel see to wxID_CANCEL themselves, so Close does it only when neither is
            // present. Escape is directed to the Close button in any case.
            if (!(style & (mvxMD_OK | mvxMD_CANCEL)))
                Bind(wxEVT_BUTTON, &MessageDialog::OnButton, this, wxID_CANCEL);
            SetEscapeId(wxID_CLOSE);
            break;
        default: break;
        }
    }
    Finish(column, buttons);
}

// The base class is default-constructed and the window made by Create in the body, because the
// window style depends on m_customIds, which must be filled first.
MessageDialog::MessageDialog(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                             int32_t id1, const wxString& label1, int32_t id2, const wxString& label2, int32_t id3,
                             const wxString& label3, int32_t id4, const wxString& label4)
    : m_message(message), m_errorLine(message), m_style(style), m_customIds{id1, id2, id3, id4} {
    Create(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, CustomWindowStyle(style, m_customIds),
           "dialog");
    auto* column = new wxBoxSizer(wxVERTICAL);
    BuildHead(column);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const wxString* labels[4] = {&label1, &label2, &label3, &label4};
    for (int i = 0; i < 4; ++i) {
        // A skipped pair leaves no gap, and the later buttons keep their own index and so their
        // own escape bit.
        if (m_customIds[i] == 0 || labels[i]->empty())
            continue;
        AddButton(buttons, m_customIds[i], *labels[i]);
        // Escape and the close box then act like a click on this button, so the box returns its
        // id.
        if (style & kEscapeBits[i])
            SetEscapeId(m_customIds[i]);
    }
    if (style & kEscapeMask)
        Bind(wxEVT_BUTTON, &MessageDialog::OnCancel, this, wxID_CANCEL);
    Finish(column, buttons);
}

void MessageDialog::BuildHead(wxSizer* column) {
    // On a screen of PDA size or smaller the icon goes above the text, which leaves the text the
    // full width; otherwise it stands to its left.
    const bool smallScreen = wxSystemSettings::GetScreenType() <= wxSYS_SCREEN_PDA;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (m_style & kIconMask) {
        auto* icon = new wxStaticBitmap(this, wxID_ANY, IconBitmap(m_style), wxDefaultPosition, wxDefaultSize, 0,
                                        "staticBitmap");
        if (smallScreen)
            column->Add(icon, 0, wxLEFT | wxRIGHT | wxTOP, 10);
        else
            row->Add(icon, 0, wxALIGN_CENTER_VERTICAL);
    }
    row->Add(CreateTextSizer(m_message), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 10);
}

// The picture is an extra: if the file is missing or can't be read, the dialog is built without it
// and GetHelpPicture stays null.
void MessageDialog::AddHelpPicture(wxSizer* column) {
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    wxFileName path = CombineFileNames(wxFileName(exe.GetPath(), wxString()), wxFileName("resources/mmifaq.png"));
    if (!path.FileExists())
        return;
    wxLogNull quiet;  // an unreadable picture just leaves the dialog without it
    wxImage image;
    if (!image.LoadFile(path.GetFullPath(), wxBITMAP_TYPE_ANY) || !image.IsOk())
        return;
    m_helpPicture =
        new wxStaticBitmap(this, wxID_ANY, wxBitmap(image), wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    column->Add(m_helpPicture, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 10);
}

void MessageDialog::AddButton(wxSizer* row, int32_t id, const wxString& label) {
    auto* button = new wxButton(this, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    row->Add(button, 0, wxALL, 10);
    Bind(wxEVT_BUTTON, &MessageDialog::OnButton, this, id);
    // Key events don't travel up from a control to its parent, and a button normally has the
    // focus, so Ctrl+C is caught on each button as well as on the dialog.
    button->Bind(wxEVT_KEY_UP, &MessageDialog::OnKeyUp, this);
}

// The last step of both constructors, once all children exist. The size is settled before the
// window is placed near its parent, since a later change of size would shift it off that place.
void MessageDialog::Finish(wxSizer* column, wxSizer* buttons) {
    column->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    SetAutoLayout(true);
    SetSizer(column);
    column->SetSizeHints(this);
    column->Fit(this);
    AdjustDialogProportion(this);
    detail::PlaceNearParentImpl(this);
    detail::SetAppIconImpl(this);
}

// Keeps two texts with different layouts. Message "M" with details "a" and "b" is copied as M, an
// empty line, a, b and a final line break, while the error output gets M, a, b without the empty
// line. Each call adds another list, so call it once per dialog.
void MessageDialog::SetDetails(const wxArrayString* details) {
    if (!details)
        return;
    m_message << "\n\n";
    // The one column has no heading: GTK would show its empty heading as
    // an empty first row above the details.
    m_details = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(500, 300), wxLC_REPORT | wxLC_NO_HEADER,
                               wxDefaultValidator, "listCtrl");
    m_details->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT);
    // Wider than the list itself, so that long lines can be scrolled sideways instead of being cut
    // off at the 500 pixels of the window.
    m_details->SetColumnWidth(0, 1024);
    long row = 0;
    for (const wxString& line : *details) {
        m_details->InsertItem(row++, line);
        m_message << line << "\n";
    }
    m_errorLine = ErrorLineOf(m_errorLine, details);
    if (wxSizer* sizer = GetSizer()) {
        // Expanding already centres; the toolkit refuses the two together.
        sizer->Insert(1, m_details, 1, wxEXPAND | wxALL, 10);
        // Finish has already fitted the window without the list, so the layout and the minimum
        // size are worked out again.
        sizer->Layout();
        sizer->SetSizeHints(this);
    }
}

// The error text is written before the box opens, so it is there even while the box waits for an
// answer. The call returns only after EndModal.
int MessageDialog::ShowModal() {
    // Here, where every box passes, so that no caller can forget it.
    if (HasCustomButtons(m_customIds) ? ReportsError(GetTitle(), m_style) : IsErrorBox(GetTitle(), m_style))
        ConsoleLog::WriteError(m_errorLine);
    // At start-up the box may be mapped before the window manager has
    // taken on the main window it belongs to; the main window then comes
    // up above it and takes the activation, and the user sees a window
    // that ignores every click. The owner's activation hands it back here.
    wxWindow* owner = GetParent() ? wxGetTopLevelParent(GetParent()) : wxTheApp->GetTopWindow();
    // Without a parent, the application's top window can turn out to be this very dialog, which
    // must not watch itself.
    if (owner == this)
        owner = nullptr;
    // Events go on being handled while the box is open, so the owner may be destroyed meanwhile.
    // The weak reference then turns null and the Unbind below is skipped.
    wxWeakRef<wxWindow> watched(owner);
    if (owner)
        owner->Bind(wxEVT_ACTIVATE, &MessageDialog::OnOwnerActivate, this);
    const int result = wxDialog::ShowModal();
    // The handler points to this dialog, which may be gone soon after the return; left bound, the
    // owner's next activation would call into a dead object.
    if (watched)
        watched->Unbind(wxEVT_ACTIVATE, &MessageDialog::OnOwnerActivate, this);
    return result;
}

// Skip lets the owner handle its activation as usual. Losing the activation is ignored; only
// gaining it brings the box to the front.
void MessageDialog::OnOwnerActivate(wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive() && IsModal())
        Raise();
}

void MessageDialog::CopyToClipboard() { SetClipboardText(m_message); }

void MessageDialog::OnKeyUp(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    // Exactly Ctrl+C, without Alt or Shift. Other keys are skipped so that their usual handling
    // goes on.
    if (IsEnabled() && (code == 'c' || code == 'C') && event.ControlDown() && !event.AltDown() && !event.ShiftDown())
        CopyToClipboard();
    else
        event.Skip();
}

void MessageDialog::OnCopy(wxCommandEvent&) { CopyToClipboard(); }

void MessageDialog::OnContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(wxID_COPY, libtext::MenuEditCopy.GetText());
    // PopupMenu returns only after the menu has closed, so a menu on the stack lives long enough.
    PopupMenu(&menu);
}

// Answers a wxID_CANCEL event. A real Cancel button wins; otherwise the result is the id of the
// first button marked for escape. With ids wxID_SAVE and wxID_ABORT and the escape bit of button
// 2, the box returns wxID_ABORT.
void MessageDialog::OnCancel(wxCommandEvent&) {
    if (m_style & mvxMD_CANCEL) {
        EndModal(wxID_CANCEL);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (m_style & kEscapeBits[i]) {
            EndModal(m_customIds[i]);
            return;
        }
}

// The id of the pressed button is passed on unchanged as the result of ShowModal.
void MessageDialog::OnButton(wxCommandEvent& event) { EndModal(event.GetId()); }

// --- show functions

wxString GetErrorCaption() {
    // The name is left empty when no application object exists yet, so the caption can be asked
    // for at any time.
    return ErrorCaptionText.GetText(wxTheApp ? wxTheApp->GetAppDisplayName() : wxString());
}

// A warning with only OK reports an error; one with Yes and No asks something and doesn't. Abort,
// Retry and Ignore aren't among the choice buttons, so a warning with those still counts as an
// error.
bool IsErrorBox(const wxString& caption, uint32_t style) {
    return ReportsError(caption, style) || ((style & mvxMD_ICON_WARNING) && !(style & kChoiceButtons));
}

void WriteErrorBoxText(const wxString& message, const wxArrayString* details) {
    ConsoleLog::WriteError(ErrorLineOf(message, details));
}

int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style) {
    MessageDialog dialog(parent, message, caption, style);
    return dialog.ShowModal();
}

int ShowMessageWithButtons(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                           int32_t id1, const wxString& label1, int32_t id2, const wxString& label2, int32_t id3,
                           const wxString& label3, int32_t id4, const wxString& label4) {
    MessageDialog dialog(parent, message, caption, style, id1, label1, id2, label2, id3, label3, id4, label4);
    return dialog.ShowModal();
}

// The three unused pairs get id 0 and an empty label, which makes no button for them.
int ShowMessageWithButton(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                          int32_t id, const wxString& label) {
    return ShowMessageWithButtons(parent, message, caption, style, id, label, 0, wxString(), 0, wxString(), 0,
                                  wxString());
}

int ShowMessageOkAbort(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                       const wxString& okLabel, const wxString& abortLabel) {
    return ShowMessageWithButtons(parent, message, caption, style, wxID_OK, okLabel, wxID_ABORT, abortLabel, 0,
                                  wxString(), 0, wxString());
}

// The middle button can be left out by passing 0 as secondId or an empty label; Save and Abort
// then stand alone.
int ShowMessageSaveAbort(wxWindow* parent, const wxString& message, const wxString& caption, uint32_t style,
                         const wxString& saveLabel, int32_t secondId, const wxString& secondLabel,
                         const wxString& abortLabel) {
    return ShowMessageWithButtons(parent, message, caption, style, wxID_SAVE, saveLabel, secondId, secondLabel,
                                  wxID_ABORT, abortLabel, 0, wxString());
}

namespace detail {

int ShowErrorImpl(wxWindow* parent, const wxString& message, const wxArrayString* details, long style) {
    uint32_t word = static_cast<uint32_t>(style);
    // Must be set before the dialog is constructed, as the resizable border is chosen from the
    // style word at that point. SetDetails itself accepts null, so it needs no check.
    if (details)
        word |= mvxMD_DETAILS;
    MessageDialog dialog(parent, message, GetErrorCaption(), word);
    dialog.SetDetails(details);
    return dialog.ShowModal();
}

}  // namespace detail

}  // namespace mvx
