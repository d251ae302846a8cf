/*
 * Defines the wxWidgets command events that bring the outcome of a drive command to the GUI. The
 * value and parameter-set events wrap the same record of raw bytes, id, result and format, while
 * the others carry a result code and at most two further numbers. A sender fills the event before
 * posting it, since later changes do not reach the queued clone. Handlers are chosen by the event
 * type given to the base class, and each class overrides Clone so that its own payload goes along.
 * A result not set explicitly reads 1.
 */
#pragma once
// The reply events of the main family. A command builds one on its own
// stack and hands it to wxPostEvent, which queues a clone for the GUI
// thread; every payload is plain data copied whole, so a clone shares
// nothing with the event it was made from.
#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The record of value and parameter-set replies.
struct KestroValueRecord {
    // Large enough for the lookup-table body, whose last array starts at byte 1288 and holds 256
    // words of 4 bytes: 1288 + 1024 = 2312. The pulse map, 557 words or 2228 bytes, fits as well.
    // A larger layout needs this raised first.
    static constexpr size_t kDataSize = 2312;
    // The bytes as the record layouts describe them. No length is kept beside them, so a reader
    // must know from the id which layout applies and cannot tell a short answer from a full one.
    uint8_t data[kDataSize];
    uint32_t nativeId;
    int32_t result;
    uint16_t format;

    // The fields have no initialisers of their own, so without this a new record would hold
    // indeterminate bytes.
    KestroValueRecord() { ClearWhole(); }
    // First data word 0, id 0, result 1, format 0; the rest is left alone.
    void Clear() {
        // Only bytes 0 to 3 are reset. If a record held a 16-byte answer, bytes 4 to 15 still show
        // it after Clear, so use ClearWhole before reusing a record for a shorter one.
        std::memset(data, 0, 4);
        nativeId = 0;
        result = 1;
        format = 0;
    }
    // Clear, and every data byte zero, so that a short answer carries no
    // bytes of an earlier one.
    void ClearWhole() {
        std::memset(data, 0, sizeof data);
        // The memset covers the data alone; id, result and format still need their start values,
        // and that of the result is 1, not zero.
        Clear();
    }
};

// The event types are declared ahead of the classes because the inline constructors pass them to
// the base, and each declaration names its class, hence these forward declarations.
class KestroValueWxEvent;
class KestroParameterSetWxEvent;
class KestroConnectInfoWxEvent;
class KestroCommandReplyWxEvent;
class KestroWriteFlashRecordReplyWxEvent;
class KestroOscilloscopeWxEvent;

wxDECLARE_EVENT(kestroEVT_VALUE, KestroValueWxEvent);
wxDECLARE_EVENT(kestroEVT_PARAMETER_SET, KestroParameterSetWxEvent);
wxDECLARE_EVENT(kestroEVT_CONNECT_INFO, KestroConnectInfoWxEvent);
wxDECLARE_EVENT(kestroEVT_COMMAND_REPLY, KestroCommandReplyWxEvent);
wxDECLARE_EVENT(kestroEVT_WRITE_FLASH_RECORD_REPLY, KestroWriteFlashRecordReplyWxEvent);
wxDECLARE_EVENT(kestroEVT_OSCILLOSCOPE, KestroOscilloscopeWxEvent);

// Carries one value record of over 2 KiB inside the event itself. An event on a command's stack
// does not touch the pool; its clone does, because Clone uses this class's operator new.
class KestroValueWxEvent : public wxCommandEvent {
public:
    // The replies of a full read are made some hundreds in a row on the
    // communication thread and freed on the GUI thread: drawn from a pool
    // of their own, the thread's heap does not grow and shrink again, with
    // its pages faulted in anew, for every batch of them.
    static void* operator new(std::size_t size);
    // The destructor is virtual, so deleting through a wxEvent pointer also ends here, with the
    // size of the real object. That size decides whether the block returns to the pool, so it must
    // match the one given to operator new.
    static void operator delete(void* block, std::size_t size);

    KestroValueWxEvent() : wxCommandEvent(kestroEVT_VALUE, 0) {}
    KestroValueWxEvent(const KestroValueWxEvent&) = default;
    ~KestroValueWxEvent() override = default;
    wxEvent* Clone() const override { return new KestroValueWxEvent(*this); }

    // Lets the sender fill the record in place. References and pointers into it last only as long
    // as the event, so a handler that needs the data later must copy it.
    KestroValueRecord& Record() { return m_record; }
    const KestroValueRecord& Record() const { return m_record; }
    uint8_t* GetData() { return m_record.data; }
    const uint8_t* GetData() const { return m_record.data; }
    uint16_t* GetFormatPtr() { return &m_record.format; }
    uint32_t GetNativeId() const { return m_record.nativeId; }
    int32_t GetResult() const { return m_record.result; }
    uint16_t GetFormat() const { return m_record.format; }
    void SetNativeId(uint32_t id) { m_record.nativeId = id; }
    void SetResult(int32_t result) { m_record.result = result; }

private:
    KestroValueRecord m_record;
};

// Unlike the value event it has no operator new of its own, so its clones come from the ordinary
// heap although the record is just as large.
class KestroParameterSetWxEvent : public wxCommandEvent {
public:
    KestroParameterSetWxEvent() : wxCommandEvent(kestroEVT_PARAMETER_SET, 0) {}
    // The stimulation reply.
    explicit KestroParameterSetWxEvent(int32_t result);
    // Sets the kind but leaves the record cleared: id 0 and result 1 until the setters or Record
    // change them.
    KestroParameterSetWxEvent(int32_t kind, wxEventType type, int id) : wxCommandEvent(type, id), m_kind(kind) {}
    KestroParameterSetWxEvent(const KestroParameterSetWxEvent&) = default;
    ~KestroParameterSetWxEvent() override = default;
    wxEvent* Clone() const override { return new KestroParameterSetWxEvent(*this); }

    KestroValueRecord& Record() { return m_record; }
    const KestroValueRecord& Record() const { return m_record; }
    uint8_t* GetData() { return m_record.data; }
    uint16_t* GetFormatPtr() { return &m_record.format; }
    uint32_t GetNativeId() const { return m_record.nativeId; }
    int32_t GetResult() const { return m_record.result; }
    int32_t GetKind() const { return m_kind; }
    void SetNativeId(uint32_t id) { m_record.nativeId = id; }
    void SetResult(int32_t result) { m_record.result = result; }
    void SetKind(int32_t kind) { m_kind = kind; }

private:
    int32_t m_kind = 0;
    KestroValueRecord m_record;
};

// Replies that carry one result code.
#define KESTRO_RESULT_EVENT_CLASS(Name)                                                   \
    class Name;                                                                           \
    wxDECLARE_EVENT(Name##Type, Name);                                                    \
    class Name : public wxCommandEvent {                                                  \
    public:                                                                               \
        explicit Name(int32_t result) : wxCommandEvent(Name##Type, 0), m_result(result) {} \
        Name(wxEventType type, int id) : wxCommandEvent(type, id) {}                      \
        Name(const Name&) = default;                                                      \
        ~Name() override = default;                                                       \
        wxEvent* Clone() const override { return new Name(*this); }                       \
        int32_t GetResult() const { return m_result; }                                    \
        void SetResult(int32_t result) { m_result = result; }                             \
                                                                                          \
    private:                                                                              \
        int32_t m_result = 1;                                                             \
    };

// Each use makes an event type and a class: this one yields KestroDisconnectInfoWxEventType and
// KestroDisconnectInfoWxEvent. The macro only declares the type, so a new line here also needs a
// wxDEFINE_EVENT in the source file, or linking fails.
KESTRO_RESULT_EVENT_CLASS(KestroDisconnectInfoWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroErrorAckReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroSendLUTDataReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroSendPulsMapDataReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroDeleteErrorHistoryReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroResetEthernetipParameterReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroStartSelfComReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroStopSelfComReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroContinueSelfComReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroAckMultipumpErrorsReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroSendSetpointReplyWxEvent)
KESTRO_RESULT_EVENT_CLASS(KestroSendRemoteOnOffReplyWxEvent)

#undef KESTRO_RESULT_EVENT_CLASS

class KestroConnectInfoWxEvent : public wxCommandEvent {
public:
    explicit KestroConnectInfoWxEvent(int32_t result) : wxCommandEvent(kestroEVT_CONNECT_INFO, 0), m_result(result) {}
    // Takes any event type and leaves the result at 1 until SetResult is called.
    KestroConnectInfoWxEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    KestroConnectInfoWxEvent(const KestroConnectInfoWxEvent&) = default;
    ~KestroConnectInfoWxEvent() override = default;
    wxEvent* Clone() const override { return new KestroConnectInfoWxEvent(*this); }
    int32_t GetResult() const { return m_result; }
    void SetResult(int32_t result) { m_result = result; }

private:
    int32_t m_result = 1;
    // Gives the class its own wxWidgets run-time type information and needs the matching
    // wxIMPLEMENT_CLASS. The macro switches to public access, so keep private members above it.
    wxDECLARE_CLASS(KestroConnectInfoWxEvent);
};

// The three numbers are fixed when the event is built, as there are no setters; tag and code are
// handed on uninterpreted.
class KestroCommandReplyWxEvent : public wxCommandEvent {
public:
    KestroCommandReplyWxEvent(int32_t result, int32_t tag, int32_t code)
        : wxCommandEvent(kestroEVT_COMMAND_REPLY, 0), m_result(result), m_tag(tag), m_code(code) {}
    KestroCommandReplyWxEvent(wxEventType type, int id) : wxCommandEvent(type, id) {}
    KestroCommandReplyWxEvent(const KestroCommandReplyWxEvent&) = default;
    ~KestroCommandReplyWxEvent() override = default;
    wxEvent* Clone() const override { return new KestroCommandReplyWxEvent(*this); }
    int32_t GetResult() const { return m_result; }
    int32_t GetTag() const { return m_tag; }
    int32_t GetCode() const { return m_code; }

private:
    int32_t m_result = 1;
    int32_t m_tag = 0;
    int32_t m_code = 0;
};

class KestroWriteFlashRecordReplyWxEvent : public wxCommandEvent {
public:
    KestroWriteFlashRecordReplyWxEvent(int32_t result, uint32_t address)
        : wxCommandEvent(kestroEVT_WRITE_FLASH_RECORD_REPLY, 0), m_result(result), m_address(address) {}
    // Accepts only an event type declared for this class, so passing the type of another event
    // fails to compile.
    KestroWriteFlashRecordReplyWxEvent(const wxEventTypeTag<KestroWriteFlashRecordReplyWxEvent>& type, int id)
        : wxCommandEvent(type, id) {}
    KestroWriteFlashRecordReplyWxEvent(const KestroWriteFlashRecordReplyWxEvent&) = default;
    ~KestroWriteFlashRecordReplyWxEvent() override = default;
    wxEvent* Clone() const override { return new KestroWriteFlashRecordReplyWxEvent(*this); }
    int32_t GetResult() const { return m_result; }
    uint32_t GetAddress() const { return m_address; }

private:
    int32_t m_result = 1;
    uint32_t m_address = 0;
};

// The constructor takes the state first and the result second. Both are int32_t, so swapped
// arguments compile without complaint.
class KestroOscilloscopeWxEvent : public wxCommandEvent {
public:
    // Scope state: 1 started, 2 stopped, 0 neither.
    KestroOscilloscopeWxEvent(int32_t state, int32_t result)
        : wxCommandEvent(kestroEVT_OSCILLOSCOPE, 0), m_result(result), m_state(state) {}
    KestroOscilloscopeWxEvent(const wxEventTypeTag<KestroOscilloscopeWxEvent>& type, int id) : wxCommandEvent(type, id) {}
    KestroOscilloscopeWxEvent(const KestroOscilloscopeWxEvent&) = default;
    ~KestroOscilloscopeWxEvent() override = default;
    wxEvent* Clone() const override { return new KestroOscilloscopeWxEvent(*this); }
    int32_t GetResult() const { return m_result; }
    int32_t GetState() const { return m_state; }

private:
    int32_t m_result = 1;
    // The constructor with type and id leaves this at 0, neither started nor stopped.
    int32_t m_state = 0;
};
