/*
 * Defines the event type and the ways to build the event: empty, from a finished receipt, or from
 * its three values. Each event holds its own receipt, so a queued one does not depend on the data
 * it was made from.
 */
#include "paramedit/changeparameterreceiptevent.h"

wxDEFINE_EVENT(EVT_CHANGE_PARAMETER_RECEIPT, ChangeParameterReceiptEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ChangeParameterReceiptEvent, wxCommandEvent);

ChangeParameterReceiptEvent::ChangeParameterReceiptEvent(wxEventType type, int windowId)
    : wxCommandEvent(type, windowId) {}

ChangeParameterReceiptEvent::ChangeParameterReceiptEvent(const ParameterChangeReceipt& receipt, wxEventType type,
                                                         int windowId)
    : wxCommandEvent(type, windowId), m_receipt(receipt) {}

ChangeParameterReceiptEvent::ChangeParameterReceiptEvent(int32_t resultCode, uint32_t nativeId,
                                                         const wxString& propertyName)
    : wxCommandEvent(EVT_CHANGE_PARAMETER_RECEIPT, 0), m_receipt{resultCode, propertyName, nativeId} {}

ChangeParameterReceiptEvent::ChangeParameterReceiptEvent(const ChangeParameterReceiptEvent& other)
    : wxCommandEvent(other), m_receipt(other.m_receipt) {}

// Posting an event queues a clone; without this override the copy would be a plain wxCommandEvent
// and lose the receipt.
wxEvent* ChangeParameterReceiptEvent::Clone() const { return new ChangeParameterReceiptEvent(*this); }
