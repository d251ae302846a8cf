// The device commands, manual control, rules, formulas and the EtherCAT
// export of the main-family document. Until each of them is built here
// they answer as a document without communication does: nothing is posted
// (false, or result 4) and nothing changes. The state display and the
// feature flags are the shared ones of the drive state display.

#include "documents/kestrodocument.h"

#include "core/value.h"
#include "documents/drivestatedisplay.h"
#include "documents/inverterparameterobjectvector.h"

namespace {
constexpr int32_t kNotPosted = 4;
constexpr const wchar_t* kManualOverride = L"manual override";
}  // namespace

bool KestroDocument::SendLookupTable(const KestroSetSendLUTCommand::Table&, const KestroSetSendLUTCommand::Header&,
                                     wxEvtHandler*) {
    return false;
}
bool KestroDocument::SendPulseMap(const KestroSetSendPulsMapCommand::PulsMap&, wxEvtHandler*) { return false; }
bool KestroDocument::AcknowledgeError(wxEvtHandler*) { return false; }
bool KestroDocument::DeleteErrorHistory(wxEvtHandler*, int32_t) { return false; }
bool KestroDocument::ResetEthernetipParameters(wxEvtHandler*) { return false; }
bool KestroDocument::Reboot(int32_t, wxEvtHandler*) { return false; }
int32_t KestroDocument::SendSetpoint(wxEvtHandler*) { return kNotPosted; }
int32_t KestroDocument::SendSetpoint2(wxEvtHandler*) { return kNotPosted; }
int32_t KestroDocument::SendRemoteOnOff(wxEvtHandler*) { return kNotPosted; }
int32_t KestroDocument::WriteIOStimulation(wxEvtHandler*) { return kNotPosted; }
bool KestroDocument::StartSelfCommissioning(wxEvtHandler*) { return false; }
bool KestroDocument::StopSelfCommissioning(wxEvtHandler*) { return false; }
bool KestroDocument::ContinueSelfCommissioning(wxEvtHandler*) { return false; }
bool KestroDocument::AcknowledgeMultipumpErrors(wxEvtHandler*) { return false; }
int32_t KestroDocument::RunScopeCommand(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return kNotPosted; }
int32_t KestroDocument::RunInternalScopeCommand(int32_t, uint32_t, uint32_t, double, uint32_t) { return kNotPosted; }
int32_t KestroDocument::InternalScopeRequest(uint32_t, uint8_t, uint8_t) { return kNotPosted; }
int32_t KestroDocument::WriteParameter(uint32_t, const wxString&, wxEvtHandler*, int32_t) { return kNotPosted; }
int32_t KestroDocument::ResetManualControl(wxEvtHandler*, int32_t) { return kNotPosted; }
bool KestroDocument::ExportEtherCATFile(const wxString&) { return false; }
void KestroDocument::UpdateStateDisplay(wxWindow* display) { UpdateDriveStateDisplay(*this, display); }
void KestroDocument::ApplyDependencyRules(uint32_t) {}
void KestroDocument::CreateControlParameters() {}
void KestroDocument::UpdateFeatures() { UpdateDriveFeatures(*this); }

void KestroDocument::SetUpFormulas() { ClearFormulas(); }

// The drive has taken control back: the PC's manual control of the
// quantity ends.
void KestroDocument::ClearManualOverride(uint32_t id) {
    if (!HasParameter(id))
        return;
    m_parameters->SetProperty(id, kManualOverride, mv::Value(false));
    NotifyParameterChanged(id);
}
