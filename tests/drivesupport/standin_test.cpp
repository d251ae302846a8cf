// The stand-in library as the program meets it: loaded from a file, its
// entry points bound by name, its faults asked for through the control file.
#include "drivesupport/drivesupportapi.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Result codes the tests expect. kLinkError stands for a failed open as well as a line lost later;
// kNotReady answers calls made after a failed open, and reads of a parameter that is kept busy.
constexpr int32_t kLinkError = 9;
constexpr int32_t kTripped = 80;
constexpr int32_t kLocked = 84;
constexpr int32_t kNoDrive = 3;
constexpr int32_t kNotReady = 11;

// Widens byte by byte, which is right for ASCII text only; the port names used here are ASCII.
std::vector<uint16_t> Units(const std::string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

// One fresh image of the library: a copy of its own in a folder of the
// test, since the loader hands back the loaded image for a file it knows.
class Library {
public:
    // The folder must not hold a copy yet, since copy_file throws when the target exists; hence
    // one NewDir() per image. RTLD_LOCAL keeps the equal symbol names of several loaded images
    // apart.
    explicit Library(const std::string& dir) {
        const std::string path = dir + "/DriveSupportWrapper.so";
        std::filesystem::copy_file(KESTRO_BIN_DIR "/DriveSupportWrapper.so", path);
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // Unloading invalidates the function pointers an Api took from this image, so the Library has
    // to be declared before its Api and outlive it.
    ~Library() {
        if (m_handle)
            ::dlclose(m_handle);
    }
    bool IsLoaded() const { return m_handle != nullptr; }
    template <typename F>
    F* Get(const char* name) const {
        // The cast is unchecked: F has to be the function type that belongs to name. A name the
        // library does not export gives null.
        return reinterpret_cast<F*>(::dlsym(m_handle, name));
    }

private:
    void* m_handle = nullptr;
};

// Bound entry points of one image.
struct Api {
    explicit Api(const Library& lib) : lib(lib) {}
    // Has to stay ahead of the function pointers: their initialisers call lib.Get, and members are
    // initialised in order of declaration.
    const Library& lib;
    // The header supplies just the type here. decltype does not evaluate its operand, so the test
    // needs no link to the library, and remove_pointer turns the pointer type into the function
    // type that Get expects.
    decltype(&::InitializeDriveSupport) Initialize = lib.Get<std::remove_pointer_t<decltype(&::InitializeDriveSupport)>>("InitializeDriveSupport");
    decltype(&::EnableCommunication) Enable = lib.Get<std::remove_pointer_t<decltype(&::EnableCommunication)>>("EnableCommunication");
    decltype(&::ReadDriveID) ReadId = lib.Get<std::remove_pointer_t<decltype(&::ReadDriveID)>>("ReadDriveID");
    decltype(&::ReadDriveSerialNumber) ReadSerial =
        lib.Get<std::remove_pointer_t<decltype(&::ReadDriveSerialNumber)>>("ReadDriveSerialNumber");
    decltype(&::ReadDriveStatus) ReadStatus = lib.Get<std::remove_pointer_t<decltype(&::ReadDriveStatus)>>("ReadDriveStatus");
    decltype(&::ReadParameterListFromDrive) ReadList =
        lib.Get<std::remove_pointer_t<decltype(&::ReadParameterListFromDrive)>>("ReadParameterListFromDrive");
    decltype(&::ReadSingleParameterFromDrive) ReadSingle =
        lib.Get<std::remove_pointer_t<decltype(&::ReadSingleParameterFromDrive)>>("ReadSingleParameterFromDrive");
    decltype(&::WriteSingleParameterToDrive) WriteSingle =
        lib.Get<std::remove_pointer_t<decltype(&::WriteSingleParameterToDrive)>>("WriteSingleParameterToDrive");
    decltype(&::RestoreDefaultParamSet) Restore =
        lib.Get<std::remove_pointer_t<decltype(&::RestoreDefaultParamSet)>>("RestoreDefaultParamSet");
    decltype(&::RunDrive) Run = lib.Get<std::remove_pointer_t<decltype(&::RunDrive)>>("RunDrive");
    decltype(&::SetDriveSpeedRef) SetSpeed = lib.Get<std::remove_pointer_t<decltype(&::SetDriveSpeedRef)>>("SetDriveSpeedRef");
    decltype(&::ResetDrive) Reset = lib.Get<std::remove_pointer_t<decltype(&::ResetDrive)>>("ResetDrive");

    // Enable runs only after Initialize succeeded, so the result is the code of the first step
    // that failed, or 0. The name is passed with its length and without a terminator.
    int32_t Open(const std::string& port) {
        const std::vector<uint16_t> units = Units(port);
        const int32_t result = Initialize(units.data(), static_cast<int32_t>(units.size()), 0);
        return result != 0 ? result : Enable();
    }
    std::string Serial(int32_t drive) {
        std::string serial;
        // A lambda without captures converts to a plain function pointer, so the string travels
        // through the context argument. The result code is dropped; if the callback is not called,
        // the serial comes back empty.
        ReadSerial(
            drive, 0,
            [](void* context, const uint16_t* text, int32_t count) {
                static_cast<std::string*>(context)->assign(text, text + count);
            },
            &serial);
        return serial;
    }
    // The callback appends each pair as it is delivered, so the vector keeps the library's order.
    // Pass result to tell a failed read from a short list.
    std::vector<std::pair<int32_t, int32_t>> List(int32_t drive, int32_t* result = nullptr) {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        const int32_t r = ReadList(
            drive, 0,
            [](void* context, int32_t first, int32_t second) {
                static_cast<std::vector<std::pair<int32_t, int32_t>>*>(context)->push_back({first, second});
            },
            &pairs);
        if (result)
            *result = r;
        return pairs;
    }
    // Gives -1 for a failed read, which looks the same as a stored -1.
    int32_t Value(int32_t drive, int32_t a, int32_t b) {
        uint8_t buffer[DRIVESUPPORT_VALUE_SIZE] = {};
        if (ReadSingle(drive, a, b, 0, buffer, sizeof buffer) != 0)
            return -1;
        // Least significant byte first: 321 arrives as 0x41, 0x01, 0, 0, and 65 + 256 gives 321.
        // The top byte is made unsigned before the shift so that it cannot overflow a signed int.
        return static_cast<int32_t>(buffer[0] | buffer[1] << 8 | buffer[2] << 16 | uint32_t(buffer[3]) << 24);
    }
};

class StandIn : public ::testing::Test {
protected:
    // The variable is set before a test loads its first image. The control file lies in the home
    // folder rather than in the test's own, so requests left by an earlier test are cleared here.
    void SetUp() override {
        m_dir = testenv::MakeTempDir();
        m_control = testenv::HomeDir() + "/drivesupport-control";
        setenv("KESTRO_DRIVESUPPORT_CONTROL", m_control.c_str(), 1);
        SetFaults("");
    }
    void TearDown() override { SetFaults(""); }
    // Replaces the whole request instead of adding to it. The temporary stream closes at the end
    // of the statement, so the text is in the file before the next library call.
    void SetFaults(const std::string& faults) { std::ofstream(m_control, std::ios::trunc) << faults; }

    // A folder of its own for every image of the test.
    std::string NewDir() {
        const std::string dir = m_dir + "/" + std::to_string(++m_dirs);
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::string m_control;
    std::string m_dir;
    int m_dirs = 0;
};

TEST_F(StandIn, AnswersBothVariantsWithSerialNumbersStablePerPortAndDrive) {
    Library first(NewDir());
    Library second(NewDir());
    ASSERT_TRUE(first.IsLoaded() && second.IsLoaded());
    Api a(first), b(second);
    ASSERT_EQ(a.Open("COM7"), 0);
    ASSERT_EQ(b.Open("COM7"), 0);
    int32_t id1 = 0, id2 = 0;
    ASSERT_EQ(a.ReadId(1, &id1), 0);
    ASSERT_EQ(a.ReadId(2, &id2), 0);
    // The mask leaves out bits 8 to 11, so an id such as 0x0302 passes as well; for drive 2 only
    // the top four bits are compared.
    EXPECT_EQ(id1 & 0xF0FF, 0x0002) << "drive 1 is of variant A";
    EXPECT_EQ(id2 & 0xF000, 0x1000) << "drive 2 is of variant B";
    // Drive numbers are refused at both ends, 0 and 64.
    EXPECT_EQ(a.ReadId(64, &id1), kNoDrive);
    EXPECT_EQ(a.ReadId(0, &id1), kNoDrive);

    const std::string serial = a.Serial(5);
    EXPECT_EQ(serial.size(), 10u);
    EXPECT_EQ(a.Serial(5), serial);
    // The two images share no static data, so an equal serial number has to come from the port and
    // drive alone.
    EXPECT_EQ(b.Serial(5), serial) << "another image, the same drive";
    EXPECT_NE(a.Serial(6), serial);
}

TEST_F(StandIn, ListsSixtyOrTwoHundredFortyEightParametersInOrder) {
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM1"), 0);
    for (const auto& [drive, count] : {std::pair{1, 60}, std::pair{2, 248}}) {
        int32_t result = -1;
        const auto pairs = api.List(drive, &result);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(pairs.size(), static_cast<size_t>(count)) << drive;
        // Strictly rising first numbers rule out duplicates as well as disorder.
        for (size_t i = 1; i < pairs.size(); ++i)
            EXPECT_LT(pairs[i - 1].first, pairs[i].first);
    }
}

TEST_F(StandIn, WritesOutliveTheImageAndStayWithTheirPortAndDrive) {
    const int32_t written = 321;
    {
        // The inner scope unloads this image before the next one is loaded, so the value read back
        // later cannot come from its memory.
        Library lib(NewDir());
        Api api(lib);
        ASSERT_EQ(api.Open("COM9"), 0);
        // Makes sure the value is not there beforehand; otherwise the later match would prove
        // nothing about the write.
        ASSERT_NE(api.Value(1, 3, 0), written);
        ASSERT_EQ(api.WriteSingle(1, 3, 0, written), 0);
        // Neither refused write may disturb the stored value: the next image still has to read
        // 321.
        EXPECT_EQ(api.WriteSingle(1, 3, 0, 99999), 4) << "above the maximum";
        EXPECT_EQ(api.WriteSingle(1, 77, 0, 1), 12) << "no such parameter";
    }
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM9"), 0);
    EXPECT_EQ(api.Value(1, 3, 0), written);
    EXPECT_NE(api.Value(3, 3, 0), written) << "another drive of the port";
    Library other(NewDir());
    Api elsewhere(other);
    ASSERT_EQ(elsewhere.Open("COM10"), 0);
    EXPECT_NE(elsewhere.Value(1, 3, 0), written) << "the same drive on another port";

    ASSERT_EQ(api.Restore(1, 1), 0);
    const int32_t factory = api.Value(1, 3, 0);
    EXPECT_NE(factory, written);
    // A fresh image checks that the restored value was stored too, and not just changed in the
    // image that restored it.
    Library again(NewDir());
    Api reloaded(again);
    ASSERT_EQ(reloaded.Open("COM9"), 0);
    EXPECT_EQ(reloaded.Value(1, 3, 0), factory);
}

TEST_F(StandIn, APortNameNeverLeavesTheCacheFolder) {
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("../../evil/COM1"), 0);
    ASSERT_EQ(api.WriteSingle(1, 2, 0, 5), 0);
    const std::string folder = testenv::HomeDir() + "/.cache/kestro/drivesupport";
    // Each dot and slash becomes an underscore: the six characters of "../../" give six, then come
    // "evil", one more for the slash, and "COM1".
    EXPECT_TRUE(std::filesystem::exists(folder + "/______evil_COM1.values"));
    EXPECT_FALSE(std::filesystem::exists(testenv::HomeDir() + "/evil"));
}

TEST_F(StandIn, RunsStopsAndReportsItsSpeedAndATripUntilReset) {
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM2"), 0);
    // Takes the low 16 bits of a 4-byte status word. Word 8 starts at byte 32, where 1500 lies as
    // 0xDC, 0x05, that is 220 + 1280.
    auto status = [&](int32_t word) {
        uint8_t buffer[DRIVESUPPORT_VALUE_SIZE] = {};
        EXPECT_EQ(api.ReadStatus(4, 1, buffer, sizeof buffer), 0);
        return static_cast<int32_t>(buffer[word * 4] | buffer[word * 4 + 1] << 8);
    };
    ASSERT_EQ(api.SetSpeed(4, 1, 1500), 0);
    ASSERT_EQ(api.Run(4, 1), 0);
    EXPECT_EQ(status(0), 3);
    EXPECT_EQ(status(8), 1500);
    // The drive is already running, so the trip has to show in the next status read without any
    // other call to the drive.
    SetFaults("trip=4");
    EXPECT_EQ(status(0), 2);
    EXPECT_EQ(status(1), 17);
    EXPECT_EQ(api.Run(4, 1), kTripped) << "the drive tells why it does not run";
    // The control file still says trip=4 at this point, so state 0 afterwards shows that a reset
    // outlasts the standing request.
    ASSERT_EQ(api.Reset(4, 1), 0);
    EXPECT_EQ(status(0), 0);
}

// Variable 13 is the error history as a drive keeps it: four errors the
// catalogues name (1 to 20), each with its time, newest first.
TEST_F(StandIn, KeepsAnErrorHistoryOfNamedErrorsWithTheirTimes) {
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM2"), 0);
    for (int32_t drive : {1, 2}) {
        SCOPED_TRACE(drive);
        // Instance 0 holds the error numbers, instances 1 to 4 the time of each, which is why the
        // loop below reads n + 1.
        auto words = [&](int32_t instance) {
            uint8_t buffer[DRIVESUPPORT_VALUE_SIZE] = {};
            EXPECT_EQ(api.ReadSingle(drive, 0, 13, instance, buffer, sizeof buffer), 0);
            std::array<int32_t, 2> w{};
            for (int i = 0; i < 2; ++i)
                w[i] = static_cast<int32_t>(buffer[4 * i] | buffer[4 * i + 1] << 8 | buffer[4 * i + 2] << 16 |
                                            uint32_t(buffer[4 * i + 3]) << 24);
            return w;
        };
        const std::array<int32_t, 2> errors = words(0);
        // Two numbers share a word, the newer in the low byte: 0x0503 means 3, then 5. The shifted
        // half is not masked, so stray higher bits push it above 20 and fail the range check.
        const int32_t numbers[4] = {errors[0] & 0xFF, errors[0] >> 8, errors[1] & 0xFF, errors[1] >> 8};
        // Starts at the largest value so that the newest entry passes the comparison, having none
        // before it.
        int64_t later = INT64_MAX;
        for (int32_t n = 0; n < 4; ++n) {
            EXPECT_GE(numbers[n], 1) << n;
            EXPECT_LE(numbers[n], 20) << n;
            const std::array<int32_t, 2> time = words(n + 1);
            EXPECT_GE(time[1], 0) << n;
            EXPECT_LT(time[1], 3600) << n;
            // The first word counts in steps of 3600 of the second: 2 and 30 give 7230. Equal
            // times fail the strict comparison below.
            const int64_t at = int64_t{time[0]} * 3600 + time[1];
            EXPECT_GT(at, 0) << n;
            EXPECT_LT(at, later) << "entry " << n << " is not older than the one before";
            later = at;
        }
    }
}

TEST_F(StandIn, ValueBuffersAreWrittenNoFurtherThanTheSizeGiven) {
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM2"), 0);
    uint8_t buffer[64];
    // The fill value marks bytes the library has not touched.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Ten is not a multiple of four, so a library that copied whole words would spill into byte 10
    // and be noticed.
    ASSERT_EQ(api.ReadStatus(1, 2, buffer, 10), 0);
    for (size_t i = 10; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], 0xEE) << i;
    // Now the size given is the full buffer, and the library has to stop by itself at the end of
    // the value.
    ASSERT_EQ(api.ReadStatus(1, 2, buffer, 64), 0);
    for (size_t i = DRIVESUPPORT_VALUE_SIZE; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], 0xEE) << i;
}

TEST_F(StandIn, InjectsTheFaultsATestAsksFor) {
    struct Case {
        const char* faults;
        int32_t open;       // InitializeDriveSupport, then EnableCommunication
        int32_t readId;     // drive 3
        int32_t write;      // drive 1, parameter 2
        // Rows that leave out the last two fields expect both reads to succeed. With busy=2 only
        // reads of parameter 2 are held off: writing it works, and so does reading parameter 3.
        int32_t read = 0;   // drive 1, parameters 2 and 3
        int32_t readOther = 0;
    } cases[] = {
        {"", 0, 0, 0},
        {"link", kLinkError, kNotReady, kNotReady, kNotReady, kNotReady},
        {"init", kLinkError, kNotReady, kNotReady, kNotReady, kNotReady},
        {"enable", kLinkError, kNotReady, kNotReady, kNotReady, kNotReady},
        {"refuse-write", 0, 0, kLocked},
        {"drives=2", 0, kNoDrive, 0},
        {"slow=1, refuse-write;drives=3", 0, 0, kLocked},
        {"busy=2", 0, 0, 0, kNotReady, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // The request has to be in place before Open, since three of the rows make the opening
        // itself fail.
        SetFaults(c.faults);
        Library lib(NewDir());
        Api api(lib);
        EXPECT_EQ(api.Open("COM3"), c.open);
        int32_t id = 0;
        EXPECT_EQ(api.ReadId(3, &id), c.readId);
        EXPECT_EQ(api.WriteSingle(1, 2, 0, 7), c.write);
        uint8_t buffer[DRIVESUPPORT_VALUE_SIZE];
        EXPECT_EQ(api.ReadSingle(1, 2, 0, 0, buffer, sizeof buffer), c.read);
        EXPECT_EQ(api.ReadSingle(1, 3, 0, 0, buffer, sizeof buffer), c.readOther);
    }
    SetFaults("");
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM3"), 0);
    // The image is already open here, so the lost line shows as kLinkError; in the table, where
    // opening failed, the same request gave kNotReady for later calls.
    SetFaults("link");
    int32_t id = 0;
    EXPECT_EQ(api.ReadId(1, &id), kLinkError) << "the control file is read at every call";
    SetFaults("");
    EXPECT_EQ(api.ReadId(1, &id), 0);
}

// The line breaks at the chosen call of a name, whatever the time, and
// stays broken for every call until the request goes; a request without a
// name or a number asks for nothing.
TEST_F(StandIn, BreaksTheLineAtTheCallAskedForUntilTheRequestGoes) {
    uint8_t buffer[DRIVESUPPORT_VALUE_SIZE];
    int32_t id = 0;
    // The second round proves that clearing the request also resets the count: were it carried
    // over, the first reads of that round would already fail.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first request" : "the same request again, counted afresh");
        // Two reads are made in the first image and the third in another, so the count has to be
        // kept outside the loaded image.
        SetFaults("link-at=ReadSingleParameterFromDrive:3");
        {
            Library lib(NewDir());
            Api api(lib);
            ASSERT_EQ(api.Open("COM4"), 0);
            EXPECT_EQ(api.ReadId(1, &id), 0) << "another call is not counted";
            EXPECT_EQ(api.ReadSingle(1, 1, 0, 0, buffer, sizeof buffer), 0);
            EXPECT_EQ(api.ReadSingle(1, 2, 0, 0, buffer, sizeof buffer), 0);
        }
        // A program that reconnects loads the library anew: the count
        // goes on.
        Library lib(NewDir());
        Api api(lib);
        ASSERT_EQ(api.Open("COM4"), 0);
        EXPECT_EQ(api.ReadSingle(1, 3, 0, 0, buffer, sizeof buffer), kLinkError) << "the third";
        EXPECT_EQ(api.ReadId(1, &id), kLinkError) << "every call after it";
        EXPECT_EQ(api.ReadSingle(1, 4, 0, 0, buffer, sizeof buffer), kLinkError);
        {
            // Opening is a call like the others, so a program that reconnects fails here instead
            // of getting a working line.
            Library again(NewDir());
            Api reloaded(again);
            EXPECT_EQ(reloaded.Open("COM4"), kLinkError) << "also after a reload";
        }
        SetFaults("");
        // The same image works again without a new Open; the break did not end its session.
        EXPECT_EQ(api.ReadSingle(1, 3, 0, 0, buffer, sizeof buffer), 0) << "back once the request goes";
    }
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM4"), 0);
    for (const char* faults : {"link-at=ReadSingleParameterFromDrive", "link-at=:1",
                               "link-at=ReadSingleParameterFromDrive:0", "link-at=ReadSingleParameterFromDrive:x"}) {
        SCOPED_TRACE(faults);
        SetFaults(faults);
        // Three reads per malformed request, so that one wrongly taken as a break at the first,
        // second or third call would show.
        for (int32_t a = 1; a <= 3; ++a)
            EXPECT_EQ(api.ReadSingle(1, a, 0, 0, buffer, sizeof buffer), 0);
    }
}

// A reset drive restarts: it answers nothing until it is back, while the
// other drives of the port go on answering; the log names the port each
// start of the library was for.
TEST_F(StandIn, AResetDriveRestartsAndTheLogNamesThePort) {
    const std::string log = m_dir + "/calls.log";
    SetFaults("restart=300 log=" + log);
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM7"), 0);
    int32_t id = 0;
    ASSERT_EQ(api.Reset(2, 1), 0);
    // Has to follow the reset at once, while the restart is still running.
    EXPECT_EQ(api.ReadId(2, &id), kLinkError) << "restarting";
    EXPECT_EQ(api.ReadId(1, &id), 0) << "another drive of the port";
    const auto start = std::chrono::steady_clock::now();
    // Polls instead of sleeping a fixed time: it ends as soon as the drive answers and gives up
    // after 20 seconds, in which case the check below fails.
    while (api.ReadId(2, &id) != 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(api.ReadId(2, &id), 0) << "back after its restart";
    // Read while the library is still loaded, so log lines must reach the file without waiting for
    // an unload.
    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "InitializeDriveSupport 0 COM7");
}

}  // namespace

namespace {

// The motor identification run: the start parameter written with 1 makes
// the drive report state 5 while it measures, then 0 (measured) or, asked
// to fail, 2 until it is reset; a drive asked never to report its
// measuring state stays where it was.
TEST_F(StandIn, TheStartParameterRunsAMeasurementThatEndsMeasuredOrFailed) {
    Library lib(NewDir());
    Api api(lib);
    ASSERT_EQ(api.Open("COM5"), 0);
    auto state = [&](int32_t drive) {
        uint8_t buffer[DRIVESUPPORT_VALUE_SIZE] = {};
        EXPECT_EQ(api.ReadStatus(drive, 1, buffer, sizeof buffer), 0);
        return static_cast<int32_t>(buffer[0]);
    };
    auto waitForState = [&](int32_t drive, int32_t wanted) {
        // At least 400 waits of 10 ms, about four seconds, before giving up; a state already
        // reached returns at once.
        for (int i = 0; i < 400; ++i) {
            if (state(drive) == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    struct Case {
        const char* plan;
        // The start parameter differs by variant: 52, 0 on the odd drives and 4, 2 on the even
        // one. Each case has a drive of its own, so no run meets the remains of another.
        int32_t drive, a, b;  // variant A odd, variant B even
        int32_t during, after;
    } cases[] = {
        {"measure=300", 1, 52, 0, 5, 0},
        {"measure=300", 2, 4, 2, 5, 0},
        {"measure=300 fail", 3, 52, 0, 5, 2},
        {"measure=300 never", 5, 52, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        // Changed while the image is loaded, so the plan must not be fixed at load time.
        setenv("KESTRO_DRIVESUPPORT_SELFCOM", c.plan, 1);
        EXPECT_EQ(state(c.drive), 0);
        ASSERT_EQ(api.WriteSingle(c.drive, c.a, c.b, 1), 0);
        EXPECT_EQ(state(c.drive), c.during);
        // Outlasts the measurement. Where the state wanted afterwards is the one already shown, as
        // in the "never" case, waitForState would otherwise return at once and miss a late change.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        EXPECT_TRUE(waitForState(c.drive, c.after)) << "state " << state(c.drive);
        // Clears the failed state 2 as well, which does not go away by itself.
        ASSERT_EQ(api.Reset(c.drive, 1), 0);
        EXPECT_EQ(state(c.drive), 0) << "the reset left the run";
    }
    // Another parameter, or another value, starts nothing.
    setenv("KESTRO_DRIVESUPPORT_SELFCOM", "measure=300", 1);
    // Both writes are accepted, yet each misses in one respect: the right parameter with value 2,
    // then value 1 to 4, 3 in place of 4, 2.
    ASSERT_EQ(api.WriteSingle(1, 52, 0, 2), 0);
    ASSERT_EQ(api.WriteSingle(2, 4, 3, 1), 0);
    EXPECT_EQ(state(1), 0);
    EXPECT_EQ(state(2), 0);
    // TearDown clears only the control file, so the plan is removed here to keep it from later
    // tests in the same process.
    unsetenv("KESTRO_DRIVESUPPORT_SELFCOM");
}

}  // namespace
