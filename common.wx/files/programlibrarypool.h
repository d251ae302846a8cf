#pragma once

// The process-wide pool of copies of one library beside the program's
// executable, made on first use, and the mutex that guards every use of
// it: the GUI thread counts free copies while communication threads load
// and free them, and no two bindings may receive the same copy. Each
// library the program binds has one.

#include "files/librarypool.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <mutex>

namespace mvx {

class ProgramLibraryPool {
public:
    // fileName: the library's file name in the program folder.
    explicit ProgramLibraryPool(const wchar_t* fileName) : m_fileName(fileName) {}
    ProgramLibraryPool(const ProgramLibraryPool&) = delete;
    ProgramLibraryPool& operator=(const ProgramLibraryPool&) = delete;

    // Points the pool elsewhere (test programs that do not lie in the
    // program folder): it is made anew from that file on its next use,
    // unless a copy of the present pool is in use (false then, and the
    // pool stays). A reference from Get lasts until then.
    bool SetFile(const wxFileName& file);
    LibraryPool& Get();
    size_t GetFreeCount();
    // Why a new binding can have no copy now (the pool's own words), empty
    // while one is free.
    wxString DescribeShortage();

    // The next free copy of this pool, which pool then names.
    ModuleHandle LoadNext(LibraryPool*& pool);
    // The next free copy of another pool, under the same guard.
    ModuleHandle LoadNextOf(LibraryPool& pool);
    void Unload(LibraryPool& pool, ModuleHandle module);

private:
    // With the mutex held.
    LibraryPool& PoolLocked();

    const wchar_t* m_fileName;
    std::mutex m_mutex;
    wxFileName m_file;
    std::unique_ptr<LibraryPool> m_pool;
};

}  // namespace mvx
