#pragma once
// Radix markers of integer texts: "0x1F", "1Fh", "#b101". A marker precedes
// (prefix) or follows (suffix) the digits and is matched without regard to
// letter case.

#include <cstdint>
#include <vector>

namespace mv {

class RadixMarker {
public:
    enum Position { Prefix = 0, Suffix = 1 };
    static constexpr int kMaxLength = 15;

    RadixMarker() = default;  // the empty marker
    // An empty text or one longer than kMaxLength gives the empty marker.
    RadixMarker(const wchar_t* text, int radix, int position);
    // A zero character gives the empty marker.
    RadixMarker(wchar_t c, int radix, int position);
    // A zero first character gives the empty marker, a zero second one a
    // one-character marker.
    RadixMarker(wchar_t c1, wchar_t c2, int radix, int position);

    // Marker length when text starts with the marker, else 0.
    int MatchAt(const wchar_t* text) const;
    int Radix() const { return radix_; }
    int Length() const { return length_; }
    bool IsPrefix() const { return position_ == Prefix; }
    bool IsSuffix() const { return position_ == Suffix; }
    bool HasRadix() const { return radix_ != 0; }

private:
    void Assign(const wchar_t* text, int length, int radix, int position);

    wchar_t text_[kMaxLength + 1] = {};
    int length_ = 0;
    int radix_ = 0;
    int position_ = Prefix;
};

class RadixMarkerList {
public:
    // Style 0: "0X" "0H" "0O" "0B" prefixes; 1: "X" "H" "O" "B" suffixes;
    // 2: "#X" "#H" "#O" "#B" prefixes (radix 16, 16, 8, 2); other: none.
    explicit RadixMarkerList(int style = -1);
    RadixMarkerList(const wchar_t* text, int radix, int position);
    RadixMarkerList(wchar_t c, int radix, int position);
    RadixMarkerList(wchar_t c1, wchar_t c2, int radix, int position);

    void Append(const RadixMarkerList& other);
    const std::vector<RadixMarker>& Markers() const { return markers_; }

    // Radix of the first prefix marker that starts text (its length in
    // *length), else 10 and 0.
    int FindPrefix(const wchar_t* text, int* length) const;
    // Radix of the suffix marker behind the longest run of its digits at
    // the start of text, else 10 with both counts 0.
    int FindSuffix(const wchar_t* text, int* digitCount, int* markerLength) const;

private:
    std::vector<RadixMarker> markers_;
};

}  // namespace mv
