/*
 * Packs bytes into groups free of zeros and unpacks them again; each group's code byte counts
 * itself plus the data bytes after it, and callers handle any end mark.
 */
#include "spf/cobs.h"

namespace spfqd {

size_t CobsEncode(const uint8_t* bytes, size_t count, uint8_t* out) {
    // Place of the open group's code byte, filled once its length is known: 11 00 22 gives 02 11
    // 02 22.
    size_t codePos = 0;
    size_t written = 1;
    uint8_t code = 1;
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == 0) {
            out[codePos] = code;
            codePos = written++;
            code = 1;
            continue;
        }
        out[written++] = bytes[i];
        if (++code == 0xFF && i + 1 < count) {
            // A full group of 254 bytes carries no zero; only frames
            // longer than ours ever get here.
            out[codePos] = code;
            codePos = written++;
            code = 1;
        }
    }
    out[codePos] = code;
    return written;
}

bool CobsDecode(const uint8_t* encoded, size_t count, uint8_t* out, size_t outCapacity, size_t& outSize) {
    size_t in = 0;
    size_t n = 0;
    while (in < count) {
        uint8_t code = encoded[in++];
        if (code == 0) return false;
        size_t groupEnd = in + code - 1;
        if (groupEnd > count) return false;
        if (n + (code - 1) > outCapacity) return false;
        while (in < groupEnd) out[n++] = encoded[in++];
        // A zero joins two groups but none follows the last, so 02 11 gives just 11.
        if (in < count) {
            if (n >= outCapacity) return false;
            out[n++] = 0;
        }
    }
    // Set on success only; after a failure out may hold partial data.
    outSize = n;
    return true;
}

}  // namespace spfqd
