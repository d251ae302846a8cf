// Returns the fixed number 4201 as a signed 32-bit result.
int32_t Fail() { return 4201; }
