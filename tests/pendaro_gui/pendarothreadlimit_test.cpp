// A second-family connection when every copy of the drive-support library
// is in use: the box names that limit, and it comes once the open has
// returned, so that a document being opened is closed first.

#include "comm/deviceport.h"
#include "pendaro/drivesupportwrapper.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaroguifixture.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pendarogui::PendaroTest;

class ThreadLimit : public PendaroTest {};

TEST_F(ThreadLimit, NoFreeLibraryCopyNamesTheLimitOnceTheOpenHasReturned) {
    const std::string dir = testenv::MakeTempDir();
    for (const char* name : {"DriveSupportWrapper.so", "DriveSupportWrapper.1.so"})
        std::filesystem::copy_file(KESTRO_BIN_DIR "/DriveSupportWrapper.so", dir + "/" + name);
    ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(dir + "/DriveSupportWrapper.so")));
    {
        Pendaro::DriveSupportWrapper first;
        Pendaro::DriveSupportWrapper second;
        PendaroDeviceDocument document;
        document.SetDevicePort(DevicePort::FromString("serial.drivesupport:COM19[1]"));
        EXPECT_FALSE(document.CreateComThread());
        EXPECT_TRUE(Boxes().empty()) << "the box came while the connection was still being opened";
        ASSERT_TRUE(guitest::WaitFor([&] { return !Boxes().empty(); }, 10000));
    }
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].message,
              "Unable to start communication thread\n"
              "All 2 copies of the library 'DriveSupportWrapper.so' in the program folder are in use; close a "
              "connection to free one.");
    ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(KESTRO_BIN_DIR "/DriveSupportWrapper.so")));
}

}  // namespace
