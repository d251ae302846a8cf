// The frame builders and handlers of the drive peer.

#include "tools/drivepeer.h"

#include "spf/cobs.h"
#include "spf/spfframe.h"

#include <memory>

namespace drivepeer {
namespace {

// Decoded frame of a wire form (without checksum check); empty when it is
// not a frame.
Bytes DecodeWire(const Bytes& wire) {
    // The shortest wire form is one COBS code byte and the closing zero. Decoding never lengthens
    // the data, so a buffer of the wire's size is enough.
    if (wire.size() < 2 || wire.back() != 0) return {};
    Bytes frame(wire.size());
    size_t n = 0;
    if (!spfqd::CobsDecode(wire.data(), wire.size() - 1, frame.data(), frame.size(), n)) return {};
    frame.resize(n);
    return frame;
}

Bytes EncodeRaw(const Bytes& frame) {
    // Room for the worst case of COBS: a 254-byte frame gets 257 bytes. The closing zero is added
    // after stuffing, because it must be the only zero on the wire.
    Bytes wire(frame.size() + 2 + frame.size() / 254);
    size_t n = spfqd::CobsEncode(frame.data(), frame.size(), wire.data());
    wire.resize(n);
    wire.push_back(0);
    return wire;
}

// Applies change to the decoded last frame of a reply and stuffs it again.
Reply ChangeLastFrame(Reply reply, const std::function<void(Bytes&)>& change) {
    // Goes back past pieces that hold no frame, such as DropLink's empty one; a reply without any
    // frame stays as it is. The checksum is not renewed here, so change must do that where a valid
    // one is wanted.
    for (auto it = reply.rbegin(); it != reply.rend(); ++it) {
        Bytes frame = DecodeWire(it->bytes);
        if (frame.size() < 2) continue;
        change(frame);
        it->bytes = EncodeRaw(frame);
        break;
    }
    return reply;
}

}  // namespace

Bytes EncodeFrame(uint8_t header, const Bytes& address, const Bytes& data, uint8_t checksumDelta) {
    Bytes frame;
    frame.push_back(header);
    frame.insert(frame.end(), address.begin(), address.end());
    frame.insert(frame.end(), data.begin(), data.end());
    // The sum covers header, address and data; a nonzero checksumDelta yields a frame whose
    // checksum does not match.
    frame.push_back(static_cast<uint8_t>(spfqd::Checksum(frame.data(), frame.size()) + checksumDelta));
    return EncodeRaw(frame);
}

Bytes AnswerTo(const Request& request, uint8_t command, const Bytes& data) {
    // The address code sits above the five command bits: code 1 and command 3 give 0x23 before the
    // answer flag is added.
    uint8_t header = static_cast<uint8_t>(spfqd::kAnswerFlag | (request.addressCode << 5) | (command & 0x1F));
    return EncodeFrame(header, request.address, data);
}

Handler Answer(Bytes data) {
    return [data](const Request& r, DriveState&) { return Reply{{AnswerTo(r, r.command, data), 0}}; };
}

Handler ErrorAnswer(uint8_t errorByte) {
    return [errorByte](const Request& r, DriveState&) {
        return Reply{{AnswerTo(r, spfqd::kErrorCommand, {0x00, errorByte}), 0}};
    };
}

Handler Silence() {
    return [](const Request&, DriveState&) { return Reply{}; };
}

Handler Raw(Bytes wire) {
    return [wire](const Request&, DriveState&) { return Reply{{wire, 0}}; };
}

Handler Sequence(std::vector<Handler> handlers) {
    return [handlers](const Request& r, DriveState& s) {
        Reply all;
        // The handlers share the state, so a later one sees what an earlier one changed.
        for (const Handler& h : handlers) {
            Reply part = h(r, s);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
}

Handler DropLink() {
    return [](const Request&, DriveState&) { return Reply{{Bytes(), 0, true}}; };
}

Handler FirstThen(size_t count, Handler first, Handler then) {
    // Held by pointer so that copies of the handler count together. With count 2, the first two
    // requests go to first and the third to then.
    auto seen = std::make_shared<size_t>(0);
    return [count, first, then, seen](const Request& r, DriveState& s) {
        return ++*seen <= count ? first(r, s) : then(r, s);
    };
}

Handler OnceAt(size_t n, Handler once, Handler usual) {
    auto seen = std::make_shared<size_t>(0);
    return [n, once, usual, seen](const Request& r, DriveState& s) { return ++*seen == n ? once(r, s) : usual(r, s); };
}

Handler WrongChecksum(Handler inner) {
    return [inner](const Request& r, DriveState& s) {
        return ChangeLastFrame(inner(r, s), [](Bytes& frame) { frame.back() = static_cast<uint8_t>(frame.back() + 1); });
    };
}

Handler CutShort(Handler inner) {
    return [inner](const Request& r, DriveState& s) {
        // Halves the decoded frame, not the wire form: 7 bytes become 3, which are stuffed and
        // closed again and so arrive as a complete but too short frame.
        return ChangeLastFrame(inner(r, s), [](Bytes& frame) { frame.resize(frame.size() / 2); });
    };
}

Handler SplitInTwo(Handler inner, int delayMs) {
    return [inner, delayMs](const Request& r, DriveState& s) {
        Reply reply = inner(r, s);
        if (reply.empty() || reply.back().bytes.size() < 2) return reply;
        Bytes& whole = reply.back().bytes;
        // Cuts the stuffed bytes, 9 into 4 and 5, so a frame's closing zero comes with the second
        // piece. whole refers into reply and must not be used after push_back, which may move the
        // pieces.
        Bytes second(whole.begin() + static_cast<long>(whole.size() / 2), whole.end());
        whole.resize(whole.size() / 2);
        reply.push_back({second, delayMs});
        return reply;
    };
}

Handler ForOtherAddress(Handler inner) {
    return [inner](const Request& r, DriveState& s) {
        return ChangeLastFrame(inner(r, s), [](Bytes& frame) {
            uint8_t code = spfqd::AddressCode(frame[0]);
            if (code == 0) {
                // Without a bus address any address matches, so the
                // other drive's answer carries one.
                frame[0] = static_cast<uint8_t>(frame[0] | (1 << 5));
                frame.insert(frame.begin() + 1, 0x7E);
            } else {
                frame[1] ^= 0x01;
            }
            frame.back() = 0;
            // Renewed so that the frame is still valid and differs only in its address.
            frame.back() = spfqd::Checksum(frame.data(), frame.size() - 1);
        });
    };
}

Handler EchoFirst(Handler inner) {
    return [inner](const Request& r, DriveState& s) {
        Reply reply{{r.wire, 0}};
        Reply rest = inner(r, s);
        reply.insert(reply.end(), rest.begin(), rest.end());
        return reply;
    };
}

// inner runs twice for each request, so its changes to the drive state, and a counter such as
// FirstThen's, advance twice.
Handler OtherAddressFirst(Handler inner) { return Sequence({ForOtherAddress(inner), inner}); }

Handler Slow(Handler inner, int delayMs) {
    return [inner, delayMs](const Request& r, DriveState& s) {
        Reply reply = inner(r, s);
        // Only the first piece is held back, on top of its own delay; an empty reply stays silent.
        if (!reply.empty()) reply.front().delayMs += delayMs;
        return reply;
    };
}

Handler GarbageFirst(size_t count, Handler inner) {
    return [count, inner](const Request& r, DriveState& s) {
        Bytes garbage(count);
        // Letters A to Z over and over, never a zero, so a receiver that splits at zeros sees the
        // garbage run into the first answer frame.
        for (size_t i = 0; i < count; ++i) garbage[i] = static_cast<uint8_t>(0x41 + i % 26);
        Reply reply{{garbage, 0}};
        Reply rest = inner(r, s);
        reply.insert(reply.end(), rest.begin(), rest.end());
        return reply;
    };
}

}  // namespace drivepeer
