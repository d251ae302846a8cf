#pragma once
// What the simulated drive remembers of its working life, in the record
// layouts a real drive answers with: the four error and state words, the
// error history (20 slots, written in turn), the error counters, the
// operating data and the utilisation classes. It starts as a drive that has
// worked for a while (a few past errors, counters, hours in every class),
// and its hour counters and classes grow while the simulated motor runs:
// every second goes to exactly one class of each series, so the classes of
// a series always add up to the motor's running time.
//
// Like the model that owns it, it is a plain function of the times given
// and holds no lock.
#include <array>
#include <cstddef>
#include <cstdint>

class KestroDriveRecords {
public:
    static constexpr size_t kHistorySlots = 20;
    static constexpr size_t kHistoryEntrySize = 64;
    static constexpr size_t kHistoryValues = 12;
    // Counts of errors 0 to 62 as two device pages of 16-bit words.
    static constexpr size_t kHistogramSize = 128;
    static constexpr size_t kHistogramPageSize = 64;
    static constexpr size_t kOperatingDataSize = 28;
    static constexpr size_t kTemperatureBlockSize = 36;
    static constexpr size_t kLoadBlockSize = 56;
    static constexpr size_t kLoadClasses = 7;
    static constexpr size_t kTemperatureClasses = 4;
    static constexpr uint32_t kNoError = 0xFFFFFFFFu;
    static constexpr uint32_t kLastErrorNumber = 62;

    // The drive's values at the moment of an error, in the order of the
    // history entry: IGBT temperature, frequency setpoint, mechanical
    // frequency, DC link voltage, mains voltage, motor current, motor
    // voltage, DC link power, internal temperature, ramp setpoint, speed,
    // torque.
    using ErrorValues = std::array<float, kHistoryValues>;

    // How hard the drive works at one moment; shares are of the rated
    // value (1 = 100 %).
    struct Load {
        bool running = false;
        double motorCurrentShare = 0;
        double inverterCurrentShare = 0;
        double motorPowerShare = 0;
        double motorFrequencyShare = 0;
        double internalTemperature = 0;
        double igbtTemperature = 0;
        double electricalPower = 0;  // W
    };

    KestroDriveRecords() { Reset(); }

    // Back to the demonstration drive's contents.
    void Reset();
    // Adds `ticks` (100 ns units) of work at `load` to the counters.
    void Advance(uint64_t ticks, const Load& load);

    // An error that the drive stores: its bits in the error and state
    // words, an entry in the history and one more in its counter.
    // Numbers outside 1 to 62 are ignored.
    void Trip(uint32_t number, const ErrorValues& values);
    // The error's condition has gone; the stored error waits for the
    // acknowledgement.
    void EndCondition(uint32_t number);
    // The acknowledgement clears the stored errors whose condition has
    // gone; answers whether an error is still stored.
    bool Acknowledge();
    bool HasStoredError() const { return m_errorWord1 != 0 || m_errorWord2 != 0; }
    void ClearHistory();

    uint32_t GetErrorWord1() const { return m_errorWord1; }
    uint32_t GetStateWord1() const { return m_stateWord1; }
    uint32_t GetErrorWord2() const { return m_errorWord2; }
    uint32_t GetStateWord2() const { return m_stateWord2; }
    uint32_t GetOperatingSeconds() const { return Seconds(m_operating); }
    uint32_t GetMotorRunningSeconds() const { return Seconds(m_running); }
    uint16_t GetErrorCount(uint32_t number) const;

    // The entry of one slot; a slot out of range reads as an empty one.
    std::array<uint8_t, kHistoryEntrySize> GetHistoryEntry(uint32_t slot) const;
    std::array<uint8_t, kHistogramSize> GetHistogram() const;
    std::array<uint8_t, kOperatingDataSize> GetOperatingData() const;
    // Internal classes 2 to 4, IGBT classes 2 to 4, the recorded time and
    // the highest temperatures; the lowest classes are the running time
    // not spent in the others.
    std::array<uint8_t, kTemperatureBlockSize> GetTemperatureBlock() const;
    // Block 1: the classes of rated motor current, then of inverter rated
    // current; block 2: of rated motor power, then of rated motor frequency.
    std::array<uint8_t, kLoadBlockSize> GetLoadBlock(int block) const;

private:
    struct Entry {
        uint32_t number = kNoError;
        uint32_t timeStamp = 0;
        uint32_t driveActive = 0;
        ErrorValues values{};
        uint32_t visible = 1;
    };
    // Times are kept in 100 ns units, so that short ticks add up exactly.
    using Ticks = uint64_t;
    static constexpr Ticks kTicksPerSecond = 10000000;
    static uint32_t Seconds(Ticks t) { return static_cast<uint32_t>(t / kTicksPerSecond); }
    static size_t LoadClass(double share);
    static size_t TemperatureClass(double celsius, const double (&limits)[3]);
    void AddEntry(const Entry& entry);

    uint32_t m_errorWord1 = 0;
    uint32_t m_stateWord1 = 0;
    uint32_t m_errorWord2 = 0;
    uint32_t m_stateWord2 = 0;
    std::array<Entry, kHistorySlots> m_history{};
    size_t m_nextSlot = 0;
    std::array<uint16_t, kLastErrorNumber + 1> m_counts{};
    Ticks m_operating = 0;
    Ticks m_running = 0;
    uint32_t m_motorStarts = 0;
    float m_peakCurrent = 0;
    float m_peakDcLinkVoltage = 0;
    // A double: a tick's few mWh would vanish in a float of some hundred
    // kWh.
    double m_energyKwh = 0;
    bool m_wasRunning = false;
    // [series][class]: motor current, inverter current, motor power, motor
    // frequency.
    std::array<std::array<Ticks, kLoadClasses>, 4> m_load{};
    std::array<Ticks, kTemperatureClasses> m_internal{};
    std::array<Ticks, kTemperatureClasses> m_igbt{};
    float m_highestInternal = 0;
    float m_highestIgbt = 0;
};
