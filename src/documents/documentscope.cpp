// The oscilloscope of the device documents: the model, its sample store
// and notifier, the recording's state and the notifier's events.

#include "documents/inverterdocument.h"

#include "comm/comthread.h"
#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "documents/oszilliscopeeventnotifier.h"

using Notifier = OszilliscopeEventNotifier;
using ScopeState = mvx::ScopeData::AcquisitionState;

void InverterDocument::BindScopeEvents() {
    Bind(EVT_SCOPE_NOTIFICATION, &InverterDocument::OnScopeStarted, this, ID_SCOPE_STARTED);
    Bind(EVT_SCOPE_NOTIFICATION, &InverterDocument::OnScopeStopped, this, ID_SCOPE_STOPPED);
    Bind(EVT_SCOPE_NOTIFICATION, &InverterDocument::OnScopeError, this, ID_SCOPE_ERROR);
    Bind(EVT_SCOPE_NOTIFICATION, &InverterDocument::OnScopeStatus, this, ID_SCOPE_STATUS);
    Bind(EVT_SCOPE_NOTIFICATION, &InverterDocument::OnInternalScopeStatus, this, ID_SCOPE_DEVICE_STATUS);
    Bind(EVT_SCOPE_NOTIFICATION, &InverterDocument::OnInternalScopeBlock, this, ID_SCOPE_DEVICE_DATA);
}

mvx::ScopeData* InverterDocument::GetScopeModel(uint32_t rows, uint32_t channels) {
    if (m_scopeModel)
        return m_scopeModel.get();
    // Only a drive fills the input queue; a file's recording goes straight
    // into the record buffer.
    const bool withInputQueue = HasDevicePort();
    if (m_scopeSamples)
        m_scopeSamples->Create(rows, channels, withInputQueue);
    else
        m_scopeSamples = std::make_unique<mv::ScopeRawData>(rows, channels, withInputQueue);
    m_scopeSamples->SetInvalidID(0);
    auto notifier = std::make_unique<Notifier>(this);
    if (InverterComThread* thread = GetComThread())
        thread->SetScopeTargets(m_scopeSamples.get(), notifier.get());
    // A notifier replaced here is no longer the thread's by now.
    m_scopeNotifier = std::move(notifier);
    m_scopeModel = std::make_unique<mvx::ScopeData>(m_scopeSamples.get());
    return m_scopeModel.get();
}

void InverterDocument::SetScopeState(int32_t state) {
    if (!m_scopeModel || m_scopeModel->GetState() == state)
        return;
    m_scopeModel->SetState(state);
    UpdateAllViews();
}

// The thread confirms the stop through the notifier, whose event arrives
// through this thread's event queue; waiting for it here would hold up the
// very queue it comes through. OnScopeStopped ends the recording.
void InverterDocument::StopScope() {
    if (!IsCommunicationActive() || !m_scopeModel || m_scopeModel->GetState() != ScopeState::Running)
        return;
    // Not posted: no confirmation can come, and the recording ends here.
    if (RunScopeCommand(ScopeStop, 0, 0, 0, 0, 0) != 0)
        EndScopeRecording(0);
}

void InverterDocument::StopScopeAndDisconnect() {
    StopScope();
    DestroyComThread(100, 50);
    if (!m_scopeModel)
        return;
    // Whatever the thread would still have reported went with it.
    if (m_scopeModel->GetState() == ScopeState::Running)
        EndScopeRecording(0);
    else if (m_scopeModel->GetState() == ScopeState::StartRequested)
        SetScopeState(ScopeState::Idle);
}

void InverterDocument::EndScopeRecording(int32_t result) {
    if (!m_scopeModel)
        return;
    m_scopeModel->Update();
    if (m_scopeModel->GetSampleCount() > 0) {
        SetScopeState(ScopeState::Stopped);
        return;
    }
    SetScopeState(ScopeState::Idle);
    NotifyScopeError(result);
}

void InverterDocument::OnScopeStarted(wxCommandEvent& event) {
    const int32_t result = event.GetInt();
    if (result == 0) {
        SetScopeState(ScopeState::Running);
        return;
    }
    NotifyScopeError(result);
    SetScopeState(ScopeState::Idle);
}

void InverterDocument::OnScopeStopped(wxCommandEvent& event) { EndScopeRecording(event.GetInt()); }

void InverterDocument::OnScopeError(wxCommandEvent& event) { NotifyScopeError(event.GetInt()); }

void InverterDocument::OnScopeStatus(wxCommandEvent&) { UpdateAllViews(); }

void InverterDocument::OnInternalScopeStatus(wxCommandEvent&) { NotifyParameterChanged(SPF::Id::kDeviceScopeStatus); }

void InverterDocument::OnInternalScopeBlock(wxCommandEvent&) { NotifyParameterChanged(SPF::Id::kDeviceScopeData); }
