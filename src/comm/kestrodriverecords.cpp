/*
 * Keeps a simulated drive's service counters, error history and utilisation classes, and packs
 * them into fixed-size byte blocks for reading. Reset fills everything from the constant tables
 * below, then Advance adds elapsed ticks while Trip, EndCondition and Acknowledge move error bits
 * through two error words and two state words. Times stay in 100 ns ticks inside the object and
 * become whole seconds only in history entries and in the getters, so rounding never feeds back
 * into the running totals. The class series stay consistent because Reset and Advance give each of
 * them the same time as m_running.
 */
#include "comm/kestrodriverecords.h"

#include "comm/recordlayouts.h"

#include <algorithm>
#include <cmath>

namespace {

namespace History = SPF::ErrorHistoryLayout;
namespace Histogram = SPF::HistogramLayout;
namespace Operating = SPF::OperatingDataLayout;
namespace Utilisation = SPF::UtilisationLayout;

// Ticks of 100 ns; this has to equal kTicksPerSecond in the header, since Seconds() divides by
// that one.
constexpr uint64_t kSecond = 10000000;
constexpr uint64_t kHour = 3600 * kSecond;

constexpr uint64_t Hms(uint64_t h, uint64_t m, uint64_t s) { return h * kHour + (m * 60 + s) * kSecond; }

// The demonstration drive: 1234 hours in service, 987 of them with the
// motor turning.
constexpr uint64_t kOperatingTime = Hms(1234, 17, 5);
// Reset puts this value into m_running and spreads the same value over every class series, which
// is what makes their sums agree from the start.
constexpr uint64_t kRunningTime = Hms(987, 40, 0);
constexpr uint32_t kMotorStarts = 4711;
constexpr float kPeakCurrent = 6.9f;
constexpr float kPeakDcLinkVoltage = 742.0f;
// The energy the drive counts in kWh (the record's unit): a 750 W drive
// that gave 560 W on average over its running hours.
constexpr double kEnergyKwh = 553.0;

// How its running time divides among the classes, in tenths of a percent;
// each row adds up to 1000.
constexpr int kLoadShares[4][KestroDriveRecords::kLoadClasses] = {
    {80, 220, 310, 270, 90, 25, 5},   // rated motor current
    {150, 330, 310, 170, 35, 5, 0},   // inverter rated current
    {120, 260, 300, 230, 70, 18, 2},  // rated motor power
    {60, 140, 250, 420, 110, 20, 0},  // rated motor frequency
};
// Each row again adds up to 1000, as tenths of a percent of the running time.
constexpr int kInternalShares[KestroDriveRecords::kTemperatureClasses] = {700, 240, 55, 5};
constexpr int kIgbtShares[KestroDriveRecords::kTemperatureClasses] = {620, 300, 70, 10};
// The class limits (the lower bounds of classes 2 to 4), in degrees.
constexpr double kInternalLimits[3] = {40, 55, 70};
constexpr double kIgbtLimits[3] = {50, 70, 90};
// Both highest values lie above the last class limit (72 over 70, 93 over 90), matching the time
// that the shares put into the top classes.
constexpr float kHighestInternal = 72.0f;
constexpr float kHighestIgbt = 93.0f;

// One line of the demonstration history. Both times are in ticks and Reset turns them into
// seconds; the table runs from oldest to newest because Reset writes it to the slots in that
// order.
struct PastError {
    uint32_t number;
    uint64_t at;      // operating time
    uint64_t active;  // motor running time
    KestroDriveRecords::ErrorValues values;
    uint32_t visible;
};

// Mains dips, an overload, a lost fieldbus, an overcurrent and one error of
// the power stage that only the service sees.
const PastError kPastErrors[] = {
    {3, Hms(212, 5, 40), Hms(170, 2, 11), {41.5f, 35, 34.6f, 402, 288, 2.1f, 201, 610, 36.2f, 35, 1010, 3.1f}, 1},
    {6, Hms(498, 51, 12), Hms(401, 30, 7), {68.0f, 50, 48.9f, 561, 405, 4.4f, 398, 1720, 47.9f, 50, 1412, 9.8f}, 1},
    {12, Hms(640, 0, 0), Hms(514, 45, 30), {55.2f, 20, 19.8f, 566, 407, 1.2f, 160, 240, 41.0f, 20, 575, 2.0f}, 0},
    {17, Hms(803, 10, 3), Hms(646, 12, 44), {47.3f, 30, 29.7f, 563, 410, 1.6f, 242, 420, 39.4f, 30, 862, 2.6f}, 1},
    {3, Hms(1107, 44, 29), Hms(889, 3, 2), {44.0f, 40, 39.5f, 395, 281, 2.5f, 317, 780, 37.1f, 40, 1148, 3.9f}, 1},
    {1, Hms(1229, 2, 51), Hms(983, 58, 20), {81.7f, 50, 12.4f, 548, 404, 7.9f, 120, 930, 52.3f, 50, 356, 14.7f}, 1},
};

// The counters survived a clearing of the history: they count more.
struct Count {
    // Used as a direct index into m_counts, so it must not exceed kLastErrorNumber.
    uint32_t number;
    uint16_t count;
};
constexpr Count kCounts[] = {{1, 3}, {3, 5}, {6, 2}, {12, 1}, {17, 1}};

// `total` divided by the shares, the rounding left in the largest class.
template <size_t N>
void Divide(uint64_t total, const int (&shares)[N], std::array<uint64_t, N>& classes) {
    // Dividing by 1000 before multiplying drops a remainder, which the last step hands to the
    // largest class. A total of 12345 with shares 700, 240, 55 and 5 gives 8400, 2880, 660 and 60,
    // together 12000; the missing 345 raise the first class to 8745.
    uint64_t given = 0;
    for (size_t k = 0; k < N; ++k) {
        classes[k] = total / 1000 * static_cast<uint64_t>(shares[k]);
        given += classes[k];
    }
    *std::max_element(classes.begin(), classes.end()) += total - given;
}

// Which bits of which word pair an error number stands for.
struct Bit {
    bool second;
    uint32_t mask;
};
// Error 1 is bit 0 of the first word and error 31 its bit 30; error 32 is bit 0 of the second word
// and error 62 its bit 30. Bit 31 stays unused in both. On false, `bit` is left unset, so callers
// must test the answer before using it.
bool BitOf(uint32_t number, Bit& bit) {
    if (number < 1 || number > KestroDriveRecords::kLastErrorNumber)
        return false;
    bit = number <= 31 ? Bit{false, 1u << (number - 1)} : Bit{true, 1u << (number - 32)};
    return true;
}

}  // namespace

// The constructor relies on this for its starting contents. The past errors go into the history
// alone, so the drive begins with six entries but no stored error.
void KestroDriveRecords::Reset() {
    m_errorWord1 = m_stateWord1 = m_errorWord2 = m_stateWord2 = 0;
    m_history.fill(Entry{});
    m_nextSlot = 0;
    // AddEntry leaves the counters alone, so they are filled from their own table afterwards. The
    // six entries take slots 0 to 5 and the next error goes to slot 6.
    for (const PastError& e : kPastErrors)
        AddEntry({e.number, Seconds(e.at), Seconds(e.active), e.values, e.visible});
    m_counts.fill(0);
    for (const Count& c : kCounts)
        m_counts[c.number] = c.count;
    m_operating = kOperatingTime;
    m_running = kRunningTime;
    m_motorStarts = kMotorStarts;
    m_peakCurrent = kPeakCurrent;
    m_peakDcLinkVoltage = kPeakDcLinkVoltage;
    m_energyKwh = kEnergyKwh;
    // With this false, the first Advance with a running motor counts as a start: 4711 becomes
    // 4712.
    m_wasRunning = false;
    for (size_t s = 0; s < m_load.size(); ++s)
        Divide(kRunningTime, kLoadShares[s], m_load[s]);
    Divide(kRunningTime, kInternalShares, m_internal);
    Divide(kRunningTime, kIgbtShares, m_igbt);
    m_highestInternal = kHighestInternal;
    m_highestIgbt = kHighestIgbt;
}

// Expects a magnitude. A share of 0.25 already belongs to class 1, 1.0 to class 4 and 1.5 to class
// 6; zero, negative and NaN shares fall into class 0.
size_t KestroDriveRecords::LoadClass(double share) {
    // Classes of 25 % each; the last holds everything above 150 %.
    if (!(share > 0))
        return 0;
    return std::min<size_t>(kLoadClasses - 1, static_cast<size_t>(share / 0.25));
}

// Counts the limits reached, so they must ascend. A limit belongs to the class above it: 55
// degrees against 40, 55 and 70 gives 2.
size_t KestroDriveRecords::TemperatureClass(double celsius, const double (&limits)[3]) {
    size_t k = 0;
    while (k < 3 && celsius >= limits[k])
        ++k;
    return k;
}

// The whole interval is booked at the one load given, so a caller should advance before the load
// changes. Operating time grows in any case, everything from m_running on only while the motor
// runs.
void KestroDriveRecords::Advance(uint64_t ticks, const Load& load) {
    m_operating += ticks;
    // Only the change from standing to running counts as a start, seen from one call to the next.
    if (load.running && !m_wasRunning)
        ++m_motorStarts;
    m_wasRunning = load.running;
    if (!load.running)
        return;
    m_running += ticks;
    const double shares[] = {load.motorCurrentShare, load.inverterCurrentShare, load.motorPowerShare,
                             load.motorFrequencyShare};
    // The sign is dropped because a share may be negative: -0.6 counts as 0.6 and lands in class
    // 2.
    for (size_t s = 0; s < m_load.size(); ++s)
        m_load[s][LoadClass(std::fabs(shares[s]))] += ticks;
    m_internal[TemperatureClass(load.internalTemperature, kInternalLimits)] += ticks;
    m_igbt[TemperatureClass(load.igbtTemperature, kIgbtLimits)] += ticks;
    m_highestInternal = std::max(m_highestInternal, static_cast<float>(load.internalTemperature));
    m_highestIgbt = std::max(m_highestIgbt, static_cast<float>(load.igbtTemperature));
    // Negative power counts as zero, so the energy never falls. At 560 W a 50 ms tick (500000
    // units) adds about 0.0000078 kWh.
    m_energyKwh += std::max(0.0, load.electricalPower) / 1000.0 * static_cast<double>(ticks) / kHour;
}

// A ring: after slot 19 comes slot 0, so the 21st entry overwrites the oldest one.
void KestroDriveRecords::AddEntry(const Entry& entry) {
    m_history[m_nextSlot] = entry;
    m_nextSlot = (m_nextSlot + 1) % kHistorySlots;
}

// A repeated error changes nothing in the words if its bits are still set, yet it gets a new
// history entry and count each time. The number check comes first because it also guards the index
// into m_counts.
void KestroDriveRecords::Trip(uint32_t number, const ErrorValues& values) {
    Bit bit;
    if (!BitOf(number, bit))
        return;
    (bit.second ? m_errorWord2 : m_errorWord1) |= bit.mask;
    (bit.second ? m_stateWord2 : m_stateWord1) |= bit.mask;
    AddEntry({number, GetOperatingSeconds(), GetMotorRunningSeconds(), values, 1});
    uint16_t& count = m_counts[number];
    // The counter stops at 65535 instead of wrapping to 0.
    if (count < 0xFFFF)
        ++count;
}

// Clears the state bit alone; the error bit stays until Acknowledge finds the state bit gone.
void KestroDriveRecords::EndCondition(uint32_t number) {
    Bit bit;
    if (BitOf(number, bit))
        (bit.second ? m_stateWord2 : m_stateWord1) &= ~bit.mask;
}

bool KestroDriveRecords::Acknowledge() {
    // Keeps just the errors whose state bit is still set. With errors 3 and 6 stored (0x24) and
    // only 3 still present (0x04), 0x04 remains and the answer is true.
    m_errorWord1 &= m_stateWord1;
    m_errorWord2 &= m_stateWord2;
    return HasStoredError();
}

// The error words and counters are untouched, so a stored error still needs its acknowledgement.
void KestroDriveRecords::ClearHistory() {
    m_history.fill(Entry{});
    m_nextSlot = 0;
}

uint16_t KestroDriveRecords::GetErrorCount(uint32_t number) const {
    return number <= kLastErrorNumber ? m_counts[number] : 0;
}

std::array<uint8_t, KestroDriveRecords::kHistoryEntrySize> KestroDriveRecords::GetHistoryEntry(uint32_t slot) const {
    // A default entry carries kNoError as its number, the same as a slot never written.
    const Entry empty;
    const Entry& e = slot < kHistorySlots ? m_history[slot] : empty;
    std::array<uint8_t, kHistoryEntrySize> bytes{};
    SPF::PutU32(bytes.data(), History::kErrorNumber, e.number);
    SPF::PutU32(bytes.data(), History::kTimeStamp, e.timeStamp);
    SPF::PutU32(bytes.data(), History::kDriveActive, e.driveActive);
    for (size_t i = 0; i < kHistoryValues; ++i)
        SPF::PutF32(bytes.data(), SPF::Nth(History::kFirstValue, i), e.values[i]);
    SPF::PutU32(bytes.data(), History::kVisibleToCustomer, e.visible);
    return bytes;
}

std::array<uint8_t, KestroDriveRecords::kHistogramSize> KestroDriveRecords::GetHistogram() const {
    // The 63 counts follow the unused word, so error 62 fills word 63, the last of the 128 bytes.
    std::array<uint8_t, kHistogramSize> bytes{};
    // Word 0 is unused: error n's count is word n + 1.
    for (uint32_t n = 0; n <= kLastErrorNumber; ++n)
        SPF::PutU16(bytes.data(), SPF::Nth(Histogram::kFirstCount, n), m_counts[n]);
    return bytes;
}

std::array<uint8_t, KestroDriveRecords::kOperatingDataSize> KestroDriveRecords::GetOperatingData() const {
    std::array<uint8_t, kOperatingDataSize> bytes{};
    SPF::PutU32(bytes.data(), Operating::kOperatingTime, GetOperatingSeconds());
    SPF::PutU32(bytes.data(), Operating::kMotorRunningTime, GetMotorRunningSeconds());
    SPF::PutU32(bytes.data(), Operating::kMotorStarts, m_motorStarts);
    SPF::PutF32(bytes.data(), Operating::kPeakCurrent, m_peakCurrent);
    SPF::PutF32(bytes.data(), Operating::kPeakDcLinkVoltage, m_peakDcLinkVoltage);
    SPF::PutF32(bytes.data(), Operating::kEnergy, static_cast<float>(m_energyKwh));
    // Uses the exact ticks, not whole seconds. The demonstration values give 553 kWh over 987.67
    // h, about 560 W; without running time the mean is written as 0 to avoid a division by zero.
    const double hours = static_cast<double>(m_running) / kHour;
    SPF::PutF32(bytes.data(), Operating::kMeanPower, hours > 0 ? static_cast<float>(m_energyKwh * 1000.0 / hours) : 0.0f);
    return bytes;
}

std::array<uint8_t, KestroDriveRecords::kTemperatureBlockSize> KestroDriveRecords::GetTemperatureBlock() const {
    std::array<uint8_t, kTemperatureBlockSize> bytes{};
    // The highest temperatures lose their fraction here. They start at 72 and 93 and can only
    // rise, so the unsigned conversion never meets a negative value.
    const uint32_t words[Utilisation::kTemperatureWords] = {
        Seconds(m_internal[1]), Seconds(m_internal[2]), Seconds(m_internal[3]),
        Seconds(m_igbt[1]),     Seconds(m_igbt[2]),     Seconds(m_igbt[3]),
        GetMotorRunningSeconds(), static_cast<uint32_t>(m_highestInternal), static_cast<uint32_t>(m_highestIgbt),
    };
    for (size_t i = 0; i < Utilisation::kTemperatureWords; ++i)
        SPF::PutU32(bytes.data(), SPF::Nth(Utilisation::kFirstTemperatureWord, i), words[i]);
    return bytes;
}

std::array<uint8_t, KestroDriveRecords::kLoadBlockSize> KestroDriveRecords::GetLoadBlock(int block) const {
    std::array<uint8_t, kLoadBlockSize> bytes{};
    // Any other block number reads as 56 zero bytes.
    if (block != 1 && block != 2)
        return bytes;
    const size_t first = block == 1 ? 0 : 2;
    for (size_t s = 0; s < 2; ++s) {
        const std::array<Ticks, kLoadClasses>& classes = m_load[first + s];
        std::array<uint32_t, kLoadClasses> seconds{};
        // Rounding down seven classes can lose up to 6 s in total. Classes of 1.6 s and 2.7 s give
        // 1 + 2 = 3 against 4 running seconds, so the larger one is raised to 3. The subtraction
        // cannot go below zero as long as the classes add up to m_running.
        uint32_t sum = 0;
        for (size_t k = 0; k < kLoadClasses; ++k)
            sum += seconds[k] = Seconds(classes[k]);
        // Whole seconds of each class may lose up to a second each: the
        // largest class takes them back, so the series adds up exactly.
        seconds[std::max_element(classes.begin(), classes.end()) - classes.begin()] +=
            GetMotorRunningSeconds() - sum;
        for (size_t k = 0; k < kLoadClasses; ++k)
            SPF::PutU32(bytes.data(), 4 * (s * kLoadClasses + k), seconds[k]);
    }
    return bytes;
}
