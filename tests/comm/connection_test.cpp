/*
 * Tests the rules of the base Connection through a subclass whose Connect returns a chosen code
 * and counts its calls, so no real port is opened. EnsureConnected calls Connect only on a closed
 * link, and stateChanged then tells whether that call brought the link up.
 */
#include "comm/connection.h"

#include <gtest/gtest.h>

namespace {

// A connection whose link answers what the test says.
class ScriptedConnection : public Connection {
public:
    int32_t connectResult = 0;
    int connects = 0;
    int32_t OpenPort() override { return 0; }
    int32_t Connect() override {
        ++connects;
        connected = connectResult == 0;
        return connectResult;
    }
    int32_t Close() override {
        connected = false;
        return 0;
    }
    int32_t GetProgress() override { return 0; }
};

TEST(Connection, StartsClosedAndIdentifying) {
    ScriptedConnection c;
    EXPECT_FALSE(c.connected);
    EXPECT_FALSE(c.stateChanged);
    EXPECT_TRUE(c.identifyOnConnect);
    EXPECT_FALSE(c.GetPort().IsValid());
}

TEST(Connection, EnsureConnectedOnAnOpenLinkDoesNothing) {
    ScriptedConnection c;
    c.connected = true;
    // Preset to true to prove that EnsureConnected clears the flag rather than leaving it alone.
    c.stateChanged = true;
    EXPECT_EQ(c.EnsureConnected(), 0);
    EXPECT_EQ(c.connects, 0);
    EXPECT_FALSE(c.stateChanged);
}

TEST(Connection, EnsureConnectedReconnects) {
    ScriptedConnection c;
    // A failed attempt hands its code through and does not count as a change of state.
    c.connectResult = 7;
    EXPECT_EQ(c.EnsureConnected(), 7);
    EXPECT_FALSE(c.stateChanged);
    c.connectResult = 0;
    EXPECT_EQ(c.EnsureConnected(), 0);
    EXPECT_TRUE(c.stateChanged);
    EXPECT_EQ(c.connects, 2);
}

TEST(Connection, OpenKeepsThePortAndComparesTexts) {
    ScriptedConnection c;
    EXPECT_EQ(c.Open(DevicePort::FromString(L"serial.spf:COM3|38400")), 0);
    EXPECT_EQ(c.connects, 1);
    EXPECT_TRUE(c.IsSamePort(L"serial.spf:COM3|38400"));
    // The same COM3 without the "|38400" part counts as another port.
    EXPECT_FALSE(c.IsSamePort(L"serial.spf:COM3"));
}

}  // namespace
