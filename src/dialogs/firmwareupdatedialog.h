#pragma once

// Programs a main-family drive with an S-record file through its boot
// loader, with its own communication thread and connection: connect at
// the firmware's speed (38400 Bd), restart the drive into its boot loader
// (device command 0x80), connect again at the boot loader's speed
// (115200 Bd), start programming (command 4), send the records one after
// the other with read-back, then back to normal operation (command 0)
// and disconnect. The modal result is wxID_OK (5100) when every record was
// written, else wxID_CANCEL (5101).
//
// The file is read and checked whole before the drive is touched, and the
// records that passed are the ones sent. A drive counts as being in its
// boot loader only once it has said so (it took the restart command and
// answered again, or it took the start of programming), never because of
// the line speed: over TCP every link has the same speed.
//
// The gauge follows the records the drive has taken. After a completed
// update the drive, back in its firmware, is asked for its version on a
// connection of its own, and the end says the update succeeded and which
// firmware the drive now runs; a failure says why.

#include "dialogs/srecordfile.h"
#include "dialogs/stepprogress.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>

class KestroComThread;
class KestroCommandReplyWxEvent;
class KestroConnectInfoWxEvent;
class KestroDisconnectInfoWxEvent;
class KestroWriteFlashRecordReplyWxEvent;

// The fixed waits of the update; the drive needs them as they are, tests
// of the sequence take shorter ones.
struct FirmwareUpdateWaits {
    unsigned afterRestartMs = 2000;  // the boot loader comes up
    unsigned afterStartMs = 4000;    // the drive erases its flash
    unsigned afterDisconnectMs = 1500;
    unsigned notConnectedMs = 100;
};

class FirmwareUpdateDialog : public wxDialog {
public:
    enum State : int32_t {
        StateConstructed = 0,
        StateConnectNormal1 = 1,
        StateConnectNormal2 = 2,
        StateRestartPosted = 3,
        StateConnectBoot1 = 4,
        StateConnectBoot2 = 5,
        StateWaitRestart = 6,
        StateStartPosted = 7,
        StateProgramming = 8,
        StateRecordOutsideProgramming = 9,
        StateAborted = 10,
        StateNormalPosted = 11,
        StateDisconnectPosted = 12,
        StateClosing = 13,
        StateEndOfFile = 14,
        StateReadingVersion = 15,
    };

    static constexpr int32_t kNormalSpeed = 38400;
    static constexpr int32_t kBootLoaderSpeed = 115200;
    static constexpr uint8_t kCommandRestart = 0x80;
    static constexpr uint8_t kCommandStartProgramming = 4;
    static constexpr uint8_t kCommandNormalOperation = 0;

    FirmwareUpdateDialog(wxWindow* parent, const wxString& portText, const wxString& filePath, bool verify,
                         const FirmwareUpdateWaits& waits = {});
    ~FirmwareUpdateDialog() override;

    // The line count of the checked file, as the caller's check found it
    // (the gauge counts the records themselves).
    void SetTotalLines(int32_t lines) { m_totalLines = lines; }
    int32_t GetState() const { return m_state; }
    // Records the drive has taken.
    size_t GetRecordsWritten() const { return m_recordsWritten; }
    // The firmware version the drive reported after the update; 0 when
    // none was read.
    int32_t GetDriveVersion() const { return m_driveVersion; }
    const wxString& GetStatusText() const { return m_statusText; }
    int GetGaugeValue() const;
    // Told of every change of the status text or the gauge (tests follow
    // the progress with it).
    using ProgressListener = std::function<void(const wxString& status, int gauge)>;
    void SetProgressListener(ProgressListener listener) { m_progressListener = std::move(listener); }

    void OnInternalIdle() override;

private:
    void Start();
    void ConnectAtSpeed(int32_t state, int32_t speed);
    void ResetToBootLoader();
    void StartProgramming();
    void BeginRecords();
    void ContinueRecords();
    void SendNextRecord();
    void EndWithResult(int32_t result);
    void ResetToNormal(bool success);
    void StartDisconnect();
    void StartVersionRead();
    void PostVersionConnect();
    void ReportSuccess();
    void Finish();
    void ShowProgrammingError(const wxString& text, int32_t code);
    void SetStatusText(const wxString& text);
    void SetGaugeValue(int value);
    bool StopThread(unsigned tries);

    void OnConnectInfo(KestroConnectInfoWxEvent& event);
    void OnCommandReply(KestroCommandReplyWxEvent& event);
    void OnWriteFlashRecordReply(KestroWriteFlashRecordReplyWxEvent& event);
    void OnDisconnectInfo(KestroDisconnectInfoWxEvent& event);
    void OnVersionConnectInfo(KestroConnectInfoWxEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnAbortButton(wxCommandEvent& event);

    StepProgress m_progress;
    bool m_firstShow = true;
    bool m_abortRequested = false;
    int32_t m_state = StateConstructed;
    KestroComThread* m_thread = nullptr;
    wxString m_filePath;
    wxString m_portText;
    bool m_verify;
    wxTimer m_timer;
    int32_t m_totalLines = 0;
    int32_t m_result = wxID_CANCEL;
    FirmwareUpdateWaits m_waits;
    srec::Image m_image;
    size_t m_nextRecord = 0;
    size_t m_recordsWritten = 0;
    // Connect replies come here, apart from the dialog, which as the
    // thread's default handler also gets every change of the link as a
    // connect info: those are no answer to a connect.
    wxEvtHandler m_connectReplies;
    bool m_connectPending = false;
    // The drive said it runs its boot loader (see the file comment).
    bool m_inBootLoader = false;
    bool m_restartAccepted = false;
    bool m_errorShown = false;
    // The version read after a completed update, on a thread of its own.
    wxEvtHandler m_versionReplies;
    bool m_versionPending = false;
    bool m_versionAsked = false;
    int m_versionTries = 0;
    int32_t m_driveVersion = 0;
    wxString m_statusText;
    ProgressListener m_progressListener;
};

// Builds the dialog for the port and file, gives it the line count and
// shows it: its modal result.
int32_t RunFirmwareUpdateDialog(wxWindow* parent, const wxString& portText, const wxString& filePath, bool verify,
                                int32_t lines);
