/*
 * Holds a lookup table as bytes and moves it between the drive command's two arrays and a file.
 * The constructor joins header and table, and Header and Table cut the same bytes apart again, so
 * a round trip changes nothing. Read and Write pass the joined bytes through unconverted.
 */
#include "views/lookuptableimage.h"

#include "files/filehelpers.h"

#include <wx/filename.h>

#include <algorithm>
#include <string>
#include <string_view>

LookupTableImage::LookupTableImage(const KestroSetSendLUTCommand::Header& header,
                                   const KestroSetSendLUTCommand::Table& table) {
    std::copy(header.begin(), header.end(), m_bytes.begin());
    std::copy(table.begin(), table.end(), m_bytes.begin() + kHeaderSize);
}

KestroSetSendLUTCommand::Header LookupTableImage::Header() const {
    KestroSetSendLUTCommand::Header header;
    std::copy(m_bytes.begin(), m_bytes.begin() + kHeaderSize, header.begin());
    return header;
}

KestroSetSendLUTCommand::Table LookupTableImage::Table() const {
    KestroSetSendLUTCommand::Table table;
    std::copy(m_bytes.begin() + kHeaderSize, m_bytes.end(), table.begin());
    return table;
}

// Refusing comes before copying: a 2000-byte file gives WrongSize with size 2000 and the image
// untouched, while 32 + 2312 = 2344 bytes are accepted. A size of 0 goes with CannotOpen.
LookupTableImage::FileError LookupTableImage::Read(const wxString& path, size_t& size) {
    size = 0;
    std::string bytes;
    if (!wxFileName::FileExists(path) || !mvx::ReadFileBytes(path, bytes))
        return FileError::CannotOpen;
    size = bytes.size();
    if (bytes.size() != kSize)
        return FileError::WrongSize;
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    return FileError::None;
}

LookupTableImage::FileError LookupTableImage::Write(const wxString& path) const {
    const std::string_view part(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
    switch (mvx::WriteFileAtomically(path, {part})) {
    case mvx::ReplaceFileError::None: return FileError::None;
    case mvx::ReplaceFileError::CannotCreate: return FileError::CannotCreate;
    case mvx::ReplaceFileError::CannotWrite: return FileError::CannotWrite;
    }
    // Reached only by a value outside the enumerators, which then counts as a failed write.
    return FileError::CannotWrite;
}
