#pragma once

// The event with which the parameter grid tells itself, later and on the
// GUI thread, that a value typed into a cell was refused: the result code,
// the property and the parameter.

#include <wx/event.h>

#include <cstdint>

struct ParameterChangeReceipt {
    int32_t resultCode = 0;  // a parameter error of the document; 0 no error
    wxString propertyName;
    uint32_t nativeId = 0;
};

class ChangeParameterReceiptEvent;
wxDECLARE_EVENT(EVT_CHANGE_PARAMETER_RECEIPT, ChangeParameterReceiptEvent);

class ChangeParameterReceiptEvent : public wxCommandEvent {
public:
    explicit ChangeParameterReceiptEvent(wxEventType type = wxEVT_NULL, int windowId = 0);
    ChangeParameterReceiptEvent(const ParameterChangeReceipt& receipt, wxEventType type, int windowId);
    ChangeParameterReceiptEvent(int32_t resultCode, uint32_t nativeId, const wxString& propertyName);
    ChangeParameterReceiptEvent(const ChangeParameterReceiptEvent& other);

    wxEvent* Clone() const override;

    const ParameterChangeReceipt& GetReceipt() const { return m_receipt; }
    int32_t GetResultCode() const { return m_receipt.resultCode; }
    const wxString& GetPropertyName() const { return m_receipt.propertyName; }
    uint32_t GetNativeId() const { return m_receipt.nativeId; }

private:
    ParameterChangeReceipt m_receipt;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(ChangeParameterReceiptEvent);
};

using ChangeParameterReceiptEventFunction = void (wxEvtHandler::*)(ChangeParameterReceiptEvent&);
#define ChangeParameterReceiptEventHandler(func) wxEVENT_HANDLER_CAST(ChangeParameterReceiptEventFunction, func)
#define EVT_CHANGE_PARAMETER_RECEIPT_ANY(func) \
    wx__DECLARE_EVT1(EVT_CHANGE_PARAMETER_RECEIPT, wxID_ANY, ChangeParameterReceiptEventHandler(func))
