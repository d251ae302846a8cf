/*
 * Reads a firmware file into memory, checks it line by line and turns its data records into flash
 * records. LoadFile drives the work: ReadLines splits the file, CheckLine judges a line up to the
 * terminator, and ConvertLine then decodes it if it carries data. ConvertLine relies on CheckLine
 * having run first, since it does not test the line's length or checksum. The first error stops
 * the loop and empties the record list, so a refused image never carries part of a file.
 */
#include "dialogs/srecordfile.h"

#include "core/cstrtools.h"

#include <cstdio>
#include <memory>
#include <string>

namespace srec {
namespace {

// Address bytes of a record type; 0 where the type names none we know.
int AddressBytes(int type) {
    // Types 4 and 6 fall to 0, so CheckLine then asks only for a count of at least 1, the checksum
    // byte.
    switch (type) {
    case 0: case 1: case 5: case 9: return 2;
    case 2: case 8: return 3;
    case 3: case 7: return 4;
    default: return 0;
    }
}

bool IsDataType(int type) { return type >= 1 && type <= 3; }
bool IsTerminatorType(int type) { return type >= 7 && type <= 9; }

uint8_t ByteAt(const char* text) {
    int used = 0;
    return mv::ParseHexByte(text, &used);
}

// The file's lines without their line feeds; false when it cannot be read.
bool ReadLines(const wxString& path, std::vector<std::string>& lines) {
    // Binary mode leaves a carriage return at the end of each line of a CR LF file; CheckLine
    // trims it off.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.fn_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    std::string line;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        for (size_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                // Blank lines are kept as empty strings so that the index plus one stays the line
                // number in the file.
                lines.push_back(line);
                line.clear();
            } else {
                line.push_back(chunk[i]);
            }
        }
    }
    // A last line without a line feed still counts, while a line feed at the very end adds no
    // empty line.
    if (!line.empty())
        lines.push_back(line);
    return std::ferror(file.get()) == 0;
}

}  // namespace

Error CheckLine(const char* raw, int* type) {
    // The limit is applied before trimming, so trailing white space counts towards it.
    if (mv::StringLength(raw) > kMaxLineLength)
        return Error::LineTooLong;
    std::string copy(raw ? raw : "");
    // TrimRight shortens the text inside the string's buffer and cannot update copy.size(), which
    // is why the length is measured again below.
    mv::TrimRight(copy.data());
    const char* line = copy.c_str();
    const size_t length = mv::StringLength(line);
    if (length < 6 || line[0] != 'S' || !mv::IsDigitChar(line[1]) || !mv::IsHexString(line + 2))
        return Error::BadLine;
    const int recordType = line[1] - '0';
    const uint32_t count = ByteAt(line + 2);
    // "S", the type and the count take 4 characters and each counted byte 2 more: a count of 3
    // needs 10.
    if (length < 2 * count + 4)
        return Error::ShortLine;
    const int addressBytes = AddressBytes(recordType);
    // The checksum byte and, where the type fixes it, the whole address
    // must be inside the count; a data record may not carry more than a
    // flash record holds.
    if (count < static_cast<uint32_t>(addressBytes) + 1 || count < 1)
        return Error::BadCount;
    if (IsDataType(recordType) && count - addressBytes - 1 > kMaxDataBytes)
        return Error::BadCount;
    // The sum covers count, address and data, and its low byte plus the checksum must give 0xFF.
    // For S9030000FC that is 03 + 00 + 00 = 03, and 03 + FC = FF.
    uint32_t sum = count;
    for (uint32_t i = 0; i + 1 < count; ++i)
        sum += ByteAt(line + 4 + 2 * i);
    const uint32_t checksum = ByteAt(line + 2 * count + 2);
    if (((sum + checksum) & 0xFF) != 0xFF)
        return Error::BadChecksum;
    if (type)
        *type = recordType;
    return Error::None;
}

bool ConvertLine(const char* line, FlashRecord& record) {
    if (!line || line[0] != 'S' || !IsDataType(line[1] - '0'))
        return false;
    // S1, S2 and S3 carry 2, 3 and 4 address bytes, one more than the type digit.
    const int addressBytes = line[1] - '0' + 1;
    const uint32_t count = ByteAt(line + 2);
    // The lower bound is tested first because the unsigned subtraction after it would wrap around
    // for a smaller count.
    if (count < static_cast<uint32_t>(addressBytes) + 1 || count - addressBytes - 1 > kMaxDataBytes)
        return false;
    record.address = mv::ParseHex(line + 4, 2 * addressBytes);
    // Filled before the data is parsed over it, so the padding stays 0xFF: 20 data bytes go out
    // with a length of 32, the last 12 of them 0xFF.
    record.data.Fill(0xFF);
    const uint32_t length = count - addressBytes - 1;
    if (mv::ParseHexBytes(length, record.data.data, line + 4 + 2 * addressBytes) != 0)
        return false;
    // The drive flashes whole 16-byte rows; the rest of the row stays erased.
    record.data.length = static_cast<uint8_t>(length % 16 == 0 ? length : (length & ~0x0Fu) + 16);
    return true;
}

Image LoadFile(const wxString& path) {
    Image image;
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        image.error = Error::CannotOpen;
        return image;
    }
    if (lines.empty()) {
        image.error = Error::Empty;
        return image;
    }
    bool ended = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t number = static_cast<int32_t>(i + 1);
        const char* line = lines[i].c_str();
        if (ended) {
            // What follows the terminator is never flashed; data there
            // means the file is not what its maker meant to ship.
            if (line[0] == 'S' && IsDataType(line[1] - '0')) {
                image.error = Error::DataAfterEnd;
                image.errorLine = number;
                break;
            }
            continue;
        }
        int type = 0;
        const Error error = CheckLine(line, &type);
        // Set before the error is looked at, so the count includes a refused line. It no longer
        // moves once the terminator has been seen.
        image.lines = number;
        if (error != Error::None) {
            image.error = error;
            image.errorLine = number;
            break;
        }
        if (IsTerminatorType(type)) {
            ended = true;
        } else if (IsDataType(type)) {
            FlashRecord record;
            record.line = number;
            ConvertLine(line, record);
            image.records.push_back(record);
        }
    }
    if (image.error == Error::None && !ended) {
        image.error = Error::NoTerminator;
        image.errorLine = image.lines;
    }
    if (!image.IsValid())
        image.records.clear();
    return image;
}

wxString DescribeError(const Image& image) {
    const wchar_t* reason = L"valid";
    switch (image.error) {
    case Error::None: break;
    case Error::CannotOpen: reason = L"cannot be read"; break;
    case Error::Empty: reason = L"empty file"; break;
    case Error::LineTooLong: reason = L"line too long"; break;
    case Error::BadLine: reason = L"not an S-record"; break;
    case Error::ShortLine: reason = L"shorter than its byte count"; break;
    case Error::BadChecksum: reason = L"checksum wrong"; break;
    case Error::BadCount: reason = L"byte count out of range"; break;
    case Error::NoTerminator: reason = L"no S7, S8 or S9 record"; break;
    case Error::DataAfterEnd: reason = L"data record after the end record"; break;
    }
    // A file that cannot be opened or has no lines leaves errorLine at 0 and gets the bare reason.
    if (image.errorLine > 0)
        return wxString::Format(L"line %d: %ls", image.errorLine, reason);
    return reason;
}

}  // namespace srec

bool CheckSRecordFile(const wxString& path, int32_t* lineCount) {
    const srec::Image image = srec::LoadFile(path);
    // For a refused file the count is the line of the error, and 0 for an empty file.
    if (lineCount && image.error != srec::Error::CannotOpen)
        *lineCount = image.IsValid() ? image.lines : image.errorLine;
    return image.IsValid();
}
