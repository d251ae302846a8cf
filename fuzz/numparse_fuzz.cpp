// fuzz-libs: core
#include "core/cstrtools.h"
#include "core/numberparse.h"
#include "core/timeparse.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Consumed counts must stay inside the text, whatever it holds.
template <typename R>
void CheckInside(const R& r, size_t length) {
    if (r.consumed < 0 || static_cast<size_t>(r.consumed) > length)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Narrow text: the bytes up to the first NUL. Wide text: 16-bit units,
    // so that characters beyond ASCII reach the parsers too.
    const std::string narrow(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    std::wstring wide;
    for (size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    const std::wstring cut(wide.c_str());  // up to the first NUL, as the C form sees it

    for (uint32_t options = 0; options < 16; ++options)
        CheckInside(mv::ParseDoubleWithOptions(wide, 0.0, options), cut.size());
    for (int radix : {0, 2, 8, 10, 16, 36})
        CheckInside(mv::ParseInt64(wide, radix, 0), cut.size());
    CheckInside(mv::ParseUInt64(wide, 10, 0), cut.size());
    for (int style : {0, 1, 2}) {
        const mv::RadixMarkerList markers(style);
        CheckInside(mv::ParseInt64WithMarkers(wide, markers, 16, 0), cut.size());
        CheckInside(mv::ParseUInt64WithMarkers(wide, markers, 0), cut.size());
    }
    wchar_t sep = 0;
    int length = 0;
    mv::ClassifyNumberText(wide, sep, length);
    char nsep = 0;
    const char* end = nullptr;
    mv::ClassifyNumberText(narrow.c_str(), nsep, &end);
    CheckInside(mv::ParseTimeOfDay(cut.c_str(), 0.0), cut.size());
    CheckInside(mv::ParseDateTime(cut.c_str(), 0.0), cut.size());
    CheckInside(mv::ParseDaysAndTime(cut.c_str(), 0.0), cut.size());
    CheckInside(mv::ParseTimeOfDay(narrow.c_str(), 0.0), narrow.size());
    CheckInside(mv::ParseDateTime(narrow.c_str(), 0.0), narrow.size());
    CheckInside(mv::ParseDaysAndTime(narrow.c_str(), 0.0), narrow.size());

    // The text tools on small buffers, so that every bound is met.
    char key[8], value[8], field[mv::kFieldSize];
    mv::SplitKeyValue('=', narrow.c_str(), key, sizeof key, value, sizeof value);
    for (const char* p = narrow.c_str(); p && *p; p = mv::SkipPastSeparator(p))
        mv::NextField(field, p);
    uint8_t bytes[4];
    mv::ParseHexBytes(sizeof bytes, bytes, narrow.c_str());
    char small[5] = "ab";
    mv::AppendBounded(small, sizeof small, narrow.c_str());
    std::string copy = narrow;
    mv::Trim(copy.data());
    return 0;
}
