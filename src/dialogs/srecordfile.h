#pragma once

// Motorola S-record firmware files. A file is read and checked whole before
// anything goes to a drive, and the data records that passed the check are
// kept, so that exactly what was checked is flashed: a file that changes
// on disk between the check and the update cannot slip in an unchecked
// byte. A wrong byte here leaves a drive that no longer starts.

#include "comm/spfdatabuffer.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace srec {

// Why a file was refused.
enum class Error {
    None,
    CannotOpen,
    Empty,           // no line at all
    LineTooLong,     // more than kMaxLineLength characters
    BadLine,         // shorter than 6, no "S" and type digit, or not hex
    ShortLine,       // fewer digits than the byte count names
    BadChecksum,
    BadCount,        // below the address length plus one, or above kMaxDataBytes
    NoTerminator,    // the file ends without S7, S8 or S9
    DataAfterEnd,    // an S1, S2 or S3 record after the terminator
};

// The longest line read: the reading buffer holds 512 bytes with its
// terminator. The longest record the drive takes (4 address bytes, 240 data
// bytes and the checksum: count 245) is 4 + 2 x 245 = 494 characters.
constexpr size_t kMaxLineLength = 511;
// A flash record carries 250 data bytes and its length in one byte, and
// the length is rounded up to a multiple of 16: 240 is the most that still
// fits both.
constexpr uint32_t kMaxDataBytes = 240;

// One data record as it goes to the drive.
struct FlashRecord {
    uint32_t address = 0;
    SPF::DataBuffer data;  // length rounded up to a multiple of 16, the rest 0xFF
    int32_t line = 0;      // where it stood in the file, from 1
};

struct Image {
    std::vector<FlashRecord> records;
    // Lines read up to and including the terminator.
    int32_t lines = 0;
    Error error = Error::None;
    // The line that was refused (from 1); 0 when the refusal is not about one line.
    int32_t errorLine = 0;
    bool IsValid() const { return error == Error::None; }
};

// Checks one line (without its line break); trailing white space is
// allowed. On success *type gets the record type digit (0 to 9).
Error CheckLine(const char* line, int* type);

// Turns a line that passed CheckLine and is of type 1, 2 or 3 into its
// flash record; false for any other line.
bool ConvertLine(const char* line, FlashRecord& record);

// Reads the whole file: every line checked, the data records converted.
// Lines after the terminator may only be blank or non-data records.
Image LoadFile(const wxString& path);

// A short English reason for the console ("line 7: checksum wrong").
wxString DescribeError(const Image& image);

}  // namespace srec

// True when the file is a valid S-record file; *lineCount (when given)
// receives the lines read up to the stop, the stopping line included, and
// is left alone when the file cannot be opened.
bool CheckSRecordFile(const wxString& path, int32_t* lineCount = nullptr);
