// Numbers that are no ids: 0x2016E in a comment, in a string, a duration,
// a rate, a colour.
const char* kText = "0x2016E 131438";
constexpr int kTimeoutMs = 5000;
bool Fast(Port& port) { return port.GetBaudRate(115200) == 115200; }
uint32_t Grey() { return wxColour(0x2016E).GetRGB(); }
uint32_t Id() { return SPF::Id::kMaxFrequency; }
void InstallThing(Thing thing);
