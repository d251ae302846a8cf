/*
 * Turns an asynchronous connect into a blocking call. The constructor subscribes to the document's
 * connect event, Connect opens the port and pumps events until OnReply has stored a result or the
 * time runs out, and the destructor unsubscribes.
 */
#include "shell/connectreply.h"

#include "comm/deviceport.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocument.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

// How much longer than the document the wait lasts.
constexpr int kReportMarginMs = 1000;

}  // namespace

ConnectReply::ConnectReply(InverterDocument& document) : m_document(document), m_result(SPF::ErrNoAnswer) {
    m_document.Bind(kestroEVT_CONNECT_INFO, &ConnectReply::OnReply, this);
}

ConnectReply::~ConnectReply() { m_document.Unbind(kestroEVT_CONNECT_INFO, &ConnectReply::OnReply, this); }

bool ConnectReply::Connect(wxWindow* frame) {
    if (!m_document.OpenCommunication())
        return false;
    const DevicePort& port = m_document.GetDevicePort();
    const int limitMs =
        (port.IsBluetooth() ? KestroDocument::kBluetoothConnectTimeoutMs : KestroDocument::kConnectTimeoutMs) +
        kReportMarginMs;
    wxStopWatch watch;
    while (!m_replied && watch.Time() < limitMs) {
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        // User input stays queued during the wait, so no click or key can start something else
        // while this call is still on the stack.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
        wxMilliSleep(10);
    }
    if (!m_replied)
        return false;
    if (m_result != 0) {
        SPF::ReportConnectionError(frame, m_result, port.ToString());
        return false;
    }
    return true;
}

void ConnectReply::OnReply(KestroConnectInfoWxEvent& event) {
    // Without Skip() the event would stop here and not reach handlers bound earlier on the
    // document.
    event.Skip();
    // The first reply counts; a later one must not change the stored result.
    if (m_replied)
        return;
    m_replied = true;
    m_result = event.GetResult();
}
