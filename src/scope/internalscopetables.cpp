/*
 * Holds the fixed table of signal names with their units and turns a recorded ring buffer into
 * rows that start at a given position. Buffer 0 carries the time of each sample, and channel c is
 * found in buffer c + 1.
 */
#include "scope/internalscopetables.h"

namespace internalscope {

namespace {

// Rows 4/24, 5/25 and 10/26 carry the same names; the drive knows them
// as different signals.
const Signal kSignals[] = {
    {L"U_alpha", L"V"},
    {L"U_beta", L"V"},
    {L"I_alpha", L"A"},
    {L"I_beta", L"A"},
    {L"U_direct", L"V"},
    {L"U_quadrature", L"V"},
    {L"actual_direct_current", L"A"},
    {L"actual_quadrature_current", L"A"},
    {L"dc_voltage", L"V"},
    {L"motor_current", L"A"},
    {L"set_direct_current", L"A"},
    {L"set_quadrature_current", L"A"},
    {L"phase_current U", L"A"},
    {L"phase_current V", L"A"},
    {L"phase_current W", L"A"},
    {L"B_Winkel", L"rad"},
    {L"Encoder_Winkel", L"rad"},
    {L"Theta_Anisotropie", L"rad"},
    {L"set_torque", L"Nm"},
    {L"d-current_field_weakening", L"V"},
    {L"q-current_field_weakening", L"V"},
    {L"compare_value_phase u", L""},
    {L"compare_value_phase v", L""},
    {L"compare_value_phase w", L""},
    {L"U_direct", L"V"},
    {L"U_quadrature", L"V"},
    {L"set_direct_current", L"A"},
    {L"voltage_vector_length", L""},
    {L"Soll-Winkelgeschwindigkeit", L"rad/s"},
    {L"Ist-Winkelgeschwindigkeit", L"rad/s"},
    {L"Testvariable1", L"XYZ"},
    {L"supply_voltage_filtered", L"V"},
    {L"set_torque_from_voltage_controller", L"Nm"},
};

}  // namespace

// Names repeat, so a signal is identified by its row and not by its name; new rows must not shift
// existing ones. The span points to static data and stays valid.
std::span<const Signal> SignalTable() { return kSignals; }

bool ReorderRing(const Buffers& buffers, uint32_t ringIndex, const std::array<bool, kChannels>& used,
                 uint64_t startStamp, std::vector<Row>& rows) {
    rows.clear();
    if (ringIndex >= kBufferValues)
        return false;
    rows.reserve(kBufferValues);
    const float t0 = buffers[0][ringIndex];
    for (uint32_t n = 0; n < kBufferValues; ++n) {
        // Wraps at the end of the ring: with four values and ringIndex 3 the positions are 3, 0,
        // 1, 2.
        const uint32_t position = (ringIndex + n) % kBufferValues;
        Row row;
        // Unused channels leave no gap: if only channels 0 and 2 are used, channel 2 is values[1].
        for (uint32_t c = 0; c < kChannels; ++c)
            if (used[c])
                row.values.push_back(static_cast<double>(buffers[c + 1][position]));
        // Difference and product in single precision, as the drive's own
        // tools compute them, the sum in 64 bits.
        const float offset = (buffers[0][position] - t0) * 1000000.0f;
        // A time 0.25 after t0 adds 250000. The step through int64_t keeps a negative offset
        // defined, and the unsigned sum then lowers the stamp.
        row.stamp = startStamp + static_cast<uint64_t>(static_cast<int64_t>(offset));
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace internalscope
