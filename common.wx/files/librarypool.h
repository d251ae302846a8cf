#pragma once

// A library and its numbered copies beside it (x.so, x.1.so, x.2.so, ...),
// so that every connection can load a private copy: the protocol library
// keeps one process-wide link object per loaded image. The loader hands
// back the same handle for the same file, so only distinct files count as
// copies; a link or second name of a file already listed is passed over.

#include <wx/filename.h>
#include <wx/string.h>

#include <vector>

namespace mvx {

using ModuleHandle = void*;

class LibraryPool {
public:
    explicit LibraryPool(const wxFileName& file);
    ~LibraryPool();
    LibraryPool(const LibraryPool&) = delete;
    LibraryPool& operator=(const LibraryPool&) = delete;

    // Loads the first copy not yet loaded; null when none is left or the
    // loader refused it (the same copy is tried again next time).
    ModuleHandle LoadNext();
    bool Unload(ModuleHandle handle);
    size_t GetFreeCount() const;
    bool IsLoaded(const wxString& path) const;
    // Why no copy can be had now, for the user: the file is missing, or
    // every copy is in use and how many there are. Empty while one is free.
    wxString DescribeShortage() const;

    size_t GetCount() const { return m_entries.size(); }
    wxString GetPath(size_t index) const { return index < m_entries.size() ? m_entries[index].path : wxString(); }

private:
    struct Entry {
        wxString path;
        ModuleHandle handle = nullptr;
    };
    wxFileName m_file;
    std::vector<Entry> m_entries;
};

}  // namespace mvx
