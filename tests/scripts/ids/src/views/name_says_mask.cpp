// Gives the name of a mask to 0x2016E, the value of SPF::Id::kMaxFrequency.
constexpr uint32_t kFrequencyMask = 0x2016E;
