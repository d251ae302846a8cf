/*
 * Turns the words a test writes into a Faults record that starts from the defaults on each read.
 * ReadFaults passes the environment text and then the control file through ParseFaults, which
 * splits them into words and passes over unknown keys. Both sources fill the same record, so a
 * later value replaces an earlier one, while a flag once set stays set.
 */
#include "drivesupport/faults.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dsim {

namespace {

constexpr int32_t kMaxDrives = 63;
constexpr int32_t kMaxParameter = 4000;
// A slow call stays well inside the program's own waits.
constexpr int32_t kMaxDelayMs = 10000;
constexpr int32_t kMaxCallNumber = 1000000;

int32_t Number(const std::string& text, int32_t low, int32_t high) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // An empty text also leaves end at the terminator, so it needs its own test; "12ms" gives low,
    // not 12.
    if (text.empty() || *end != '\0')
        return low;
    // The comparison is made on the long, before narrowing: slow=99999 becomes 10000.
    return value < low ? low : value > high ? high : static_cast<int32_t>(value);
}

}  // namespace

void ParseFaults(const std::string& text, Faults& faults) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',' || c == ';')
            c = ' ';
    std::istringstream words(spaced);
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        // Without '=', eq is npos and substr takes the whole word as the key.
        const std::string key = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
        if (key == "link")
            faults.link = true;
        else if (key == "link-at") {
            // "ReadDriveID:3" splits into the name ReadDriveID and the number 3.
            const size_t colon = value.rfind(':');
            const int32_t at = colon == std::string::npos ? 0 : Number(value.substr(colon + 1), 0, kMaxCallNumber);
            // Without a name or a number of at least 1 it asks for nothing.
            faults.linkAtCall = at > 0 ? value.substr(0, colon) : std::string();
            // ":3" has a number but no name, so the number is dropped too.
            faults.linkAt = faults.linkAtCall.empty() ? 0 : at;
        }
        else if (key == "init")
            faults.init = true;
        else if (key == "enable")
            faults.enable = true;
        else if (key == "refuse-write")
            faults.refuseWrite = true;
        else if (key == "refuse-restore")
            faults.refuseRestore = true;
        else if (key == "slow")
            faults.slowMs = Number(value, 0, kMaxDelayMs);
        else if (key == "pace")
            faults.paceMs = Number(value, 0, kMaxDelayMs);
        else if (key == "drives")
            faults.drives = Number(value, 0, kMaxDrives);
        else if (key == "trip")
            faults.trip = Number(value, 0, kMaxDrives);
        else if (key == "busy")
            faults.busyParameter = Number(value, 0, kMaxParameter);
        else if (key == "restart")
            faults.restartMs = Number(value, 0, kMaxDelayMs);
        else if (key == "log")
            faults.log = value;
    }
}

Faults ReadFaults() {
    Faults faults;
    if (const char* env = std::getenv("KESTRO_DRIVESUPPORT_FAULTS"))
        ParseFaults(env, faults);
    if (const char* control = std::getenv("KESTRO_DRIVESUPPORT_CONTROL")) {
        std::ifstream file(control);
        // A control file that cannot be opened leaves the environment's faults in force.
        if (file) {
            std::stringstream text;
            text << file.rdbuf();
            ParseFaults(text.str(), faults);
        }
    }
    return faults;
}

}  // namespace dsim
