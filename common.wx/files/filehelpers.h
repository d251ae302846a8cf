#pragma once

// Small file utilities: joining paths, a guard that removes a partly
// written file, and byte-order-mark and UTF-16 helpers for raw output.

#include <wx/filename.h>
#include <wx/string.h>

#include <cstddef>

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

}  // namespace mvx
