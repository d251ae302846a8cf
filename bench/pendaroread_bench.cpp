// The second family's full read through the "Data Transfer" dialog against
// the stand-in drive-support library, per library call. cycle_us: the time
// from the first value reply to the last (the dialog's and the document's
// handling included) over the calls between them, what one call costs the
// program and the library together. library_us: the same calls made
// straight through the library binding on a port of their own, without
// thread, queues, dialog or document. own_us, the difference, is the
// program's own time per call; the goal is 20 us at most, so that a real
// library's time dominates. read_ms is the whole dialog, shown and closed.
// Argument: the drive, 1 (variant A) or 2 (variant B). Needs an X display
// (scripts/with-x).
// bench-libs: pendaro views controls

#include "benchtoolkit.h"
#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/shellservices.h"
#include "files/languagetexts.h"
#include "gui/menuhelpers.h"
#include "pendaro/drivesupportwrapper.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendarodocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendaroregistration.h"
#include "pendaro/pendaroreplyevents.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// When the first and the last value reply of a read were handled.
class ValueReplies : public wxEventFilter {
public:
    ValueReplies() { wxEvtHandler::AddFilter(this); }
    ~ValueReplies() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == EVT_PENDARO_VALUE &&
            static_cast<PendaroValueWxEvent&>(event).GetId32() != SPF::Id::kEndMarker) {
            last = Clock::now();
            if (count++ == 0)
                first = last;
        }
        return Event_Skip;
    }
    size_t count = 0;
    Clock::time_point first, last;
};

bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return true;
}

// The library calls the read of these keys makes, one each, straight
// through the binding: the stand-in's own time.
double LibraryMs(Pendaro::DriveSupportWrapper& wrapper, int32_t drive, int32_t driveId,
                 const std::vector<uint32_t>& keys) {
    const int32_t kind = Pendaro::IsDriveTypeA(driveId) ? 2 : 1;
    uint8_t buffer[Pendaro::kValueBufferSize];
    const auto t0 = Clock::now();
    for (uint32_t key : keys) {
        switch (SPF::GroupOf(key)) {
        case SPF::Group::kParameter:
        case SPF::Group::kFloatValue: {
            int32_t a = 0, b = 0, c = 0;
            if (Pendaro::IsDriveTypeA(driveId))
                Pendaro::GetParameterAddressA(key, a, b, c);
            else
                Pendaro::GetParameterAddressB(key, a, b, c);
            wrapper.ReadSingleParameterFromDrive(drive, a, b, c, buffer);
            break;
        }
        case SPF::Group::kIdentification: wrapper.ReadDriveInfo(drive, kind, buffer); break;
        case SPF::Group::kWordValue: wrapper.ReadDriveStatus(drive, kind, buffer); break;
        case Pendaro::Id::kVariablesGroup: wrapper.ReadDriveVariables(drive, kind, buffer); break;
        case SPF::Group::kState: {
            int32_t id = 0;
            if (key == Pendaro::Id::kDriveId)
                wrapper.ReadDriveID(drive, id);
            break;
        }
        default: break;
        }
    }
    return Ms(Clock::now() - t0);
}

void BM_SecondFamilyReadPerLibraryCall(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    mvx::SendUpdateUiOnlyWhereAsked();
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto bin = exe.parent_path().parent_path() / "bin";
    // The stand-in keeps its drives' values in the cache folder.
    const auto cache = std::filesystem::temp_directory_path() / ("kestro-pendaroread-" + std::to_string(getpid()));
    std::filesystem::create_directories(cache);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    mvx::SetResourcesDirOverride((bin / "resources").string());
    if (!Pendaro::SetDriveSupportFile(wxFileName((bin / "DriveSupportWrapper.so").string()))) {
        state.SkipWithError("the drive-support library cannot be set");
        return;
    }
    RegisterSecondFamily();
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    const int32_t drive = static_cast<int32_t>(state.range(0));
    {
        PendaroDeviceDocument document;
        if (!document.OnOpenDocument(wxString::Format(L"serial.drivesupport:COM11[%d]", drive)) ||
            !WaitFor([&] { return document.GetState() == InverterDocument::StateReading; }, 20000)) {
            state.SkipWithError("the drive was not identified");
            return;
        }
        mvx::IdList ids;
        document.GetIdsToRead(ids);
        std::vector<uint32_t> keys;
        for (uint32_t id : ids)
            if (std::find(keys.begin(), keys.end(), id) == keys.end())
                keys.push_back(id);

        Pendaro::DriveSupportWrapper bare;
        int32_t driveId = -1;
        if (bare.Open(L"COM12", false) != 0 || bare.ReadDriveID(drive, driveId) != 0) {
            state.SkipWithError("no bare link to the stand-in");
            return;
        }
        std::vector<double> readMs, cycleUs, libraryUs, ownUs;
        for (auto _ : state) {
            ValueReplies replies;
            const auto t0 = Clock::now();
            const int result = RunPendaroReadDialog(nullptr, &document);
            const auto t1 = Clock::now();
            if (result != wxID_OK || replies.count < 2) {
                state.SkipWithError("the read did not go through");
                return;
            }
            const double calls = static_cast<double>(keys.size());
            readMs.push_back(Ms(t1 - t0));
            cycleUs.push_back(Ms(replies.last - replies.first) * 1000.0 / (calls - 1));
            libraryUs.push_back(LibraryMs(bare, drive, driveId, keys) * 1000.0 / calls);
            ownUs.push_back(cycleUs.back() - libraryUs.back());
            // The end marker, posted after the dialog.
            wxTheApp->ProcessPendingEvents();
        }
        state.counters["calls"] = static_cast<double>(keys.size());
        state.counters["read_ms"] = Median(readMs);
        state.counters["cycle_us"] = Median(cycleUs);
        state.counters["library_us"] = Median(libraryUs);
        state.counters["own_us"] = Median(ownUs);
        state.counters["own_us_min"] = *std::min_element(ownUs.begin(), ownUs.end());
        state.counters["own_us_max"] = *std::max_element(ownUs.begin(), ownUs.end());
        document.Modify(false);
    }
    wxTheApp->ProcessPendingEvents();
    std::filesystem::remove_all(cache);
}
BENCHMARK(BM_SecondFamilyReadPerLibraryCall)
    ->ArgName("drive")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(11);

}  // namespace
