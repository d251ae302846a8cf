/*
 * Turns recorded samples into cached pixel points for each channel of a scope diagram. Update
 * pulls new samples from the raw data, trims them to the time window in roll mode and computes
 * only the coordinates that are new or out of date. Setters steer it through two kinds of flag:
 * m_timeAxisChanged for x, shared by the channels, and m_redraw for one channel's y. Sample
 * numbers keep counting when old rows are dropped, and m_firstCached is the number of the sample
 * at point 0. m_changes counts changes of settings and state.
 */
#include "core/scopedata.h"

#include "core/filetime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

namespace mvx {

namespace {

constexpr double kRollMargin = 0.05;  // seconds kept beyond the window

// Pixel coordinates far outside any window are clamped, so that a wild
// value or scale cannot overflow the conversion; NaN draws at 0.
int32_t ToPixel(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::floor(v), -1.0e9, 1.0e9));
}

// Static, so that GetChannelInfo can return a reference for a channel number out of range.
const ScopeChannelInfo& SharedDefaultInfo() {
    static const ScopeChannelInfo info;
    return info;
}

}  // namespace

// The pointer is used at once, so it must not be null.
ScopeData::ScopeData(mv::ScopeRawData* raw) : m_raw(raw) {
    Reallocate();
}

// Sizes the per-channel vectors and the point block from the raw data, so a changed channel count
// or capacity calls for another run. Settings return to their defaults and the change counter to
// 0.
void ScopeData::Reallocate() {
    const uint32_t n = m_raw->GetChannelCount();
    m_capacity = m_raw->GetCapacity();
    m_infos.assign(n, ScopeChannelInfo());
    m_shown.assign(n, true);
    m_autoMax.assign(n, 0.0);
    m_autoMin.assign(n, 0.0);
    m_redraw.assign(n, true);
    m_scale.assign(n, 1.0);
    m_position.assign(n, 0.0);
    // Zero points, which wxPoint's are: two plain ints that copy trivially.
    static_assert(sizeof(wxPoint) == 2 * sizeof(int) && std::is_trivially_copyable_v<wxPoint>);
    // One run of m_capacity points per channel: point k of channel c lies at c * m_capacity + k.
    m_points = m_pointBlock.Allocate(static_cast<size_t>(m_capacity) * n * sizeof(wxPoint))
                   ? static_cast<wxPoint*>(m_pointBlock.Data())
                   : nullptr;
    // Capacity 0 is the mark of a failed allocation; Update and GetPoints test it before they
    // touch m_points.
    if (!m_points)
        m_capacity = 0;
    m_comment.clear();
    m_timePerDiv = 0.1;
    m_rollMode = false;
    m_autoScale = false;
    m_pointCount = m_firstCached = m_lastCached = 0;
    m_width = m_height = 0;
    m_hDivs = m_vDivs = 10;
    m_timePosition = 0.0;
    m_duration = 1.0;
    m_sampleInterval = 0.02;
    m_state = Idle;
    m_changes = 0;
    ClearPoints();
    UpdateValidChannels();
}

// Channel numbers are collected in ascending order. Update and DropPoints work on this list, so it
// is rebuilt whenever an ID or the invalid marker changes.
void ScopeData::UpdateValidChannels() {
    m_valid.clear();
    for (uint32_t c = 0; c < m_raw->GetChannelCount(); ++c)
        if (m_raw->IsChannelValid(c))
            m_valid.push_back(c);
}

void ScopeData::ClearPoints() {
    m_pointCount = m_firstCached = m_lastCached = 0;
    std::fill(m_redraw.begin(), m_redraw.end(), true);
    // Extremes start at 0, so auto scaling looks at how far the values reach from the zero line.
    std::fill(m_autoMax.begin(), m_autoMax.end(), 0.0);
    std::fill(m_autoMin.begin(), m_autoMin.end(), 0.0);
    m_timeAxisChanged = true;
}

// Moves the points so that sample first becomes point 0. With m_firstCached 100, 50 points and
// first = 110, points 10 to 49 move to 0 to 39 and 40 remain. If the whole cache lies before
// first, it is emptied instead.
void ScopeData::DropPoints(uint32_t first) {
    if (m_lastCached < first) {
        ClearPoints();
        m_lastCached = first;
    } else if (first > m_firstCached) {
        const uint32_t shift = std::min(first - m_firstCached, m_pointCount);
        for (uint32_t c : m_valid) {
            wxPoint* row = m_points + static_cast<size_t>(c) * m_capacity;
            std::copy(row + shift, row + m_pointCount, row);
        }
        m_pointCount -= shift;
    }
    m_firstCached = first;
}

// Returns the change counter. New samples alone do not raise it; within Update that happens when
// auto scaling enlarges a scale.
int32_t ScopeData::Update() {
    m_raw->Transfer(m_rollMode);
    if (m_raw->GetRecordedCount() == 0 || m_capacity == 0)
        return m_changes;
    if (m_rollMode) {
        // While running, the window ends at the present time; otherwise it ends at the last
        // sample, so that a halted recording does not shrink as time passes. Trimming comes before
        // first and last are read because it moves the first sample.
        if (m_state == Running)
            TrimToWindowNow();
        else
            TrimToWindow();
        if (m_raw->GetRecordedCount() == 0)
            return m_changes;
    }
    const uint32_t first = m_raw->GetFirstIndex();
    const uint32_t last = m_raw->GetLastIndex();
    // A restarted recording, or one that begins before the cache does.
    if (m_lastCached > last || first < m_firstCached)
        ClearPoints();
    uint32_t next = m_lastCached + 1;
    if (m_pointCount == 0) {
        // The cache starts at the first recorded sample, which need not be 0
        // when roll mode dropped rows before the first update.
        next = first;
        m_firstCached = first;
    } else if (first > m_firstCached) {
        DropPoints(first);
        // The x values count from the first stamp, so after a drop at the front they are computed
        // anew.
        m_timeAxisChanged = true;
    }
    // If the cache ended at sample 40 and the recording now begins at 60, next is still 41; auto
    // scaling would then ask for dropped samples.
    next = std::max(next, first);

    // The record buffer is linear, so rows first .. last lie one after the
    // other; reading them directly keeps a full recompute of a long
    // recording fast.
    const mv::SampleRingBuffer& rec = m_raw->GetRecordBuffer();
    // Sample numbers include dropped rows while the buffer's indexes restart at 0, so the dropped
    // count is subtracted.
    const uint64_t* rows = rec.GetRow(first - rec.GetDropped());
    const uint32_t width = rec.GetRowWidth();
    const uint64_t firstStamp = m_raw->GetFirstStamp();
    const double originX = GetTimeOriginX();
    // Ten divisions span m_width - 1 pixels: width 1001 at 0.1 s per division gives 1000 pixels
    // per second. Stamps count 100 ns units, so a difference of 5,000,000 is 0.5 s, or 500 pixels.
    const double perSecond = (m_width - 1) / (10.0 * m_timePerDiv);
    const uint32_t fromX = m_timeAxisChanged ? first : next;
    for (uint32_t s = fromX; s <= last; ++s) {
        const uint64_t stamp = rows[static_cast<size_t>(s - first) * width];
        const int32_t x = ToPixel(originX + static_cast<double>(stamp - firstStamp) * 1e-7 * perSecond);
        for (uint32_t c : m_valid)
            m_points[static_cast<size_t>(c) * m_capacity + (s - m_firstCached)].x = x;
    }
    m_timeAxisChanged = false;

    for (uint32_t c : m_valid) {
        if (m_autoScale) {
            for (uint32_t s = next; s <= last; ++s) {
                const double v = GetSampleValue(c, s);
                // With the stored extreme as first argument, a NaN sample compares false and
                // leaves it unchanged.
                m_autoMax[c] = std::max(m_autoMax[c], v);
                m_autoMin[c] = std::min(m_autoMin[c], v);
            }
            // Bounded: a scale that reaches infinity stops the loop anyway.
            for (int step = 0; step < 4096; ++step) {
                const double upper = GetUpperLimit(c);
                const double lower = GetLowerLimit(c);
                // A limit on the wrong side of zero is ignored, because a larger scale could not
                // bring the value into view. At position 0 and scale 1 the upper limit is 5; a
                // maximum of 12 raises the scale to 2 (limit 10) and then 5 (limit 25).
                if (!((m_autoMax[c] > upper && upper > 0) || (m_autoMin[c] < lower && lower < 0)))
                    break;
                IncreaseScale(c);
                m_redraw[c] = true;
            }
        }
        // Must follow auto scaling, which may have set m_redraw and so made the older y values
        // obsolete.
        const uint32_t fromY = m_redraw[c] ? first : next;
        wxPoint* row = m_points + static_cast<size_t>(c) * m_capacity;
        // The stamp occupies item 0 of a row, hence the offset of 1.
        const uint32_t column = static_cast<uint32_t>(m_raw->GetColumn(c)) + 1;
        const double originY = GetValueOriginY(c);
        const double perUnit = (m_height - 1) / (10.0 * m_scale[c]);
        for (uint32_t s = fromY; s <= last; ++s) {
            const double v = std::bit_cast<double>(rows[static_cast<size_t>(s - first) * width + column]);
            // Pixel y grows downwards, so larger values are subtracted from the origin.
            row[s - m_firstCached].y = ToPixel(originY - v * perUnit);
        }
        m_redraw[c] = false;
    }
    m_lastCached = last;
    // Holds because m_firstCached equals first by now: the cache was restarted there, shifted
    // there or already began there.
    m_pointCount = last - first + 1;
    return m_changes;
}

void ScopeData::Reset() {
    ++m_changes;
    ClearPoints();
    // The recording's points go with it.
    m_pointBlock.Zero();
    m_raw->Clear();
}

void ScopeData::SetState(int32_t state) {
    // On entering Stopped, the samples still waiting are fetched first, so that the duration
    // covers them. It is rounded up to whole seconds after taking off the margin: 3.04 s gives 3,
    // 3.06 s gives 4. With no samples ceil yields -0.0, which adding 0.0 turns into plain 0.
    if (state == Stopped && m_state != Stopped) {
        m_raw->Transfer(m_rollMode);
        if (m_rollMode)
            TrimToWindow();
        m_duration = std::ceil(GetRecordedDuration() - kRollMargin) + 0.0;
    }
    m_state = state;
    ++m_changes;
}

void ScopeData::SetChannelID(uint32_t c, int32_t id) {
    m_raw->SetChannelID(c, id);
    UpdateValidChannels();
    ++m_changes;
}

void ScopeData::SetInvalidID(int32_t marker) {
    m_raw->SetInvalidID(marker);
    UpdateValidChannels();
    ++m_changes;
}

void ScopeData::SetChannelGain(double gain, uint32_t c) {
    m_raw->SetGain(gain, c);
    ++m_changes;
}

void ScopeData::SetChannelOffset(double offset, uint32_t c) {
    m_raw->SetOffset(offset, c);
    ++m_changes;
}

const ScopeChannelInfo& ScopeData::GetChannelInfo(uint32_t c) const {
    return c < m_infos.size() ? m_infos[c] : SharedDefaultInfo();
}

void ScopeData::SetChannelInfo(uint32_t c, const ScopeChannelInfo& info) {
    if (c >= m_infos.size())
        return;
    m_infos[c] = info;
    ++m_changes;
}

// Visibility does not affect the cache: Update computes points for hidden channels too, so showing
// one again needs no redraw flag.
void ScopeData::ShowChannel(uint32_t c, bool shown) {
    if (c >= m_shown.size() || m_shown[c] == shown)
        return;
    m_shown[c] = shown;
    ++m_changes;
}

void ScopeData::SetScalePerDiv(double value, uint32_t c) {
    if (c >= m_scale.size())
        return;
    if (m_scale[c] != value)
        m_redraw[c] = true;
    m_scale[c] = value;
    ++m_changes;
}

// Steps to the next value of the 1, 2, 5 series. For 0.03, d is 0.01 and r is 3, so the first
// larger factor is 5 and the scale becomes 0.05. A zero, negative or NaN scale restarts at 1.
void ScopeData::IncreaseScale(uint32_t c) {
    if (c >= m_scale.size())
        return;
    double& scale = m_scale[c];
    if (!(scale > 0)) {
        scale = 1.0;
    } else {
        const double d = std::pow(10.0, std::floor(std::log10(scale)));
        const double r = scale / d;
        // Used if rounding in log10 leaves r at 10 or more, where no factor is larger.
        double next = 10 * d;
        for (double f : {0.5, 1.0, 2.0, 5.0, 10.0}) {
            if (f > r) {
                next = f * d;
                break;
            }
        }
        scale = next;
    }
    // The cached y values follow the new scale.
    m_redraw[c] = true;
    ++m_changes;
}

void ScopeData::SetPosition(double value, uint32_t c) {
    if (c >= m_position.size() || m_position[c] == value)
        return;
    m_position[c] = value;
    m_redraw[c] = true;
    ++m_changes;
}

void ScopeData::SetTimePerDiv(double seconds) {
    if (m_timePerDiv == seconds)
        return;
    m_timePerDiv = seconds;
    m_timeAxisChanged = true;
    ++m_changes;
}

void ScopeData::SetTimePosition(double divisions) {
    if (m_timePosition == divisions)
        return;
    m_timePosition = divisions;
    m_timeAxisChanged = true;
    ++m_changes;
}

// Width affects the x values and height the y values of each channel. Neither raises the change
// counter.
void ScopeData::SetDiagramSize(int32_t width, int32_t height) {
    if (width != m_width)
        m_timeAxisChanged = true;
    if (height != m_height)
        std::fill(m_redraw.begin(), m_redraw.end(), true);
    m_width = width;
    m_height = height;
}

// Point 0 belongs to sample m_firstCached, and just the first m_pointCount points are filled.
// Reallocate invalidates the pointer.
const wxPoint* ScopeData::GetPoints(uint32_t c) const {
    if (c >= m_raw->GetChannelCount() || m_capacity == 0)
        return nullptr;
    return m_points + static_cast<size_t>(c) * m_capacity;
}

wxPoint ScopeData::GetOrigin(uint32_t c) const {
    if (c >= m_raw->GetChannelCount())
        return wxPoint(0, 0);
    return wxPoint(static_cast<int>(GetTimeOriginX()), static_cast<int>(GetValueOriginY(c)));
}

double ScopeData::GetTimeOriginX() const {
    // The added 0.5 turns the floor in ToPixel into rounding to the nearest pixel. Width 1001 and
    // position 2 give 200.5.
    return (m_width - 1) * m_timePosition / 10.0 + 0.5;
}

double ScopeData::GetValueOriginY(uint32_t c) const {
    // Position 0 is the middle and positive divisions move up: height 401 and position 1 give 200
    // - 40 + 0.5 = 160.5.
    return (m_height - 1) * 0.5 - (m_height - 1) / 10.0 * GetPosition(c) + 0.5;
}

// Time at which the last of the ten divisions begins; an axis from 0 to 1 s gives 0.9.
double ScopeData::GetLastDivisionTime() const {
    const double start = GetTimeAxisStart();
    return start + (GetTimeAxisEnd() - start) * 9.0 / 10.0;
}

// Value at the upper edge, five divisions above the middle. Position 2 and scale 0.5 give 1.5 here
// and -3.5 for the lower limit.
double ScopeData::GetUpperLimit(uint32_t c) const {
    return (5.0 - GetPosition(c)) * GetScalePerDiv(c);
}

double ScopeData::GetLowerLimit(uint32_t c) const {
    return (-5.0 - GetPosition(c)) * GetScalePerDiv(c);
}

// Seconds since the first stamp. The 0.0 for an empty recording or a number past the end cannot be
// told from the time of the first sample.
double ScopeData::GetSampleTime(uint32_t s) const {
    if (m_raw->GetRecordedCount() == 0 || s > m_raw->GetLastIndex())
        return 0.0;
    return static_cast<double>(m_raw->GetStamp(s) - m_raw->GetFirstStamp()) * 1e-7;
}

double ScopeData::GetSampleValue(uint32_t c, uint32_t s) const {
    if (!m_raw->IsChannelValid(c) || m_raw->GetRecordedCount() == 0 || s > m_raw->GetLastIndex())
        return 0.0;
    return m_raw->GetValue(c, s, 0.0);
}

double ScopeData::GetRecordedDuration() const {
    return m_raw->GetRecordedCount() ? GetSampleTime(m_raw->GetLastIndex()) : 0.0;
}

wxDateTime ScopeData::GetStartTime() const {
    if (m_raw->GetRecordedCount() == 0)
        return wxInvalidDateTime;
    return FileTimeToDateTime(m_raw->GetFirstStamp());
}

// Binary search for the first sample at or after t, then a choice of the nearer neighbour; a tie
// keeps the later one. With samples at 0, 0.1 and 0.2 s, t = 0.14 first finds 0.2 and then settles
// on 0.1. Sample times must not decrease.
int64_t ScopeData::FindSampleAtTime(double t) const {
    if (m_raw->GetCapacity() == 0 || m_raw->GetRecordedCount() == 0)
        return -1;
    const uint32_t first = m_raw->GetFirstIndex();
    const uint32_t last = m_raw->GetLastIndex();
    // Written as a negation so that a NaN time is rejected as well.
    if (!(t >= GetSampleTime(first) && t <= GetSampleTime(last)))
        return -1;
    uint32_t lo = first, hi = last;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (GetSampleTime(mid) >= t)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo > first && std::fabs(GetSampleTime(lo - 1) - t) < std::fabs(GetSampleTime(lo) - t))
        return lo - 1;
    return lo;
}

int64_t ScopeData::FindSampleAtStamp(uint64_t stamp) const {
    if (m_raw->GetCapacity() == 0 || m_raw->GetRecordedCount() == 0)
        return -1;
    const uint32_t first = m_raw->GetFirstIndex();
    const uint32_t last = m_raw->GetLastIndex();
    if (stamp < m_raw->GetStamp(first) || stamp > m_raw->GetStamp(last))
        return -1;
    uint32_t lo = first, hi = last;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (m_raw->GetStamp(mid) >= stamp)
            hi = mid;
        else
            lo = mid + 1;
    }
    // Both differences are unsigned and cannot wrap: the search leaves the previous stamp below
    // the wanted one and the found stamp not below it.
    if (lo > first && stamp - m_raw->GetStamp(lo - 1) < m_raw->GetStamp(lo) - stamp)
        return lo - 1;
    return lo;
}

// Searches the cached points, so the answer reflects the last Update. One channel's row is enough,
// since Update gives the valid channels the same x values.
int64_t ScopeData::FindPointAtX(int32_t x) const {
    const uint32_t c = m_valid.empty() ? 0 : m_valid.front();
    if (m_pointCount == 0 || c >= m_raw->GetChannelCount())
        return -1;
    const wxPoint* row = m_points + static_cast<size_t>(c) * m_capacity;
    if (x < GetTimeOriginX() || x > row[m_pointCount - 1].x)
        return -1;
    uint32_t lo = 0, hi = m_pointCount - 1;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (row[mid].x >= x)
            hi = mid;
        else
            lo = mid + 1;
    }
    // Widened to 64 bits because x values reach 1e9 either way and a difference could overflow 32
    // bits.
    if (lo > 0 && std::abs(int64_t(row[lo - 1].x) - x) < std::abs(int64_t(row[lo].x) - x))
        --lo;
    return int64_t(m_firstCached) + lo;
}

void ScopeData::DropSamplesAround(int64_t e, bool alsoE) {
    m_raw->DropBefore(static_cast<uint32_t>(e + (alsoE ? 1 : 0)));
}

void ScopeData::TrimToWindow() {
    if (m_raw->GetRecordedCount() == 0)
        return;
    const double tLast = GetSampleTime(m_raw->GetLastIndex());
    if (m_duration + kRollMargin > tLast)
        return;
    const int64_t e = FindSampleAtTime(tLast - m_duration);
    if (e < 0)
        return;
    DropSamplesAround(e, tLast - GetSampleTime(static_cast<uint32_t>(e)) > m_duration + kRollMargin);
}

void ScopeData::TrimToWindowNow() {
    if (m_raw->GetRecordedCount() == 0)
        return;
    const uint64_t now = mv::GetFileTimeNow();
    if (m_duration + kRollMargin > static_cast<double>(now - m_raw->GetFirstStamp()) * 1e-7)
        return;
    // If no sample arrived for longer than the window, this stamp lies after the last one, the
    // search returns -1 and the old samples stay.
    const int64_t e = FindSampleAtStamp(now - static_cast<uint64_t>(m_duration * 1e7));
    if (e < 0)
        return;
    const double age = static_cast<double>(now - m_raw->GetStamp(static_cast<uint32_t>(e))) * 1e-7;
    DropSamplesAround(e, age > m_duration + kRollMargin);
}

// Trims nothing itself; the next roll-mode trim uses the new length. Entering Stopped replaces the
// value with the recorded duration.
void ScopeData::SetDuration(double seconds) {
    m_duration = seconds;
    ++m_changes;
}

void ScopeData::SetSampleInterval(double seconds) {
    m_sampleInterval = seconds;
    ++m_changes;
}

void ScopeData::SetComment(const wxString& comment) {
    m_comment = comment;
    ++m_changes;
}

// Ignored once samples are recorded, so one recording is not transferred and trimmed under two
// modes.
void ScopeData::SetRollMode(bool on) {
    if (m_raw->GetRecordedCount() > 0)
        return;
    m_rollMode = on;
    ++m_changes;
}

}  // namespace mvx
