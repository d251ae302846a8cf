#pragma once

// Small file utilities: joining paths, a guard that removes a partly
// written file, and byte-order-mark and UTF-16 helpers for raw output.

#include <wx/filename.h>
#include <wx/string.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class wxFile;

namespace mvx {

// The relative name's folders appended to the base, its name and
// extension taken, then normalised (dots, environment variables, made
// absolute). The relative name's own root is not looked at.
wxFileName CombineFileNames(const wxFileName& base, const wxFileName& relative);

// Closes and removes a file on scope exit unless disarmed.
class FileDeleteGuard {
public:
    FileDeleteGuard() = default;
    FileDeleteGuard(const wxString& path, wxFile* file);
    FileDeleteGuard(const wxFileName& name, wxFile* file);
    ~FileDeleteGuard() { DeleteNow(); }
    FileDeleteGuard(const FileDeleteGuard&) = delete;
    FileDeleteGuard& operator=(const FileDeleteGuard&) = delete;

    void DeleteNow();
    // Keeps the file; it stays open.
    void Disarm();

private:
    wxFile* m_file = nullptr;  // not owned
    wxString m_path;
    bool m_armed = false;
};

bool WriteUtf8Bom(wxFile& file);
bool WriteUtf16Bom(wxFile& file);
bool WriteUtf16LineEnd(wxFile& file);
// Code units, little-endian, no terminator; an empty text writes nothing.
bool WriteUtf16Text(wxFile& file, const wxString& text);
bool HasUtf16Bom(const void* bytes, size_t length);
bool HasUtf8Bom(const void* bytes, size_t length);

// Writes all bytes, continuing after short writes so that a failure
// leaves its errno behind; false when not all could be written.
bool WriteAll(wxFile& file, const void* data, size_t size);

// A text from outside (a device's name or serial number, say) made fit to
// be one file name: path separators and control characters become '_', so
// that the name can never reach into another folder.
wxString MakeSafeFileName(const wxString& text);

enum class ReplaceFileError { None, CannotCreate, CannotWrite };

// Replaces the file by the parts, written in order: they go to a new file
// beside it (one folder, so the rename stays on one file system), are put
// on disk and renamed over the old file, which keeps its content until
// that moment; a replaced file keeps its permissions. On failure the new
// file is removed and errno tells why.
ReplaceFileError WriteFileAtomically(const wxString& path, std::initializer_list<std::string_view> parts);

// The whole file; false when it cannot be opened or read to its end.
bool ReadFileBytes(const wxString& path, std::string& bytes);
// Lines as the toolkit's text file splits them: at CR LF, LF or CR; a line
// end at the very end of the text opens no further line.
std::vector<wxString> SplitLines(const wxString& text);

}  // namespace mvx
