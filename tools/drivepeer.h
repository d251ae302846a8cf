#pragma once

// A scriptable drive of the main family for tests: it answers SPF requests
// over TCP loopback or over a pseudo-terminal, from a table that maps a
// request (command and leading data bytes) to a handler. The default
// handlers behave like a small drive with tables, page memory and a
// pass-phrase login; a test replaces any entry, and wraps handlers to make
// the drive misbehave (silence, error answers, wrong checksums, split
// frames, echoes, answers for other bus addresses, slow answers, garbage).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace drivepeer {

using Bytes = std::vector<uint8_t>;

// One request as the drive received it.
struct Request {
    uint8_t header = 0;
    uint8_t command = 0;
    uint8_t addressCode = 0;
    Bytes address;  // the address bytes of the header's address code
    Bytes data;
    Bytes wire;  // encoded form with the end byte, exactly as received
    std::chrono::steady_clock::time_point received;  // when its last byte came
};

// A piece of output: bytes sent after waiting delayMs.
struct Segment {
    Bytes bytes;
    int delayMs = 0;
    // After these bytes the line goes dead, as when a cable is pulled: over
    // TCP the connection is closed (the next connect is accepted again).
    bool dropLink = false;
};
using Reply = std::vector<Segment>;

// Orders (table, selector bytes) keys. A plain loop: the library's
// vector comparison draws a false overflow warning from gcc 12 at -O2.
struct SelectorLess {
    bool operator()(const std::pair<uint16_t, Bytes>& a, const std::pair<uint16_t, Bytes>& b) const {
        if (a.first != b.first) return a.first < b.first;
        size_t n = std::min(a.second.size(), b.second.size());
        for (size_t i = 0; i < n; ++i)
            if (a.second[i] != b.second[i]) return a.second[i] < b.second[i];
        return a.second.size() < b.second.size();
    }
};

// What the default handlers answer from.
struct DriveState {
    std::map<uint16_t, Bytes> tables;
    std::map<uint64_t, uint8_t> memory;  // (area << 32) | page address
    std::string passPhrase = "QUINTA";
    bool loggedIn = false;
    // Writes other than the log-in answer "login required" until the next
    // log-in.
    bool loginRequired = false;
    // MMI records by index, read through table 90 with a selector.
    std::map<uint16_t, Bytes> mmiRecords;
    // Parameter records by index (table 9): the 60-byte record, and after a
    // write the value flag byte that came with it.
    std::map<uint16_t, Bytes> parameterRecords;
    // Bus addresses the drive answers (requests without one always); empty:
    // every address.
    std::vector<uint8_t> busAddresses;
    // Tables read with a selector (the read form of a combined write-read):
    // the answer by table and the request bytes after the table number.
    std::map<std::pair<uint16_t, Bytes>, Bytes, SelectorLess> selected;
    // The drive's own oscilloscope (tables 80 and 197): its state, the
    // start of its sample memory in page area 64, the ring index of the
    // oldest sample, and the settings record last written.
    struct InternalScope {
        uint32_t state = 0;
        uint32_t memory = 0x10000;
        uint32_t ringIndex = 0;
        Bytes settings = Bytes(36, 0);
    } internalScope;
};

using Handler = std::function<Reply(const Request&, DriveState&)>;

// Wire form of a frame: header, address bytes, data, checksum (plus
// checksumDelta), COBS, end byte.
Bytes EncodeFrame(uint8_t header, const Bytes& address, const Bytes& data, uint8_t checksumDelta = 0);
// The answer frame to a request: answer flag, the request's address.
Bytes AnswerTo(const Request& request, uint8_t command, const Bytes& data);

// Handlers.
Handler Answer(Bytes data);            // the request's command, these data bytes
Handler ErrorAnswer(uint8_t errorByte);  // command 31, data 00 and the error byte
Handler Silence();
Handler Raw(Bytes wire);  // these bytes as they are
Handler Sequence(std::vector<Handler> handlers);  // the replies one after the other
// Wrappers of the last frame (or all frames) another handler sends.
Handler WrongChecksum(Handler inner);
// The last frame ended after half its bytes, with its end byte.
Handler CutShort(Handler inner);
Handler SplitInTwo(Handler inner, int delayMs);  // the last frame in two segments
Handler ForOtherAddress(Handler inner);  // the answer of another bus address
Handler EchoFirst(Handler inner);
Handler OtherAddressFirst(Handler inner);
Handler Slow(Handler inner, int delayMs);
Handler GarbageFirst(size_t count, Handler inner);  // non-zero bytes first
// Sends nothing and drops the line.
Handler DropLink();
// The first `count` requests this handler is given go to `first`, the
// later ones to `then`.
Handler FirstThen(size_t count, Handler first, Handler then);
// Request number `n` (from 1) of this handler goes to `once`, every other
// one to `usual`.
Handler OnceAt(size_t n, Handler once, Handler usual);
// Table 1 read: one word per entry of the last scope request written.
Reply ScopeTableRead(const Request& r, DriveState& s);
// Tables 80 and 197, the drive's own oscilloscope: a write takes the
// settings record (start flag, pause flag, four signal indexes, trigger,
// threshold, prescaler) and moves the state as a drive does; a read
// answers the state, the memory start and the ring index, then the
// settings.
Reply InternalScopeWrite(const Request& r, DriveState& s);
Reply InternalScopeRead(const Request& r, DriveState& s);
// The drive's recording as it lies in its memory: five buffers of 2000
// floats (the time base, then channels 1 to 4), ring index and state.
void SetInternalRecording(DriveState& s, const std::vector<std::vector<float>>& buffers, uint32_t ringIndex,
                          uint32_t state);

// How the drive is lost for a while: it falls silent, or its line drops
// (over TCP the connection is closed, and connects are closed at once
// until it is back; a pseudo-terminal stays open and silent), or it goes on
// answering, but every answer has a wrong checksum (Garbled) or ends after
// half its bytes (Truncated).
enum class Outage { Silent, DroppedLine, Garbled, Truncated };

using HandlerTable = std::map<std::pair<uint8_t, Bytes>, Handler>;
// The parameter and MMI record handlers of tables 9 and 90.
void AddParameterRecordHandlers(HandlerTable& table);

class Peer {
public:
    // A drive listening on the loopback address at the port (0: a free
    // one); null with the errno of the failed bind in *error.
    static std::unique_ptr<Peer> StartTcp(uint16_t port = 0, const std::string& address = "127.0.0.1",
                                          int* error = nullptr);
    // A drive on TCP port 80 (where the protocol library connects) of the
    // first free loopback address from 127.0.x.y, searched from a place of
    // this process's own so that processes side by side do not collide;
    // the address chosen in *address. Null with errno in *error (EACCES:
    // not allowed to bind port 80).
    static std::unique_ptr<Peer> StartTcpOnPort80(std::string& address, int* error = nullptr);
    // A drive behind a fresh pseudo-terminal; SlavePath() is its device.
    static std::unique_ptr<Peer> StartPty();
    ~Peer();

    uint16_t Port() const { return port_; }
    const std::string& SlavePath() const { return slavePath_; }

    // Answers requests of this command whose data begin with prefix; the
    // entry with the longest matching prefix wins.
    void On(uint8_t command, Bytes prefix, Handler handler);
    // Replaces the entry for exactly this command and prefix with what
    // `wrap` makes of the handler that answers such requests now (the entry
    // itself, else the one with the longest prefix of it), so that a test
    // makes a default handler misbehave without writing it again.
    void Wrap(uint8_t command, const Bytes& prefix, const std::function<Handler(Handler)>& wrap);
    // Answers every request, ahead of the table (null: back to the table).
    void Override(Handler handler);
    // After `afterRequests` more answered requests the drive is lost the
    // way `kind` says, for `durationMs` from its first unanswered request
    // (negative: until EndOutage), then answers again from its table; the
    // requests it hears meanwhile are kept like any other.
    void ScheduleOutage(Outage kind, size_t afterRequests, int durationMs = -1);
    void EndOutage();
    bool InOutage() const;
    // The drive's data, under the peer's lock.
    void WithState(const std::function<void(DriveState&)>& change);

    std::vector<Request> Requests() const;
    void ClearRequests();
    // Waits until at least count requests have arrived.
    bool WaitForRequests(size_t count, int timeoutMs) const;
    // Bytes sent now, unasked.
    void Send(const Bytes& bytes);
    // The speed the other side set on the pseudo-terminal; -1 over TCP.
    int32_t LineSpeed() const;

private:
    Peer() = default;
    void InstallDefaults();
    void Run();
    void HandleInput(const uint8_t* bytes, size_t count);
    void Answer(const Request& request);
    // Under mutex_: what the table (or the override) answers.
    Reply TableAnswer(const Request& request);
    bool WriteAll(const Bytes& bytes);
    void DropConnection();
    bool SleepUnlessStopped(int ms);

    int listenFd_ = -1;
    int connFd_ = -1;
    int masterFd_ = -1;
    int slaveHoldFd_ = -1;
    int wakeFd_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::string slavePath_;

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::pair<uint8_t, Bytes>, Handler> table_;
    Handler override_;
    DriveState state_;
    std::vector<Request> requests_;
    bool stopping_ = false;
    struct OutagePlan {
        bool planned = false;
        bool active = false;
        Outage kind = Outage::Silent;
        size_t answersLeft = 0;
        int durationMs = -1;
        std::chrono::steady_clock::time_point until;
    } outage_;
    // Under mutex_: whether the outage holds now; ends one whose time is up.
    bool OutageHolds();
    // Under mutex_: counts the request against a planned outage, and
    // whether it goes unanswered.
    bool LostFor(const Request& request);
    std::mutex writeMutex_;
    std::thread thread_;
    // The request collector: the serial collector of the codec.
    struct Collector;
    std::unique_ptr<Collector> collector_;
};

}  // namespace drivepeer
