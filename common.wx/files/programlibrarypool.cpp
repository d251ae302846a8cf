/*
 * Makes a pool of library copies on first use and passes calls on to it with m_mutex held, so that
 * counting, loading and unloading through this object never overlap. SetFile drops an idle pool,
 * and the next use makes a new one from the new path.
 */
#include "files/programlibrarypool.h"

#include "files/filehelpers.h"

#include <wx/stdpaths.h>

namespace mvx {

// Takes no lock itself: the public methods already hold m_mutex, which a thread must not lock
// twice. A path from SetFile wins over m_fileName beside the executable.
LibraryPool& ProgramLibraryPool::PoolLocked() {
    if (!m_pool) {
        const wxFileName file = m_file.IsOk() ? m_file
                                              : CombineFileNames(wxFileName(wxStandardPaths::Get().GetExecutablePath()),
                                                                 wxFileName(m_fileName));
        m_pool = std::make_unique<LibraryPool>(file);
    }
    return *m_pool;
}

bool ProgramLibraryPool::SetFile(const wxFileName& file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A pool with a copy in use stays: its binding frees the copy there.
    if (m_pool && m_pool->GetFreeCount() != m_pool->GetCount())
        return false;
    m_pool.reset();
    m_file = file;
    return true;
}

LibraryPool& ProgramLibraryPool::Get() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return PoolLocked();
}

size_t ProgramLibraryPool::GetFreeCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return PoolLocked().GetFreeCount();
}

wxString ProgramLibraryPool::DescribeShortage() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return PoolLocked().DescribeShortage();
}

ModuleHandle ProgramLibraryPool::LoadNext(LibraryPool*& pool) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Tells the caller which pool the module came from, as Unload needs it.
    pool = &PoolLocked();
    return pool->LoadNext();
}

ModuleHandle ProgramLibraryPool::LoadNextOf(LibraryPool& pool) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return pool.LoadNext();
}

void ProgramLibraryPool::Unload(LibraryPool& pool, ModuleHandle module) {
    std::lock_guard<std::mutex> lock(m_mutex);
    pool.Unload(module);
}

}  // namespace mvx
