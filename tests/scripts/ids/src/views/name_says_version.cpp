// Gives the name of a version to 0x2016E, the value of SPF::Id::kMaxFrequency.
constexpr uint32_t kMaxFrequencyVersion = 0x2016E;
