#pragma once

// The base of every device document of both drive families: a drive reached
// through a device port, or an opened parameter, motor, download or
// oscilloscope file. It owns the parameter vector and the templates handle,
// holds the port, the document state and the device version, and keeps the
// lists through which views learn of every change; the family documents
// reach the device through its abstract operations.

#include "comm/deviceport.h"
#include "comm/driveids.h"
#include "comm/lookuptablecommand.h"
#include "core/parameterobjectobserver.h"
#include "core/propertymap.h"
#include "core/spline.h"
#include "gui/docmanager.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class InverterComThread;
class InverterParameterObjectVector;
class InverterParameterTemplates;
class InverterScopeEventNotifier;
class mvxEncodedFile;
class wxFrame;
namespace mv {
class Formula;
class ScopeRawData;
}  // namespace mv
namespace mvx {
class ParameterObjectRPNCalcVar;
class ParameterObjectVector;
class ScopeData;
}  // namespace mvx

class InverterDocument : public mvx::Document {
public:
    enum DocumentState : int32_t {
        StateConstructed = 0,
        StateNotConnected = 1,   // closed, lost or given up
        StateRetry = 2,          // no answer on an automatic-speed serial port; the caller retries
        StateConnectFailed = 3,  // connect failed or device not accepted
        StateOpening = 4,        // a port text or a file is being opened
        StatePortOpened = 5,     // port open, Connect posted
        StateReconnecting = 6,
        StateReading = 7,        // identified, parameters being read
        StateReady = 10,
    };

    enum ScopeCommand : int32_t {
        ScopeNone = 0,
        ScopeStart = 1,
        ScopeStop = 2,
        ScopeReset = 3,
        ScopeDeviceStart = 4,
        ScopeUnhandled = 5,
        ScopeDeviceStop = 6,
        ScopeDeviceStatus = 7,
    };

    // What went wrong in a parameter operation or the device communication;
    // each value has one application error text. Values without a name are
    // taken by ToParameterError from ranges of result codes.
    enum ParameterError : int32_t {
        ParamOk = 0,
        ParamInvalidValue = 1,
        ParamNotWriteable = 2,
        ParamUnknownParameter = 3,
        ParamComThreadError = 4,
        ParamOffline = 5,
        ParamSendFailed = 6,
        ParamUnknownCommError = 7,
        ParamNoAnswer = 8,
        ParamUndefinedError = 9,
        ParamPortNotAvailable = 10,
        ParamAddressNotAccessible = 20,
        ParamInvalidKey = 40,
        ParamDataSizeError = 97,
        ParamMmiRecordEmpty = 100,
        ParamMmiRecordReserved = 101,
        ParamWrongRecordIndex = 103,
        ParamWriteRejected = 106,
        ParamLibraryMissing = 107,
        ParamLast = ParamLibraryMissing,
    };

    // The weak handle of one subscriber, shared by all its entries: a
    // subscriber destroyed without unsubscribing drops out of the lists
    // instead of receiving an event after its death. One toolkit weak
    // reference per subscriber, not per entry: the toolkit keeps a
    // subscriber's references in a list that every copy and removal walks,
    // and the parameter grid holds thousands of entries.
    class ListenerHandle {
    public:
        ListenerHandle() = default;
        explicit ListenerHandle(std::shared_ptr<wxWeakRef<wxEvtHandler>> ref) : m_ref(std::move(ref)) {}
        wxEvtHandler* get() const { return m_ref ? m_ref->get() : nullptr; }
        explicit operator bool() const { return get() != nullptr; }

    private:
        std::shared_ptr<wxWeakRef<wxEvtHandler>> m_ref;
    };

    // One entry of the three notification lists.
    struct Listener {
        ListenerHandle handler;
        int32_t windowId;
        uint32_t id;
    };
    using ListenerList = std::vector<Listener>;

    // Takes both; hands the templates to the vector.
    InverterDocument(InverterParameterObjectVector* vector, InverterParameterTemplates* templates);
    ~InverterDocument() override;

    // --- toolkit document operations
    bool OnSaveDocument(const wxString& fileName) override;
    bool OnOpenDocument(const wxString& fileName) override;
    bool OnNewDocument() override;
    bool OnSaveModified() override;
    // The toolkit retitles only the first view (the main window's, which
    // shows no mark); every open window's title follows the mark.
    void Modify(bool modified) override;
    wxString GetUserReadableName() const override;
    wxWindow* GetDocumentWindow() const override;

    // --- operations of the family documents
    virtual bool CreateComThread() = 0;
    virtual void DestroyComThread(int32_t count = 100, int32_t intervalMs = 50) = 0;
    virtual InverterComThread* ReleaseComThread() = 0;
    virtual InverterComThread* GetComThread() = 0;
    virtual void AttachComThread(InverterComThread* thread) = 0;
    virtual bool StartComThread() = 0;
    virtual bool StopComThread(int32_t count, int32_t intervalMs) = 0;
    virtual bool PostConnect() = 0;
    virtual bool HasComThread() = 0;
    // True while the document takes its communication thread back from a
    // dialog that borrowed it.
    bool IsAttachingComThread() const { return m_attaching; }
    virtual bool ReadParameter(uint32_t id) = 0;
    virtual bool ReadParameterUrgent(uint32_t id) = 0;
    virtual bool ReadAllParameters() = 0;
    virtual bool ReadMotorParameters() = 0;
    virtual bool ReadErrorHistory() = 0;
    virtual bool SendLookupTable(const KestroSetSendLUTCommand::Table& table,
                                 const KestroSetSendLUTCommand::Header& header, wxEvtHandler* replyHandler) = 0;
    virtual bool SendPulseMap(const KestroSetSendPulsMapCommand::PulsMap& pulsMap, wxEvtHandler* replyHandler) = 0;
    virtual bool AcknowledgeError(wxEvtHandler* replyHandler) = 0;
    virtual bool DeleteErrorHistory(wxEvtHandler* replyHandler, int32_t mode) = 0;
    virtual bool ResetEthernetipParameters(wxEvtHandler* replyHandler) = 0;
    virtual bool Reboot(int32_t callerTag, wxEvtHandler* replyHandler) = 0;
    // 0 posted, 3 control parameter missing, 4 not posted.
    virtual int32_t SendSetpoint(wxEvtHandler* replyHandler) = 0;
    virtual int32_t SendSetpoint2(wxEvtHandler* replyHandler) = 0;
    virtual int32_t SendRemoteOnOff(wxEvtHandler* replyHandler) = 0;
    virtual int32_t WriteIOStimulation(wxEvtHandler* replyHandler) = 0;
    virtual bool IsConnectionOpen() = 0;
    // Lent to a dialog with its connection open: the document cannot post,
    // but the drive is there.
    virtual bool IsConnectionLent() { return false; }
    // What the state displays show: open, or lent out open.
    bool IsDriveReachable() { return IsConnectionOpen() || IsConnectionLent(); }
    virtual bool IsCommunicationActive() = 0;
    // The four capability sets of the drive, 128 bytes; answers `block`.
    virtual uint8_t* GetIdentification(uint8_t* block) = 0;
    virtual bool OpenCommunication() = 0;
    virtual bool StartSelfCommissioning(wxEvtHandler* replyHandler) = 0;
    virtual bool StopSelfCommissioning(wxEvtHandler* replyHandler) = 0;
    virtual bool ContinueSelfCommissioning(wxEvtHandler* replyHandler) = 0;
    virtual bool AcknowledgeMultipumpErrors(wxEvtHandler* replyHandler) = 0;
    // 0 done, 4 not posted; see ScopeCommand.
    virtual int32_t RunScopeCommand(int32_t command, int32_t durationMs, int32_t samplePeriodMs, int32_t rollMode,
                                    int32_t stopOnError, int32_t stopOnVirtualOutput) = 0;
    virtual int32_t RunInternalScopeCommand(int32_t command, uint32_t controlWord, uint32_t triggerSource,
                                            double threshold, uint32_t prescaler) = 0;
    virtual int32_t InternalScopeRequest(uint32_t pageOffset, uint8_t block, uint8_t page) = 0;
    // With a window, its one-shot reply listener {window, windowId, id}.
    virtual int32_t WriteParameter(uint32_t id, const wxString& name, wxEvtHandler* window, int32_t windowId) = 0;
    virtual void StartReadingMMIData() = 0;
    virtual bool ExportEtherCATFile(const wxString& path) = 0;
    virtual mvx::IdList& GetDisplayActualValueIds(mvx::IdList& ids) = 0;
    virtual void UpdateStateDisplay(wxWindow* display) = 0;
    virtual void ApplyDependencyRules(uint32_t id) = 0;
    virtual bool IsDeviceFileDocument() const { return false; }
    virtual bool IsKestroFamily() const { return false; }
    virtual bool IsProcessorMCPC() const { return false; }
    virtual bool IsProcessorMP() const { return false; }
    virtual bool IsProcessorMPM() const { return false; }
    virtual bool IsPendaroFamily() const { return false; }
    virtual bool IsPendaroVariantA() const { return false; }
    virtual bool IsPendaroVariantB() const { return false; }
    // The level a document demands for writing.
    virtual int32_t GetDocumentAccessLevel() const;
    // Moves the objects (the listed ones, all without a list) of the other
    // document's vector into this one; the other loses them.
    virtual bool TakeValuesFrom(InverterDocument* other, const mvx::IdList* ids);
    virtual int32_t ResetManualControl(wxEvtHandler* panel, int32_t windowId) = 0;
    virtual mvx::IdList& GetIdsToRead(mvx::IdList& ids) = 0;

    // --- state and port
    int32_t GetState() const { return m_state; }
    void SetReady() { m_state = StateReady; }
    // Refused (false) while the document is ready.
    bool SetConnectState(int32_t state);
    bool Connect(const wxString& portText);
    void Disconnect();
    const DevicePort& GetDevicePort() const { return m_devicePort; }
    void SetDevicePort(const DevicePort& port) { m_devicePort = port; }
    bool HasDevicePort() const { return m_devicePort.IsValid(); }
    bool IsSimulator() const { return m_devicePort.IsSimulator(); }

    // The scope is stopped, then the communication thread destroyed.
    void StopScopeAndDisconnect();
    void StopScope();

    int32_t GetDeviceVersion() const { return m_deviceVersion; }
    void SetDeviceVersion(int32_t version) { m_deviceVersion = version; }
    // From the text "MM.mm" of 0xC0001; -1 for a text that is no version.
    void UpdateDeviceVersion();

    bool HasFeature(const wxString& name) const;
    void SetFeature(const wxString& name, bool value);

    int32_t GetWorkingAccessLevel() const;

    // A long device read (the MMI data) under way: a gauge shows while the
    // range is at least 1.
    int32_t GetProgressValue() const { return m_progressValue; }
    int32_t GetProgressRange() const { return m_progressRange; }

    InverterParameterObjectVector* GetParameterVector() const { return m_parameters.get(); }
    InverterParameterTemplates* GetParameterTemplates() const { return m_templates.get(); }
    // Takes the templates and hands them to the vector.
    void SetParameterTemplates(InverterParameterTemplates* templates);
    void ReloadTemplates();
    void GetStateText(wxString& text, int32_t state) const;
    void GetTemplateText(wxString& text, int32_t error) const;

    // --- content
    bool HasParameterGroup(uint32_t group) const;
    bool HasParameters() const;
    bool HasActualValues() const;
    bool HasDeviceInfo() const;
    bool HasUtilizationData() const;
    bool HasLookupTables() const;
    bool HasErrorState() const;
    bool HasScope() const;

    // The first view whose toolkit view name is this one.
    wxView* FindView(const wxString& name) const;
    wxWindow* GetDialogParent() const;
    void CheckParameterLanguageData(wxArrayString& errors);
    // The schematic of the control panel, relative to the program folder.
    void SelectSchematic();
    const wxFileName& GetSchematicFile() const { return m_schematicFile; }
    // Every property clean, then every parameter notified.
    void ClearModified();

    static void GetParameterErrorText(wxString& text, int32_t error, const wxString& prefix);
    static int32_t ToParameterError(int32_t resultCode);

    // --- oscilloscope (GUI thread)
    // The model, created on first use together with its sample store and
    // notifier, which a communication thread gets as well; the arguments
    // matter only then.
    mvx::ScopeData* GetScopeModel(uint32_t rows, uint32_t channels);
    // Only a model whose state differs is changed; then the views update.
    void SetScopeState(int32_t state);
    // The notifier's events.
    void OnScopeStarted(wxCommandEvent& event);
    void OnScopeStopped(wxCommandEvent& event);
    void OnScopeError(wxCommandEvent& event);
    void OnScopeStatus(wxCommandEvent& event);
    void OnInternalScopeStatus(wxCommandEvent& event);
    void OnInternalScopeBlock(wxCommandEvent& event);

    // --- exports (plain files, each replaced whole or left as it was)
    // The drive's identification as tab-separated lines, dated now.
    bool ExportDeviceInfo(const wxString& fileName);
    bool ExportDeviceInfo(const wxString& fileName, const wxDateTime& when);
    // Groups 2 and 14 only, or complete: every object and a finished
    // recording.
    bool ExportParameterXML(const wxString& fileName, bool complete);

    // --- subscriptions and notification (all on the GUI thread; every
    // event is posted, never sent)
    void Subscribe(wxEvtHandler* handler, int32_t windowId, uint32_t id);
    void AddScopeListener(wxEvtHandler* handler);
    void AddReplyListener(wxEvtHandler* handler, int32_t windowId, uint32_t requestId);
    // From all three lists; events queued before stay queued.
    void Unsubscribe(wxEvtHandler* handler);
    void SubscribeFormula(wxEvtHandler* controlItem, const mv::Formula& formula);
    // Each answers the length of its list after the pass.
    size_t NotifyParameterChanged(uint32_t id);
    size_t NotifyParameterList(const mvx::IdList& ids);
    size_t NotifyParameterSubscribers();
    size_t NotifyReplyListeners(uint32_t requestId, int32_t result);
    size_t NotifyReplyError(uint32_t requestId, int32_t resultCode);
    size_t NotifyScopeListeners(int32_t value);
    size_t NotifyScopeError(int32_t resultCode);
    const ListenerList& GetSubscriptions() const { return m_subscriptions; }
    const ListenerList& GetReplyListeners() const { return m_replyListeners; }
    const ListenerList& GetScopeListeners() const { return m_scopeListeners; }

    // --- editing and writing (GUI thread)
    // Selections of WriteToDevice.
    enum WhatToWrite : int32_t {
        WriteAllAtWorkingLevel = 0,
        WriteModifiedAtWorkingLevel = 1,
        WriteAllWritable = 2,
        WriteModifiedValues = 3,
        WriteModifiedValuesOrAsk = 4,
        WriteModifiedParametersOrAsk = 5,
        WriteModifiedMMIOrAsk = 6,
    };
    // The one road of every property change. 0 done (or refused by the
    // user), 1 not stored, else the result of WriteParameter.
    int32_t SetParameterProperty(uint32_t id, const wxString& name, const mv::Value& value, bool write,
                                 wxEvtHandler* window, int32_t extra);
    void SetAutoWrite(bool autoWrite);
    bool GetAutoWrite() const { return m_autoWrite; }
    // The write dialog's result; 5101 when nothing is written.
    int32_t WriteToDevice(wxWindow* parent, int32_t what, wxObject* extra);
    void ReapplyAllRules(const mvx::IdList* ids);
    void SetVirtualValue(uint32_t conditionId, uint32_t id, const mv::Value& value);
    // 0, 1 or 2: the drive's active data set when it reports one.
    int32_t GetDataSetSelection() const;
    void SetCompareValues(const mvx::ParameterObjectVector& other);
    // The new id, or 0.
    uint32_t AddTemplateParameter(uint32_t group, uint32_t index, bool markModified);
    void RecomputeOnKeyParameter(uint32_t id);
    bool ApplyAnalogInputType(uint32_t id, mvx::ParameterObjectObserver* observer);
    void SplitDeviceNameText(bool write, wxEvtHandler* window, int32_t extra);
    void CollectIdsWithDifferentValue(mvx::IdList& out, const mvx::IdList& ids, const wxString& name, double epsRel,
                                      double epsAbs) const;
    void RemoveKnownIds(mvx::IdList& ids) const;
    void GetParameterIdsOfGroup2(mvx::IdList& out) const;
    bool IsManualControlConfirmed() const { return m_manualControlConfirmed; }

    // --- parameter access; a missing object or property gives the default
    bool HasParameter(uint32_t id) const;
    bool HasProperty(uint32_t id, const wxString& name) const;
    bool HasPropertyTypeName(uint32_t id, const wxString& name, const wxString& typeName) const;
    bool IsPropertyType(uint32_t id, const wxString& name, mv::ValueType type) const;
    bool IsPropertyModified(uint32_t id, const wxString& name) const;
    mv::Value GetParameterValue(uint32_t id, const wxString& name, const mv::Value& def) const;
    bool GetParameterBool(uint32_t id, const wxString& name, bool def) const;
    int32_t GetParameterInt(uint32_t id, const wxString& name, int32_t def) const;
    uint32_t GetParameterUInt(uint32_t id, const wxString& name, uint32_t def) const;
    double GetParameterDouble(uint32_t id, const wxString& name, double def) const;
    wxString GetParameterString(uint32_t id, const wxString& name, const wxString& def) const;
    bool CopyParameterPropertyTo(PropertyMap& properties, const wxString& targetName, uint32_t id,
                                 const wxString& sourceName) const;
    bool CopyParameterProperty(PropertyMap& properties, const wxString& name, uint32_t id) const;
    bool SetParameterProperties(uint32_t id, const PropertyMap& properties, PropertyMap::SetMode mode,
                                mvx::ParameterObjectObserver* observer);
    bool PropertiesEqual(uint32_t id, const wxString& nameA, const wxString& nameB) const;

    bool CanReadParameter(uint32_t id) const;
    bool CanWriteParameter(uint32_t id) const;
    wxString GetParameterLabel(uint32_t id) const;
    wxString GetParameterUnit(uint32_t id) const;
    wxString GetDisplayUnit(uint32_t id, const wxString& name) const;
    int32_t GetParameterPrecision(uint32_t id) const;
    void FormatParameterError(wxString& text, int32_t error, uint32_t id) const;

    // --- values beside the parameters' own: data sets, compare values,
    // change marks, the file stamp and the device name text
    bool IsDataSetSelectEnabled() const;
    // Removes "compare_value" and "compare_value_2" from every parameter.
    void ClearCompareValues();
    bool HasCompareValues() const;
    // A parameter or MMI entry has a changed property.
    bool HasModifiedValues() const;
    // 0xF0001 records the working access level of the user who saves.
    void StampUserAccessLevel();
    // Files carry only the long integer type: 8- and 16-bit values become
    // signed 32-bit ones of the same number.
    void NormalizeIntegerPropertyTypes();
    // 0x110401 from the 20 character parameters of the device name.
    void JoinDeviceNameText();

    // --- what the editors and views show
    enum FilterGroup : int32_t {
        FilterAllParameters = -1,
        FilterCompareDifferent = -2,
        FilterDataSetsDifferent = -3,
    };
    enum SortCriteria : int32_t {
        SortByGroupPosition = 0,
        SortByIndex = 1,
    };
    // Not const: the processor rules read the identification.
    void GetEditorParameterIds(mvx::IdList& ids, int32_t filterGroup, bool showAll, int32_t sort);
    // MMI group -1 takes every group.
    void GetEditorMMIIds(mvx::IdList& ids, int32_t mmiGroup, int32_t sort) const;
    // The filter groups present, ascending; `numbered` also takes the
    // caption objects and the group-17 objects.
    void GetFilterGroupIds(std::vector<uint32_t>& groups, bool numbered) const;
    // The value-table text of the group choice.
    void GetGroupCaption(wxString& text, bool numbered, bool withoutPseudoGroups) const;
    void GetFilterGroupCaption(wxString& text, int32_t group) const;
    void GetMMIGroupIds(std::vector<uint32_t>& groups) const;
    void GetMMIGroupCaption(wxString& text) const;
    // A control parameter (group 13) is under manual override.
    bool IsManualControlActive() const;
    // The actual values a view shows, by their position.
    mvx::IdList& GetActualValueIds(mvx::IdList& ids) const;
    // "Manual" on yellow while a control parameter is under manual
    // override, and the gauge while a long read runs, in the frame's status
    // bar; nothing for a frame without the program's status bar.
    void UpdateRemoteControlState(wxFrame* frame);
    // The progress of a long read; a range below 1 means none runs.
    void SetProgress(int32_t value, int32_t range) {
        m_progressValue = value;
        m_progressRange = range;
    }

    // --- document files; each runs under a busy cursor and reports its
    // failures itself
    // Replaces the vector's objects (and the recording) by the file's. A
    // file that cannot be read, or whose content is not good, leaves the
    // document as it was.
    bool LoadDocumentFile(const wxString& fileName, const mvxEncodedFile& format);
    // A device parameter file of the format's kind.
    bool SaveDocumentFile(const wxString& fileName, const mvxEncodedFile& format);
    // These two may ask first when data sets differ.
    bool SaveMotorParameters(const wxString& fileName);
    bool SaveParameterUpdate(const wxString& fileName);
    bool SaveScopeFile(const wxString& fileName);
    // The ids each kind of file receives, appended in vector order.
    void GetMotorParameterIds(mvx::IdList& ids) const;
    void GetDeviceTableIds(mvx::IdList& ids) const;
    void GetDeviceFileIds(mvx::IdList& ids) const;
    void GetParameterUpdateIds(mvx::IdList& ids) const;
    // The recording model when there is one; never makes it.
    mvx::ScopeData* FindScopeModel() const { return m_scopeModel.get(); }

    // --- the document kinds' steps around their files (documentkinds.cpp)
    // Opens a main-family parameter file of the format's kind: the file
    // name set, state 4, the main family's templates made when there are
    // none, then the file loaded. False when it cannot be loaded (the
    // reason shown).
    bool OpenKestroFile(const wxString& path, const mvxEncodedFile& format);
    // An oscilloscope file: only its recording is read.
    bool OpenScopeDocumentFile(const wxString& path);
    // "resources/customParameter.xml", then the variant's file
    // ("resources/customParameter.<variant>.xml": "file", "simulator",
    // "online").
    void MergeCustomParameterFiles(const wxString& variant);
    // The working access level a file was written at ("pwl_user" of
    // 0xF0001, 3 when absent).
    int32_t GetFileAccessLevel() const;
    // Below that level the user may look but neither Save nor Save As.
    void RestrictSavingBelow(int32_t documentLevel);
    // The device document's question before it closes: wxID_OK when none
    // applies and the document may close at once (not ready, or the
    // simulator), wxID_CLOSE when no drive values wait or the user discards
    // them, wxID_SAVE when they are to be written first, wxID_ABORT when the
    // document stays open.
    int32_t AskWriteChangedParameters();
    // After a kind's file was written: the change marks go when they stand
    // for nothing unwritten, and the document counts as saved.
    void FinishFileSave(bool clearMarks);

    // --- files beside the program
    // The factory-settings file of the device's firmware version and
    // processor, and the "FactorySettings" feature with it.
    void UpdateFactorySettingsFile();
    const wxString& GetFactorySettingsFile() const { return m_factorySettingsFile; }
    // Merges a custom parameter file ("resources/customParameter.xml" and
    // the like, relative to the program folder); a missing one is normal.
    void LoadCustomParameterFile(wxWindow* parent, const wxString& relativeName);
    // Takes the schematic when the file exists beside the program.
    void SetSchematicFile(const wxString& relativeName);
    // 5100 when the texts cover every readable parameter or the user goes
    // on, 5101 when the user cancels.
    int32_t CheckLanguageTexts(const mvx::ParameterObjectVector& texts, const wxString& languageName);
    // "Parameter <id> <label>:", "MMI data <index>:" or "#XXXXXXXX".
    wxString GetParameterCaption(uint32_t id) const;
    mvx::ParameterObjectRPNCalcVar* GetFormulaVariables() const;

protected:
    void SetState(int32_t state) { m_state = state; }
    // True, after telling the user, when a write of this property would be
    // refused by the drive's rules: SetParameterProperty then stores
    // nothing, so that no view shows a value the drive never got.
    virtual bool RefusesWrite(uint32_t id, const wxString& name);

    DevicePort m_devicePort;
    int32_t m_state = StateConstructed;
    std::unique_ptr<InverterParameterObjectVector> m_parameters;
    std::unique_ptr<InverterParameterTemplates> m_templates;
    ListenerList m_subscriptions;
    ListenerList m_replyListeners;
    bool m_autoWrite = true;
    std::unique_ptr<mvx::ScopeData> m_scopeModel;
    std::unique_ptr<mv::ScopeRawData> m_scopeSamples;
    std::unique_ptr<InverterScopeEventNotifier> m_scopeNotifier;
    ListenerList m_scopeListeners;
    // The handles handed out, by subscriber.
    std::vector<std::pair<wxEvtHandler*, std::weak_ptr<wxWeakRef<wxEvtHandler>>>> m_listenerHandles;
    // The positions in m_subscriptions of each id's entries, in list order:
    // a grid subscribes thousands of ids, and a scan of the whole list per
    // subscription or per notification made filling and refreshing it
    // quadratic. Rebuilt on the next use after entries were removed.
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_subscriptionIndex;
    bool m_subscriptionIndexValid = false;
    bool m_manualControlConfirmed = false;
    int32_t m_progressValue = 0;
    int32_t m_progressRange = 0;
    wxString m_factorySettingsFile;
    int32_t m_deviceVersion = 0;
    // The formulas belong to the family document, which deletes them.
    std::vector<std::pair<uint32_t, mv::Formula*>> m_formulas;
    wxFileName m_schematicFile;
    mv::SplineCurveSet m_splineCurves;
    PropertyMap m_features;
    // Set by the thread's owner while the document takes it back.
    bool m_attaching = false;
    friend class ComThreadOwnerBase;

private:
    // Before a file is written: the program's version text in 0x1F0001,
    // the compare values gone when asked, and the saver's access level in
    // 0xF0001.
    void SetUpFileObjects(bool clearCompareValues);
    // What every motor and update file carries besides its parameters: the
    // processor, the group names and the file stamp.
    void AppendFileInformationIds(mvx::IdList& ids) const;
    // LoadDocumentFile's reading: the text of the box that tells why the
    // file was not taken, empty when it was.
    wxString ReadDocumentFile(const wxString& fileName, const mvxEncodedFile& format);

    // The recording has ended: the model takes the samples; without any,
    // the scope listeners hear the result.
    void EndScopeRecording(int32_t result);
    void BindScopeEvents();
    // The one handle of a subscriber.
    ListenerHandle HandleOf(wxEvtHandler* handler);
    // Removes the entries of destroyed subscribers from all three lists;
    // looks at each subscriber once, not at each entry.
    void DropDeadListeners();
    const std::vector<uint32_t>* SubscriptionsOf(uint32_t id);
    // Posts to every live entry the test accepts; drops dead entries.
    template <typename Accept, typename Payload>
    size_t NotifyList(ListenerList& list, Accept accept, Payload payload, bool oneShot);

    wxDECLARE_ABSTRACT_CLASS(InverterDocument);
};

// The protocol library or the second family's library is loaded.
bool HasConnectionLibrary();

// Inserts behind every key not above `key`, so that the keys stay
// ascending and equal keys keep their order of insertion.
void InsertIdByGroupIndex(mvx::IdList& ids, std::vector<int64_t>& keys, uint32_t id, int64_t key);
// "parameter.png", "groupcomparediff.png", "groupdatasetdiff.png" or
// "group<n>.png".
void GetGroupBitmapName(wxString& text, int32_t filterGroup);
