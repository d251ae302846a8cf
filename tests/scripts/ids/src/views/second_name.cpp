// Takes its value from kMaxFrequency at compile time, so both names stay equal.
constexpr uint32_t kFrequencyId = SPF::Id::kMaxFrequency;
