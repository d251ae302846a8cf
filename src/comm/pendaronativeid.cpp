#include "comm/pendaronativeid.h"

namespace Pendaro {

namespace {
constexpr uint32_t kParameterCount = 4000;
}  // namespace

uint32_t MakeNativeId(uint32_t group, uint32_t index) {
    if (group == SPF::Group::kParameter)
        return index < kParameterCount ? (SPF::Group::kParameter << 16) + index : 0;
    return group << 16 | index;
}

}  // namespace Pendaro
