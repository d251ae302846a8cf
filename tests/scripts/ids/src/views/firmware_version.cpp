// Counts a version as new from 0x1001E on, that value included.
bool IsNew(int32_t version) { return version >= 0x1001E; }
