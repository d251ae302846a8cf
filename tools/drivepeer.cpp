/*
 * Runs a simulated drive on its own thread: bytes from a TCP connection or a pseudo-terminal are
 * collected into frames, decoded into requests, logged and answered through a table of handlers.
 * The handler with the longest matching data prefix builds the reply from the drive's state, and a
 * planned outage can suppress or spoil that reply. mutex_ guards handlers, state, request log and
 * outage, while writeMutex_ guards output and changes of the connection. The start functions set
 * up descriptors, default handlers and the wake pipe before starting the thread, and the
 * destructor joins it before closing them.
 */
#include "tools/drivepeer.h"

#include "spf/spfframe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace drivepeer {

// Receive state of one line: the bytes collected so far and the buffer a complete frame is decoded
// into. Run replaces the whole object on a new connection, so half a frame from the old one cannot
// run into the new.
struct Peer::Collector {
    spfqd::SerialCollector bytes;
    uint8_t frame[spfqd::kBufferSize] = {};
};

namespace {

// Bit 2 of the command selects a two-byte index, most significant byte first: command 6 with data
// 00 5A gives 90, as does command 2 with data 5A. Callers check the size against IndexBytes first.
uint32_t IndexOf(const Request& r) {
    if (r.data.empty()) return 0;
    return (r.command & 0x04) && r.data.size() >= 2 ? (r.data[0] << 8 | r.data[1]) : r.data[0];
}

size_t IndexBytes(const Request& r) { return (r.command & 0x04) ? 2 : 1; }

Reply ReadTable(const Request& r, DriveState& s) {
    if (r.data.size() < IndexBytes(r)) return ErrorAnswer(0x03)(r, s);
    uint16_t index = static_cast<uint16_t>(IndexOf(r));
    size_t at = IndexBytes(r);
    // Unlike the table index, the record index comes low byte first: command 2 with data 5A 1F 00
    // asks for record 31. With no records stored, table 90 is read like the others.
    if (index == 90 && !s.mmiRecords.empty() && r.data.size() >= at + 2) {
        auto record = s.mmiRecords.find(static_cast<uint16_t>(r.data[at] | r.data[at + 1] << 8));
        if (record == s.mmiRecords.end()) {
            // Past its last record the drive answers the empty record.
            Bytes empty(60, 0);
            empty[0] = empty[1] = 0xFF;
            return {{AnswerTo(r, r.command, empty), 0}};
        }
        return {{AnswerTo(r, r.command, record->second), 0}};
    }
    // The selector is everything after the table index and must match a stored key exactly.
    // Without a match the request falls through to the plain table, its extra bytes ignored.
    if (r.data.size() > at) {
        auto chosen = s.selected.find({index, Bytes(r.data.begin() + static_cast<long>(at), r.data.end())});
        if (chosen != s.selected.end()) return {{AnswerTo(r, r.command, chosen->second), 0}};
    }
    auto it = s.tables.find(index);
    if (it == s.tables.end()) return ErrorAnswer(0x01)(r, s);
    return {{AnswerTo(r, r.command, it->second), 0}};
}

Reply WriteTable(const Request& r, DriveState& s) {
    size_t indexBytes = IndexBytes(r);
    if (r.data.size() < indexBytes) return ErrorAnswer(0x03)(r, s);
    Bytes content(r.data.begin() + static_cast<long>(indexBytes), r.data.end());
    uint16_t index = static_cast<uint16_t>(IndexOf(r));
    if (index == 0) {
        // Log-in: the pass phrase, zero-padded to seven bytes.
        Bytes expected(s.passPhrase.begin(), s.passPhrase.end());
        // "QUINTA" gets one zero, and a longer phrase is cut to seven. The content must equal all
        // seven bytes, so a shorter log-in fails, and a failed one also ends an earlier log-in.
        expected.resize(7, 0);
        s.loggedIn = content == expected;
        if (!s.loggedIn) return ErrorAnswer(0x06)(r, s);
    } else {
        if (s.loginRequired && !s.loggedIn) return ErrorAnswer(0x0B)(r, s);
        // The new content replaces the old table whole, whatever its length. The log-in branch
        // stores nothing, so reading table 0 still gives the data format.
        s.tables[index] = content;
    }
    return {{AnswerTo(r, r.command, {}), 0}};
}

// Page requests: the page address in ((command >> 2) & 3) + 1 bytes, most
// significant first, then the control byte (area | count - 1).
bool PageArgs(const Request& r, uint64_t& base, size_t& count, size_t& used) {
    // Example: command 5 gives two address bytes, so data 12 34 47 means address 0x1234, area 0x40
    // and 7 + 1 = 8 bytes. The base is then 0x4000001234 and used is 3.
    size_t addressBytes = ((r.command >> 2) & 3) + 1;
    if (r.data.size() < addressBytes + 1) return false;
    uint32_t address = 0;
    for (size_t i = 0; i < addressBytes; ++i) address = address << 8 | r.data[i];
    uint8_t control = r.data[addressBytes];
    // The area goes above the 32 address bits, so equal addresses in different areas are different
    // keys in the memory map.
    base = (static_cast<uint64_t>(control & 0xC0) << 32) | address;
    count = (control & 0x3F) + 1u;
    used = addressBytes + 1;
    return true;
}

Reply ReadPage(const Request& r, DriveState& s) {
    uint64_t base;
    size_t count, used;
    if (!PageArgs(r, base, count, used)) return ErrorAnswer(0x03)(r, s);
    Bytes data(count);
    for (size_t i = 0; i < count; ++i) {
        auto it = s.memory.find(base + i);
        // Memory is sparse: a byte not yet written reads as zero, and find keeps the read from
        // creating an entry.
        data[i] = it == s.memory.end() ? 0 : it->second;
    }
    return {{AnswerTo(r, r.command, data), 0}};
}

Reply WritePage(const Request& r, DriveState& s) {
    uint64_t base;
    size_t count, used;
    // The payload must be exactly as long as the control byte says. Both checks come before the
    // loop, so a refused write changes no memory.
    if (!PageArgs(r, base, count, used) || r.data.size() != used + count) return ErrorAnswer(0x88)(r, s);
    if (s.loginRequired && !s.loggedIn) return ErrorAnswer(0x0B)(r, s);
    for (size_t i = 0; i < count; ++i) s.memory[base + i] = r.data[used + i];
    return {{AnswerTo(r, r.command, {}), 0}};
}

}  // namespace

// Runs before the thread starts and therefore takes no lock. Entries with a prefix such as {80}
// win over those with an empty prefix, which catch the rest of a command's requests.
void Peer::InstallDefaults() {
    table_[{2, {1}}] = ScopeTableRead;
    for (uint8_t t : {80, 197}) {
        table_[{2, {t}}] = InternalScopeRead;
        table_[{3, {t}}] = InternalScopeWrite;
    }
    // Bits 2 and 3 of a page command hold the address length less one, so each list covers
    // addresses of one to four bytes.
    for (uint8_t c : {0, 4, 8, 12}) table_[{c, {}}] = ReadPage;
    for (uint8_t c : {1, 5, 9, 13}) table_[{c, {}}] = WritePage;
    for (uint8_t c : {2, 6}) table_[{c, {}}] = ReadTable;
    for (uint8_t c : {3, 7}) table_[{c, {}}] = WriteTable;
    AddParameterRecordHandlers(table_);
    // Table 0: the seven bytes of the drive's data format.
    state_.tables[0] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

std::unique_ptr<Peer> Peer::StartTcp(uint16_t port, const std::string& address, int* error) {
    std::unique_ptr<Peer> peer(new Peer);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        if (fd >= 0) ::close(fd);
        if (error) *error = EINVAL;
        return nullptr;
    }
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    // A failed socket() is caught here too. After the bind, getsockname writes the real port into
    // addr, which matters when port 0 let the system choose.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // Taken before close, which may change errno.
        if (error) *error = errno;
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    // From here the peer owns the socket, and its destructor closes it if a later step fails.
    peer->listenFd_ = fd;
    peer->port_ = ntohs(addr.sin_port);
    peer->collector_ = std::make_unique<Collector>();
    peer->InstallDefaults();
    if (pipe2(peer->wakeFd_, O_CLOEXEC) != 0) return nullptr;
    // Started last, because Run uses the descriptors, the collector and the handler table at once.
    // The raw pointer stays valid, since the destructor joins the thread.
    peer->thread_ = std::thread([p = peer.get()] { p->Run(); });
    return peer;
}

std::unique_ptr<Peer> Peer::StartTcpOnPort80(std::string& address, int* error) {
    unsigned start = static_cast<unsigned>(::getpid()) % 5000;
    int failure = EADDRINUSE;
    for (unsigned i = 0; i < 5000; ++i) {
        // n runs from 2 to 5001. Process 12345 starts at 2345, so n is 2347 and the first address
        // tried is 127.0.9.43.
        unsigned n = (start + i) % 5000 + 2;  // 127.0.0.2 and up
        // Leaves out addresses whose last byte is 0 or 255.
        if (n % 256 == 0 || n % 256 == 255) continue;
        address = "127." + std::to_string(n / 65536 % 256) + "." + std::to_string(n / 256 % 256) + "." +
                  std::to_string(n % 256);
        failure = 0;
        auto peer = StartTcp(80, address, &failure);
        // Just an address in use is worth another try. Other errors, such as a missing right to
        // port 80, would come back at the next address too.
        if (peer || failure != EADDRINUSE) {
            if (error) *error = failure;
            return peer;
        }
    }
    if (error) *error = failure;
    return nullptr;
}

std::unique_ptr<Peer> Peer::StartPty() {
    std::unique_ptr<Peer> peer(new Peer);
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0) ::close(master);
        return nullptr;
    }
    // Raw until the library configures the line: echo would send every
    // answer straight back to us.
    termios tio{};
    tcgetattr(master, &tio);
    cfmakeraw(&tio);
    tcsetattr(master, TCSANOW, &tio);
    // A masterFd_ that is not negative is what tells the other methods that this peer is on a
    // pseudo-terminal and not on TCP.
    peer->masterFd_ = master;
    peer->slavePath_ = name;
    // Holding the other side open keeps the master from reporting a
    // hang-up whenever the library closes the port.
    peer->slaveHoldFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    peer->collector_ = std::make_unique<Collector>();
    peer->InstallDefaults();
    if (pipe2(peer->wakeFd_, O_CLOEXEC) != 0) return nullptr;
    peer->thread_ = std::thread([p = peer.get()] { p->Run(); });
    return peer;
}

Peer::~Peer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (wakeFd_[1] >= 0) {
        uint8_t b = 1;
        // This byte is not read back, so the pipe stays readable: it ends a reply's delay in
        // SleepUnlessStopped and then the poll in Run.
        [[maybe_unused]] ssize_t n = ::write(wakeFd_[1], &b, 1);
    }
    // The thread must be gone before the descriptors close, or it could poll or read a number
    // already reused. After a failed start there is no thread to join.
    if (thread_.joinable()) thread_.join();
    for (int fd : {listenFd_, connFd_, masterFd_, slaveHoldFd_, wakeFd_[0], wakeFd_[1]})
        if (fd >= 0) ::close(fd);
}

void Peer::On(uint8_t command, Bytes prefix, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    table_[{command, std::move(prefix)}] = std::move(handler);
}

// The wrapped handler is a copy stored under the exact prefix. Wrapping command 3 with {196} takes
// the general table write and leaves that entry as it was for other tables. If nothing matches,
// wrap receives an empty handler. It runs under mutex_, so it must not call methods of this peer
// that lock it.
void Peer::Wrap(uint8_t command, const Bytes& prefix, const std::function<Handler(Handler)>& wrap) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a handler of its own the prefix wraps the one that answers it
    // now, the entry with the longest prefix of it (the table's general
    // read, say).
    Handler current;
    size_t best = 0;
    for (auto& [key, h] : table_) {
        const Bytes& own = key.second;
        if (key.first != command || own.size() > prefix.size()) continue;
        if (!std::equal(own.begin(), own.end(), prefix.begin())) continue;
        if (!current || own.size() >= best) {
            current = h;
            best = own.size();
        }
    }
    table_[{command, prefix}] = wrap(current);
}

// A planned outage still goes first, as Answer checks it before TableAnswer looks at the override.
void Peer::Override(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    override_ = std::move(handler);
}

void Peer::WithState(const std::function<void(DriveState&)>& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The callback runs with mutex_ held, so calling another locking method of the peer from it
    // would deadlock. References into the state must not be used after it returns.
    change(state_);
}

void Peer::ScheduleOutage(Outage kind, size_t afterRequests, int durationMs) {
    bool dropNow;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outage_ = OutagePlan{};
        outage_.planned = true;
        outage_.kind = kind;
        outage_.answersLeft = afterRequests;
        outage_.durationMs = durationMs;
        // Without requests to wait for the drive is lost from now: a line
        // pulled while the program is quiet is down all the same.
        if (afterRequests == 0) {
            outage_.active = true;
            // For a negative duration this time is already past, but OutageHolds and InOutage look
            // at the sign before they compare times.
            outage_.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(durationMs);
        }
        dropNow = afterRequests == 0 && kind == Outage::DroppedLine;
    }
    // Done after mutex_ is released, since DropConnection takes writeMutex_. The code here does
    // not hold the two together.
    if (dropNow && masterFd_ < 0) DropConnection();
}

void Peer::EndOutage() {
    std::lock_guard<std::mutex> lock(mutex_);
    outage_ = OutagePlan{};
}

bool Peer::InOutage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Being const, this only reports. An outage whose time is up is cleared later by OutageHolds.
    return outage_.active && (outage_.durationMs < 0 || std::chrono::steady_clock::now() < outage_.until);
}

bool Peer::OutageHolds() {
    if (!outage_.active) return false;
    if (outage_.durationMs >= 0 && std::chrono::steady_clock::now() >= outage_.until) {
        // The whole plan is cleared, not just active: with planned still set and no answers left,
        // LostFor would start the outage again at the next request.
        outage_ = OutagePlan{};
        return false;
    }
    return true;
}

std::vector<Request> Peer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void Peer::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

bool Peer::WaitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts requests since the last ClearRequests, including those that came before the call, and
    // gives false on a timeout. A request is logged before it is answered, so its reply may still
    // be on the way.
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

void Peer::Send(const Bytes& bytes) { WriteAll(bytes); }

int32_t PtyLineSpeed(int fd);
int32_t Peer::LineSpeed() const { return PtyLineSpeed(masterFd_); }

// Holds writeMutex_ for the whole buffer, so bytes from Send cannot land inside a reply segment,
// though they can fall between two. Without a connection it returns false, unless there was
// nothing to write.
bool Peer::WriteAll(const Bytes& bytes) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    int fd = masterFd_ >= 0 ? masterFd_ : connFd_;
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        ssize_t n = masterFd_ >= 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                   : ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return done == bytes.size();
}

void Peer::DropConnection() {
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (connFd_ < 0)
        return;
    ::shutdown(connFd_, SHUT_RDWR);
    ::close(connFd_);
    // Marks the line as gone, so that later writes stop and the number is not closed twice.
    connFd_ = -1;
}

bool Peer::SleepUnlessStopped(int ms) {
    if (ms <= 0) return true;
    pollfd p{wakeFd_[0], POLLIN, 0};
    // The wake pipe serves as an interruptible timer: a timeout returns 0 and means go on, while a
    // stop makes the pipe readable and ends the wait early.
    return ::poll(&p, 1, ms) == 0;
}

void Peer::Run() {
    uint8_t buffer[512];
    for (;;) {
        // Built anew each round because the connection comes and goes. The wake pipe is in slot 0,
        // and listenAt and dataAt stay -1 when their descriptor is absent.
        pollfd fds[3];
        int n = 0;
        fds[n++] = {wakeFd_[0], POLLIN, 0};
        int listenAt = -1, dataAt = -1;
        if (listenFd_ >= 0) {
            listenAt = n;
            fds[n++] = {listenFd_, POLLIN, 0};
        }
        int dataFd = masterFd_ >= 0 ? masterFd_ : connFd_;
        if (dataFd >= 0) {
            dataAt = n;
            fds[n++] = {dataFd, POLLIN, 0};
        }
        if (::poll(fds, static_cast<nfds_t>(n), -1) < 0) continue;
        if (fds[0].revents) return;
        if (listenAt >= 0 && (fds[listenAt].revents & POLLIN)) {
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                bool lost;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // The kind is tested first, so other outages do not refuse connections.
                    // OutageHolds also ends an outage whose time is up, and then this connection
                    // is accepted.
                    lost = outage_.kind == Outage::DroppedLine && OutageHolds();
                }
                if (lost) {
                    // The cable is still out: the connect reaches nobody.
                    ::close(fd);
                    continue;
                }
                int one = 1;
                // Without Nagle's delay, the small segments of a split answer leave as they are
                // written.
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                std::lock_guard<std::mutex> lock(writeMutex_);
                // The library reconnects for every Online; the newest
                // connection is the drive's line.
                if (connFd_ >= 0) ::close(connFd_);
                connFd_ = fd;
                collector_ = std::make_unique<Collector>();
            }
            // Back to a fresh poll, since dataFd may be the connection just replaced and closed.
            continue;
        }
        if (dataAt >= 0 && fds[dataAt].revents) {
            ssize_t got = ::read(dataFd, buffer, sizeof buffer);
            if (got > 0) {
                HandleInput(buffer, static_cast<size_t>(got));
            } else if (masterFd_ < 0) {
                std::lock_guard<std::mutex> lock(writeMutex_);
                ::close(connFd_);
                connFd_ = -1;
            } else {
                // With a pseudo-terminal a failed read can leave the descriptor ready at once, so
                // a short pause keeps this loop from spinning.
                SleepUnlessStopped(5);
            }
        }
    }
}

// A frame may be spread over several reads, and one read may hold several frames. The collector
// keeps its place between calls, and each finished frame is answered before the next byte is
// pushed.
void Peer::HandleInput(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!collector_->bytes.Push(bytes[i])) continue;
        Request request;
        request.received = std::chrono::steady_clock::now();
        const uint8_t* encoded = collector_->bytes.Encoded();
        size_t size = collector_->bytes.EncodedSize();
        request.wire.assign(encoded, encoded + size);
        request.wire.push_back(0);
        spfqd::Message message;
        spfqd::Result r = spfqd::DecodeFrame(encoded, size, collector_->frame, message);
        if (r == spfqd::kChecksumError) {
            // What a drive does with a frame it cannot trust.
            WriteAll(AnswerTo(Request{}, spfqd::kErrorCommand, {0x00, 0x81}));
            continue;
        }
        // Frames with the answer flag are not requests, so an answer that comes back over the line
        // gets no reply.
        if (r != spfqd::kOk || (message.header & spfqd::kAnswerFlag)) continue;
        request.header = message.header;
        request.command = spfqd::Command(message.header);
        request.addressCode = spfqd::AddressCode(message.header);
        request.address.assign(message.address, message.address + spfqd::AddressBytes(request.addressCode));
        request.data.assign(message.data, message.data + message.length);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        arrived_.notify_all();
        Answer(request);
    }
}

// With two answers left, the first two requests lower the count to 0 and are answered, and the
// third starts the outage. Its time runs from when that request was received.
bool Peer::LostFor(const Request& request) {
    if (outage_.planned && !outage_.active) {
        if (outage_.answersLeft > 0) {
            --outage_.answersLeft;
        } else {
            outage_.active = true;
            outage_.until = request.received + std::chrono::milliseconds(outage_.durationMs);
        }
    }
    return OutageHolds();
}

Reply Peer::TableAnswer(const Request& request) {
    Handler handler = override_;
    if (!handler) {
        size_t best = 0;
        for (auto& [key, h] : table_) {
            const Bytes& prefix = key.second;
            if (key.first != request.command || prefix.size() > request.data.size()) continue;
            if (!std::equal(prefix.begin(), prefix.end(), request.data.begin())) continue;
            // Two different prefixes of equal length cannot both match the same data, so there are
            // no ties. Table 80 read with command 2 matches {} and {80}, and {80} wins.
            if (!handler || prefix.size() > best) {
                handler = h;
                best = prefix.size();
            }
        }
    }
    // The handler runs with mutex_ held and may change state_ directly, but must not call back
    // into locking methods of the peer.
    return handler ? handler(request, state_) : ErrorAnswer(0x02)(request, state_);
}

void Peer::Answer(const Request& request) {
    Reply reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (LostFor(request)) {
            // TableAnswer passes on state_ itself, so the second argument is not needed. In
            // Garbled and Truncated outages the handler still runs, and a write takes effect
            // although its answer is spoiled.
            const Handler table = [this](const Request& r, DriveState&) { return TableAnswer(r); };
            switch (outage_.kind) {
            case Outage::Silent: return;
            // The empty segment sends nothing and carries the order to drop the link. On a
            // pseudo-terminal, where the loop below ignores that order, the result is silence.
            case Outage::DroppedLine: reply = {{Bytes(), 0, true}}; break;
            case Outage::Garbled: reply = WrongChecksum(table)(request, state_); break;
            case Outage::Truncated: reply = CutShort(table)(request, state_); break;
            }
        } else {
            // Another drive on the line answers its own bus address.
            if (!state_.busAddresses.empty() && !request.address.empty() &&
                std::find(state_.busAddresses.begin(), state_.busAddresses.end(), request.address[0]) ==
                    state_.busAddresses.end())
                return;
            reply = TableAnswer(request);
        }
    }
    // Sent after mutex_ is released, so a slow reply does not hold up tests that read requests or
    // change the state.
    for (const Segment& segment : reply) {
        if (!SleepUnlessStopped(segment.delayMs)) return;
        WriteAll(segment.bytes);
        if (segment.dropLink && masterFd_ < 0) {
            DropConnection();
            // Segments after a dropped link are discarded, so they cannot reach a connection made
            // later.
            return;
        }
    }
}

}  // namespace drivepeer
