/*
 * Joins a recording's sample store to the state needed to draw it. The store stays outside, behind
 * a pointer: channel counts, IDs, gain and offset lookups and device blocks are forwarded to it,
 * while labels, scales, positions and cached points live here, the per-channel ones in vectors
 * indexed by channel number. When the store is rebuilt, Reallocate has to follow before channel
 * descriptions are applied, and Update then brings the model in line with the samples. Views read
 * through the getters and compare the change counter with the value they saw last.
 */
#pragma once

// The oscilloscope model of a device document over its sample store:
// channel descriptions, vertical scale and position per channel, the time
// axis of a 10 x 10 division grid, a pixel-point cache that follows the
// arriving samples, autoscaling, roll mode and a change counter for the
// views. GUI thread only.

#include "core/pageblock.h"
#include "core/scoperawdata.h"

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// Holds plain values, so a copy is independent of the model it came from. The file code relies on
// this when it collects descriptions in a vector and hands them over later.
class ScopeChannelInfo {
public:
    ScopeChannelInfo() = default;
    // The per-division text is not a parameter and starts empty; ReadScopeChannelInfo sets it with
    // SetPerDivText right after construction.
    ScopeChannelInfo(const wxString& name, const wxString& unit, int32_t precision, const wxColour& colour)
        : m_name(name), m_unit(unit), m_precision(precision), m_colour(colour) {}

    const wxString& GetName() const { return m_name; }
    const wxString& GetUnit() const { return m_unit; }
    int32_t GetPrecision() const { return m_precision; }
    void SetPrecision(int32_t precision) { m_precision = precision; }
    const wxString& GetPerDivText() const { return m_perDiv; }
    void SetPerDivText(const wxString& text) { m_perDiv = text; }
    const wxColour& GetColour() const { return m_colour; }
    void SetColour(const wxColour& colour) { m_colour = colour; }

private:
    wxString m_name;
    wxString m_unit;
    int32_t m_precision = 0;
    wxString m_perDiv;
    // A default wxColour is not valid. Starting with black gives WriteScopeChannelInfo a colour it
    // can turn into text even for a description nobody filled in.
    wxColour m_colour{0, 0, 0};
};

namespace mvx {

class ScopeData {
public:
    // The values m_state takes, beginning with Idle. Zero is not among them.
    enum AcquisitionState : int32_t { Idle = 1, StartRequested = 2, Running = 3, Stopped = 4 };
    // Numbered separately from AcquisitionState: 3 means running in both, but 4 is Stopped there
    // and paused here. Both are plain int32_t values, so the compiler will not notice when one is
    // passed for the other.
    enum ScopeState : int32_t {
        eScopeOff = 0,
        eScopeWaitForMotor = 1,
        eScopeWaitForTrigger = 2,
        eScopeRunning = 3,
        eScopePaused = 4,
        eScopeDataAvailable = 5
    };

    // The model keeps the pointer without owning it. The store must not be null and must outlive
    // the model, because the forwarding getters dereference it unchecked.
    explicit ScopeData(mv::ScopeRawData* raw);
    ScopeData(const ScopeData&) = delete;
    ScopeData& operator=(const ScopeData&) = delete;

    // Needed after the store gets a new capacity or channel count. ReadScopeFile calls it once the
    // store is filled and before it sets descriptions or runs Update.
    void Reallocate();
    int32_t Update();
    void Reset();
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state);
    // Gives write access even through a const model. A caller that recreates the store this way
    // must call Reallocate afterwards.
    mv::ScopeRawData* GetRawData() const { return m_raw; }

    uint32_t GetChannelCount() const { return m_raw->GetChannelCount(); }
    uint32_t GetValidChannelCount() const { return m_raw->GetValidChannelCount(); }
    bool IsChannelValid(uint32_t c) const { return m_raw->IsChannelValid(c); }
    int32_t GetChannelID(uint32_t c) const { return m_raw->GetChannelID(c); }
    void SetChannelID(uint32_t c, int32_t id);
    void SetInvalidID(int32_t marker);
    // Refers to the member itself, not a snapshot. Copy it before calling something that may
    // rebuild the list.
    const std::vector<uint32_t>& GetValidChannels() const { return m_valid; }
    void SetChannelGain(double gain, uint32_t c);
    void SetChannelOffset(double offset, uint32_t c);
    double GetChannelGain(uint32_t c, double fallback) const { return m_raw->GetGain(c, fallback); }
    double GetChannelOffset(uint32_t c, double fallback) const { return m_raw->GetOffset(c, fallback); }

    const ScopeChannelInfo& GetChannelInfo(uint32_t c) const;
    void SetChannelInfo(uint32_t c, const ScopeChannelInfo& info);
    void ShowChannel(uint32_t c, bool shown);
    // A channel number past the end counts as hidden, so callers may ask before the vectors have
    // been sized.
    bool IsChannelShown(uint32_t c) const { return c < m_shown.size() && m_shown[c]; }
    void SetScalePerDiv(double value, uint32_t c);
    // Returns 0.0 for a channel out of range, so check the result before dividing by it.
    double GetScalePerDiv(uint32_t c) const { return c < m_scale.size() ? m_scale[c] : 0.0; }
    void IncreaseScale(uint32_t c);
    void SetPosition(double value, uint32_t c);
    double GetPosition(uint32_t c) const { return c < m_position.size() ? m_position[c] : 0.0; }
    void SetTimePerDiv(double seconds);
    double GetTimePerDiv() const { return m_timePerDiv; }
    void SetTimePosition(double divisions);
    double GetTimePosition() const { return m_timePosition; }
    void SetDiagramSize(int32_t width, int32_t height);
    uint32_t GetHorizontalDivisions() const { return m_hDivs; }
    uint32_t GetVerticalDivisions() const { return m_vDivs; }

    uint32_t GetPointCount() const { return m_pointCount; }
    // Bytes of the pixel cache that hold memory now.
    size_t GetCacheResidentBytes() const { return m_pointBlock.GetResidentBytes(); }
    const wxPoint* GetPoints(uint32_t c) const;
    wxPoint GetOrigin(uint32_t c) const;
    double GetTimeOriginX() const;
    double GetValueOriginY(uint32_t c) const;
    // Time zero lies m_timePosition divisions from the left edge. With 0.1 s per division and
    // position 2, the axis runs from -0.2 s here to (10 - 2) * 0.1 = 0.8 s at its end.
    double GetTimeAxisStart() const { return -(m_timePosition * m_timePerDiv); }
    // The 10.0 stands for the full grid width and must stay equal to m_hDivs, which this formula
    // does not read.
    double GetTimeAxisEnd() const { return (10.0 - m_timePosition) * m_timePerDiv; }
    double GetLastDivisionTime() const;
    double GetUpperLimit(uint32_t c) const;
    double GetLowerLimit(uint32_t c) const;

    uint32_t GetSampleCount() const { return m_raw->GetRecordedCount(); }
    uint32_t GetMaxSampleCount() const { return m_raw->GetCapacity(); }
    uint32_t GetFirstIndex() const { return m_raw->GetFirstIndex(); }
    uint32_t GetLastIndex() const { return m_raw->GetLastIndex(); }
    double GetSampleTime(uint32_t s) const;
    double GetSampleValue(uint32_t c, uint32_t s) const;
    double GetRecordedDuration() const;
    wxDateTime GetStartTime() const;
    // Sample index, or -1.
    int64_t FindSampleAtTime(double t) const;
    // The signed 64-bit result holds the whole uint32_t index range and still leaves negative
    // values free. Narrowing it to int32_t would lose large indices.
    int64_t FindSampleAtStamp(uint64_t stamp) const;
    int64_t FindPointAtX(int32_t x) const;

    void SetDuration(double seconds);
    double GetDuration() const { return m_duration; }
    void SetSampleInterval(double seconds);
    double GetSampleInterval() const { return m_sampleInterval; }
    void SetComment(const wxString& comment);
    const wxString& GetComment() const { return m_comment; }
    void SetRollMode(bool on);
    bool GetRollMode() const { return m_rollMode; }
    // Only stores the flag; nothing is rescaled here. ReadScopeFile shows the pattern for a single
    // pass: switch it on, call Update, switch it off.
    void SetAutoScale(bool on) { m_autoScale = on; }
    bool GetAutoScale() const { return m_autoScale; }
    void SetStopOnError(bool on) { m_stopOnError = on; }
    bool GetStopOnError() const { return m_stopOnError; }
    void SetStopOnVirtualOutput(bool on) { m_stopOnVirtualOutput = on; }
    bool GetStopOnVirtualOutput() const { return m_stopOnVirtualOutput; }
    // Like the other inline setters around it, this leaves m_changes alone. Call Touch as well if
    // views have to notice the new value.
    void SetTriggerSource(int32_t source) { m_triggerSource = source; }
    int32_t GetTriggerSource() const { return m_triggerSource; }
    void SetTriggerThreshold(double threshold) { m_triggerThreshold = threshold; }
    double GetTriggerThreshold() const { return m_triggerThreshold; }
    void SetPrescaler(int32_t prescaler) { m_prescaler = prescaler; }
    int32_t GetPrescaler() const { return m_prescaler; }

    mv::ScopeRawData::SettingsBlock GetDeviceSettings() const { return m_raw->GetDeviceSettings(); }
    mv::ScopeRawData::StateBlock GetDeviceState() const { return m_raw->GetDeviceState(); }
    mv::ScopeRawData::InfoBlock GetDeviceInfo() const { return m_raw->GetDeviceInfo(); }
    // Goes straight to the store without counting a change in the model.
    void SetDeviceSettings(const mv::ScopeRawData::SettingsBlock& b) { m_raw->SetDeviceSettings(b); }
    void SetDeviceState(uint64_t word, uint32_t extra) { m_raw->SetDeviceState(word, extra); }

    int32_t GetChangeCounter() const { return m_changes; }
    void Touch() { ++m_changes; }

    // Roll-mode trimming: the stopped rule against the last sample, the
    // running rule against the clock.
    void TrimToWindow();
    void TrimToWindowNow();
    void ClearPoints();
    void DropPoints(uint32_t first);
    void UpdateValidChannels();

private:
    void DropSamplesAround(int64_t e, bool alsoE);

    mv::ScopeRawData* m_raw;
    std::vector<ScopeChannelInfo> m_infos;
    bool m_stopOnError = false;
    bool m_stopOnVirtualOutput = false;
    bool m_rollMode = false;
    bool m_autoScale = false;
    // This and the other per-channel vectors start empty. Code that indexes them directly needs
    // the size check that IsChannelShown, GetScalePerDiv and GetPosition make.
    std::vector<bool> m_shown;
    std::vector<double> m_autoMax;
    std::vector<double> m_autoMin;
    std::vector<bool> m_redraw;
    bool m_timeAxisChanged = true;
    std::vector<double> m_scale;
    // Ten divisions of 0.1 s span 1.0 s, which matches the default of m_duration.
    double m_timePerDiv = 0.1;
    // Capacity points per channel. The block reads as zero points and takes
    // memory only where points are cached; Reset gives it back.
    mv::PageBlock m_pointBlock;
    wxPoint* m_points = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_pointCount = 0;
    uint32_t m_firstCached = 0;
    uint32_t m_lastCached = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_hDivs = 10;
    uint32_t m_vDivs = 10;
    std::vector<double> m_position;
    double m_timePosition = 0.0;
    std::vector<uint32_t> m_valid;
    double m_duration = 1.0;
    // With the default duration of 1.0 s this gives 50 intervals.
    double m_sampleInterval = 0.02;
    int32_t m_state = Idle;
    wxString m_comment;
    int32_t m_changes = 0;
    int32_t m_triggerSource = 0;
    double m_triggerThreshold = 0.0;
    int32_t m_prescaler = 1;
};

}  // namespace mvx
