/*
 * Reads and writes files for callers that report errors themselves: the toolkit's log messages are
 * suppressed around file operations, and results come back as return values, with errno kept for
 * failed writes. WriteFileAtomically ties the parts together: CreateBeside makes a temporary file,
 * FileDeleteGuard removes it on failure, WriteAll fills it and a rename puts it in place. The
 * other helpers stand alone and deal with joined paths, line splitting, byte order marks and file
 * names.
 */
#include "files/filehelpers.h"

#include "platform/textencoding.h"

#include <wx/file.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mvx {

namespace {

// Tries names such as "a.txt.~42-0", "a.txt.~42-1" for process 42. Create refuses to overwrite, so
// a file left by someone else is never reused; only a name already taken leads to another try,
// while another error, such as a missing folder, ends the search at once with its errno.
bool CreateBeside(const wxString& target, wxFile& file, wxString& tempPath) {
    wxLogNull quiet;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = wxString::Format("%s.~%ld-%d", target, long(::getpid()), attempt);
        errno = 0;
        if (file.Create(tempPath, false, wxS_DEFAULT))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

}  // namespace

// The base's own file name is dropped: "/a/b/x.txt" with "../c/y.ini" first has the folders a, b,
// .., c and becomes "/a/c/y.ini" once normalised.
wxFileName CombineFileNames(const wxFileName& base, const wxFileName& relative) {
    wxFileName result(base);
    for (const wxString& dir : relative.GetDirs())
        result.AppendDir(dir);
    result.SetFullName(relative.GetFullName());
    result.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                         wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT,
                     wxString(), wxPATH_NATIVE);
    return result;
}

FileDeleteGuard::FileDeleteGuard(const wxString& path, wxFile* file)
    : m_file(file), m_path(path), m_armed(!path.empty()) {}

FileDeleteGuard::FileDeleteGuard(const wxFileName& name, wxFile* file)
    : m_file(file), m_path(name.IsOk() ? name.GetFullPath() : wxString()), m_armed(!m_path.empty()) {}

// Closes before removing and forgets the file, so a second call, such as the one from the
// destructor, does nothing. The wxFile must outlive an armed guard.
void FileDeleteGuard::DeleteNow() {
    if (m_armed && !m_path.empty()) {
        if (m_file) {
            m_file->Close();
            m_file = nullptr;
        }
        wxLogNull quiet;
        wxRemoveFile(m_path);
    }
    m_armed = false;
}

void FileDeleteGuard::Disarm() {
    m_file = nullptr;
    m_armed = false;
}

bool WriteAll(wxFile& file, const void* data, size_t size) {
    wxLogNull quiet;  // the caller reports; the library shows nothing
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        errno = 0;
        const size_t n = file.Write(p, size);
        // wxFile reports a failed write as 0 bytes. If the system gave no reason, EIO is set so
        // that the caller does not find an errno of 0 after a failure.
        if (n == 0) {
            if (errno == 0)
                errno = EIO;
            return false;
        }
        p += n;
        size -= n;
    }
    return true;
}

ReplaceFileError WriteFileAtomically(const wxString& path, std::initializer_list<std::string_view> parts) {
    wxFile file;
    wxString tempPath;
    if (!CreateBeside(path, file, tempPath))
        return ReplaceFileError::CannotCreate;
    // Armed only after CreateBeside succeeded, so a file that belongs to someone else is not
    // removed. Declared after file, it is also destroyed first, while the pointer it holds is
    // still valid.
    FileDeleteGuard guard(tempPath, &file);
    // The caller reads errno after the new file has gone.
    auto fail = [&guard](ReplaceFileError error) {
        const int saved = errno;
        guard.DeleteNow();
        errno = saved;
        return error;
    };

    struct stat old;
    // Permissions are copied before any content is written, so the new file does not hold the data
    // under wider permissions than the old one. With no regular file at the path, the creation
    // default stays.
    if (::stat(path.fn_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(file.fd(), old.st_mode & 07777);

    for (std::string_view part : parts)
        if (!WriteAll(file, part.data(), part.size()))
            return fail(ReplaceFileError::CannotWrite);
    // On disk before it replaces the old file, or a crash could leave an
    // empty file where a good one was.
    if (::fsync(file.fd()) != 0)
        return fail(ReplaceFileError::CannotWrite);
    {
        wxLogNull quiet;
        // Closing can still report a write error, so it is checked before the rename.
        if (!file.Close())
            return fail(ReplaceFileError::CannotWrite);
    }
    if (::rename(tempPath.fn_str(), path.fn_str()) != 0)
        return fail(ReplaceFileError::CannotCreate);
    // From here the temporary name no longer exists; the guard has nothing left to remove.
    guard.Disarm();
    return ReplaceFileError::None;
}

bool ReadFileBytes(const wxString& path, std::string& bytes) {
    wxLogNull quiet;
    bytes.clear();
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.assign(static_cast<size_t>(length), '\0');
    // An empty file succeeds without a read. After a failed read the buffer already has its full
    // length, so callers must go by the return value and not by the content.
    return length == 0 || file.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::vector<wxString> SplitLines(const wxString& text) {
    std::vector<wxString> lines;
    const size_t n = text.length();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const wxUniChar c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise produce an extra empty line.
        // "a\r\nb\n\nc" gives "a", "b", "" and "c".
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.substr(start));
    return lines;
}

bool WriteUtf8Bom(wxFile& file) { return WriteAll(file, "\xEF\xBB\xBF", 3); }
bool WriteUtf16Bom(wxFile& file) { return WriteAll(file, "\xFF\xFE", 2); }
// The length is passed explicitly because the text contains zero bytes.
bool WriteUtf16LineEnd(wxFile& file) { return WriteAll(file, "\r\0\n\0", 4); }

bool WriteUtf16Text(wxFile& file, const wxString& text) {
    if (text.empty())
        return true;
    const std::string bytes = textenc::ToUtf16LE(text, false);
    return WriteAll(file, bytes.data(), bytes.size());
}

bool HasUtf16Bom(const void* bytes, size_t length) {
    return bytes && length >= 2 && std::memcmp(bytes, "\xFF\xFE", 2) == 0;
}

bool HasUtf8Bom(const void* bytes, size_t length) {
    return bytes && length >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0;
}

// One character replaces one, so the length stays: "A/B" becomes "A_B" and ".." becomes "__".
// Different texts can end up with the same name, and an empty text stays empty, so callers must
// handle both.
wxString MakeSafeFileName(const wxString& text) {
    wxString safe;
    safe.reserve(text.length());
    for (wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        safe += control || c == '/' || c == '\\' ? wxUniChar('_') : c;
    }
    // "." and ".." name folders, not files.
    if (safe == L"." || safe == L"..")
        safe = wxString(L'_', safe.length());
    return safe;
}

}  // namespace mvx
