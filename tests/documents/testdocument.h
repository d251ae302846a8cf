/*
 * Gives InverterDocument a body without a device: a test sets public fields before a call and
 * reads counters and lists after it. OpenCommunication copies openSucceeds into threadOpen, the
 * one flag behind HasComThread, IsConnectionOpen and IsCommunicationActive, and DestroyComThread
 * clears it. WriteParameter and ApplyDependencyRules just append to lists, in call order. The
 * family, processor and variant queries look at their fields on each call, so a test may change
 * them midway.
 */
#pragma once

// A device document for the tests: the family operations do nothing but
// count, and connecting answers what the test wants.

#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "testtemplates.h"

#include <cstring>
#include <utility>
#include <vector>

namespace doctest {

class TestDocument : public InverterDocument {
public:
    // The vector and the templates handle go to the base class as raw pointers and no copy is kept
    // here. The catalogue is only referenced, so the test must keep it alive for as long as the
    // templates are used.
    explicit TestDocument(TestCatalogue& catalogue)
        : InverterDocument(new InverterParameterObjectVector, new TestTemplates(catalogue)) {}
    // A document that has no templates.
    TestDocument() : InverterDocument(new InverterParameterObjectVector, nullptr) {}

    // Reports success without touching threadOpen; a document counts as connected only after
    // OpenCommunication.
    bool CreateComThread() override { return true; }
    void DestroyComThread(int32_t, int32_t) override {
        ++destroyed;
        threadOpen = false;
    }
    InverterComThread* ReleaseComThread() override { return nullptr; }
    // Stays null even while HasComThread answers true, so code under test cannot reach a thread
    // object through this document.
    InverterComThread* GetComThread() override { return nullptr; }
    void AttachComThread(InverterComThread*) override {}
    bool StartComThread() override { return true; }
    // Counts the stop but leaves threadOpen set: the document goes on reporting an open connection
    // until DestroyComThread runs.
    bool StopComThread(int32_t, int32_t) override {
        ++stopped;
        return true;
    }
    bool PostConnect() override { return true; }
    bool HasComThread() override { return threadOpen; }
    bool ReadParameter(uint32_t) override { return false; }
    bool ReadParameterUrgent(uint32_t) override { return false; }
    bool ReadAllParameters() override { return false; }
    bool ReadMotorParameters() override { return false; }
    bool ReadErrorHistory() override { return false; }
    bool SendLookupTable(const KestroSetSendLUTCommand::Table&, const KestroSetSendLUTCommand::Header&,
                         wxEvtHandler*) override {
        return false;
    }
    bool SendPulseMap(const KestroSetSendPulsMapCommand::PulsMap&, wxEvtHandler*) override { return false; }
    bool AcknowledgeError(wxEvtHandler*) override { return false; }
    bool DeleteErrorHistory(wxEvtHandler*, int32_t) override { return false; }
    bool ResetEthernetipParameters(wxEvtHandler*) override { return false; }
    bool Reboot(int32_t, wxEvtHandler*) override { return false; }
    int32_t SendSetpoint(wxEvtHandler*) override { return 4; }
    int32_t SendSetpoint2(wxEvtHandler*) override { return 4; }
    int32_t SendRemoteOnOff(wxEvtHandler*) override { return 4; }
    int32_t WriteIOStimulation(wxEvtHandler*) override { return 4; }
    bool IsConnectionOpen() override { return threadOpen; }
    bool IsCommunicationActive() override { return threadOpen; }
    // Copies the whole 128-byte array whatever the caller needs, so block must have room for 128
    // bytes.
    uint8_t* GetIdentification(uint8_t* block) override {
        std::memcpy(block, identification, sizeof identification);
        return block;
    }
    // Failed attempts count too, and a failure also closes a connection that was open: with
    // openSucceeds false, opened still rises by one and threadOpen ends false.
    bool OpenCommunication() override {
        ++opened;
        threadOpen = openSucceeds;
        return openSucceeds;
    }
    bool StartSelfCommissioning(wxEvtHandler*) override { return false; }
    bool StopSelfCommissioning(wxEvtHandler*) override { return false; }
    bool ContinueSelfCommissioning(wxEvtHandler*) override { return false; }
    bool AcknowledgeMultipumpErrors(wxEvtHandler*) override { return false; }
    int32_t RunScopeCommand(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return 4; }
    int32_t RunInternalScopeCommand(int32_t, uint32_t, uint32_t, double, uint32_t) override { return 4; }
    int32_t InternalScopeRequest(uint32_t, uint8_t, uint8_t) override { return 4; }
    // Keeps repeated writes of one id as separate entries, so a test can check both order and
    // number. The handler and the last argument are dropped.
    int32_t WriteParameter(uint32_t id, const wxString& name, wxEvtHandler*, int32_t) override {
        writes.emplace_back(id, name);
        return 4;
    }
    void StartReadingMMIData() override {}
    bool ExportEtherCATFile(const wxString&) override { return false; }
    // Hands the caller's list back unchanged; ids already in it stay there.
    mvx::IdList& GetDisplayActualValueIds(mvx::IdList& ids) override { return ids; }
    void UpdateStateDisplay(wxWindow*) override {}
    void ApplyDependencyRules(uint32_t id) override { rulesApplied.push_back(id); }
    bool IsKestroFamily() const override { return kestro; }
    bool IsDeviceFileDocument() const override { return deviceFile; }
    // This and the next two compare the whole string, case included, so at most one of the three
    // can be true at a time.
    bool IsProcessorMCPC() const override { return processor == "MC/PC"; }
    bool IsProcessorMP() const override { return processor == "MP"; }
    bool IsProcessorMPM() const override { return processor == "MPM"; }
    bool IsPendaroVariantA() const override { return pendaroVariant == 'A'; }
    bool IsPendaroVariantB() const override { return pendaroVariant == 'B'; }
    int32_t GetDocumentAccessLevel() const override {
        // Zero selects the base class's answer, so a test cannot force level 0 through this field.
        return documentLevel ? documentLevel : InverterDocument::GetDocumentAccessLevel();
    }
    int32_t ResetManualControl(wxEvtHandler*, int32_t) override { return 4; }
    mvx::IdList& GetIdsToRead(mvx::IdList& ids) override { return ids; }

    // Lets a test put the document into a state directly, without going through a connection.
    void EnterState(int32_t state) { SetState(state); }

    bool openSucceeds = true;
    bool threadOpen = false;
    bool kestro = true;
    bool deviceFile = false;
    wxString processor;     // "MC/PC", "MP", "MPM" or none
    char pendaroVariant = 0;  // 'A', 'B' or none
    uint8_t identification[128] = {};
    int32_t documentLevel = 0;  // 0: the application's level
    int opened = 0;
    int stopped = 0;
    int destroyed = 0;
    mvx::IdList rulesApplied;
    std::vector<std::pair<uint32_t, wxString>> writes;
};

}  // namespace doctest
