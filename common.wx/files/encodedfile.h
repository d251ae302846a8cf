#pragma once

// The container of every document file: the magic "mvXDPV1", the file
// kind's type code, then a ZIP archive with one UTF-16LE entry, every byte
// of the archive XOR the kind's key byte. An mvxEncodedFile is at once
// the descriptor of one file kind and the owner of the file operations.

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>

class mvxEncodedFile {
public:
    struct Result {
        int32_t code = 0;
        uint32_t extra = 0;  // errno for system failures, the XML reader's number for code 13
        bool IsOk() const { return code == 0; }
        explicit operator bool() const { return IsOk(); }
    };

    enum Code : int32_t {
        Ok = 0,
        CannotCreate = 1,
        CannotWrite = 2,
        CannotOpen = 3,
        CannotRead = 4,
        NotFound = 5,
        NotAFile = 6,
        InvalidSize = 7,
        InvalidMagic = 8,
        InvalidTypeCode = 9,
        NoZipEntry = 10,
        ZipSizeMismatch = 11,
        BufferTooSmall = 12,
        XmlDecodeFailure = 13,
    };

    static constexpr uint8_t kDefaultKeyByte = 0xA5;
    // An entry must declare its size, and a size above this is refused
    // before anything is allocated: the text becomes a wide string four
    // times that size.
    static constexpr int64_t kMaxEntrySize = int64_t(1) << 30;

    wxString typeCode;
    wxString magic = wxS("mvXDPV1");
    wxString entryName = wxS("file.xml");
    wxString reserved;
    wxString rootName = wxS("Device");
    wxString typeValue = wxS("Unknown");
    wxString typeAttributeName = wxS("type");
    uint8_t keyByte = kDefaultKeyByte;

    mvxEncodedFile() = default;
    explicit mvxEncodedFile(const mvxEncodedFile* other);
    mvxEncodedFile(const mvxEncodedFile& other) { Assign(other); }
    mvxEncodedFile& operator=(const mvxEncodedFile& other);
    void Assign(const mvxEncodedFile& other);

    wxString GetEntryName() const;
    wxString GetRootName() const;
    wxString GetTypeValue() const;
    wxString GetTypeAttributeName(const wxString& fallback) const;
    const wxString& GetMagic() const { return magic; }
    uint8_t GetKeyByte() const { return keyByte; }
    void SetRootName(const wxString& name) { rootName = name; }

    // A save goes to a new file beside the target, which replaces the
    // target only once it is complete; a failed save leaves the old file.
    static Result Write(const wxString& fileName, const mvxEncodedFile& descriptor, const wxString& text);
    static Result Write(const wxFileName& fileName, const mvxEncodedFile& descriptor, const wxString& text);
    // The text is written only on success.
    static Result Read(const wxString& fileName, const mvxEncodedFile& descriptor, wxString& text);
    static Result Read(const wxFileName& fileName, const mvxEncodedFile& descriptor, wxString& text);

    // The same without the wide text, for readers and writers that take
    // the entry's bytes as they are: UTF-16LE code units, on reading with
    // the byte-order mark skipped and cut before the first zero unit, on
    // writing stored as given (the caller puts the mark in front).
    static Result ReadUtf16(const wxString& fileName, const mvxEncodedFile& descriptor, std::string& utf16);
    static Result WriteUtf16(const wxString& fileName, const mvxEncodedFile& descriptor, const std::string& utf16);
    // The entry's bytes handed over in pieces: `source` calls the sink it
    // is given as often as it likes.
    using ByteSink = std::function<void(const char* data, size_t size)>;
    using ByteSource = std::function<void(const ByteSink& sink)>;
    static Result WriteUtf16(const wxString& fileName, const mvxEncodedFile& descriptor, const ByteSource& source);

    // Index of the first candidate type code that the file's type text
    // begins with, or -1.
    static Result Identify(const wxString& fileName, const wxArrayString& candidates, int& index);
    static Result ReadHeader(const wxString& fileName, size_t length1, wxString& text1, size_t length2,
                             wxString& text2);
    static Result ReadHeader(const wxString& fileName, size_t length, wxString& text);
    static Result ReadHeader(const wxFileName& fileName, size_t length1, wxString& text1, size_t length2,
                             wxString& text2);
    static Result CheckHeader(const wxString& fileName, const wxString& expectedMagic, size_t typeCodeLength,
                              wxString& typeCode);
    static Result CheckHeader(const wxFileName& fileName, const wxString& expectedMagic, size_t typeCodeLength,
                              wxString& typeCode);
    static int32_t CheckFile(const wxString& fileName);

    static Result MakeResult(int32_t code) { return Result{code, 0}; }
    static Result MakeSystemResult(int32_t code);

    static wxString GetErrorMessage(int32_t code, const wxString& fileName);
    static wxString GetErrorText(const wxString& fileName, int32_t code, uint32_t extra);
    static wxString GetErrorText(const wxString& fileName, const Result& result) {
        return GetErrorText(fileName, result.code, result.extra);
    }
};
