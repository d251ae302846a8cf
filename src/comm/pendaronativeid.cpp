#include "comm/pendaronativeid.h"

namespace Pendaro {

namespace {
constexpr uint32_t kParameterGroup = 2;
constexpr uint32_t kParameterCount = 4000;
}  // namespace

uint32_t MakeNativeId(uint32_t group, uint32_t index) {
    if (group == kParameterGroup)
        return index < kParameterCount ? (kParameterGroup << 16) + index : 0;
    return group << 16 | index;
}

}  // namespace Pendaro
