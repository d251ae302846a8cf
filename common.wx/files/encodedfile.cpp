/*
 * Writes and reads document files made of a plain header and a scrambled ZIP archive. Writing
 * builds the archive in memory, XORs it with the key and hands header and archive together to an
 * atomic file write. Reading goes the other way and checks each layer before the next one relies
 * on it: file size, magic, type code, ZIP entry, unpacked size. Identify, ReadHeader and
 * CheckHeader look at the plain header alone and need no key. Failures come back as a Result,
 * whose code and system error GetErrorText turns into a message.
 */
#include "files/encodedfile.h"

#include "core/bytebuffer.h"
#include "core/stringtools.h"
#include "files/encodedfiletexts.h"
#include "files/filehelpers.h"
#include "platform/textencoding.h"

#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr int64_t k4GiB = int64_t(1) << 32;

// XORs every byte with the key, eight at a time: byte by byte, a loop over
// a file of megabytes costs as much as inflating it.
void Unscramble(uint8_t* data, size_t length, uint8_t key) {
    // Multiplying repeats the key in all eight bytes: 0xA5 gives 0xA5A5A5A5A5A5A5A5. The bytes are
    // all equal, so the byte order of the machine does not matter.
    const uint64_t wide = 0x0101010101010101ull * key;
    size_t i = 0;
    // Stops where fewer than eight bytes are left: for 20 bytes the words start at 0 and 8, and
    // the loop below does bytes 16 to 19.
    for (; i + 8 <= length; i += 8) {
        // Copied through a local word because the data may start at an odd address: on reading, it
        // begins right behind the header.
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        word ^= wide;
        std::memcpy(data + i, &word, 8);
    }
    for (; i < length; ++i)
        data[i] ^= key;
}
// Deflate cannot expand by more than about 1032 to 1: an entry that claims
// more than that from the bytes present is a lie, refused before the
// buffer for it is allocated.
constexpr int64_t kMaxDeflateRatio = 1032;

using Result = mvxEncodedFile::Result;

// Gives one character per byte, including zero bytes and those above 0x7F, so that lengths in
// characters and in bytes agree when headers are compared.
wxString Latin1(const uint8_t* p, size_t n) {
    wxString s;
    s.reserve(n);
    for (size_t i = 0; i < n; ++i)
        s += wxUniChar(uint32_t(p[i]));
    return s;
}

// The archive grows in a string: the toolkit's memory stream grows its
// buffer by a fixed step, which copies a large archive over and over.
class ArchiveStream : public wxOutputStream {
public:
    std::string bytes;
    // A seekable stream lets the ZIP writer go back and put the sizes into the entry's local
    // header. ReadUtf16 needs them there, as it refuses an entry whose size is not known before
    // unpacking.
    bool IsSeekable() const override { return true; }
    wxFileOffset GetLength() const override { return wxFileOffset(bytes.size()); }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        // Grows only when the write passes the end. After a seek back, existing bytes are
        // overwritten and the length stays: 4 bytes written at 30 of 100 leave 100.
        if (m_pos + size > bytes.size())
            bytes.resize(m_pos + size);
        std::memcpy(bytes.data() + m_pos, buffer, size);
        m_pos += size;
        return size;
    }
    wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override {
        const wxFileOffset base = mode == wxFromStart ? 0 : mode == wxFromEnd ? wxFileOffset(bytes.size())
                                                                              : wxFileOffset(m_pos);
        // The end itself is a valid position, anything past it is not, so a later write cannot
        // leave a gap.
        if (base + pos < 0 || base + pos > wxFileOffset(bytes.size()))
            return wxInvalidOffset;
        m_pos = size_t(base + pos);
        return wxFileOffset(m_pos);
    }
    wxFileOffset OnSysTell() const override { return wxFileOffset(m_pos); }

private:
    size_t m_pos = 0;
};

std::string BuildArchive(const mvxEncodedFile& d, const mvxEncodedFile::ByteSource& source) {
    wxLogNull quiet;
    ArchiveStream out;
    {
        // The inner block destroys the ZIP stream, which refers to out, before the bytes are moved
        // away.
        wxZipOutputStream zip(out);
        zip.PutNextEntry(d.GetEntryName(), wxDateTime::Now());
        source([&zip](const char* data, size_t size) { zip.Write(data, size); });
        zip.SetComment(d.GetEntryName());
        zip.CloseEntry();
        zip.Close();
    }
    // A member is not moved implicitly on return; without std::move the whole archive would be
    // copied.
    return std::move(out.bytes);
}

}  // namespace

mvxEncodedFile::mvxEncodedFile(const mvxEncodedFile* other) {
    if (other)
        Assign(*other);
}

mvxEncodedFile& mvxEncodedFile::operator=(const mvxEncodedFile& other) {
    if (this != &other)
        Assign(other);
    return *this;
}

// The copy constructor, the pointer constructor and the assignment all come through here, so a new
// field has to be added to this list or copies will lack it.
void mvxEncodedFile::Assign(const mvxEncodedFile& o) {
    typeCode = o.typeCode;
    magic = o.magic;
    entryName = o.entryName;
    reserved = o.reserved;
    rootName = o.rootName;
    typeValue = o.typeValue;
    typeAttributeName = o.typeAttributeName;
    keyByte = o.keyByte;
}

wxString mvxEncodedFile::GetEntryName() const { return entryName.empty() ? wxString(wxS("file.xml")) : entryName; }
wxString mvxEncodedFile::GetRootName() const { return rootName.empty() ? wxString(wxS("Device")) : rootName; }
wxString mvxEncodedFile::GetTypeValue() const { return typeValue.empty() ? wxString(wxS("Unknown")) : typeValue; }
wxString mvxEncodedFile::GetTypeAttributeName(const wxString& fallback) const {
    return typeAttributeName.empty() ? fallback : typeAttributeName;
}

// Takes errno as it is at the call, so nothing that may change errno should come between the
// failing operation and this.
Result mvxEncodedFile::MakeSystemResult(int32_t code) { return Result{code, uint32_t(errno)}; }

int32_t mvxEncodedFile::CheckFile(const wxString& fileName) {
    if (wxFileName::FileExists(fileName))
        return Ok;
    if (wxFileName::DirExists(fileName))
        return NotAFile;
    return NotFound;
}

Result mvxEncodedFile::Write(const wxFileName& fileName, const mvxEncodedFile& d, const wxString& text) {
    return Write(fileName.GetFullPath(), d, text);
}

Result mvxEncodedFile::Write(const wxString& fileName, const mvxEncodedFile& d, const wxString& text) {
    return WriteUtf16(fileName, d, textenc::ToUtf16LE(text, true));
}

// Wraps the finished string as a source that delivers it in one piece; the reference is good
// because the source is used up before the call returns.
Result mvxEncodedFile::WriteUtf16(const wxString& fileName, const mvxEncodedFile& d, const std::string& utf16) {
    return WriteUtf16(fileName, d, [&utf16](const ByteSink& sink) { sink(utf16.data(), utf16.size()); });
}

Result mvxEncodedFile::WriteUtf16(const wxString& fileName, const mvxEncodedFile& d, const ByteSource& source) {
    std::string archive = BuildArchive(d, source);
    // Only the archive is scrambled. Magic and type code stay readable, which lets the header
    // functions work without a descriptor's key.
    Unscramble(reinterpret_cast<uint8_t*>(archive.data()), archive.size(), d.keyByte);

    const std::string head = textenc::ToUtf8(d.magic);
    const std::string type = textenc::ToUtf8(d.typeCode);
    switch (mvx::WriteFileAtomically(fileName, {head, type, archive})) {
        case mvx::ReplaceFileError::None: return MakeResult(Ok);
        case mvx::ReplaceFileError::CannotCreate: return MakeSystemResult(CannotCreate);
        // Leaves the switch for the common return below, which also serves as the function's last
        // return for the compiler.
        case mvx::ReplaceFileError::CannotWrite: break;
    }
    return MakeSystemResult(CannotWrite);
}

Result mvxEncodedFile::Read(const wxFileName& fileName, const mvxEncodedFile& d, wxString& text) {
    return Read(fileName.GetFullPath(), d, text);
}

Result mvxEncodedFile::Read(const wxString& fileName, const mvxEncodedFile& d, wxString& text) {
    std::string utf16;
    const Result r = ReadUtf16(fileName, d, utf16);
    if (r.IsOk())
        text = textenc::FromUtf16LE(utf16.data(), utf16.size());
    return r;
}

Result mvxEncodedFile::ReadUtf16(const wxString& fileName, const mvxEncodedFile& d, std::string& utf16) {
    const int32_t check = CheckFile(fileName);
    if (check != Ok)
        return MakeResult(check);
    wxLogNull quiet;
    wxFile file;
    // Cleared so that a failure does not report an errno left over from an earlier call.
    errno = 0;
    if (!file.Open(fileName, wxFile::read))
        return MakeSystemResult(CannotOpen);

    // Counts characters as bytes, which holds for header texts within ASCII, where UTF-8 writes
    // one byte per character.
    const int64_t headerLength = int64_t(d.magic.length() + d.typeCode.length());
    const wxFileOffset length = file.Length();
    if (length < 0 || length < headerLength || length >= k4GiB)
        return MakeResult(InvalidSize);
    // The buffer's length is an int32_t. A file of 3 GiB passes the test above and is turned away
    // here, before the cast could cut its length.
    if (length > INT32_MAX)
        return MakeResult(BufferTooSmall);

    mv::ByteBuffer buffer{int32_t(length)};
    errno = 0;
    const ssize_t got = length > 0 ? file.Read(buffer.GetData(), size_t(length)) : 0;
    if (got != ssize_t(length))
        return MakeSystemResult(InvalidSize);
    if (!buffer.SetLength(int32_t(got)))
        return MakeResult(BufferTooSmall);
    file.Close();

    uint8_t* data = buffer.GetData();
    const size_t m = d.magic.length();
    const size_t t = d.typeCode.length();
    // An empty magic in the descriptor skips this test, as an empty type code skips the next one.
    if (m && Latin1(data, m) != d.magic)
        return MakeResult(InvalidMagic);
    if (t && Latin1(data + m, t) != d.typeCode)
        return MakeResult(InvalidTypeCode);

    const size_t payloadLength = size_t(length) - m - t;
    uint8_t* payload = data + m + t;
    // Unscrambled in place. The memory stream below reads straight from this buffer without a
    // copy, so the buffer has to live until the last read from the ZIP stream.
    Unscramble(payload, payloadLength, d.keyByte);

    wxMemoryInputStream mem(payload, payloadLength);
    wxZipInputStream zip(mem);
    std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
    if (!entry)
        return MakeResult(NoZipEntry);

    const wxFileOffset size = entry->GetSize();
    if (size < 0)
        return MakeResult(ZipSizeMismatch);
    // Two limits apply, the fixed one and one by the archive's length: 1000 bytes may claim at
    // most 1000 * 1032 + 1024 = 1033024. The product cannot overflow, as the payload is below 2
    // GiB.
    if (size > kMaxEntrySize || size > int64_t(payloadLength) * kMaxDeflateRatio + 1024)
        return MakeResult(BufferTooSmall);

    std::string entryData(size_t(size), '\0');
    size_t read = 0;
    // An entry of size 0 needs no read: the count stays 0 and matches.
    if (size > 0) {
        zip.Read(entryData.data(), size_t(size));
        read = zip.LastRead();
    }
    if (read != size_t(size))
        return MakeResult(ZipSizeMismatch);
    // More data than recorded, or a damaged stream (the checksum is tested
    // at its end), is as wrong as too little.
    uint8_t extraByte;
    // Asking for one byte past the recorded size drives the stream to its end. End of file with
    // nothing read is the good outcome, so that error is let through.
    zip.Read(&extraByte, 1);
    if (zip.LastRead() != 0 || (zip.GetLastError() != wxSTREAM_NO_ERROR && zip.GetLastError() != wxSTREAM_EOF))
        return MakeResult(ZipSizeMismatch);
    zip.CloseEntry();
    buffer.Free();

    const uint8_t* p = reinterpret_cast<const uint8_t*>(entryData.data());
    size_t n = entryData.size();
    size_t start = 0;
    if (mvx::HasUtf16Bom(p, n))
        start = 2;
    // Up to the first zero code unit; an odd last byte is no code unit.
    size_t end = start;
    // Both bytes must be zero to stop, since a plain letter has one zero byte. FF FE 41 00 00 00
    // 42 00 starts at 2, stops at 4 and leaves 41 00.
    while (end + 1 < n && (p[end] | p[end + 1]) != 0)
        end += 2;
    // The tail is cut before the mark is erased, because end counts from the start of the
    // untrimmed data.
    entryData.resize(end);
    entryData.erase(0, start);
    utf16 = std::move(entryData);
    return MakeResult(Ok);
}

// Ok with index -1 is a normal answer: no candidate fitted or there was nothing to compare.
// Callers have to look at both.
Result mvxEncodedFile::Identify(const wxString& fileName, const wxArrayString& candidates, int& index) {
    index = -1;
    if (candidates.empty())
        return MakeResult(Ok);
    const int32_t check = CheckFile(fileName);
    if (check != Ok)
        return MakeResult(check);
    size_t longest = 0;
    for (const wxString& c : candidates)
        longest = std::max(longest, c.length());
    if (longest == 0)
        return MakeResult(Ok);

    wxLogNull quiet;
    wxFile file;
    errno = 0;
    if (!file.Open(fileName, wxFile::read))
        return MakeSystemResult(CannotOpen);
    if (file.Length() >= k4GiB)
        return MakeResult(InvalidSize);
    static const wxString kMagic = wxS("mvXDPV1");
    // Reads no more than the comparison can use: with candidates of 2 and 4 characters, 7 + 4 = 11
    // bytes.
    const size_t want = kMagic.length() + longest;
    if (want > size_t(INT32_MAX))
        return MakeResult(BufferTooSmall);
    mv::ByteBuffer buffer{int32_t(want)};
    // A short read is accepted here, unlike in ReadUtf16, because the file may end before the
    // longest candidate would.
    const ssize_t got = file.Read(buffer.GetData(), want);
    if (got < 0 || !buffer.SetLength(int32_t(got)))
        return MakeResult(BufferTooSmall);
    file.Close();

    const size_t n = size_t(got);
    if (n < kMagic.length() || Latin1(buffer.GetData(), kMagic.length()) != kMagic)
        return MakeResult(InvalidMagic);
    const wxString type = Latin1(buffer.GetData() + kMagic.length(), n - kMagic.length());
    // The first match wins, so a code that begins another must come after it: with AB ahead of
    // ABC, a file of type ABC gives the index of AB.
    for (size_t i = 0; i < candidates.size(); ++i)
        if (type.StartsWith(candidates[i])) {
            index = int(i);
            break;
        }
    return MakeResult(Ok);
}

Result mvxEncodedFile::ReadHeader(const wxString& fileName, size_t length1, wxString& text1, size_t length2,
                                  wxString& text2) {
    text1.clear();
    text2.clear();
    // With nothing to read the answer is Ok, and the file is not even checked for existence.
    if (length1 == 0 && length2 == 0)
        return MakeResult(Ok);
    const int32_t check = CheckFile(fileName);
    if (check != Ok)
        return MakeResult(check);
    wxLogNull quiet;
    wxFile file;
    errno = 0;
    if (!file.Open(fileName, wxFile::read))
        return MakeSystemResult(CannotOpen);
    const size_t total = length1 + length2;
    const wxFileOffset length = file.Length();
    // The negative test comes first, as the cast would turn a length of -1 into a huge number that
    // passes the comparison.
    if (length < 0 || uint64_t(length) < total || length >= k4GiB)
        return MakeResult(InvalidSize);
    if (total > size_t(INT32_MAX))
        return MakeResult(BufferTooSmall);
    mv::ByteBuffer buffer{int32_t(total)};
    errno = 0;
    const ssize_t got = file.Read(buffer.GetData(), total);
    if (got != ssize_t(total))
        return MakeSystemResult(InvalidSize);
    if (!buffer.SetLength(int32_t(got)))
        return MakeResult(BufferTooSmall);
    file.Close();
    // Both texts come from one read: lengths 7 and 4 take bytes 0 to 6 and 7 to 10.
    text1 = Latin1(buffer.GetData(), length1);
    text2 = Latin1(buffer.GetData() + length1, length2);
    return MakeResult(Ok);
}

Result mvxEncodedFile::ReadHeader(const wxString& fileName, size_t length, wxString& text) {
    wxString unused;
    return ReadHeader(fileName, length, text, 0, unused);
}

Result mvxEncodedFile::ReadHeader(const wxFileName& fileName, size_t length1, wxString& text1, size_t length2,
                                  wxString& text2) {
    return ReadHeader(fileName.GetFullPath(), length1, text1, length2, text2);
}

Result mvxEncodedFile::CheckHeader(const wxString& fileName, const wxString& expectedMagic, size_t typeCodeLength,
                                   wxString& typeCode) {
    wxString readMagic;
    const Result r = ReadHeader(fileName, expectedMagic.length(), readMagic, typeCodeLength, typeCode);
    // An empty expected magic accepts the file as it is. On a mismatch typeCode has already been
    // filled, so its content means something only when the result is Ok.
    if (r.IsOk() && !expectedMagic.empty() && readMagic != expectedMagic)
        return MakeResult(InvalidMagic);
    return r;
}

Result mvxEncodedFile::CheckHeader(const wxFileName& fileName, const wxString& expectedMagic, size_t typeCodeLength,
                                   wxString& typeCode) {
    return CheckHeader(fileName.GetFullPath(), expectedMagic, typeCodeLength, typeCode);
}

wxString mvxEncodedFile::GetErrorMessage(int32_t code, const wxString& fileName) {
    return encodedtexts::Message(code, fileName);
}

wxString mvxEncodedFile::GetErrorText(const wxString& fileName, int32_t code, uint32_t extra) {
    // The extra value of a parse failure is the reader's number, no system error.
    if (code == XmlDecodeFailure)
        return encodedtexts::XmlMessage(extra, fileName);
    wxString text = GetErrorMessage(code, fileName);
    // Zero means that no system error was recorded, and the message stands alone. Otherwise a
    // second line follows with the number in hexadecimal, 2 as 00000002H, and its system text.
    if (extra != 0)
        text << wxS("\n") << encodedtexts::SystemError(wxString::Format("%08XH", extra), mv::FormatSystemError(extra));
    return text;
}
