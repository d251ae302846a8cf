// Composes 0x2016E from group 2 and index 366, which is 0x16E.
uint32_t Id() { return SPF::ComposeNativeId(SPF::Group::kParameter, 366); }
