#pragma once

// The first connect reply of a document that a job or a question opens for
// itself: the drive answered, or the reason why it did not.

#include <wx/event.h>

#include <cstdint>

class InverterDocument;
class KestroConnectInfoWxEvent;
class wxWindow;

class ConnectReply : public wxEvtHandler {
public:
    // Listens beside the document, which handles the reply as well.
    explicit ConnectReply(InverterDocument& document);
    ~ConnectReply() override;
    ConnectReply(const ConnectReply&) = delete;
    ConnectReply& operator=(const ConnectReply&) = delete;

    // Opens the document's communication on its port and waits for the
    // reply a little longer than the document's own connect limit, so that
    // its report of a link that hangs comes first. True when the drive
    // answered; otherwise the reason has been reported over the frame.
    bool Connect(wxWindow* frame);

    int32_t GetResult() const { return m_result; }

private:
    void OnReply(KestroConnectInfoWxEvent& event);

    InverterDocument& m_document;
    bool m_replied = false;
    int32_t m_result;
};
