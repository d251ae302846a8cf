#pragma once

// The drive's lookup-table memory as one byte image: the 32-byte header,
// then the 2312-byte table (two coefficients, 8 x 8 floats, the UNIVERSAL
// and TERAVON lists), little-endian. A lookup-table file holds exactly this
// image; a file of any other size is refused, since its bytes would end up
// in the drive's memory.

#include "comm/lookuptablecommand.h"

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>

class LookupTableImage {
public:
    static constexpr size_t kHeaderSize = KestroSetSendLUTCommand::kHeaderSize;
    static constexpr size_t kTableSize = KestroSetSendLUTCommand::kTableSize;
    static constexpr size_t kSize = kHeaderSize + kTableSize;
    // Within the image.
    static constexpr size_t kCoefficientsOffset = kHeaderSize;
    static constexpr size_t kValuesOffset = kHeaderSize + 8;
    static constexpr size_t kUniversalOffset = kHeaderSize + 264;
    static constexpr size_t kTeravonOffset = kHeaderSize + 1288;
    static constexpr size_t kListLength = 256;
    // Bit 2 of the header word at offset 12 marks an image kept in a file.
    static constexpr size_t kFlagsOffset = 12;
    static constexpr uint32_t kFileFlag = 4;

    enum class FileError { None, CannotOpen, WrongSize, CannotCreate, CannotWrite };

    LookupTableImage() { m_bytes.fill(0); }
    LookupTableImage(const KestroSetSendLUTCommand::Header& header, const KestroSetSendLUTCommand::Table& table);

    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    KestroSetSendLUTCommand::Header Header() const;
    KestroSetSendLUTCommand::Table Table() const;

    // The whole file into the image; anything but a file of exactly kSize
    // bytes leaves the image as it was. `size` gets the file's size.
    FileError Read(const wxString& path, size_t& size);
    // Replaces the file whole: a failed write leaves an old file as it was
    // and no new one behind.
    FileError Write(const wxString& path) const;

private:
    std::array<uint8_t, kSize> m_bytes;
};
