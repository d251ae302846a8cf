#pragma once

// The program's binding of the protocol library. The library keeps one
// link object per loaded image, so every binding object loads a copy of its
// own from the pool of copies beside the program (Spf_QD.so, Spf_QD.1.so,
// ...) and frees it again when it goes. Each export is bound by name; an
// operation whose export could not be bound answers 112 and calls nothing.

#include "files/librarypool.h"

#include <wx/filename.h>

#include <cstddef>
#include <cstdint>

namespace SPF {

class SPF_QD {
public:
    // Takes the next free copy of the process-wide pool.
    SPF_QD();
    // Takes the next free copy of the given pool (a pool of other files).
    explicit SPF_QD(mvx::LibraryPool& pool);
    virtual ~SPF_QD();
    SPF_QD(const SPF_QD&) = delete;
    SPF_QD& operator=(const SPF_QD&) = delete;

    bool IsBound() const { return m_module != nullptr; }

    virtual uint8_t SetCOMPort(int32_t portNumber, int32_t baudRate);
    virtual uint8_t SetCOMPortEx(int32_t portNumber, int32_t baudRate, int32_t answerTimeoutMs);
    virtual uint8_t SetTCPPort(int32_t tcpPort, const char* address);
    virtual uint8_t SetTCPPortEx(int32_t tcpPort, const char* address, int32_t answerTimeoutMs);
    virtual uint8_t SetContrDataFormat(int32_t mode);
    virtual uint8_t SetBusAdr(int32_t length, uint8_t* address);
    virtual uint8_t Online();
    virtual void Offline();
    virtual uint8_t Login(char* passPhrase);
    virtual uint8_t RD_Table(uint16_t index, uint8_t* length, uint8_t* data);
    virtual uint8_t WR_Table(uint16_t index, uint8_t length, uint8_t* data);
    virtual uint8_t RD_Page(uint8_t area, uint32_t pageAddress, uint8_t count, uint8_t* data);
    virtual uint8_t WR_Page(uint8_t area, uint32_t pageAddress, uint8_t count, uint8_t* data);
    virtual uint8_t WR_RD_Table(uint16_t index, uint8_t mode, uint8_t* length, uint8_t* data);

    // The slots of the bound exports, in the order of the operations.
    enum Slot {
        SlotSetCOMPort,
        SlotSetCOMPortEx,
        SlotSetTCPPort,
        SlotSetTCPPortEx,
        SlotSetContrDataFormat,
        SlotSetBusAdr,
        SlotOnline,
        SlotOffline,
        SlotLogin,
        SlotRD_Table,
        SlotWR_Table,
        SlotRD_Page,
        SlotWR_Page,
        SlotWR_RD_Table,
        SlotCount
    };
    bool IsBound(Slot slot) const { return m_functions[slot] != nullptr; }

private:
    void Bind();
    template <typename F>
    F Function(Slot slot) const {
        return reinterpret_cast<F>(m_functions[slot]);
    }

    mvx::ModuleHandle m_module = nullptr;
    mvx::LibraryPool* m_pool = nullptr;
    void* m_functions[SlotCount] = {};
};

// The name of the library file beside the program.
constexpr const wchar_t* kLibraryFileName = L"Spf_QD.so";

// The pool of library copies beside the program's executable, created on
// first use. SetLibraryFile points it elsewhere (test programs that do not
// lie in the program folder): the pool is made anew from that file on its
// next use, unless a copy of the present pool is in use (false then, and
// the pool stays). A reference from GetLibraryPool lasts until then.
mvx::LibraryPool& GetLibraryPool();
bool SetLibraryFile(const wxFileName& file);
size_t GetFreeLibraryCopies();
// Why a new connection can have no copy now (the pool's own words), empty
// while one is free.
wxString DescribeLibraryShortage();

}  // namespace SPF

// True while a copy of the protocol library is free for a new connection.
bool IsSpfDriverAvailable();
