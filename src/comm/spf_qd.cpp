/*
 * Gives each binding object a loaded copy of the protocol library and forwards its operations to
 * that copy's exports. A constructor takes the copy from a pool, Bind looks up the exports into a
 * slot table, and the destructor hands the copy back. Each operation casts its slot to the
 * export's signature and calls it, or reports the missing function. The two table operations that
 * return data go through a scratch area, so that an oversized answer never reaches the caller's
 * buffer.
 */
#include "comm/spf_qd.h"

#include "comm/spfdatabuffer.h"
#include "comm/spfdatatypes.h"
#include "files/programlibrarypool.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace SPF {
namespace {

// The exported names, in slot order.
const char* const kExportNames[SPF_QD::SlotCount] = {
    "SetCOMPort", "SetCOMPortEx", "SetTCPPort", "SetTCPPortEx", "SetContrDataFormat", "SetBusAdr", "Online",
    "Offline",    "Login",        "RD_Table",   "WR_Table",     "RD_Page",            "WR_Page",   "WR_RD_Table",
};

// The copies of the protocol library beside the program.
mvx::ProgramLibraryPool& Pool() {
    static mvx::ProgramLibraryPool pool(kLibraryFileName);
    return pool;
}

// What the library may write for one table answer.
constexpr size_t kLibraryDataSize = 251;

}  // namespace

bool SetLibraryFile(const wxFileName& file) { return Pool().SetFile(file); }

mvx::LibraryPool& GetLibraryPool() { return Pool().Get(); }

size_t GetFreeLibraryCopies() { return Pool().GetFreeCount(); }

wxString DescribeLibraryShortage() { return Pool().DescribeShortage(); }

SPF_QD::SPF_QD() {
    // When a copy is loaded, m_pool has to name the pool it came from, because the destructor
    // dereferences it to give the copy back.
    m_module = Pool().LoadNext(m_pool);
    Bind();
}

// Only a pointer to the pool is kept and the destructor uses it, so the pool must outlive this
// object.
SPF_QD::SPF_QD(mvx::LibraryPool& pool) : m_pool(&pool) {
    m_module = Pool().LoadNextOf(pool);
    Bind();
}

SPF_QD::~SPF_QD() {
    // Without a loaded copy there is nothing to return, and m_pool may still be null.
    if (m_module)
        Pool().Unload(*m_pool, m_module);
}

void SPF_QD::Bind() {
    // The slots then stay null and every operation reports a missing function. On Linux a null
    // handle would make dlsym search the whole program instead of one copy.
    if (!m_module)
        return;
    // Name and slot are matched by position alone, so kExportNames and the Slot enum must keep the
    // same order. An export that is not found leaves just its own slot null.
    for (int slot = 0; slot < SlotCount; ++slot)
        m_functions[slot] = ::dlsym(m_module, kExportNames[slot]);
}

uint8_t SPF_QD::SetCOMPort(int32_t portNumber, int32_t baudRate) {
    // Nothing checks this cast: the signature written here must be that of the export, and the
    // same goes for each operation below.
    auto f = Function<uint8_t (*)(int32_t, int32_t)>(SlotSetCOMPort);
    return f ? f(portNumber, baudRate) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::SetCOMPortEx(int32_t portNumber, int32_t baudRate, int32_t answerTimeoutMs) {
    auto f = Function<uint8_t (*)(int32_t, int32_t, int32_t)>(SlotSetCOMPortEx);
    return f ? f(portNumber, baudRate, answerTimeoutMs) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::SetTCPPort(int32_t tcpPort, const char* address) {
    auto f = Function<uint8_t (*)(int32_t, const char*)>(SlotSetTCPPort);
    return f ? f(tcpPort, address) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::SetTCPPortEx(int32_t tcpPort, const char* address, int32_t answerTimeoutMs) {
    auto f = Function<uint8_t (*)(int32_t, const char*, int32_t)>(SlotSetTCPPortEx);
    return f ? f(tcpPort, address, answerTimeoutMs) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::SetContrDataFormat(int32_t mode) {
    auto f = Function<uint8_t (*)(int32_t)>(SlotSetContrDataFormat);
    return f ? f(mode) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::SetBusAdr(int32_t length, uint8_t* address) {
    auto f = Function<uint8_t (*)(int32_t, const uint8_t*)>(SlotSetBusAdr);
    return f ? f(length, address) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::Online() {
    auto f = Function<uint8_t (*)()>(SlotOnline);
    return f ? f() : uint8_t(ErrMissingFunction);
}

void SPF_QD::Offline() {
    // There is no result to report by, so a missing export passes silently.
    if (auto f = Function<void (*)()>(SlotOffline))
        f();
}

uint8_t SPF_QD::Login(char* passPhrase) {
    auto f = Function<uint8_t (*)(const char*)>(SlotLogin);
    return f ? f(passPhrase) : uint8_t(ErrMissingFunction);
}

// The library may answer a table with up to 251 data bytes, one more than
// the data area of the transfer buffer whose halves we are given. The
// answer lands in a scratch area first; one that does not fit is refused
// as malformed and the caller's buffer stays as it was.
uint8_t SPF_QD::RD_Table(uint16_t index, uint8_t* length, uint8_t* data) {
    auto f = Function<uint8_t (*)(uint16_t, uint8_t*, uint8_t*)>(SlotRD_Table);
    if (!f)
        return ErrMissingFunction;
    uint8_t scratch[kLibraryDataSize] = {};
    uint8_t answerLength = 0;
    uint8_t result = f(index, &answerLength, scratch);
    if (result != 0)
        return result;
    // An answer of 250 bytes still fits, one of 251 does not. Length and data are written only
    // after this test.
    if (answerLength > DataBuffer::kDataSize)
        return ErrMalformedAnswer;
    *length = answerLength;
    std::memcpy(data, scratch, answerLength);
    return 0;
}

uint8_t SPF_QD::WR_Table(uint16_t index, uint8_t length, uint8_t* data) {
    auto f = Function<uint8_t (*)(uint16_t, uint8_t, const uint8_t*)>(SlotWR_Table);
    return f ? f(index, length, data) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::RD_Page(uint8_t area, uint32_t pageAddress, uint8_t count, uint8_t* data) {
    // Reads straight into the caller's buffer, without the scratch area of RD_Table, so data must
    // have room for the whole answer.
    auto f = Function<uint8_t (*)(uint8_t, uint32_t, uint8_t, uint8_t*)>(SlotRD_Page);
    return f ? f(area, pageAddress, count, data) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::WR_Page(uint8_t area, uint32_t pageAddress, uint8_t count, uint8_t* data) {
    auto f = Function<uint8_t (*)(uint8_t, uint32_t, uint8_t, const uint8_t*)>(SlotWR_Page);
    return f ? f(area, pageAddress, count, data) : uint8_t(ErrMissingFunction);
}

uint8_t SPF_QD::WR_RD_Table(uint16_t index, uint8_t mode, uint8_t* length, uint8_t* data) {
    auto f = Function<uint8_t (*)(uint16_t, uint8_t, uint8_t*, uint8_t*)>(SlotWR_RD_Table);
    if (!f)
        return ErrMissingFunction;
    // Tested before the copy below, which would otherwise read past the data area of the caller's
    // buffer.
    if (*length > DataBuffer::kDataSize)
        return ErrTooLong;
    uint8_t scratch[kLibraryDataSize] = {};
    // The library changes this copy, so the caller's length keeps the request's size unless the
    // exchange succeeds.
    uint8_t inOut = *length;
    std::memcpy(scratch, data, inOut);
    uint8_t result = f(index, mode, &inOut, scratch);
    if (result != 0)
        return result;
    // The answer may be longer than the request, so its length needs a test of its own.
    if (inOut > DataBuffer::kDataSize)
        return ErrMalformedAnswer;
    *length = inOut;
    std::memcpy(data, scratch, inOut);
    return 0;
}

}  // namespace SPF

bool IsSpfDriverAvailable() { return SPF::GetFreeLibraryCopies() != 0; }
