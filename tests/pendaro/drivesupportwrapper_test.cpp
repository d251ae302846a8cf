/*
 * Checks the binding between the program and the drive library: the translation of result codes,
 * the hand-out of library copies and the opening and closing of the link. A wrapper takes a copy
 * from a pool and looks up its entry points, Open then initialises the library and enables
 * communication, and destruction undoes the enabling and frees the copy. The first tests build
 * their own pool, so they decide how many copies exist and whether one is whole. The later ones
 * inject faults by name and count the calls that reached the library, so faults have to be set
 * before the call they should hit.
 */
#include "pendaro/drivesupportwrapper.h"

#include "pendarofixture.h"

#include <filesystem>
#include <memory>

namespace {

using pendarotest::StandInTest;
using Pendaro::DriveSupportWrapper;

// The first copy keeps the plain name and the others get a number before the extension, so two
// copies are DriveSupportWrapper.so and DriveSupportWrapper.1.so. The returned path names the
// plain one, from which the pool has to find its siblings.
std::string FolderWithCopies(int copies) {
    const std::string dir = testenv::MakeTempDir();
    for (int i = 0; i < copies; ++i) {
        const std::string name = i == 0 ? "DriveSupportWrapper.so" : "DriveSupportWrapper." + std::to_string(i) + ".so";
        std::filesystem::copy_file(pendarotest::kProgramLibrary, dir + "/" + name);
    }
    return dir + "/DriveSupportWrapper.so";
}

TEST(DriveSupportBinding, LibraryCodesMapToProgramCodes) {
    // Some codes have a program code of their own, and several may share one, as 6, 7 and 15 share
    // 518. The other pairs listed follow a plain offset of 512: 11 gives 523 and -1 gives 511. A
    // 112 coming from the library becomes 624, which keeps it apart from the bare 112 that the
    // wrapper answers when it cannot make the call.
    const std::pair<int32_t, int32_t> table[] = {
        {0, 0},     {5, 7},     {6, 518},   {7, 518},  {15, 518}, {8, 5},    {9, 2},    {10, 2},
        {1, 513},   {2, 514},   {3, 515},   {4, 516},  {11, 523}, {14, 526}, {16, 528}, {-1, 511},
        {112, 624},
    };
    for (const auto& [library, program] : table)
        EXPECT_EQ(DriveSupportWrapper::MapResult(library), program) << library;
}

TEST(DriveSupportBinding, WithoutTheLibraryEveryOperationAnswers112) {
    // The path points into a folder into which no library was copied, so the pool has nothing to
    // hand out.
    mvx::LibraryPool pool(wxFileName(testenv::MakeTempDir() + "/DriveSupportWrapper.so"));
    DriveSupportWrapper wrapper(pool);
    EXPECT_FALSE(wrapper.IsLoaded());
    EXPECT_FALSE(wrapper.IsComplete());
    uint8_t buffer[Pendaro::kValueBufferSize] = {};
    int32_t id = 0;
    // A non-empty start value makes it visible if the failing read clears or overwrites its
    // output.
    wxString serial = "kept";
    std::vector<int32_t> a, b;
    EXPECT_EQ(wrapper.Open("COM1", false), 112);
    EXPECT_EQ(wrapper.InitializeDriveSupport("COM1", 0), 112);
    EXPECT_EQ(wrapper.EnableCommunication(), 112);
    EXPECT_EQ(wrapper.UpdateComms("x", 1), 112);
    // This has to return quietly even though there is no library to call.
    wrapper.DisableCommunication();
    EXPECT_EQ(wrapper.ReadDLLVersionNumber(), 112);
    EXPECT_EQ(wrapper.ReadDriveID(1, id), 112);
    EXPECT_EQ(wrapper.ReadDriveSerialNumber(1, 2, serial), 112);
    EXPECT_EQ(serial, "kept");
    EXPECT_EQ(wrapper.ReadDriveInfo(1, 2, buffer), 112);
    EXPECT_EQ(wrapper.ReadDriveStatus(1, 2, buffer), 112);
    EXPECT_EQ(wrapper.UpgradeDriveFirmware(1, 2, "f", "v", 0), 112);
    EXPECT_EQ(wrapper.GetProgress(), 112);
    EXPECT_EQ(wrapper.ReadParameterListFromDrive(1, 2, a, b), 112);
    EXPECT_EQ(wrapper.WriteParameterListToDrive(1, a, b, 2, 1, 0), 112);
    EXPECT_EQ(wrapper.ReadUserParameterFromDrive(1, 2, a), 112);
    EXPECT_EQ(wrapper.ReadSingleParameterFromDrive(1, 0, 0, 0, buffer), 112);
    EXPECT_EQ(wrapper.WriteSingleParameterToDrive(1, 0, 0, 0), 112);
    EXPECT_EQ(wrapper.RestoreDefaultParamSet(1, 1), 112);
    EXPECT_EQ(wrapper.RunDrive(1, 2), 112);
    EXPECT_EQ(wrapper.StopDrive(1, 2), 112);
    EXPECT_EQ(wrapper.ResetDrive(1, 2), 112);
    EXPECT_EQ(wrapper.SetDriveSpeedRef(1, 2, 0), 112);
    EXPECT_EQ(wrapper.ReadDriveVariables(1, 2, buffer), 112);
}

TEST(DriveSupportBinding, EachWrapperTakesItsOwnCopyUntilNoneIsLeft) {
    // The pool is declared before the wrappers and so outlives them, which lets each one give its
    // copy back on destruction.
    mvx::LibraryPool pool{wxFileName(FolderWithCopies(2))};
    ASSERT_EQ(pool.GetCount(), 2u);
    auto first = std::make_unique<DriveSupportWrapper>(pool);
    auto second = std::make_unique<DriveSupportWrapper>(pool);
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(second->IsComplete());
    DriveSupportWrapper third(pool);
    // With both copies taken, a third wrapper is still constructed; it stays unloaded and answers
    // 112 instead of sharing a copy.
    EXPECT_FALSE(third.IsLoaded());
    EXPECT_EQ(third.ReadDLLVersionNumber(), 112);
    // The copies keep a port each.
    ASSERT_EQ(first->Open("COM1", false), 0);
    int32_t id = 0;
    EXPECT_EQ(first->ReadDriveID(1, id), 0);
    // Opening the first wrapper must not affect the second: its own copy was never initialised, so
    // library code 11 comes back as 512 + 11 = 523.
    EXPECT_EQ(second->ReadDriveID(1, id), 523) << "not initialised: 11";
    // Destroying a wrapper returns its copy. The first still holds one and the third never had
    // any, so exactly one is free for the next wrapper.
    second.reset();
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    DriveSupportWrapper again(pool);
    EXPECT_TRUE(again.IsComplete());
}

TEST(DriveSupportBinding, ACopyLackingAnEntryPointIsIncomplete) {
    mvx::LibraryPool pool{wxFileName(pendarotest::kIncompleteLibrary)};
    ASSERT_EQ(pool.GetCount(), 1u);
    DriveSupportWrapper wrapper(pool);
    // Loaded and complete are separate states: the library was found, but one entry point is
    // missing. Calls through the missing slot answer 112, and Open refuses as a whole although
    // other slots are bound.
    EXPECT_TRUE(wrapper.IsLoaded());
    EXPECT_FALSE(wrapper.IsComplete());
    EXPECT_FALSE(wrapper.IsBound(DriveSupportWrapper::SlotUpdateComms));
    EXPECT_TRUE(wrapper.IsBound(DriveSupportWrapper::SlotReadDriveID));
    EXPECT_EQ(wrapper.UpdateComms("x", 0), 112);
    EXPECT_EQ(wrapper.Open("COM1", false), 112) << "refused before any call";
}

class Binding : public StandInTest {};

// The destructor decides by whether enabling was attempted, not by whether it succeeded. A failed
// enable therefore still leads to one disable, while a failed initialisation or a wrapper never
// opened leads to none.
TEST_F(Binding, DisablesAtDestructionOnceWhenEnablingWasTried) {
    struct Case {
        const char* faults;
        bool open;
        size_t disables;
    } cases[] = {
        {"", true, 1},
        {"enable", true, 1},  // tried: the library may hold half of it
        {"", false, 0},
        {"init", true, 0},  // never got as far as enabling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faults) + (c.open ? " opened" : " never opened"));
        ClearCalls();
        SetFaults(c.faults);
        {
            DriveSupportWrapper wrapper;
            ASSERT_TRUE(wrapper.IsComplete());
            if (c.open)
                wrapper.Open("COM4", false);
        }
        EXPECT_EQ(CountCalls("DisableCommunication"), c.disables);
    }
}

// Open remembers how far it got and resumes at the step that failed. The first call fails to
// initialise, the second initialises but fails to enable, and the third only enables. That makes
// two calls of each function, and a fourth Open adds none.
TEST_F(Binding, AFailedStepIsTriedAgainAtTheNextOpen) {
    DriveSupportWrapper wrapper;
    Pendaro::OpenStep failed = Pendaro::OpenStep::None;
    SetFaults("init");
    EXPECT_EQ(wrapper.Open("COM4", false, &failed), 2);
    EXPECT_EQ(failed, Pendaro::OpenStep::Initialise);
    EXPECT_FALSE(wrapper.IsInitialised());
    SetFaults("enable");
    EXPECT_EQ(wrapper.Open("COM4", false, &failed), 2);
    EXPECT_EQ(failed, Pendaro::OpenStep::Enable);
    EXPECT_TRUE(wrapper.IsInitialised());
    EXPECT_FALSE(wrapper.IsCommunicationEnabled());
    SetFaults("");
    EXPECT_EQ(wrapper.Open("COM4", false, &failed), 0);
    EXPECT_EQ(failed, Pendaro::OpenStep::None);
    EXPECT_TRUE(wrapper.IsCommunicationEnabled());
    EXPECT_EQ(CountCalls("InitializeDriveSupport"), 2u);
    EXPECT_EQ(CountCalls("EnableCommunication"), 2u);
    EXPECT_EQ(wrapper.Open("COM4", false), 0);
    EXPECT_EQ(CountCalls("EnableCommunication"), 2u) << "once it succeeded, never again";
}

TEST_F(Binding, ProgressIsPassedOnUnmappedAndPublished) {
    DriveSupportWrapper wrapper;
    ASSERT_EQ(wrapper.Open("COM4", false), 0);
    std::vector<int32_t> numbers, values;
    ASSERT_EQ(wrapper.ReadParameterListFromDrive(1, 2, numbers, values), 0);
    EXPECT_EQ(numbers.size(), 60u);
    EXPECT_EQ(values.size(), 60u);
    // The published value can be read without calling the library and must keep the final 100
    // after the read is over.
    EXPECT_EQ(wrapper.GetPublishedProgress(), 100);
    EXPECT_EQ(wrapper.GetProgress(), 100) << "a mapped 100 would be 612";
}

TEST_F(Binding, SerialNumberArrivesAsTextAndAFailedReadLeavesItAlone) {
    DriveSupportWrapper wrapper;
    ASSERT_EQ(wrapper.Open("COM4", false), 0);
    wxString serial = "before";
    ASSERT_EQ(wrapper.ReadDriveSerialNumber(3, 2, serial), 0);
    EXPECT_TRUE(serial.StartsWith("PD")) << serial;
    EXPECT_EQ(serial.size(), 10u);
    // Keeps the text of the successful read, so that the failed read below can be shown to leave
    // the previous serial number in place.
    const wxString read = serial;
    SetFaults("link");
    EXPECT_EQ(wrapper.ReadDriveSerialNumber(5, 2, serial), 2);
    EXPECT_EQ(serial, read);
}

}  // namespace
