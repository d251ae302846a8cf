#pragma once

// The document of a main-family drive. It owns the communication thread
// through which a connected or simulated drive is reached, runs the
// connect and identify sequence, stores every value the drive answers in
// its parameter vector and tells its subscribers. The file documents of the
// family derive from it, so a document opened from a file has the same
// parameter model and becomes a device document when it is connected.
//
// GUI thread only. The thread reaches the document through posted events
// alone; the one value both share is the thread's default reply handler,
// which the document sets and clears with an atomic exchange.

#include "comm/spfrecords.h"
#include "documents/commandids.h"
#include "documents/comthreadowner.h"
#include "documents/inverterdocument.h"

#include <wx/string.h>
#include <wx/timer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class KestroComThread;
class KestroParameterObjectVector;
class KestroConnectInfoWxEvent;
class KestroValueWxEvent;
class KestroParameterSetWxEvent;
class KestroSendSetpointReplyWxEvent;
class KestroSendRemoteOnOffReplyWxEvent;

class KestroDocument : public InverterDocument {
public:
    // The connect time-out (timer ID_CONNECT_TIMER). A freshly identified
    // drive asks the main window for ID_READ_FROM_DEVICE
    // (documents/commandids.h).
    static constexpr int32_t kConnectTimeoutMs = 5000;
    static constexpr int32_t kBluetoothConnectTimeoutMs = 10000;
    // The pseudo id of the value reply that ends the initial read.

    KestroDocument();
    ~KestroDocument() override;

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
    KestroComThread* GetKestroComThread() const { return m_comThread; }

    // --- reads
    bool ReadParameter(uint32_t id) override;
    bool ReadParameterUrgent(uint32_t id) override;
    bool ReadAllParameters() override;
    bool ReadMotorParameters() override;
    bool ReadErrorHistory() override;
    void StartReadingMMIData() override;
    bool IsReadingMMIData() const { return m_mmiReadIndex != -1; }
    int32_t GetMMIReadIndex() const { return m_mmiReadIndex; }

    // --- id lists
    mvx::IdList& GetDisplayActualValueIds(mvx::IdList& ids) override;
    mvx::IdList& GetIdsToRead(mvx::IdList& ids) override;
    // The parameters of the motor, read by ReadMotorParameters.
    virtual mvx::IdList& GetMotorParameterIdList(mvx::IdList& ids);

    // --- connect and identify
    // Opens the connection the text names: state 4, then 5 once the
    // Connect command is posted.
    bool OpenPort(const wxString& connectionText);
    uint32_t GetApplBoardType() const { return m_applBoardType; }
    const wxString& GetProcessorName() const { return m_processorName; }

    // --- device commands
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
    int32_t ResetManualControl(wxEvtHandler* panel, int32_t windowId) override;
    bool ExportEtherCATFile(const wxString& path) override;
    void UpdateStateDisplay(wxWindow* display) override;
    void ApplyDependencyRules(uint32_t id) override;
    // 0xD005D when the drive has the second setpoint, else 0xD005B.
    uint32_t GetSetpointParameterId() const;
    // The scaling of process input 0x90005 or 0x90006 from its range
    // parameters; false for any other id.
    bool ConfigureProcessInputScaling(uint32_t processInputId, mvx::ParameterObjectObserver* observer);
    // "##" in the text stands for the parameter's own id, "#" for "0x".
    void RegisterFormula(const wxString& text, uint32_t id);

    // --- family and processor
    bool IsKestroFamily() const override { return true; }
    bool IsProcessorMCPC() const override;
    bool IsProcessorMP() const override;
    bool IsProcessorMPM() const override;

    // Run at the end of the initial read and when a device file opens.
    void CreateControlParameters();
    void SetUpFormulas();
    void ClearFormulas();
    void UpdateFeatures();

    // The subscribers of the drive state and of the document state.
    void NotifyStateChanged();

    // Event handlers; public so that tests and the read dialog can hand
    // events over directly.
    void OnConnectInfo(KestroConnectInfoWxEvent& event);
    void OnValueReply(KestroValueWxEvent& event);
    void OnCommunicationHang(wxTimerEvent& event);
    void OnParameterSetReply(KestroParameterSetWxEvent& event);
    void OnSendSetpointReply(KestroSendSetpointReplyWxEvent& event);
    void OnSendRemoteOnOffReply(KestroSendRemoteOnOffReplyWxEvent& event);

protected:
    KestroParameterObjectVector* m_typedVector;
    uint32_t m_applBoardType = 0;
    SPF::CapabilitySet m_capabilities[4];
    wxString m_processorName;
    ComThreadOwner<KestroComThread> m_comThread{this, &m_connectTimer, [this] { NotifyStateChanged(); }};
    int32_t m_mmiReadIndex = -1;
    wxTimer m_connectTimer;

private:
    // Connect and identify.
    void StoreIdentification();
    bool IsOtherDrive(const wxString& storedSerial) const;
    void GiveWayToOtherDrive(const wxString& storedSerial);
    void MarkDeviceVersionFeatures();
    // Value replies.
    void HandleEndMarker();
    void HandleFailedReply(const KestroValueWxEvent& event);
    void StoreReply(const KestroValueWxEvent& event, mvx::ModifiedOrCreatedCollector& collector);
    void StoreParameterRecord(const KestroValueWxEvent& event, mvx::ModifiedOrCreatedCollector& collector);
    void StoreWordValue(const KestroValueWxEvent& event, mvx::ModifiedOrCreatedCollector& collector);
    void StoreMMIRecord(const KestroValueWxEvent& event, mvx::ModifiedOrCreatedCollector& collector);
    bool IsAwaitedMMIRecord(uint32_t nativeId) const;
    void RequestNextMMIRecord();
    void EndMMIReading();
    void ClearManualOverride(uint32_t id);
    void EndRunRequests();
    // Manual control and writes.
    bool IsUnderManualControl(uint32_t id) const;
    double SetpointPercent(uint32_t id, bool running) const;
    int32_t PendingUnlessPosted(uint32_t id, bool posted);
    void RefuseWrite(uint32_t id);
    bool RefusesWrite(uint32_t id, const wxString& name) override;
    // Refused above the working access level.
    int32_t PostParameterRecord(uint32_t id, int32_t mode, wxEvtHandler* window, int32_t windowId);
    int32_t WriteControlParameter(uint32_t id, const wxString& name, wxEvtHandler* window, int32_t windowId);
    void OnControlReply(uint32_t id, int32_t result);
    // Formulas: a formula is never evaluated again inside its own
    // evaluation, so formulas that lead back to themselves cannot recurse.
    void RunFormulaStep(uint32_t id);
    void RunFormula(mv::Formula* formula);
    void RefuseFormulaCycles(const std::vector<std::pair<mv::Formula*, uint32_t>>& owners);
    void ReportFormulaCycle(const wxString& owner, const wxString& chain);
    std::vector<const mv::Formula*> m_formulaChain;
    // The parameter of each formula registered since the list was cleared.
    std::map<const mv::Formula*, uint32_t> m_formulaOwners;
    bool m_formulaCycleReported = false;
    // The MMI reading ended by a lost link; the link's return restarts it.
    bool m_mmiReadInterrupted = false;
    // A parameter record read from the drive is being taken over: what the
    // drive holds of other parameters stays as it is.
    bool m_takingOverRead = false;

    wxDECLARE_DYNAMIC_CLASS(KestroDocument);
};

