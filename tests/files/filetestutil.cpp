/*
 * Implements what the file tests share: a temporary folder tied to the lifetime of an object, raw
 * reading and writing of files, the XOR scrambling of containers and the running of shell
 * commands. Reading a file that cannot be opened gives an empty string.
 */
#include "filetestutil.h"

#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace filetest {

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the six X, so this has to be a writable array.
    char pattern[] = "/tmp/kestro-files-XXXXXX";
    m_dir = wxString(::mkdtemp(pattern));
}

TempDir::~TempDir() {
    if (!m_dir.empty())
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::Path(const wxString& name) const { return m_dir + "/" + name; }

std::string TempDir::Listing() const {
    wxArrayString files;
    wxDir dir(m_dir);
    std::vector<std::string> names;
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name.ToStdString());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names)
        out += n + ";";
    return out;
}

std::string ReadBytes(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const wxString& path, const std::string& bytes) {
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Unscramble(const std::string& file, size_t headerLength, unsigned char key) {
    // substr throws when the start lies beyond the end, so the start is capped: a file shorter
    // than its header gives an empty archive.
    std::string archive = file.substr(std::min(headerLength, file.size()));
    for (char& c : archive)
        c = char(static_cast<unsigned char>(c) ^ key);
    return archive;
}

std::string Scramble(const std::string& archive, const std::string& header, unsigned char key) {
    // XOR with the same byte undoes itself, so Unscramble with no header to skip also scrambles.
    // The header goes in front unchanged.
    return header + Unscramble(archive, 0, key);
}

int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    // system returns a wait status and not the exit code. A command ended by a signal gives -1,
    // which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HavePython() { return Run("python3 -c 'import zipfile' >/dev/null 2>&1") == 0; }

}  // namespace filetest
