/*
 * Builds a small window with a warning, an action button and Close, and turns a press of the
 * button into a request to the document. The press runs OnAction, which calls the derived Post;
 * the drive's answer comes back later as an event that the derived constructor has bound to
 * OnReplyResult. A zero result closes the window, while a failure is shown and leaves it open for
 * another try. AskDeleteErrorHistory stands apart: it only asks a yes/no question and posts
 * nothing, so its caller has to start the deletion.
 */
#include "dialogs/deviceactiondialog.h"

#include "comm/replyevents.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/messagedialog.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

namespace {

constexpr int kBorder = 10;

mvx::ResText DeleteWarning(L"DeleteErrorHistoryDialog", L"warning",
                           L"This deletes the entire error history.\nThis process cannot be undone.");
mvx::ResTextButton DeleteButton(L"DeleteErrorHistoryDialog", L"&delete");
mvx::ResText DeleteName(L"DeleteErrorHistoryDialog", L"Name", L"Delete error history");
mvx::ResText ResetWarning(L"EthernetipParameterResetDialog", L"warning",
                          L"This resets all EhterNet/IP parameter.\nThis process cannot be undone.");
mvx::ResTextButton ResetButton(L"EthernetipParameterResetDialog", L"&reset");
mvx::ResText ResetName(L"EthernetipParameterResetDialog", L"Name", L"Reset EtherNet/IP parameter");

}  // namespace

// Warning and button label come in as arguments because a virtual call made from this constructor
// would not reach the derived class.
DeviceActionDialog::DeviceActionDialog(InverterDocument* document, wxWindow* parent, const wxString& title,
                                       const wxString& name, const wxString& warning, const wxString& actionLabel)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxCLIP_CHILDREN, name),
      m_document(document) {
    mvx::SetAppIcon(this);
    m_status = new wxStatusBar(this, wxID_ANY, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP, "statusBar");
    m_status->SetFieldsCount(1);
    m_warning = new wxStaticText(this, wxID_ANY, warning, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_action = new wxButton(this, ID_DEVICE_ACTION_BUTTON, actionLabel);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_warning, 0, wxEXPAND | wxALL, kBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_action, 0, wxALL, kBorder);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_CANCEL, mvx::libtext::ButtonClose.GetText()), 0, wxALL, kBorder);
    top->Add(row, 0, wxEXPAND);
    top->Add(m_status, 0, wxEXPAND);
    SetSizerAndFit(top);
    // Follows SetSizerAndFit, which sets the window size itself and would undo a width set
    // earlier.
    mvx::WidenForTitle(this);
    SetEscapeId(wxID_CANCEL);
    mvx::PlaceNearParent(this);
    m_status->SetStatusText(wxString());

    Bind(wxEVT_BUTTON, &DeviceActionDialog::OnAction, this, ID_DEVICE_ACTION_BUTTON);
    Bind(wxEVT_MENU, &DeviceActionDialog::OnExit, this, wxID_EXIT);
}

void DeviceActionDialog::OnAction(wxCommandEvent&) {
    // The weak reference turns null once the document is destroyed, so a press after that ends in
    // an error message.
    if (!m_document) {
        mvx::ShowError(nullptr, mvx::SoftwareInternalError.GetText(__FILE__, wxString::Format("%d", __LINE__)));
        return;
    }
    // Nothing closes here: the window has to live on to receive the reply.
    Post(*m_document);
}

void DeviceActionDialog::OnReplyResult(int32_t result) {
    if (result != 0) {
        mvx::ShowError(this, FailureText());
        return;
    }
    // Close on a wxWidgets dialog counts as Cancel, so a modal run returns wxID_CANCEL even after
    // the action succeeded.
    Close();
}

void DeviceActionDialog::OnExit(wxCommandEvent&) { Close(); }

DeleteErrorHistoryDialog::DeleteErrorHistoryDialog(InverterDocument* document, wxWindow* parent,
                                                   const wxString& title, const wxString& name)
    : DeviceActionDialog(document, parent, title, name, DeleteWarning.GetText(), DeleteButton.GetText()) {
    // Each derived dialog binds its own reply type, and the lambda reduces the event to its result
    // code so that the base class can treat both alike. Post must pass this dialog as handler, or
    // the reply would not arrive here.
    Bind(KestroDeleteErrorHistoryReplyWxEventType,
         [this](KestroDeleteErrorHistoryReplyWxEvent& event) { OnReplyResult(event.GetResult()); });
}

wxString DeleteErrorHistoryDialog::NameText() { return DeleteName.GetText(); }
wxString DeleteErrorHistoryDialog::WarningText() { return DeleteWarning.GetText(); }
wxString DeleteErrorHistoryDialog::DeleteLabel() { return DeleteButton.GetText(); }

void DeleteErrorHistoryDialog::Post(InverterDocument& document) { document.DeleteErrorHistory(this, 1); }

wxString DeleteErrorHistoryDialog::FailureText() const { return apptext::ErrorE261.GetText(); }

EthernetipParameterResetDialog::EthernetipParameterResetDialog(InverterDocument* document, wxWindow* parent,
                                                               const wxString& title, const wxString& name)
    : DeviceActionDialog(document, parent, title, name, ResetWarning.GetText(), ResetButton.GetText()) {
    Bind(KestroResetEthernetipParameterReplyWxEventType,
         [this](KestroResetEthernetipParameterReplyWxEvent& event) { OnReplyResult(event.GetResult()); });
}

wxString EthernetipParameterResetDialog::NameText() { return ResetName.GetText(); }

void EthernetipParameterResetDialog::Post(InverterDocument& document) { document.ResetEthernetipParameters(this); }

wxString EthernetipParameterResetDialog::FailureText() const { return apptext::ErrorE263.GetText(); }

bool AskDeleteErrorHistory(wxWindow* parent) {
    // Gives "Delete error history : " followed by the application name; without an application
    // object the part after the colon stays empty.
    const wxString caption = DeleteName.GetText() + " : " + (wxTheApp ? wxTheApp->GetAppDisplayName() : wxString());
    // No is the default and Escape answers No: the history is gone for good.
    return mvx::ShowMessage(DeleteWarning.GetText(), parent, caption,
                            mvx::mvxMD_YES | mvx::mvxMD_NO | mvx::mvxMD_ICON_WARNING | mvx::mvxMD_FOCUS_NO |
                                mvx::mvxMD_ESCAPE_BUTTON2) == wxID_YES;
}
