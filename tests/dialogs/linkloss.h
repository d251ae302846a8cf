#pragma once

// A drive lost in the middle of a transfer: at the n-th request for a
// parameter record of one command (a read or a write of table 9) the whole
// drive falls silent, or drops its line at every request, until Back(). It
// notes the records it answered, so that a test tells which ones were never
// read or written.

#include "tools/drivepeer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace transfertest {

constexpr uint8_t kTableRead = 2;
constexpr uint8_t kTableWrite = 3;
constexpr uint8_t kParameterTable = 9;

// The record index of a table-9 request: the two bytes after the table.
inline uint16_t RecordIndexOf(const drivepeer::Request& r) {
    return r.data.size() > 2 ? static_cast<uint16_t>((r.data[1] | r.data[2] << 8) & 0x3FF) : 0xFFFF;
}

// The record indexes of the table-9 requests of the command.
inline std::set<uint16_t> RecordsAsked(const std::vector<drivepeer::Request>& requests, uint8_t command) {
    std::set<uint16_t> indexes;
    for (const drivepeer::Request& r : requests)
        if (r.command == command && !r.data.empty() && r.data[0] == kParameterTable)
            indexes.insert(RecordIndexOf(r));
    return indexes;
}

class LinkLoss {
public:
    enum class Kind { Silent, Dropped };

    LinkLoss(drivepeer::Peer& peer, uint8_t command, size_t at, Kind kind)
        : m_peer(peer), m_state(std::make_shared<State>()) {
        m_state->at = at;
        m_state->kind = kind;
        std::shared_ptr<State> state = m_state;
        drivepeer::Peer* p = &peer;
        peer.Wrap(command, {kParameterTable}, [state, p](drivepeer::Handler inner) -> drivepeer::Handler {
            return [inner, state, p](const drivepeer::Request& r, drivepeer::DriveState& s) {
                std::lock_guard<std::mutex> lock(state->lock);
                if (!state->down && !state->back && ++state->count == state->at) {
                    state->down = true;
                    // The peer's lock is held here: the rest of the drive
                    // goes the same way from beside it, once this returns.
                    const Kind kind = state->kind;
                    state->silencer = std::thread([p, kind] { p->Override(Lost(kind)); });
                }
                if (state->down)
                    return Lost(state->kind)(r, s);
                state->answered.insert(RecordIndexOf(r));
                return inner(r, s);
            };
        });
    }
    LinkLoss(const LinkLoss&) = delete;
    LinkLoss& operator=(const LinkLoss&) = delete;
    ~LinkLoss() { Back(); }

    bool IsDown() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        return m_state->down;
    }
    bool WasLost() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        return m_state->down || m_state->back;
    }
    // The drive answers again, as before; the wrapped handler stays and
    // passes every request on.
    void Back() {
        std::thread silencer;
        {
            std::lock_guard<std::mutex> lock(m_state->lock);
            silencer.swap(m_state->silencer);
        }
        if (silencer.joinable())
            silencer.join();
        m_peer.Override(nullptr);
        std::lock_guard<std::mutex> lock(m_state->lock);
        if (m_state->down)
            m_state->back = true;
        m_state->down = false;
    }
    // The records of `asked` this drive never answered.
    std::set<uint16_t> Unanswered(const std::set<uint16_t>& asked) {
        std::lock_guard<std::mutex> lock(m_state->lock);
        std::set<uint16_t> left;
        for (uint16_t index : asked)
            if (!m_state->answered.count(index))
                left.insert(index);
        return left;
    }
    size_t AnsweredCount() {
        std::lock_guard<std::mutex> lock(m_state->lock);
        return m_state->answered.size();
    }

private:
    static drivepeer::Handler Lost(Kind kind) {
        return kind == Kind::Dropped ? drivepeer::DropLink() : drivepeer::Silence();
    }

    struct State {
        std::mutex lock;
        size_t at = 0;
        Kind kind = Kind::Silent;
        size_t count = 0;
        bool down = false;
        bool back = false;
        std::thread silencer;
        std::set<uint16_t> answered;
    };
    drivepeer::Peer& m_peer;
    std::shared_ptr<State> m_state;
};

}  // namespace transfertest
