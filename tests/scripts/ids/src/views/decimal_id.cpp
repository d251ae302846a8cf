// Returns 0x2016E written in decimal: 2 * 65536 + 366 = 131438.
uint32_t Id() { return 131438; }
