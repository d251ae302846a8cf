#include "comm/kestrosimulator.h"

#include <gtest/gtest.h>

namespace {

TEST(KestroSimulator, FirstUserStartsTheTimerAndTheLastStopsIt) {
    KestroSimulator& simulator = KestroSimulator::Instance();
    EXPECT_EQ(&simulator, &KestroSimulator::Instance());
    ASSERT_EQ(simulator.GetUserCount(), 0);
    EXPECT_FALSE(simulator.IsTimerRunning());
    simulator.RemoveUser();  // without a user: nothing to release
    EXPECT_EQ(simulator.GetUserCount(), 0);

    simulator.AddUser();
    EXPECT_TRUE(simulator.IsTimerRunning());
    EXPECT_EQ(simulator.GetState(), KestroDriveModel::kStateStarting);
    simulator.SetRelease(true);
    EXPECT_EQ(simulator.GetState(), KestroDriveModel::kStateReady);
    // A second document neither resets the model nor restarts the timer.
    simulator.AddUser();
    EXPECT_EQ(simulator.GetUserCount(), 2);
    EXPECT_EQ(simulator.GetState(), KestroDriveModel::kStateReady);
    simulator.RemoveUser();
    EXPECT_TRUE(simulator.IsTimerRunning());
    simulator.RemoveUser();
    EXPECT_FALSE(simulator.IsTimerRunning());
    EXPECT_EQ(simulator.GetUserCount(), 0);

    // The next first user starts from the beginning again.
    simulator.AddUser();
    EXPECT_EQ(simulator.GetState(), KestroDriveModel::kStateStarting);
    simulator.RemoveUser();
}

}  // namespace
