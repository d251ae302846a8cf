/*
 * Hands out separately loaded copies of one shared library. The constructor fixes the list of
 * distinct files, first the plain name and then the numbered ones; after that, loading and
 * unloading only set and clear the handle kept with each file, and the free count and the shortage
 * text are read off those handles. The destructor closes whatever is still loaded, so the pool
 * must outlive all use of its handles.
 */
#include "files/librarypool.h"

#include "files/restext.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace mvx {

namespace {

ResText MissingText(L"LibraryPool", L"missing", L"The library '$1' is missing from the program folder.");
ResText AllInUseText(L"LibraryPool", L"allInUse",
                     L"All $1 copies of the library '$2' in the program folder are in use; close a connection to "
                     L"free one.");

// stat follows links, so a link yields the device and inode of its target and compares equal to
// it; directories and other non-regular files are refused.
bool FileId(const wxString& path, std::pair<dev_t, ino_t>& id) {
    struct stat st;
    if (::stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

}  // namespace

LibraryPool::LibraryPool(const wxFileName& file) : m_file(file) {
    if (!file.IsOk() || !file.DirExists() || !file.FileExists())
        return;
    std::vector<std::pair<dev_t, ino_t>> ids;
    auto add = [&](const wxString& path) {
        std::pair<dev_t, ino_t> id;
        if (!FileId(path, id))
            return;
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return;  // the same image again: loading it would share the link object
        ids.push_back(id);
        m_entries.push_back({path, nullptr});
    };
    add(file.GetFullPath());
    // Numbering ends at the first gap: with x.so, x.1.so and x.3.so present, x.3.so is not listed.
    for (int n = 1;; ++n) {
        wxFileName copy(file);
        copy.SetName(file.GetName() + wxString::Format(".%d", n));
        if (!copy.FileExists())
            break;
        add(copy.GetFullPath());
    }
}

LibraryPool::~LibraryPool() {
    for (Entry& e : m_entries)
        if (e.handle)
            ::dlclose(e.handle);
}

ModuleHandle LibraryPool::LoadNext() {
    for (Entry& e : m_entries) {
        if (e.handle)
            continue;
        ModuleHandle h = ::dlopen(e.path.fn_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return nullptr;
        // A file replaced by a link to another copy since the pool was
        // built would come back as an image already in use.
        for (const Entry& other : m_entries)
            if (other.handle == h) {
                ::dlclose(h);
                // The dlclose above gives back only the reference this dlopen added; the entry
                // that owns the handle stays loaded.
                return nullptr;
            }
        e.handle = h;
        return h;
    }
    return nullptr;
}

bool LibraryPool::Unload(ModuleHandle handle) {
    if (!handle)
        return false;
    for (Entry& e : m_entries)
        if (e.handle == handle) {
            // The entry stays marked as loaded when dlclose fails, so LoadNext will not pick this
            // copy again.
            if (::dlclose(handle) != 0)
                return false;
            e.handle = nullptr;
            return true;
        }
    return false;
}

size_t LibraryPool::GetFreeCount() const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.handle; }));
}

bool LibraryPool::IsLoaded(const wxString& path) const {
    for (const Entry& e : m_entries)
        if (e.path == path && e.handle)
            return true;
    return false;
}

wxString LibraryPool::DescribeShortage() const {
    if (m_entries.empty())
        return MissingText.GetText(m_file.GetFullName());
    if (GetFreeCount() != 0)
        return wxString();
    return AllInUseText.GetText(wxString::Format("%zu", m_entries.size()), m_file.GetFullName());
}

}  // namespace mvx
