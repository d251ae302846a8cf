#pragma once
// The document of a second-family drive: the drive reached through the
// drive-support library, identified as variant A or B, read into the
// catalogue of its variant and operated by setpoint and on/off. It owns
// its communication thread and handles the thread's replies on the GUI
// thread; the only value both share is the thread's default reply
// handler, set and cleared with an atomic exchange. Files are added by
// PendaroDeviceDocument, the class the program makes.
#include "documents/commandids.h"
#include "documents/comthreadowner.h"
#include "documents/inverterdocument.h"
#include "pendaro/pendarocomthread.h"

#include <wx/timer.h>

#include <cstdint>
#include <memory>

class PendaroParameterObjectVector;
class PendaroConnectInfoWxEvent;
class PendaroValueWxEvent;
class PendaroValueListWxEvent;
class PendaroParameterSetWxEvent;
class PendaroSendSetpointReplyWxEvent;
class PendaroSendRemoteOnOffReplyWxEvent;
class PendaroResetDriveReplyWxEvent;

class PendaroDocument : public InverterDocument {
public:
    static constexpr int32_t kConnectTimeoutMs = 5000;

    PendaroDocument();
    ~PendaroDocument() override;

    // --- communication thread
    bool CreateComThread() override;
    void DestroyComThread(int32_t count = 100, int32_t intervalMs = 50) override;
    InverterComThread* ReleaseComThread() override;
    InverterComThread* GetComThread() override;
    void AttachComThread(InverterComThread* thread) override;
    bool StartComThread() override;
    bool StopComThread(int32_t count, int32_t intervalMs) override;
    bool PostConnect() override;
    bool HasComThread() override;
    bool IsConnectionOpen() override;
    bool IsConnectionLent() override;
    bool IsCommunicationActive() override;
    uint8_t* GetIdentification(uint8_t* block) override;
    bool OpenCommunication() override;
    PendaroComThread* GetPendaroComThread() const { return m_comThread; }

    // --- reads
    bool ReadParameter(uint32_t id) override;
    bool ReadParameterUrgent(uint32_t id) override;
    bool ReadAllParameters() override;
    bool ReadMotorParameters() override;
    bool ReadErrorHistory() override;
    void StartReadingMMIData() override;

    // --- commands
    bool SendLookupTable(const KestroSetSendLUTCommand::Table& table, const KestroSetSendLUTCommand::Header& header,
                         wxEvtHandler* replyHandler) override;
    bool SendPulseMap(const KestroSetSendPulsMapCommand::PulsMap& pulsMap, wxEvtHandler* replyHandler) override;
    bool AcknowledgeError(wxEvtHandler* replyHandler) override;
    bool DeleteErrorHistory(wxEvtHandler* replyHandler, int32_t mode) override;
    bool ResetEthernetipParameters(wxEvtHandler* replyHandler) override;
    bool Reboot(int32_t callerTag, wxEvtHandler* replyHandler) override;
    int32_t SendSetpoint(wxEvtHandler* replyHandler) override;
    int32_t SendSetpoint2(wxEvtHandler* replyHandler) override;
    int32_t SendRemoteOnOff(wxEvtHandler* replyHandler) override;
    int32_t WriteIOStimulation(wxEvtHandler* replyHandler) override;
    bool StartSelfCommissioning(wxEvtHandler* replyHandler) override;
    bool StopSelfCommissioning(wxEvtHandler* replyHandler) override;
    bool ContinueSelfCommissioning(wxEvtHandler* replyHandler) override;
    bool AcknowledgeMultipumpErrors(wxEvtHandler* replyHandler) override;
    int32_t RunScopeCommand(int32_t command, int32_t durationMs, int32_t samplePeriodMs, int32_t rollMode,
                            int32_t stopOnError, int32_t stopOnVirtualOutput) override;
    int32_t RunInternalScopeCommand(int32_t command, uint32_t controlWord, uint32_t triggerSource, double threshold,
                                    uint32_t prescaler) override;
    int32_t InternalScopeRequest(uint32_t pageOffset, uint8_t block, uint8_t page) override;
    int32_t WriteParameter(uint32_t id, const wxString& name, wxEvtHandler* window, int32_t windowId) override;
    bool ExportEtherCATFile(const wxString& path) override;
    mvx::IdList& GetDisplayActualValueIds(mvx::IdList& ids) override;
    void UpdateStateDisplay(wxWindow* display) override;
    void ApplyDependencyRules(uint32_t id) override;
    int32_t ResetManualControl(wxEvtHandler* panel, int32_t windowId) override;
    mvx::IdList& GetIdsToRead(mvx::IdList& ids) override;
    virtual int32_t SendRemoteOff(wxEvtHandler* replyHandler);

    bool IsPendaroFamily() const override { return true; }
    bool IsPendaroVariantA() const override { return !m_variantB; }
    bool IsPendaroVariantB() const override { return m_variantB; }

    // Opens the connection the text names: state 4, then 5 once the connect
    // is posted.
    bool OpenPort(const wxString& portText);
    void NotifyConnectionState();
    void InitControlValues();
    void ApplyVariantARules(uint32_t id);
    void ApplyVariantBRules(uint32_t id);
    void SetGroupAccessLevels(uint32_t group, int32_t level);
    PendaroParameterObjectVector* GetPendaroVector() const { return m_vector; }
    // The variant and its catalogue, for a file or a freshly identified drive.
    void SelectVariant(bool variantB);

    // Reply handlers; public so that tests and the reading dialog can hand
    // events over directly.
    void OnConnectInfo(PendaroConnectInfoWxEvent& event);
    void OnValueReply(PendaroValueWxEvent& event);
    void OnValueListReply(PendaroValueListWxEvent& event);
    void OnParameterSetReply(PendaroParameterSetWxEvent& event);
    void OnSendSetpointReply(PendaroSendSetpointReplyWxEvent& event);
    void OnSendRemoteOnOffReply(PendaroSendRemoteOnOffReplyWxEvent& event);
    void OnResetDriveReply(PendaroResetDriveReplyWxEvent& event);

protected:
    PendaroParameterObjectVector* m_vector;
    bool m_variantB = false;
    ComThreadOwner<PendaroComThread> m_comThread{this, &m_connectTimer, [this] { NotifyConnectionState(); }};
    wxTimer m_connectTimer;

private:
    bool IsOtherDrive(const wxString& storedSerial) const;
    void GiveWayToOtherDrive(const wxString& storedSerial);
    void HandleEndMarker();
    void HandleFailedReply();
    // The connection error of a connect that failed, on the document window.
    void ReportConnectFailure(int32_t result);
    void NotifyControlReply(uint32_t id, int32_t result);
    void ApplyAccessCodesA();
    void ApplyAccessCodesB();

    wxDECLARE_DYNAMIC_CLASS(PendaroDocument);
};
