#pragma once

#include <cstdint>

namespace mv {

// One (x, y) point record of a point list.
struct DoubleValuePair {
    double x = 0.0;
    double y = 0.0;
};

// Receives the points of a list one by one; returning false stops the walk.
class DoubleValuePairProcessor {
public:
    DoubleValuePairProcessor() = default;
    virtual ~DoubleValuePairProcessor() = default;
    virtual bool Process(uint32_t index, uint32_t count, const DoubleValuePair& point) = 0;
};

}  // namespace mv
