#pragma once

// The two dialogs that ask before an action on the drive that cannot be
// undone (delete its error history, reset its EtherNet/IP parameters),
// post the action through the document and close when the drive confirms.

#include "documents/commandids.h"
#include "documents/inverterdocument.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <cstdint>

class wxButton;
class wxStaticText;
class wxStatusBar;

class DeviceActionDialog : public wxDialog {
public:
    wxButton* GetActionButton() const { return m_action; }
    wxStaticText* GetWarning() const { return m_warning; }

protected:
    DeviceActionDialog(InverterDocument* document, wxWindow* parent, const wxString& title, const wxString& name,
                       const wxString& warning, const wxString& actionLabel);
    // Posts the action with this dialog as reply handler.
    virtual void Post(InverterDocument& document) = 0;
    virtual wxString FailureText() const = 0;
    // Every reply of the action, whatever its event type.
    void OnReplyResult(int32_t result);

    // Weak: a notification queued before the document closed must find
    // no document rather than a freed one.
    wxWeakRef<InverterDocument> m_document;

private:
    void OnAction(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    wxStaticText* m_warning = nullptr;
    wxButton* m_action = nullptr;
    wxStatusBar* m_status = nullptr;
};

class DeleteErrorHistoryDialog : public DeviceActionDialog {
public:
    DeleteErrorHistoryDialog(InverterDocument* document, wxWindow* parent, const wxString& title,
                             const wxString& name);
    static wxString NameText();
    static wxString WarningText();
    static wxString DeleteLabel();

protected:
    void Post(InverterDocument& document) override;
    wxString FailureText() const override;
};

class EthernetipParameterResetDialog : public DeviceActionDialog {
public:
    EthernetipParameterResetDialog(InverterDocument* document, wxWindow* parent, const wxString& title,
                                   const wxString& name);
    static wxString NameText();

protected:
    void Post(InverterDocument& document) override;
    wxString FailureText() const override;
};

// The question before the error state view clears the history: the same
// warning as the dialog above. True when the user chose to delete.
bool AskDeleteErrorHistory(wxWindow* parent);
