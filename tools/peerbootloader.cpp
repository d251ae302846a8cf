/*
 * Wraps the peer's handlers for table and page requests so that the drive appears to have a boot
 * loader. The wrapper decodes a request, moves the shared loader between its three modes or takes
 * a flash page, and passes what it does not handle to the wrapped handler. Pages are taken only
 * once code 4 has been accepted, which in normal operation needs a restart with 0x80 first. The
 * wrappers and the returned object share one state under one mutex, so it can be read while the
 * peer answers.
 */
#include "tools/peerbootloader.h"

namespace drivepeer {
namespace {

constexpr int32_t kNormalSpeed = 38400;
constexpr int32_t kBootLoaderSpeed = 115200;
constexpr uint16_t kDeviceCommandTable = 3;
constexpr uint8_t kFlashArea = 0x80;
constexpr uint8_t kRestart = 0x80;
constexpr uint8_t kStartProgramming = 4;
constexpr uint8_t kNormalOperation = 0;
// Error bytes of the drive's answers.
constexpr uint8_t kRefused = 0x01;    // "address not accessible"
constexpr uint8_t kWriteFailed = 0x88;

// Table 89 begins with the firmware version, a little-endian BCD word.
constexpr uint16_t kVersionsTable = 89;

// Adds one to a two-digit BCD byte: 0x12 gives 0x13, and 0x19 gives 0x20, as adding 7 skips the
// codes A to F.
uint8_t NextBcd(uint8_t bcd) { return (bcd & 0x0F) == 9 ? static_cast<uint8_t>(bcd + 7) : static_cast<uint8_t>(bcd + 1); }

// Table requests are 2, 3, 6 and 7; page requests 0, 1, 4, 5, 8, 9, 12, 13.
bool IsTableCommand(uint8_t command) { return (command & 0x02) != 0; }
bool IsWrite(uint8_t command) { return (command & 0x01) != 0; }

// Table index and content of a table request.
bool TableArgs(const Request& r, uint16_t& index, size_t& used) {
    // Commands 6 and 7 carry a two-byte index, high byte first, so 0x01 0x2C is table 300.
    used = (r.command & 0x04) ? 2 : 1;
    if (r.data.size() < used) return false;
    index = used == 2 ? static_cast<uint16_t>(r.data[0] << 8 | r.data[1]) : r.data[0];
    return true;
}

bool PageArgs(const Request& r, uint32_t& address, uint8_t& area, size_t& count, size_t& used) {
    // Bits 2 and 3 hold the address length less one: command 1 has one address byte, 5 two, 9
    // three and 13 four.
    const size_t addressBytes = ((r.command >> 2) & 3) + 1;
    if (r.data.size() < addressBytes + 1) return false;
    address = 0;
    for (size_t i = 0; i < addressBytes; ++i) address = address << 8 | r.data[i];
    area = r.data[addressBytes] & 0xC0;
    // The low six bits hold the count less one, giving 1 to 64: 0x8F means area 0x80 and 16 bytes.
    count = (r.data[addressBytes] & 0x3F) + 1u;
    used = addressBytes + 1;
    return true;
}

}  // namespace

BootLoader::Mode BootLoader::GetMode() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode;
}

std::map<uint32_t, int> BootLoader::Writes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

std::vector<uint8_t> BootLoader::Commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::map<uint32_t, uint8_t> BootLoader::Flash() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_flash;
}

// Zero until there is a second page write. A write refused by failWriteAt moves the end time too.
double BootLoader::ProgrammingMs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::chrono::duration<double, std::milli>(m_lastWrite - m_firstWrite).count();
}

int BootLoader::Starts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_starts;
}

std::shared_ptr<BootLoader> InstallBootLoader(Peer& peer, const BootLoaderFaults& faults) {
    auto loader = std::make_shared<BootLoader>();
    loader->m_faults = faults;
    loader->m_mode = faults.startInBootLoader ? BootLoader::Mode::BootLoader : BootLoader::Mode::Normal;
    loader->m_firmwareIntact = !faults.startInBootLoader;
    Peer* line = &peer;

    auto wrap = [loader, line](Handler inner) -> Handler {
        return [loader, line, inner](const Request& r, DriveState& s) -> Reply {
            // Held while the inner handler runs. The mutex is not recursive, so an inner handler
            // must not call the loader's getters.
            std::unique_lock<std::mutex> lock(loader->m_mutex);
            const bool normal = loader->m_mode == BootLoader::Mode::Normal;
            // The firmware and the boot loader each listen at their own speed.
            const int32_t speed = line->LineSpeed();
            // A speed of zero or less skips the check. On a mismatch the request goes unanswered
            // and is not counted anywhere below.
            if (speed > 0 && speed != (normal ? kNormalSpeed : kBootLoaderSpeed)) return {};
            if (IsTableCommand(r.command)) {
                uint16_t index = 0;
                size_t used = 0;
                if (!TableArgs(r, index, used)) return inner(r, s);
                // The tests run from left to right, so only writes to table 0 are counted: with
                // silentConnects 2, two get silence and the third passes.
                if (index == 0 && IsWrite(r.command) && loader->m_logins++ < loader->m_faults.silentConnects)
                    return {};
                if (index != kDeviceCommandTable || !IsWrite(r.command) || r.data.size() != used + 1)
                    return inner(r, s);
                const uint8_t code = r.data[used];
                // Noted before it is judged, so Commands() also lists codes that are then refused
                // or passed on.
                loader->m_commands.push_back(code);
                switch (code) {
                case kRestart:
                    // From normal operation the drive restarts into its boot
                    // loader; from the boot loader into its firmware, unless
                    // programming has begun to erase it.
                    loader->m_mode = normal || !loader->m_firmwareIntact ? BootLoader::Mode::BootLoader
                                                                         : BootLoader::Mode::Normal;
                    return {{AnswerTo(r, r.command, {}), 0, true}};
                case kStartProgramming:
                    // The running firmware does not know the command: only
                    // the boot loader erases and takes records.
                    if (normal || loader->m_faults.refuseStart) return ErrorAnswer(kRefused)(r, s);
                    loader->m_mode = BootLoader::Mode::Programming;
                    loader->m_firmwareIntact = false;
                    ++loader->m_starts;
                    return {{AnswerTo(r, r.command, {}), 0}};
                case kNormalOperation: {
                    if (normal) return inner(r, s);
                    if (loader->m_faults.refuseNormal) return ErrorAnswer(kRefused)(r, s);
                    // Read before the mode is overwritten. Only going straight from programming to
                    // normal operation counts as an update; a restart in between leaves the
                    // version alone.
                    const bool updated = loader->m_mode == BootLoader::Mode::Programming;
                    loader->m_mode = BootLoader::Mode::Normal;
                    loader->m_firmwareIntact = true;
                    auto versions = s.tables.find(kVersionsTable);
                    if (updated && loader->m_faults.newerAfterUpdate && versions != s.tables.end() &&
                        !versions->second.empty())
                        versions->second[0] = NextBcd(versions->second[0]);
                    return {{AnswerTo(r, r.command, {}), 0}};
                }
                default:
                    return inner(r, s);
                }
            }
            uint32_t address = 0;
            uint8_t area = 0;
            size_t count = 0, used = 0;
            if (!PageArgs(r, address, area, count, used) || area != kFlashArea) return inner(r, s);
            if (!IsWrite(r.command)) return inner(r, s);
            // The data must be exactly as long as its count says, which keeps the indexing below
            // in range.
            if (loader->m_mode != BootLoader::Mode::Programming || r.data.size() != used + count)
                return ErrorAnswer(kWriteFailed)(r, s);
            // Refused pages count too: with failWriteAt 3 the third write fails, and its repeat is
            // number four and is stored.
            const uint32_t n = ++loader->m_pageWrites;
            loader->m_lastWrite = std::chrono::steady_clock::now();
            if (n == 1) loader->m_firstWrite = loader->m_lastWrite;
            if (n == loader->m_faults.failWriteAt) return ErrorAnswer(kWriteFailed)(r, s);
            Request stored = r;
            // XOR with a nonzero value always alters the byte. Both m_flash and the inner handler
            // get this altered copy.
            if (n == loader->m_faults.corruptWriteAt) stored.data[used] ^= 0x5A;
            ++loader->m_writes[address];
            for (size_t i = 0; i < count; ++i) loader->m_flash[address + i] = stored.data[used + i];
            return inner(stored, s);
        };
    };
    for (uint8_t c : {2, 3, 6, 7}) peer.Wrap(c, {}, wrap);
    for (uint8_t c : {0, 1, 4, 5, 8, 9, 12, 13}) peer.Wrap(c, {}, wrap);
    return loader;
}

}  // namespace drivepeer
