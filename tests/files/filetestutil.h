#pragma once

// Raw file access and temporary folders for the file tests.

#include <wx/filename.h>
#include <wx/string.h>

#include <string>

namespace filetest {

// A fresh folder below the system's temporary folder, removed with its
// contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    wxString Path(const wxString& name) const;
    const wxString& Dir() const { return m_dir; }
    // Names of the folder's entries, sorted.
    std::string Listing() const;

private:
    wxString m_dir;
};

std::string ReadBytes(const wxString& path);
void WriteBytes(const wxString& path, const std::string& bytes);
// The archive of a container: the bytes behind the header, unscrambled.
std::string Unscramble(const std::string& file, size_t headerLength, unsigned char key);
std::string Scramble(const std::string& archive, const std::string& header, unsigned char key);
// Runs a command through the shell; its exit status.
int Run(const std::string& command);
bool HavePython();

}  // namespace filetest
