#pragma once
// What a test asks the stand-in to get wrong. The requests come from the
// environment variable KESTRO_DRIVESUPPORT_FAULTS and from the control file
// that KESTRO_DRIVESUPPORT_CONTROL names; the file is read again at every
// call, so a test changes the faults of a loaded library by rewriting it.
// Words are separated by blanks, commas or semicolons:
//   link            every drive call fails as on a broken line
//   link-at=<call>:<n>
//                   the line breaks at the n-th call of that name (n >= 1,
//                   counted from when this request appeared, over every
//                   copy and reload of the library) and stays broken, as
//                   with link, until the request goes or changes
//   init, enable    InitializeDriveSupport / EnableCommunication fail so
//   refuse-write    single and list writes are refused by the drive (its
//                   parameters are locked)
//   refuse-restore  the restore of factory settings is refused so
//   restart=<ms>    a reset drive restarts: it answers nothing for that
//                   long, as a broken line (also the reset after a restore)
//   slow=<ms>       every call but GetProgress takes that much longer
//   pace=<ms>       each entry of a parameter list takes that long
//   drives=<n>      only drives 1..n answer (1..63)
//   trip=<n>        drive n reports an error state until it is reset
//   busy=<n>        single reads of parameter n are refused as by a drive
//                   that is not ready
//   log=<path>      every call is appended to that file, one line each
#include <cstdint>
#include <string>

namespace dsim {

struct Faults {
    bool link = false;
    // link-at: the call's name and its number; none when the name is empty.
    std::string linkAtCall;
    int32_t linkAt = 0;
    bool init = false;
    bool enable = false;
    bool refuseWrite = false;
    bool refuseRestore = false;
    int32_t slowMs = 0;
    int32_t paceMs = 0;
    int32_t drives = 63;
    int32_t trip = 0;
    int32_t busyParameter = 0;
    int32_t restartMs = 0;
    std::string log;
};

// Parses the words of one source on top of what is there.
void ParseFaults(const std::string& text, Faults& faults);
Faults ReadFaults();

}  // namespace dsim
