#pragma once

// The two dialogs that read and change a name the drive keeps (its
// Bluetooth name, its PROFINET station name). Both work only through the
// document: they subscribe to their parameter, ask the document to read
// it and write it by setting the property with the write flag.

#include "documents/commandids.h"
#include "documents/inverterdocument.h"

#include <wx/dialog.h>
#include <wx/weakref.h>
#include <wx/string.h>

#include <cstdint>

class wxButton;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;

namespace devicename {

// True when the text is no valid Bluetooth name: 0 to 10 letters, digits,
// '-', ' ' or '_'.
bool IsInvalidBluetoothName(const wxString& text);
// The 1-based position of the first character that is not a-z, 0-9, '-'
// or '.'; 0 when there is none.
size_t FindInvalidProfinetChar(const wxString& text);
// "port-" and three digits, or "port-", three digits, '-', five digits.
bool IsReservedPortName(const wxString& text);
bool IsIPv4Text(const wxString& text);
// 0 valid, 1 more than four labels, 2 an empty label or one that begins or
// ends with '-', 3 a label over 63 characters.
int32_t CheckProfinetLabels(const wxString& text);

}  // namespace devicename

class DeviceNameDialog : public wxDialog {
public:
    ~DeviceNameDialog() override;

    wxTextCtrl* GetTextField() const { return m_text; }
    wxStaticText* GetFieldLabel() const { return m_label; }
    wxButton* GetReadButton() const { return m_read; }
    wxButton* GetWriteButton() const { return m_write; }
    wxStatusBar* GetStatus() const { return m_status; }
    uint32_t GetParameterId() const { return m_id; }

protected:
    // The field is labelled with the dialog's name text, the name it holds.
    DeviceNameDialog(InverterDocument* document, wxWindow* parent, const wxString& title, const wxString& name,
                     uint32_t id, const wxString& property, const wxString& fieldLabel, const wxString& readLabel,
                     const wxString& writeLabel);
    // Subscribes and asks for the value; the last step of a constructor.
    void Start();
    // Puts the text of the first failing check into the status bar; true
    // when the text passed.
    virtual bool Validate(const wxString& text) = 0;
    // The text to write, false when nothing is to be written.
    virtual bool TextToWrite(wxString& text) = 0;
    void SetStatus(const wxString& text);
    void Write(const wxString& text);

    // Weak: a notification queued before the document closed must find
    // no document rather than a freed one.
    wxWeakRef<InverterDocument> m_document;
    wxTextCtrl* m_text = nullptr;
    wxStaticText* m_label = nullptr;
    wxButton* m_read = nullptr;
    wxButton* m_write = nullptr;
    wxStatusBar* m_status = nullptr;

private:
    void OnRead(wxCommandEvent& event);
    void OnWrite(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnParameterChanged(wxCommandEvent& event);
    void OnWriteReply(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    uint32_t m_id;
    wxString m_property;
};

class BluetoothNameDialog : public DeviceNameDialog {
public:
    static constexpr int kMaxLength = 10;
    BluetoothNameDialog(InverterDocument* document, wxWindow* parent, const wxString& title, const wxString& name);
    static wxString NameText();

protected:
    bool Validate(const wxString& text) override;
    bool TextToWrite(wxString& text) override;
};

class ProfinetNameDialog : public DeviceNameDialog {
public:
    ProfinetNameDialog(InverterDocument* document, wxWindow* parent, const wxString& title, const wxString& name);
    static wxString NameText();

protected:
    bool Validate(const wxString& text) override;
    bool TextToWrite(wxString& text) override;
};
