#pragma once
// The tables of the oscilloscope requests: which SPF table answers a
// channel in the PC-side recording, how a channel's value is taken from its
// answer word, and the settings record of the drive's internal recording.
// Pure functions, so that the thread's poll only moves data through them.
#include "comm/driveids.h"
#include "comm/spfdatabuffer.h"
#include "comm/spfnumbers.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

namespace KestroScope {

// The PC-side request is always sent 8 bytes long.
constexpr uint8_t kRequestLength = 8;
constexpr size_t kMaxEntries = 250;
constexpr uint8_t kErrorState = 5;
constexpr uint8_t kSettingsBytes = 36;

// MC/PC drives before firmware 3.67 keep the digital outputs as one byte
// each in table 114; from 3.67 to before 3.70 as bits in table 186; all
// newer drives and other boards as bits in table 187.
enum class Generation { OldMcPc, MiddleMcPc, Current };
Generation GenerationOf(const wxString& processorName, int32_t firmwareVersion);

enum class ValueKind { Float, Bit, Unsigned };
ValueKind KindOf(uint32_t nativeId);
uint8_t TableOf(uint32_t nativeId, Generation generation);
// The channel's bit in its answer word; false for channels without one.
bool BitOf(uint32_t nativeId, uint32_t word, Generation generation);
// The sample value of a channel from its answer word.
double ValueOf(uint32_t nativeId, uint32_t word, Generation generation);

// The request entries: the drive state, the virtual output when the
// recording stops on it, then one table per channel; at most 250.
std::vector<uint8_t> BuildEntries(const std::vector<uint32_t>& channelIds, bool stopOnVirtualOutput,
                                  Generation generation);
// The entries padded with zeros to the request length. False when they do
// not fit: the drive would see only the first eight and its answer could
// never match the request.
bool BuildRequest(const std::vector<uint8_t>& entries, SPF::DataBuffer& request);

// The stop trigger of an answer: the drive reports its error state, or the
// virtual output is set.
bool StopTriggerFires(const SPF::DataBuffer& answer, bool stopOnError, bool stopOnVirtualOutput,
                      Generation generation);
// One sample per channel from the answer words after the leading entries.
std::vector<double> BuildRow(const SPF::DataBuffer& answer, int32_t leadingEntries,
                             const std::vector<uint32_t>& channelIds, Generation generation);

// A link that times out now and then is normal on a busy drive: only the
// fourth time-out in a row is worth telling the user.
constexpr uint32_t kSilentTimeouts = 3;
bool IsPollErrorReported(int32_t result, uint32_t consecutiveTimeouts);

// The settings record of the internal recording (9 words, little-endian).
using SettingsRecord = std::array<uint32_t, 9>;
SettingsRecord BuildSettings(bool start, uint32_t controlWord, const std::array<int32_t, 4>& channelIds,
                             uint32_t triggerSource, double threshold, uint32_t prescaler);
void PutSettings(const SettingsRecord& record, SPF::DataBuffer& buffer);
// Board type 2 keeps the internal recording in table 80, all others in 197.
uint16_t InternalTableOf(uint8_t boardType);
// A block of the internal memory holds 8000 bytes, a page 64.
uint32_t PageAddressOf(uint32_t pageOffset, uint8_t block, uint8_t page);

}  // namespace KestroScope
