/*
 * Puts one lock around a shared drive model and the parameter records and values kept beside it,
 * so that a timer and callers on other threads can use them together. Each public operation on
 * this state takes m_lock, does its work or forwards it to the model, and hands results back as
 * copies. Where the model needs the time, Now() is read after the lock is held; read before, a
 * thread that had to wait could pass a time older than one already used. The mutex is not
 * recursive, so a method holding it must not call another one that locks.
 */
#include "comm/kestrosimulator.h"


#include <chrono>
#include <cstring>

// The id ties the event to m_timer, which is constructed with the same kTimerId and this object as
// its owner.
wxBEGIN_EVENT_TABLE(KestroSimulator, wxEvtHandler) EVT_TIMER(KestroSimulator::kTimerId, KestroSimulator::OnTimer)
    wxEND_EVENT_TABLE()

        KestroSimulator& KestroSimulator::Instance() {
    // C++ guarantees that a local static is constructed once, even if several threads arrive here
    // together.
    static KestroSimulator simulator;
    return simulator;
}

uint64_t KestroSimulator::Now() {
    using namespace std::chrono;
    // Nanoseconds divided by 100 give the 100 ns units that KestroDriveRecords counts in.
    return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100);
}

KestroSimulator::KestroSimulator() : m_model(Now()), m_timer(this, kTimerId) {}

KestroSimulator::~KestroSimulator() = default;

// Later users join the model as it runs; only the step from 0 to 1 resets it. The parameter
// records and kept values are not part of that reset and stay until their setters replace them.
void KestroSimulator::AddUser() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_users++ == 0) {
        m_model.Reset(Now());
        m_timer.Start(kTimerPeriodMs, wxTIMER_CONTINUOUS);
    }
}

void KestroSimulator::RemoveUser() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_users == 0)
        return;  // a release without its registration changes nothing
    // The model keeps its last state after the timer stops, and the next first user resets it.
    if (--m_users == 0)
        m_timer.Stop();
}

int32_t KestroSimulator::GetUserCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_users;
}

bool KestroSimulator::IsTimerRunning() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_timer.IsRunning();
}

// Passes the clock reading instead of assuming 50 ms, since timer events can arrive late.
void KestroSimulator::OnTimer(wxTimerEvent&) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.Tick(Now());
}

void KestroSimulator::ReadSettings(mvx::ParameterObjectVector& vector) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.ReadSettings(vector, Now());
}

// Replaces the whole set; tables missing from the new map are no longer held.
void KestroSimulator::SetKeptValues(std::map<uint16_t, uint32_t> values) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_keptValues = std::move(values);
}

// The old records go first, so none of an earlier set remains. If an index occurs twice in
// `records`, the later one wins.
void KestroSimulator::SetParameterRecords(const std::vector<SPF::ParameterRecord>& records) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_parameterRecords.clear();
    for (const SPF::ParameterRecord& record : records)
        m_parameterRecords[record.GetIndex()] = record;
}

// Copies the record out, because a reference into the map would outlive the lock. On false,
// `record` is left as it was.
bool KestroSimulator::GetParameterRecord(uint16_t index, SPF::ParameterRecord& record) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto held = m_parameterRecords.find(index);
    if (held == m_parameterRecords.end())
        return false;
    record = held->second;
    return true;
}

bool KestroSimulator::WriteParameterRecord(const uint8_t* data, size_t length) {
    // The record, then the value flag; a language text writes the record's
    // first text alone and leaves the rest as the drive holds it.
    constexpr size_t kSize = SPF::RecordBase::kSize;
    // The value flag that limits the write to the text field; with any other flag the whole record
    // is stored.
    constexpr uint8_t kTextOnly = 5;
    namespace Layout = SPF::ParameterRecordLayout;
    if (!data || (length != kSize && length != kSize + 1))
        return false;
    // The raw bytes are copied into a record of its own first, so that GetIndex can tell which
    // entry they are meant for.
    SPF::ParameterRecord written;
    std::memcpy(written.bytes, data, kSize);
    std::lock_guard<std::mutex> lock(m_lock);
    const auto held = m_parameterRecords.find(written.GetIndex());
    // The flag byte exists only in the longer form, so the length is tested before data[kSize] is
    // read. A full write also creates a record whose index was not held yet.
    if (length == kSize || data[kSize] != kTextOnly) {
        m_parameterRecords[written.GetIndex()] = written;
        return true;
    }
    // A text alone cannot make up a record, so the index has to be held already.
    if (held == m_parameterRecords.end())
        return false;
    std::memcpy(held->second.bytes + Layout::kName.offset, written.bytes + Layout::kName.offset, Layout::kName.size);
    return true;
}

// Hands back the stored 32 bits without interpreting them; a float value travels as its bit
// pattern. On false, `bytes` is unchanged.
bool KestroSimulator::GetKeptValue(uint16_t table, uint32_t& bytes) const {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto kept = m_keptValues.find(table);
    if (kept == m_keptValues.end())
        return false;
    bytes = kept->second;
    return true;
}

void KestroSimulator::SetRelease(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.SetRelease(on, Now());
}

void KestroSimulator::SetRun(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.SetRun(on, Now());
}

void KestroSimulator::SetSetpoint(float percent) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.SetSetpoint(percent, Now());
}

float KestroSimulator::GetChannelValue(uint8_t code) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.GetChannelValue(code, Now());
}

// No time is passed here: the answer is the state that earlier calls left in the model.
int32_t KestroSimulator::GetState() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.GetState();
}

std::array<uint8_t, KestroDriveModel::kAnalogInputsSize> KestroSimulator::GetAnalogInputs() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.GetAnalogInputs(Now());
}

void KestroSimulator::SetIoStimulation1(const uint8_t* data, size_t n) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.SetIoStimulation1(data, n);
}

void KestroSimulator::SetIoStimulation2(const uint8_t* data, size_t n) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.SetIoStimulation2(data, n);
}

void KestroSimulator::SetIoStimulationFlags(uint32_t flags) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.SetIoStimulationFlags(flags);
}

// Taken by value and moved on, so a caller that gives up its vector pays for no copy.
void KestroSimulator::SetScopeChannels(std::vector<uint8_t> codes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.SetScopeChannels(std::move(codes));
}

size_t KestroSimulator::GetScopeRecord(uint8_t* data, size_t room) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.GetScopeRecord(data, room, Now());
}

// The copy is a snapshot: blocks built from it belong to the same moment, while a timer tick could
// fall between separate reads of the live model.
KestroDriveRecords KestroSimulator::GetRecords() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.GetRecords();
}

void KestroSimulator::AcknowledgeErrors() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.AcknowledgeErrors(Now());
}

void KestroSimulator::ClearErrorHistory() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.ClearErrorHistory();
}

bool KestroSimulator::StartSelfCommissioning() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.StartSelfCommissioning(Now());
}

void KestroSimulator::StopSelfCommissioning() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_model.StopSelfCommissioning(Now());
}

KestroDriveModel::ScoreRecord KestroSimulator::GetScoreRecord() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.GetScoreRecord();
}

KestroDriveModel::IdentifiedRecord KestroSimulator::GetIdentifiedRecord() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_model.GetIdentifiedRecord();
}
