// Leaves the group to Parameter, which makes 0x2016E from index 0x16E.
uint32_t Id() { return SPF::Parameter(0x16E); }
