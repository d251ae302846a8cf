/*
 * Carries the outcome of drive commands to the GUI thread as wxWidgets command events, each class
 * paired with an event type of its own. A sender fills the payload through the constructor or a
 * setter and posts the event; the handler reads it through the getters. Results start at 1, while
 * the end marker of a finished read is posted with 0, so an event whose result was left unset does
 * not look like that success.
 */
#pragma once
// The reply events of the second family. A command builds one and posts it;
// the toolkit queues a clone for the GUI thread. Every payload is plain
// data copied whole (the value list too), so a clone shares nothing with
// the event it was made from.
#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// What a value read of the second family answers: the 44 bytes the
// library wrote, the id they belong to and the result.
struct PendaroValueRecord {
    static constexpr size_t kDataSize = 44;
    // Zero until the library writes them: a failed read carries no bytes
    // of an earlier one.
    uint8_t data[kDataSize] = {};
    uint32_t id = 0;
    // Not zero by default: a record must be given result 0 explicitly, as the read dialog does for
    // its end marker.
    int32_t result = 1;
};

// The event declarations below use these classes as template arguments, so the names must be known
// before the classes are defined.
class PendaroValueWxEvent;
class PendaroValueListWxEvent;
class PendaroConnectInfoWxEvent;
class PendaroParameterSetWxEvent;
class PendaroDisconnectInfoWxEvent;
class PendaroSendSetpointReplyWxEvent;
class PendaroSendRemoteOnOffReplyWxEvent;
class PendaroRestoreDefaultParamSetReplyWxEvent;
class PendaroResetDriveReplyWxEvent;
class PendaroOscilloscopeWxEvent;

// Each declaration ties the event type to its class, which lets Bind check a handler's parameter
// at compile time. Every type also needs one wxDEFINE_EVENT in a source file.
wxDECLARE_EVENT(EVT_PENDARO_VALUE, PendaroValueWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_VALUE_LIST, PendaroValueListWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_CONNECT_INFO, PendaroConnectInfoWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_PARAMETER_SET, PendaroParameterSetWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_DISCONNECT_INFO, PendaroDisconnectInfoWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_SEND_SETPOINT_REPLY, PendaroSendSetpointReplyWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_SEND_REMOTE_ON_OFF_REPLY, PendaroSendRemoteOnOffReplyWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_RESTORE_DEFAULT_PARAM_SET_REPLY, PendaroRestoreDefaultParamSetReplyWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_RESET_DRIVE_REPLY, PendaroResetDriveReplyWxEvent);
wxDECLARE_EVENT(EVT_PENDARO_OSCILLOSCOPE, PendaroOscilloscopeWxEvent);

// Answers the read of one id. The read dialog also posts it without any data as the end marker, so
// a handler has to look at the id before it uses the bytes.
class PendaroValueWxEvent : public wxCommandEvent {
public:
    PendaroValueWxEvent() : wxCommandEvent(EVT_PENDARO_VALUE, 0) {}
    // Takes the type from the caller and leaves the record at its defaults: id 0, result 1 and
    // zeroed bytes. The int is the toolkit's window id, not the parameter id.
    PendaroValueWxEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    PendaroValueWxEvent(const PendaroValueWxEvent&) = default;
    // wxPostEvent queues what this returns. Without the override the clone would be a plain
    // wxCommandEvent and the record would be lost.
    wxEvent* Clone() const override { return new PendaroValueWxEvent(*this); }

    // Meant for filling the record before posting; later changes do not reach the clone already
    // queued.
    PendaroValueRecord& Record() { return m_value; }
    const PendaroValueRecord& Record() const { return m_value; }
    // The parameter id of the record. The inherited GetId answers the toolkit's window id, which
    // is 0 for a default-constructed event.
    uint32_t GetId32() const { return m_value.id; }
    int32_t GetResult() const { return m_value.result; }

private:
    PendaroValueRecord m_value;
};

class PendaroValueListWxEvent : public wxCommandEvent {
public:
    // The list is taken by value and moved into the event, so a caller that passes a temporary or
    // moves its vector pays for no copy here.
    PendaroValueListWxEvent(std::vector<int32_t> values, int32_t result)
        : wxCommandEvent(EVT_PENDARO_VALUE_LIST, 0), m_values(std::move(values)), m_result(result) {}
    PendaroValueListWxEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    PendaroValueListWxEvent(const PendaroValueListWxEvent&) = default;
    wxEvent* Clone() const override { return new PendaroValueListWxEvent(*this); }

    const std::vector<int32_t>& GetValues() const { return m_values; }
    std::vector<int32_t>& Values() { return m_values; }
    int32_t GetResult() const { return m_result; }
    void SetResult(int32_t result) { m_result = result; }

private:
    std::vector<int32_t> m_values;
    int32_t m_result = 1;
};

class PendaroConnectInfoWxEvent : public wxCommandEvent {
public:
    explicit PendaroConnectInfoWxEvent(int32_t result) : wxCommandEvent(EVT_PENDARO_CONNECT_INFO, 0), m_result(result) {}
    // The run-time class information declared below creates objects without arguments and
    // therefore needs a default constructor.
    PendaroConnectInfoWxEvent() : wxCommandEvent(EVT_PENDARO_CONNECT_INFO, 0) {}
    PendaroConnectInfoWxEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    PendaroConnectInfoWxEvent(const PendaroConnectInfoWxEvent&) = default;
    wxEvent* Clone() const override { return new PendaroConnectInfoWxEvent(*this); }
    int32_t GetResult() const { return m_result; }
    void SetResult(int32_t result) { m_result = result; }

private:
    int32_t m_result = 1;
    wxDECLARE_DYNAMIC_CLASS(PendaroConnectInfoWxEvent);
};

class PendaroParameterSetWxEvent : public wxCommandEvent {
public:
    PendaroParameterSetWxEvent() : wxCommandEvent(EVT_PENDARO_PARAMETER_SET, 0) {}
    explicit PendaroParameterSetWxEvent(int32_t kind) : wxCommandEvent(EVT_PENDARO_PARAMETER_SET, 0), m_kind(kind) {}
    // Chosen only when the id is unsigned: (7u, 0) gives a record with id 7, result 0 and kind 0,
    // whereas two plain ints match the constructor that takes an event type.
    PendaroParameterSetWxEvent(uint32_t id, int32_t result) : wxCommandEvent(EVT_PENDARO_PARAMETER_SET, 0) {
        m_value.id = id;
        m_value.result = result;
    }
    PendaroParameterSetWxEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    PendaroParameterSetWxEvent(const PendaroParameterSetWxEvent&) = default;
    wxEvent* Clone() const override { return new PendaroParameterSetWxEvent(*this); }

    PendaroValueRecord& Record() { return m_value; }
    const PendaroValueRecord& Record() const { return m_value; }
    int32_t GetKind() const { return m_kind; }
    uint32_t GetId32() const { return m_value.id; }
    int32_t GetResult() const { return m_value.result; }

private:
    int32_t m_kind = 0;
    PendaroValueRecord m_value;
};

// Replies that carry one result code.
#define PENDARO_RESULT_EVENT_CLASS(Name, Type)                                      \
    class Name : public wxCommandEvent {                                            \
    public:                                                                         \
        explicit Name(int32_t result) : wxCommandEvent(Type, 0), m_result(result) {} \
        Name(wxEventType type, int id) : wxCommandEvent(type, id) {}                \
        Name(const Name&) = default;                                                \
        wxEvent* Clone() const override { return new Name(*this); }                 \
        int32_t GetResult() const { return m_result; }                              \
        void SetResult(int32_t result) { m_result = result; }                       \
                                                                                    \
    private:                                                                        \
        int32_t m_result = 1;                                                       \
    };

// Each use expands to a complete class including its closing semicolon, so none follows here. The
// one-argument constructor fixes the event type, which leaves the sender only the result to
// supply.
PENDARO_RESULT_EVENT_CLASS(PendaroDisconnectInfoWxEvent, EVT_PENDARO_DISCONNECT_INFO)
PENDARO_RESULT_EVENT_CLASS(PendaroSendSetpointReplyWxEvent, EVT_PENDARO_SEND_SETPOINT_REPLY)
PENDARO_RESULT_EVENT_CLASS(PendaroSendRemoteOnOffReplyWxEvent, EVT_PENDARO_SEND_REMOTE_ON_OFF_REPLY)
PENDARO_RESULT_EVENT_CLASS(PendaroRestoreDefaultParamSetReplyWxEvent, EVT_PENDARO_RESTORE_DEFAULT_PARAM_SET_REPLY)
PENDARO_RESULT_EVENT_CLASS(PendaroResetDriveReplyWxEvent, EVT_PENDARO_RESET_DRIVE_REPLY)

#undef PENDARO_RESULT_EVENT_CLASS

class PendaroOscilloscopeWxEvent : public wxCommandEvent {
public:
    enum ScopeState : int32_t { StateNone = 0, StateStarted = 1, StateStopped = 2 };

    PendaroOscilloscopeWxEvent(ScopeState state, int32_t result)
        : wxCommandEvent(EVT_PENDARO_OSCILLOSCOPE, 0), m_result(result), m_state(state) {}
    PendaroOscilloscopeWxEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    PendaroOscilloscopeWxEvent(const PendaroOscilloscopeWxEvent&) = default;
    wxEvent* Clone() const override { return new PendaroOscilloscopeWxEvent(*this); }
    int32_t GetResult() const { return m_result; }
    int32_t GetState() const { return m_state; }

private:
    int32_t m_result = 1;
    // Kept as a plain integer; the enumerators of ScopeState convert implicitly, so GetState can
    // be compared with them directly.
    int32_t m_state = StateNone;
};
