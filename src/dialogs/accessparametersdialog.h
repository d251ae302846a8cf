#pragma once

// The modal progress dialog through which an item-by-item transfer between
// the PC and one drive runs. It starts by itself at the first idle time
// while shown, either on a communication thread it borrows (from a
// document, through DocumentConnectionLock) or on a connection of its own
// that it opens and closes on a port; it steps through a list of native
// ids, asks again after a failure, prompts after the fourth failure in a
// row (Abort, Retry, Ignore; in batch mode the failure goes to the error
// console and the transfer ends), and ends with 5100 when every item is
// done (naming those passed over with Ignore), 5101 when it was cancelled
// or failed, 5115 when after Abort nothing answered within 5 seconds. Subclasses name what to post for the
// current item and judge its reply. Main family.

#include "comm/deviceport.h"
#include "core/parameterobjectobserver.h"
#include "dialogs/stepprogress.h"
#include "documents/commandids.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>

namespace mvx {
class ResText;
}
class InverterComThread;
class InverterParameterObjectVector;
class KestroComThread;
class KestroConnectInfoWxEvent;
class KestroDisconnectInfoWxEvent;

class AccessParametersDialog : public wxDialog {
public:
    static constexpr unsigned kAbortWaitMs = 5000;
    // Failures of one item before the user is asked.
    static constexpr int32_t kRetries = 3;

    // On a connection of its own to the port.
    AccessParametersDialog(wxWindow* parent, const wxString& portText);
    // On a borrowed thread, which the runner gives back.
    AccessParametersDialog(wxWindow* parent, InverterComThread* thread);
    ~AccessParametersDialog() override;

    void SetIds(const mvx::IdList& ids) { m_ids = ids; }
    const mvx::IdList& GetReceived() const { return m_received; }

    void OnInternalIdle() override;

protected:
    // Asked only after an own connection was made.
    virtual bool CheckPreconditions() { return true; }
    virtual InverterParameterObjectVector* GetParameterVector() = 0;
    // Posts the request(s) for the current item; false when there is
    // nothing more to do.
    virtual bool StartTransfer() = 0;
    virtual wxString GetOperationText() = 0;

    enum class Outcome { Success, Skip, Failure };
    // One reply of the current item: success (copy forwarded, id
    // received, next item), silent skip, or failure (asked again up to
    // kRetries times, then the user decides), then on to the next request.
    void ItemStep(Outcome outcome, int32_t code, uint32_t id, const wxString& failureText, const wxEvent* reply,
                  wxEvtHandler* forward);
    bool IsExpectedReply(uint32_t id) const { return m_index < m_ids.size() && m_ids[m_index] == id; }
    void UpdateProgress();
    // Passes over the items that are no records, then shows the progress;
    // false when no item is left. The writers' first step for each item.
    bool NextRecordItem();
    void SetStatusText(const wxString& text);
    void SetGaugeValue(int percent);
    void EndTransfer(int32_t result);
    // The Abort, Ignore or Retry button id.
    int ShowTransferError(const wxString& text, bool allowRetry);
    // The report ($1 the items, one a line) that names the items the user
    // passed over with Ignore when the transfer ends as done: a transfer
    // with gaps never ends without a word.
    void SetLeftOutText(const mvx::ResText& text) { m_leftOutText = &text; }

    KestroComThread* GetKestroThread() const;
    // The thread is the dialog's own, on a connection of its own: nothing
    // else waits for it.
    bool OwnsConnection() const { return m_thread && !m_port.GetAddress().empty(); }
    InverterComThread* GetThread() const { return m_thread; }
    // Switches the gauge to its moving display, for a job without steps.
    void PulseGauge();
    // The connect and disconnect replies of a family whose events this
    // layer does not know; its subclasses bind them to these.
    void OnConnectResult(int32_t code);
    void OnDisconnected() { ScheduleClose(); }

    mvx::IdList m_ids;
    mvx::IdList m_received;
    size_t m_index = 0;
    int32_t m_retryCounter = 0;
    bool m_cancelRequested = false;

private:
    void Build();
    void BeginTransfer();
    void ScheduleClose();
    void Finish();
    // One look whether the own thread has ended; the next one follows on a
    // timer, so the dialog keeps painting and answering meanwhile.
    void WaitForOwnThread();
    void EndDialog();
    void OnClose(wxCloseEvent& event);
    void StopOwnThread(unsigned tries);
    void ReportLeftOut();
    // The link went down and the thread could not bring it back.
    bool IsLinkLost() const;
    // Names the items left, with those passed over, and ends as failed.
    void EndOnLostLink();
    void OnConnectInfo(KestroConnectInfoWxEvent& event);
    void OnDisconnectInfo(KestroDisconnectInfoWxEvent& event);
    void OnAbortButton(wxCommandEvent& event);

    InverterComThread* m_thread = nullptr;
    wxTimer m_closeTimer;
    wxTimer m_abortTimer;
    wxTimer m_stopTimer;
    unsigned m_stopTries = 0;
    StepProgress m_progress;
    bool m_firstShow = true;
    DevicePort m_port;
    int32_t m_result = wxID_CANCEL;
    bool m_connecting = false;
    bool m_finished = false;
    // EndTransfer was called: the result is decided and the status says
    // so from then on.
    bool m_ending = false;
    // Items passed over with Ignore, in their order.
    mvx::IdList m_ignored;
    const mvx::ResText* m_leftOutText = nullptr;
    // Connect replies apart from the link changes the thread reports to
    // its default handler (the dialog) as connect infos too.
    wxEvtHandler m_connectReplies;
};
