/*
 * Checks that DevicePort splits a port text such as "serial.spf:COM3|38400" into type, transport,
 * address and optional parts, and builds the text again from them. A table of texts goes through
 * one parameterized test that parses, compares the getters and formats. Separate tests cover what
 * follows from the parts: type predicates, numbers, display name and equality. The last one
 * formats a type that has no scheme and catches the error box this raises.
 */
#include "comm/deviceport.h"

#include "errorcapture.h"

#include <gtest/gtest.h>

namespace {

struct PortCase {
    const wchar_t* text;
    int32_t type;
    int32_t transport;
    const wchar_t* address;
    const wchar_t* name;
    const wchar_t* speed;
    bool bluetooth;
    const wchar_t* ip;
    const wchar_t* formatted;  // null: the text itself
};

const PortCase kPorts[] = {
    {L"serial.spf:COM3|38400", 2, 0, L"COM3", L"", L"38400", false, L"", nullptr},
    {L"tcp.spf:COM1?192.168.0.20", 2, 1, L"COM1", L"", L"", false, L"192.168.0.20", nullptr},
    {L"serial.spf:COM7[Drive 1]|115200#bluetooth", 2, 0, L"COM7", L"Drive 1", L"115200", true, L"", nullptr},
    {L"serial.auto:COM4|19200", 1, 0, L"COM4", L"", L"19200", false, L"", nullptr},
    {L"serial.drivesupport:COM2[3]", 3, 0, L"COM2", L"3", L"", false, L"", nullptr},
    {L"simulator.spf:SIM", 4, 0, L"SIM", L"", L"", false, L"", nullptr},
    {L"usb.spf:COM2", 0, 0, L"usb.spf:COM2", L"", L"", false, L"", nullptr},
    {L"C:/data/motor.txt", 0, 0, L"C:/data/motor.txt", L"", L"", false, L"", nullptr},
    {L"/home/user/drive.kst", 0, 0, L"/home/user/drive.kst", L"", L"", false, L"", nullptr},
    {L"", 0, 0, L"", L"", L"", false, L"", nullptr},
    {L"Serial.spf:COM3", 0, 0, L"Serial.spf:COM3", L"", L"", false, L"", nullptr},  // case matters
    // Malformed: an unclosed name runs to the end, empty parts vanish.
    {L"serial.spf:COM5[open", 2, 0, L"COM5", L"open", L"", false, L"", L"serial.spf:COM5[open]"},
    {L"serial.spf:COM5[]|", 2, 0, L"COM5", L"", L"", false, L"", L"serial.spf:COM5"},
    {L"tcp.spf:?10.0.0.1", 2, 1, L"", L"", L"", false, L"10.0.0.1", nullptr},
    {L"serial.spf:", 2, 0, L"", L"", L"", false, L"", nullptr},
    {L"serial.spf:COM1#blue", 2, 0, L"COM1", L"", L"", false, L"", L"serial.spf:COM1"},
    // The optional parts are searched in the whole text, their order in it
    // does not matter.
    {L"tcp.spf:COM1?10.0.0.2|9600", 2, 1, L"COM1", L"", L"9600", false, L"10.0.0.2|9600",
     L"tcp.spf:COM1|9600?10.0.0.2|9600"},
    {L"serial.spf:COM1#bluetooth[x]", 2, 0, L"COM1", L"x", L"", true, L"", L"serial.spf:COM1[x]#bluetooth"},
};

class DevicePortText : public ::testing::TestWithParam<PortCase> {};

TEST_P(DevicePortText, ParsesAndFormats) {
    const PortCase& c = GetParam();
    DevicePort port = DevicePort::FromString(c.text);
    EXPECT_EQ(port.GetType(), c.type);
    EXPECT_EQ(port.GetTransport(), c.transport);
    EXPECT_EQ(port.GetAddress(), c.address);
    EXPECT_EQ(port.GetName(), c.name);
    EXPECT_EQ(port.GetSpeed(), c.speed);
    EXPECT_EQ(port.IsBluetooth(), c.bluetooth);
    EXPECT_EQ(port.GetIpAddress(), c.ip);
    EXPECT_EQ(port.ToString(), c.formatted ? c.formatted : c.text);
    // Formatted text must stay stable when parsed again, even after malformed input:
    // "serial.spf:COM5[open" gains its closing bracket on the first pass and keeps that form on
    // the second.
    DevicePort again;
    again.SetFromString(port.ToString());
    EXPECT_EQ(again.ToString(), port.ToString());
}

// Rows are named by index because gtest allows only letters, digits and underscores in these
// names.
INSTANTIATE_TEST_SUITE_P(Texts, DevicePortText, ::testing::ValuesIn(kPorts),
                         [](const ::testing::TestParamInfo<PortCase>& info) { return std::to_string(info.index); });

TEST(DevicePort, TypeTestsFollowTheType) {
    EXPECT_FALSE(DevicePort().IsValid());
    EXPECT_TRUE(DevicePort::FromString(L"serial.auto:COM1").IsSerialAuto());
    EXPECT_TRUE(DevicePort::FromString(L"tcp.spf:COM1").IsSpf());
    EXPECT_TRUE(DevicePort::FromString(L"serial.drivesupport:COM1").IsDriveSupport());
    EXPECT_TRUE(DevicePort::FromString(L"simulator.spf:COM1").IsSimulator());
    EXPECT_TRUE(DevicePort::FromString(L"simulator.spf:COM1").IsValid());
}

// COM123 gives port 23, its last two digits, and an address without a usable number gives 0. The
// drive number comes from the bracketed name and falls back to 1 when that is missing or not
// numeric.
TEST(DevicePort, NumbersFromTheTexts) {
    struct {
        const wchar_t* text;
        int32_t comPort, baud, drive;
    } cases[] = {
        {L"serial.spf:COM3|38400", 3, 38400, 1},  {L"serial.spf:COM12|115200", 12, 115200, 1},
        {L"serial.spf:COM", 0, 4800, 1},          {L"serial.spf:COM9|fast", 9, 4800, 1},
        {L"serial.spf:COM123", 23, 4800, 1},      {L"serial.spf:COMX", 0, 4800, 1},
        {L"serial.spf:C1", 0, 4800, 1},           {L"serial.spf:COM1|-5", 1, 4800, 1},
        {L"serial.spf:COM1|99999999999", 1, 4800, 1}, {L"serial.drivesupport:COM2[7]", 2, 4800, 7},
        {L"serial.drivesupport:COM2[x]", 2, 4800, 1},
    };
    for (const auto& c : cases) {
        DevicePort port = DevicePort::FromString(c.text);
        EXPECT_EQ(port.GetComPortNumber(), c.comPort) << c.text;
        // The argument is the fallback for a speed that is missing, not a number, negative or too
        // large for 32 bits. No row has 4800 as its own speed, so a fallback can't pass for a
        // parsed value.
        EXPECT_EQ(port.GetBaudRate(4800), c.baud) << c.text;
        EXPECT_EQ(port.GetDriveNumber(), c.drive) << c.text;
    }
}

TEST(DevicePort, ConstructedAndChanged) {
    DevicePort port(DevicePort::TypeSpf, L"COM7", L"Drive 1", L"", L"");
    EXPECT_EQ(port.GetTransport(), 0);
    EXPECT_FALSE(port.IsBluetooth());
    EXPECT_EQ(port.GetDisplayName(), L"COM7[Drive 1]");
    port.SetSpeed(57600);
    port.SetBluetooth(true);
    EXPECT_EQ(port.ToString(), L"serial.spf:COM7[Drive 1]|57600#bluetooth");
    // The transport alone turns the scheme from serial.spf to tcp.spf; the type stays the same.
    port.SetTransport(DevicePort::TransportTcp);
    port.SetIpAddress(L"10.1.2.3");
    EXPECT_EQ(port.ToString(), L"tcp.spf:COM7[Drive 1]|57600#bluetooth?10.1.2.3");
    port.Clear();
    EXPECT_EQ(port.ToString(), L"");
    // Without a type only the address is written; name and speed are dropped.
    EXPECT_EQ(DevicePort(DevicePort::TypeNone, L"file.kst", L"name", L"1", L"").ToString(), L"file.kst");
    EXPECT_EQ(DevicePort::FromString(L"serial.spf:COM7").GetDisplayName(), L"COM7");
}

TEST(DevicePort, SamePortMeansSameText) {
    EXPECT_NE(DevicePort::FromString(L"serial.spf:COM3|38400"), DevicePort::FromString(L"serial.spf:COM3"));
    EXPECT_EQ(DevicePort::FromString(L"serial.spf:COM3|38400"), DevicePort::FromString(L"serial.spf:COM3|38400"));
}

TEST(DevicePort, UnknownTypeFormatsWithoutScheme) {
    // Must exist before ToString runs, since its constructor installs the showError handler and
    // empties the list that is counted below.
    commtest::ErrorCapture errors;
    DevicePort port = DevicePort::FromString(L"serial.spf:COM3|38400");
    port.SetType(9);
    EXPECT_EQ(port.ToString(), L":COM3|38400");
    // Fatal on purpose: the next line indexes the first message.
    ASSERT_EQ(errors.Shown().size(), 1u);
    EXPECT_TRUE(errors.Shown()[0].StartsWith(L"E99998 Software: Unexpected default case encountered, \nvalue=9 in file \n'deviceport'"));
}

}  // namespace
