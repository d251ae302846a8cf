/*
 * Turns flat C calls into requests on one shared link object. Setup functions store settings there
 * and may close an open link; login, page and table functions pack an index or page address ahead
 * of the data in a RequestBuffer and hand it to Transact, which overwrites that buffer with the
 * answer. Setting a port turns opening on demand off, so Online must succeed before requests can
 * pass. Nothing here locks, so threads must take turns.
 */
#include "spf/spf_qd.h"

#include "spf/spflink.h"

#include <cstring>

using namespace spfqd;

namespace {

// One link per loaded copy of the library: built at load, closed and
// destroyed at unload.
SpfLink g_link;

constexpr int32_t kComTimeoutMs = 1300;
constexpr int32_t kTcpTimeoutMs = 2000;
constexpr size_t kMaxPageCount = 64;
constexpr size_t kPassPhraseBytes = 7;

// Index first: one byte below 256, else two, most significant first.
// Returns the number of index bytes.
size_t PutTableIndex(RequestBuffer& request, uint16_t index, bool write) {
    // Index 300 is 0x012C and goes out as 0x01, 0x2C, with command 6 to read or 7 to write.
    if (index < 256) {
        request.command = write ? 3 : 2;
        request.data[0] = static_cast<uint8_t>(index);
        return 1;
    }
    request.command = write ? 7 : 6;
    request.data[0] = static_cast<uint8_t>(index >> 8);
    request.data[1] = static_cast<uint8_t>(index);
    return 2;
}

// Must agree with PutTableIndex; it gives the size before anything is copied into a request.
size_t IndexBytes(uint16_t index) { return index < 256 ? 1 : 2; }

// Address bytes share the frame with the data: a four-byte bus address leaves 251 - 4 = 247 bytes
// for index and data together.
bool FitsOneFrame(size_t dataBytes) { return dataBytes <= kMaxData - g_link.BusAddressWireBytes(); }

unsigned char PageRequest(bool write, unsigned char area, uint32_t pageAddress, unsigned char count,
                          const unsigned char* data, unsigned char* out) {
    if (count == 0 || count > kMaxPageCount) return kTooManyBytes;
    if ((write && !data) || (!write && !out)) return kInvalidParameter;
    size_t addressBytes = pageAddress < 0x100 ? 1 : pageAddress < 0x10000 ? 2 : pageAddress < 0x1000000 ? 3 : 4;
    RequestBuffer request;
    // Bit 0 marks a write, bits 2 and 3 hold the address size less one. Writing at 0x1234 takes
    // two address bytes, so the command is 1 | (1 << 2) = 5.
    request.command = static_cast<uint8_t>((write ? 1 : 0) | ((addressBytes - 1) << 2));
    size_t n = 0;
    for (size_t i = addressBytes; i-- > 0;) request.data[n++] = static_cast<uint8_t>(pageAddress >> (8 * i));
    // The count travels as count - 1 in the low six bits (64 becomes 63), so area must leave those
    // bits clear.
    request.data[n++] = static_cast<uint8_t>(area | (count - 1));
    if (write) {
        std::memcpy(request.data + n, data, count);
        n += count;
    }
    if (!FitsOneFrame(n)) return kTooManyBytes;
    request.length = static_cast<uint8_t>(n);
    Result r = g_link.Transact(request);
    // A longer answer is cut to count; a shorter one fills only the front of out.
    if (r == kOk && !write) std::memcpy(out, request.data, request.length < count ? request.length : count);
    return r;
}

}  // namespace

unsigned char SetCOMPort(int32_t portNumber, int32_t baudRate) {
    g_link.SetSerial(portNumber, baudRate, kComTimeoutMs);
    return kOk;
}

unsigned char SetCOMPortEx(int32_t portNumber, int32_t baudRate, int32_t answerTimeoutMs) {
    g_link.SetSerial(portNumber, baudRate, answerTimeoutMs);
    return kOk;
}

unsigned char SetTCPPort(int32_t tcpPort, const char* address) { return SetTCPPortEx(tcpPort, address, kTcpTimeoutMs); }

unsigned char SetTCPPortEx(int32_t tcpPort, const char* address, int32_t answerTimeoutMs) {
    g_link.SetTcp(address, tcpPort, answerTimeoutMs);
    return kOk;
}

unsigned char OpenCOMport(int32_t portNumber, unsigned char addressByte, unsigned char extraByte) {
    g_link.SetSerial(portNumber, 19200, kComTimeoutMs);
    const unsigned char address[4] = {0xEC, 0x04, static_cast<unsigned char>(addressByte ? addressByte : 0xFF),
                                      extraByte};
    // The address must be set before Online: in data format mode 0 a new address closes the link,
    // and opening may already read table 0 from that address.
    g_link.SetBusAddress(4, address);
    return Online();
}

void CloseCOMport() { g_link.Close(); }

unsigned char SetBusAdr(int32_t length, const unsigned char* address) {
    g_link.SetBusAddress(length, address);
    return kOk;
}

unsigned char SetContrDataFormat(int32_t mode) { return g_link.SetDataFormat(mode); }

unsigned char Online() { return g_link.Open(); }

void Offline() { g_link.Close(); }

unsigned char Login(const char* passPhrase) {
    if (!passPhrase) passPhrase = "";
    // Looks at no more than eight characters, enough to tell that a text exceeds seven. Shorter
    // ones are padded with zeros, so the request is always 1 + 7 = 8 bytes long.
    size_t length = strnlen(passPhrase, kPassPhraseBytes + 1);
    if (length > kPassPhraseBytes) return kTextTooLong;
    RequestBuffer request;
    size_t n = PutTableIndex(request, 0, true);
    std::memset(request.data + n, 0, kPassPhraseBytes);
    std::memcpy(request.data + n, passPhrase, length);
    request.length = static_cast<uint8_t>(n + kPassPhraseBytes);
    return g_link.Transact(request);
}

unsigned char RD_Page(unsigned char area, uint32_t pageAddress, unsigned char count, unsigned char* buffer) {
    return PageRequest(false, area, pageAddress, count, nullptr, buffer);
}

unsigned char WR_Page(unsigned char area, uint32_t pageAddress, unsigned char count, const unsigned char* data) {
    return PageRequest(true, area, pageAddress, count, data, nullptr);
}

unsigned char RD_Table(uint16_t index, unsigned char* length, unsigned char* buffer) {
    if (!length || !buffer) return kInvalidParameter;
    RequestBuffer request;
    request.length = static_cast<uint8_t>(PutTableIndex(request, index, false));
    Result r = g_link.Transact(request);
    // The answer alone decides how much is copied, so buffer needs room for up to 251 bytes.
    if (r == kOk) {
        *length = request.length;
        std::memcpy(buffer, request.data, request.length);
    }
    return r;
}

unsigned char WR_Table(uint16_t index, unsigned char length, const unsigned char* data) {
    if (!data && length > 0) return kInvalidParameter;
    size_t indexBytes = IndexBytes(index);
    // Checked before the copy, since a length of 255 plus the index would overrun the 251-byte
    // request data.
    if (!FitsOneFrame(indexBytes + length)) return kTooManyBytes;
    RequestBuffer request;
    PutTableIndex(request, index, true);
    if (length > 0) std::memcpy(request.data + indexBytes, data, length);
    request.length = static_cast<uint8_t>(indexBytes + length);
    return g_link.Transact(request);
}

unsigned char WR_RD_Table(uint16_t index, unsigned char mode, unsigned char* length, unsigned char* data) {
    if (!length || !data) return kInvalidParameter;
    size_t indexBytes = IndexBytes(index);
    if (!FitsOneFrame(indexBytes + *length)) return kTooManyBytes;
    RequestBuffer request;
    // Mode 0 picks the write command, any other mode the read command; the caller's data follows
    // the index either way.
    PutTableIndex(request, index, mode == 0);
    if (*length > 0) std::memcpy(request.data + indexBytes, data, *length);
    request.length = static_cast<uint8_t>(indexBytes + *length);
    Result r = g_link.Transact(request);
    if (r == kOk) {
        *length = request.length;
        std::memcpy(data, request.data, request.length);
    }
    return r;
}
