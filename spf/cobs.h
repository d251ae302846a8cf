#pragma once

// Consistent Overhead Byte Stuffing: removes every 0x00 from a frame so
// that 0x00 can end it on the wire.

#include <cstddef>
#include <cstdint>

namespace spfqd {

// Encodes count bytes into out, which must hold count + 1 + count / 254
// bytes; returns the number written. Frames of up to 253 bytes grow by
// exactly one byte. No 0x00 end byte is appended.
size_t CobsEncode(const uint8_t* bytes, size_t count, uint8_t* out);

// Decodes count encoded bytes (without the end byte) into out, writing at
// most outCapacity bytes. Each code byte n is followed by n - 1 data bytes;
// a 0x00 is put back after every group but the last. Returns false, with
// outSize undefined, for a code byte of 0, a group that runs past the
// input, or output that would not fit.
bool CobsDecode(const uint8_t* encoded, size_t count, uint8_t* out, size_t outCapacity, size_t& outSize);

}  // namespace spfqd
