// A drive of the main family for trying the program without hardware:
// answers SPF requests on a TCP port or a pseudo-terminal until stdin ends.
// It identifies as a small MC/PC drive and answers every value read.
//
//   kestro-drivepeer --tcp [port]      listen on 127.0.0.1
//   kestro-drivepeer --pty             print the device to point COMn at
//   --pass PHRASE                      log-in pass phrase (default QUINTA)
//   --table N=HEXBYTES                 contents of table N
//   --address A                        listen on this loopback address
//   --two-processors                   a drive of board type 2, with its
//                                      lookup table and pulse map
//   --bootloader                       restarts into a boot loader that takes
//                                      firmware and then reports a version one
//                                      step up (the summary when stdin ends)
//   --selfcom[=fail|=pause]            released at rest, it measures its
//                                      motor when told to start; fail: the
//                                      run fails (error 25); pause: it asks
//                                      to confirm half way, which only a
//                                      drive with --two-processors does
//   --silent-after N[:MS]              answers N requests, then falls silent
//                                      (for MS milliseconds, else for good)
//   --drop-after N[:MS]                the same with its line dropped: over
//                                      TCP the connection closes and
//                                      connects are refused meanwhile
//   --garbage-after N[:MS]             the same, but it goes on answering,
//                                      every answer with a wrong checksum
//   --truncated-after N[:MS]           the same with every answer cut
//                                      short after half its bytes
//
// Lines on stdin while it runs: "silent", "drop", "garbage" and
// "truncated" lose the drive at once that way, "back" brings it back.

#include "tools/drivepeer.h"
#include "tools/drivetables.h"
#include "tools/peerbootloader.h"
#include "tools/peerselfcom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

bool ParseHex(const std::string& text, drivepeer::Bytes& out) {
    if (text.size() % 2) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        std::string pair = text.substr(i, 2);
        unsigned long v = std::strtoul(pair.c_str(), &end, 16);
        if (*end) return false;
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kestro-drivepeer (--tcp [port] | --pty) [--pass PHRASE] [--table N=HEXBYTES]... "
                 "[--address A] [--two-processors] [--bootloader] [--selfcom[=fail|=pause]] "
                 "[--silent-after N[:MS] | --drop-after N[:MS] | --garbage-after N[:MS] | --truncated-after N[:MS]]\n");
    return 2;
}

// The ways to lose the drive, by the word of the option and of stdin.
const std::pair<const char*, drivepeer::Outage> kOutages[] = {
    {"silent", drivepeer::Outage::Silent},
    {"drop", drivepeer::Outage::DroppedLine},
    {"garbage", drivepeer::Outage::Garbled},
    {"truncated", drivepeer::Outage::Truncated},
};

bool OutageNamed(const std::string& word, drivepeer::Outage& kind) {
    for (const auto& [name, outage] : kOutages)
        if (word == name) {
            kind = outage;
            return true;
        }
    return false;
}

// "N" or "N:MS": the answers before the outage and its length (-1: for
// good).
bool ParseOutage(const std::string& text, size_t& answers, int& durationMs) {
    const size_t colon = text.find(':');
    const std::string count = text.substr(0, colon);
    char* end = nullptr;
    const unsigned long n = std::strtoul(count.c_str(), &end, 10);
    if (count.empty() || *end || count[0] == '-') return false;
    answers = n;
    durationMs = -1;
    if (colon == std::string::npos) return true;
    const std::string length = text.substr(colon + 1);
    const unsigned long ms = std::strtoul(length.c_str(), &end, 10);
    if (length.empty() || *end || length[0] == '-' || ms > 24ul * 3600 * 1000) return false;
    durationMs = static_cast<int>(ms);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool tcp = false, pty = false, twoProcessors = false, bootLoader = false, selfCom = false;
    drivepeer::SelfCommissioningRun selfComRun;
    std::string address = "127.0.0.1";
    unsigned long port = 0;
    std::string pass;
    std::vector<std::pair<uint16_t, drivepeer::Bytes>> tables;
    bool outage = false;
    drivepeer::Outage outageKind = drivepeer::Outage::Silent;
    size_t outageAfter = 0;
    int outageMs = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--tcp") {
            tcp = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                char* end = nullptr;
                port = std::strtoul(argv[++i], &end, 10);
                if (*end || port > 65535) return Usage();
            }
        } else if (arg == "--pty") {
            pty = true;
        } else if (arg == "--address" && i + 1 < argc) {
            address = argv[++i];
        } else if (arg == "--two-processors") {
            twoProcessors = true;
        } else if (arg == "--bootloader") {
            bootLoader = true;
        } else if (arg == "--selfcom" || arg == "--selfcom=fail" || arg == "--selfcom=pause") {
            selfCom = true;
            selfComRun.measuringMs = 4000;
            selfComRun.succeeds = arg != "--selfcom=fail";
            if (arg == "--selfcom=pause")
                selfComRun.confirmationAfterMs = 1500;
        } else if (arg.size() > 8 && arg.compare(0, 2, "--") == 0 && arg.compare(arg.size() - 6, 6, "-after") == 0 &&
                   OutageNamed(arg.substr(2, arg.size() - 8), outageKind) && i + 1 < argc && !outage) {
            outage = true;
            if (!ParseOutage(argv[++i], outageAfter, outageMs)) return Usage();
        } else if (arg == "--pass" && i + 1 < argc) {
            pass = argv[++i];
        } else if (arg == "--table" && i + 1 < argc) {
            std::string spec = argv[++i];
            size_t eq = spec.find('=');
            drivepeer::Bytes bytes;
            char* end = nullptr;
            // The number's text outlives the parse: `end` points into it.
            const std::string number = spec.substr(0, eq);
            unsigned long index = std::strtoul(number.c_str(), &end, 10);
            if (eq == std::string::npos || *end || index > 65535 || !ParseHex(spec.substr(eq + 1), bytes) ||
                bytes.size() > 251)
                return Usage();
            tables.emplace_back(static_cast<uint16_t>(index), bytes);
        } else {
            return Usage();
        }
    }
    if (tcp == pty) return Usage();
    // The program asks a single-processor drive for no confirmation: one
    // that waited for it would measure for ever.
    if (selfComRun.confirmationAfterMs >= 0 && !twoProcessors) {
        std::fprintf(stderr, "kestro-drivepeer: --selfcom=pause needs --two-processors: a single-processor drive "
                             "is never asked to confirm\n");
        return 2;
    }
    auto peer = tcp ? drivepeer::Peer::StartTcp(static_cast<uint16_t>(port), address) : drivepeer::Peer::StartPty();
    if (!peer) {
        std::perror("kestro-drivepeer");
        return 1;
    }
    drivepeer::DriveDescription drive = twoProcessors ? drivepeer::TwoProcessorDrive() : drivepeer::SmallestDrive();
    drivepeer::InstallDrive(*peer, drive);
    drivepeer::InstallValueData(*peer, drive);
    if (selfCom) {
        drivepeer::InstallSelfCommissioning(*peer, selfComRun);
        drivepeer::ReleaseAtRest(*peer);
    }
    peer->WithState([&](drivepeer::DriveState& s) {
        if (!pass.empty()) s.passPhrase = pass;
        for (auto& [index, bytes] : tables) s.tables[index] = bytes;
    });
    std::shared_ptr<drivepeer::BootLoader> loader;
    if (bootLoader) {
        drivepeer::BootLoaderFaults behaviour;
        behaviour.newerAfterUpdate = true;
        loader = drivepeer::InstallBootLoader(*peer, behaviour);
    }
    if (tcp)
        std::printf("listening on %s:%u\n", address.c_str(), peer->Port());
    else
        std::printf("drive on %s (for example KESTRO_COM7=%s)\n", peer->SlavePath().c_str(), peer->SlavePath().c_str());
    std::fflush(stdout);
    if (outage) peer->ScheduleOutage(outageKind, outageAfter, outageMs);
    std::string line;
    while (std::getline(std::cin, line)) {
        drivepeer::Outage kind;
        if (OutageNamed(line, kind)) {
            peer->ScheduleOutage(kind, 0);
            std::printf("drive lost (%s)\n", line.c_str());
        } else if (line == "back") {
            peer->EndOutage();
            std::printf("drive back\n");
        } else {
            continue;
        }
        std::fflush(stdout);
    }
    if (loader) {
        const char* modes[] = {"normal operation", "boot loader", "programming"};
        std::printf("drive in %s; %zu flash pages written, %zu bytes; commands:",
                    modes[static_cast<int>(loader->GetMode())], loader->Writes().size(), loader->Flash().size());
        for (uint8_t code : loader->Commands()) std::printf(" 0x%02X", code);
        std::printf("\n");
    }
    return 0;
}
