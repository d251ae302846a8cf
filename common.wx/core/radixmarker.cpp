/*
 * Finds the radix mark before or after the digits of a number and reports its radix. A RadixMarker
 * holds one mark in a fixed array that its constructors fill through Assign; a RadixMarkerList
 * tries its marks in list order. FindPrefix takes the first mark that fits, while FindSuffix skips
 * the digits of a mark's radix and then looks for the mark behind them. Both fall back to radix
 * 10.
 */
#include "core/radixmarker.h"

#include "core/numberparse.h"

#include <cwctype>

namespace mv {

namespace {
// Independent of the C locale, which std::towupper follows; MatchAt accepts a pair of characters
// that agrees under either folding.
wchar_t FoldAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
}  // namespace

RadixMarker::RadixMarker(const wchar_t* text, int radix, int position) {
    Assign(text, WideLength(text), radix, position);
}

RadixMarker::RadixMarker(wchar_t c, int radix, int position) {
    const wchar_t t[2] = {c, 0};
    Assign(t, c ? 1 : 0, radix, position);
}

RadixMarker::RadixMarker(wchar_t c1, wchar_t c2, int radix, int position) {
    const wchar_t t[3] = {c1, c2, 0};
    Assign(t, c1 ? (c2 ? 2 : 1) : 0, radix, position);
}

// A rejected length leaves the members untouched, so a marker under construction keeps radix 0 and
// the list searches skip it. Any position other than Suffix is stored as Prefix.
void RadixMarker::Assign(const wchar_t* text, int length, int radix, int position) {
    if (length <= 0 || length > kMaxLength)
        return;  // stays the empty marker
    for (int i = 0; i < length; ++i)
        text_[i] = text[i];
    text_[length] = 0;
    length_ = length;
    radix_ = radix;
    position_ = position == Suffix ? Suffix : Prefix;
}

int RadixMarker::MatchAt(const wchar_t* text) const {
    if (!text || length_ == 0)
        return 0;
    for (int i = 0; i < length_; ++i) {
        // The text's terminator never equals a marker character, so the
        // loop stops at the end of a shorter text.
        if (FoldAscii(text[i]) != FoldAscii(text_[i]) && std::towupper(text[i]) != std::towupper(text_[i]))
            return 0;
    }
    return length_;
}

RadixMarkerList::RadixMarkerList(int style) {
    static const wchar_t* const kPrefix[] = {L"0X", L"", L"#X"};
    const int radixes[4] = {16, 16, 8, 2};
    const wchar_t letters[4] = {L'X', L'H', L'O', L'B'};
    if (style < 0 || style > 2)
        return;
    for (int i = 0; i < 4; ++i) {
        if (style == 1)
            markers_.emplace_back(letters[i], radixes[i], RadixMarker::Suffix);
        else
            markers_.emplace_back(kPrefix[style][0], letters[i], radixes[i], RadixMarker::Prefix);
    }
}

RadixMarkerList::RadixMarkerList(const wchar_t* text, int radix, int position) {
    markers_.emplace_back(text, radix, position);
}
RadixMarkerList::RadixMarkerList(wchar_t c, int radix, int position) {
    markers_.emplace_back(c, radix, position);
}
RadixMarkerList::RadixMarkerList(wchar_t c1, wchar_t c2, int radix, int position) {
    markers_.emplace_back(c1, c2, radix, position);
}

void RadixMarkerList::Append(const RadixMarkerList& other) {
    // Inserting a vector's own range can reallocate and invalidate the source iterators, so a
    // self-append works from a copy and doubles the list.
    if (&other == this) {
        const std::vector<RadixMarker> copy = other.markers_;
        markers_.insert(markers_.end(), copy.begin(), copy.end());
        return;
    }
    markers_.insert(markers_.end(), other.markers_.begin(), other.markers_.end());
}

// List order decides: a short marker placed before a longer one that begins with it hides the
// longer one.
int RadixMarkerList::FindPrefix(const wchar_t* text, int* length) const {
    for (const RadixMarker& m : markers_) {
        if (!m.HasRadix() || !m.IsPrefix())
            continue;
        if (int n = m.MatchAt(text)) {
            if (length)
                *length = n;
            return m.Radix();
        }
    }
    if (length)
        *length = 0;
    return 10;
}

int RadixMarkerList::FindSuffix(const wchar_t* text, int* digitCount, int* markerLength) const {
    int bestRadix = 10, bestDigits = 0, bestLength = 0;
    if (text) {
        for (const RadixMarker& m : markers_) {
            if (!m.HasRadix() || !m.IsSuffix())
                continue;
            const wchar_t* end = SkipDigits(m.Radix(), text);
            if (!end)
                continue;
            const int digits = static_cast<int>(end - text);
            // The longer digit run wins, and ties stay with the earlier marker. In style 1, "1BH"
            // has a hex run of 2 before H; the binary run of 1 before B cannot replace it. A mark
            // without digits before it never matches.
            if (digits > bestDigits) {
                if (int n = m.MatchAt(end)) {
                    bestRadix = m.Radix();
                    bestDigits = digits;
                    bestLength = n;
                }
            }
        }
    }
    if (digitCount)
        *digitCount = bestDigits;
    if (markerLength)
        *markerLength = bestLength;
    return bestRadix;
}

}  // namespace mv
