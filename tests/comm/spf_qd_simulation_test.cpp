/*
 * Puts SPF_QD_Simulation through the calls that a driver for a real link offers and compares its
 * answers with the one KestroSimulator behind it. A test registers a SimulatorUser before it makes
 * its driver, so the simulator is ready before the first request and is released after the driver
 * is gone. Requests and answers share a DataBuffer, whose length goes in and comes back; the
 * return value carries the status, with 0 for success. Expected values are fixed numbers or come
 * from the simulator's own records, and writes are checked on the simulator or by reading them
 * back.
 */
#include "comm/spf_qd_simulation.h"

#include "comm/kestrosimulator.h"
#include "comm/recordlayouts.h"
#include "comm/spfdatabuffer.h"
#include "simulatortest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Model = KestroDriveModel;
using SPF::DataBuffer;

using simtest::FloatAt;
using simtest::SimulatorUser;
using simtest::WordAt;

// There is no link to fail here, so port, data format, bus address and pass phrase are accepted
// with any of these values, including COM port 0.
TEST(SpfQdSimulation, SetUpAndLogInSucceedAtOnce) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    uint8_t address[4] = {1, 0, 0, 0};
    char passPhrase[] = "anything";
    EXPECT_EQ(driver.SetCOMPort(0, 38400), 0);
    EXPECT_EQ(driver.SetCOMPortEx(3, 115200, 500), 0);
    EXPECT_EQ(driver.SetContrDataFormat(1), 0);
    EXPECT_EQ(driver.SetBusAdr(1, address), 0);
    EXPECT_EQ(driver.Online(), 0);
    EXPECT_EQ(driver.Login(passPhrase), 0);
    // Going offline is one document's business: the simulator runs on.
    driver.Offline();
    EXPECT_TRUE(simulator->IsTimerRunning());
}

TEST(SpfQdSimulation, TableReadsAnswerFromTheSimulator) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    // A case names the table, the exact answer length and a check of the bytes. Computed values
    // are compared within a tolerance, states and counters exactly.
    struct Case {
        uint16_t table;
        uint8_t length;
        std::function<void(const DataBuffer&)> check;
    } cases[] = {
        {77, 4, [](const DataBuffer& b) { EXPECT_NEAR(FloatAt(b.data), 581.5f, 0.76f); }},
        {76, 4, [](const DataBuffer& b) { EXPECT_NEAR(FloatAt(b.data), 22.7f, 0.11f); }},
        {73, 4, [](const DataBuffer& b) { EXPECT_EQ(FloatAt(b.data), 0.0f); }},
        {107, 4, [](const DataBuffer& b) { EXPECT_EQ(FloatAt(b.data), 0.0f); }},
        {88, 4, [](const DataBuffer& b) { EXPECT_EQ(WordAt(b.data), SPF::StateStarting); }},
        {85, 28,
         [](const DataBuffer& b) {
             // The demonstration drive's operating data: its hours so far.
             const auto record = KestroSimulator::Instance().GetRecords().GetOperatingData();
             EXPECT_EQ(std::vector<uint8_t>(b.data, b.data + 28), std::vector<uint8_t>(record.begin(), record.end()));
             // The product is an int of 3,600,000, well inside the 32 bits of the word it is
             // compared with.
             EXPECT_GT(WordAt(b.data), 3600 * 1000);
             EXPECT_GT(WordAt(b.data + 4), 0);
         }},
        {115, 16,
         [](const DataBuffer& b) {
             // Of the 16 bytes, the floats at offsets 0 and 4 are checked; the other eight are
             // covered by the length alone.
             EXPECT_NEAR(FloatAt(b.data), 2.15f, 0.026f);
             EXPECT_NEAR(FloatAt(b.data + 4), 4.75f, 0.026f);
         }},
        {117, 4, [](const DataBuffer& b) { EXPECT_EQ(WordAt(b.data), 0); }},
        {118, 4, [](const DataBuffer& b) { EXPECT_EQ(WordAt(b.data), 0); }},
        {119, 4, [](const DataBuffer& b) { EXPECT_EQ(WordAt(b.data), 0); }},
        {141, 4, [](const DataBuffer& b) { EXPECT_EQ(WordAt(b.data), 0); }},
    };
    for (const Case& c : cases) {
        DataBuffer buffer;
        // Neither the bytes nor the length may pass by accident: 0xEE is 238 as a length, which no
        // case expects, so a driver that left the buffer alone would be noticed.
        buffer.Fill(0xEE);
        buffer.length = 0xEE;
        // ASSERT rather than EXPECT, because the check below would otherwise read the filler as an
        // answer.
        ASSERT_EQ(driver.RD_Table(c.table, &buffer.length, buffer.data), 0) << c.table;
        EXPECT_EQ(buffer.length, c.length) << c.table;
        c.check(buffer);
    }
    // What the simulated drive neither models nor keeps: an address it does
    // not have, as a drive answers it; the buffer stays as it was.
    for (uint16_t table : {200, 2, 89, 9, 135, 1, 0}) {
        DataBuffer buffer;
        buffer.Fill(0xEE);
        // A length other than 0 shows that a refused read does not clear it either.
        buffer.length = 3;
        EXPECT_EQ(driver.RD_Table(table, &buffer.length, buffer.data), 30) << table;
        EXPECT_EQ(buffer.length, 3) << table;
        EXPECT_EQ(buffer.data[0], 0xEE) << table;
    }
}

// Every read, also a refused one, takes as long as a short request on a link.
TEST(SpfQdSimulation, TableReadsTakeTheirTime) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    // Table 77 is answered and table 200 is refused, so both paths through the read are timed.
    for (uint16_t table : {77, 200}) {
        DataBuffer buffer;
        auto start = std::chrono::steady_clock::now();
        driver.RD_Table(table, &buffer.length, buffer.data);
        // A lower bound only: a busy machine can make a read slower, never faster, so the test
        // does not depend on the load.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20)) << table;
    }
}

TEST(SpfQdSimulation, WritesReachTheSimulator) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    // Release and run come before the setpoint, as the state is expected to be running further
    // down.
    simulator->SetRelease(true);
    simulator->SetRun(true);
    float percent = 40;
    uint8_t setpoint[4];
    std::memcpy(setpoint, &percent, 4);
    EXPECT_EQ(driver.WR_Table(108, 4, setpoint), 0);
    // The 40 written as a percentage arrives as a target of 20.0, so this also shows that the
    // driver's number is scaled and not copied.
    EXPECT_FLOAT_EQ(simulator->GetChannelValue(Model::kCodeTargetFrequency), 20.0f);

    // The two blocks carry the values and table 153 carries the flags that select them. The float
    // goes to offset 8 of the first block and 0x2A to byte 4 of the second. Read as a
    // little-endian word the flags are 0x00100020, that is bits 5 and 20.
    uint8_t block1[24] = {};
    float input = 1.5f;
    std::memcpy(block1 + 8, &input, 4);
    uint8_t block2[12] = {};
    block2[4] = 0x2A;
    uint8_t flags[4] = {0x20, 0x00, 0x10, 0x00};  // analog input 1 and the input word
    EXPECT_EQ(driver.WR_Table(154, sizeof block1, block1), 0);
    EXPECT_EQ(driver.WR_Table(155, sizeof block2, block2), 0);
    uint8_t length = sizeof flags;
    // The second argument is the form of the request: 0 writes, 1 reads. The length is passed by
    // address because the read form returns it, so it needs a variable here too.
    EXPECT_EQ(driver.WR_RD_Table(153, 0, &length, flags), 0);
    auto inputs = simulator->GetAnalogInputs();
    // The 1.5 sent does not come back as 1.5: the simulator reports 4.0 for this input. The input
    // word at offset 8 comes back unchanged.
    EXPECT_FLOAT_EQ(FloatAt(inputs.data()), 4.0f);
    EXPECT_EQ(WordAt(inputs.data() + 8), 0x2A);

    // A device command is accepted and changes nothing.
    uint8_t command[1] = {0x80};
    EXPECT_EQ(driver.WR_Table(3, 1, command), 0);
    EXPECT_FLOAT_EQ(simulator->GetChannelValue(Model::kCodeTargetFrequency), 20.0f);
    EXPECT_EQ(simulator->GetState(), SPF::StateRunning);
    uint8_t page[64] = {};
    EXPECT_EQ(driver.WR_Page(128, 0x20000, sizeof page, page), 0);
    // The simulator is one instance for the whole process, so the forced inputs are switched off
    // again before this user leaves.
    simulator->SetIoStimulationFlags(0);
}

// The simulated drive keeps its parameters as records and the values it
// does not compute, as the simulator document handed them over: they read
// back as the program wrote them, and what it does not hold is an address
// it does not have.
TEST(SpfQdSimulation, ParametersAndKeptValuesReadBackAsWritten) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    // Builds a 60-byte record: the index word at 0, low byte first, the name from 4 and the value
    // at 56. The shift binds before the OR, so index 1 gives 1 | 2048 = 0x0801, stored as 01 08. A
    // name must stay within the 52 bytes before the value.
    auto record = [](uint16_t index, const char* name, float value) {
        SPF::ParameterRecord r;
        const uint16_t word = static_cast<uint16_t>(index | 2 << 10);
        r.bytes[0] = static_cast<uint8_t>(word);
        r.bytes[1] = static_cast<uint8_t>(word >> 8);
        std::memcpy(r.bytes + 4, name, std::strlen(name));
        std::memcpy(r.bytes + 56, &value, sizeof value);
        return r;
    };
    // Indexes 1 and 257 share the low byte 1, so a lookup that ignored the high byte would confuse
    // the two records.
    simulator->SetParameterRecords({record(1, "Max frequency", 50.0f), record(257, "DE", 0.0f)});
    float kept = 12.5f;
    uint32_t bits;
    std::memcpy(&bits, &kept, sizeof bits);
    // Kept values are plain 32-bit words. The float therefore goes in as its bit pattern, 4711 as
    // an integer, and the reader has to know which is which.
    simulator->SetKeptValues({{158, bits}, {193, 4711}});

    // Request and answer use the same buffer: two index bytes, low byte first, and a third byte go
    // in with length 3, and a good answer overwrites them with the record. Everything is set anew
    // on each call because the previous answer is still in there.
    auto read = [&](uint16_t index, DataBuffer& answer) {
        answer.Fill(0xEE);
        answer.data[0] = static_cast<uint8_t>(index);
        answer.data[1] = static_cast<uint8_t>(index >> 8);
        answer.data[2] = 5;
        answer.length = 3;
        return driver.WR_RD_Table(9, 1, &answer.length, answer.data);
    };
    DataBuffer answer;
    ASSERT_EQ(read(1, answer), 0);
    ASSERT_EQ(answer.length, 60);
    EXPECT_EQ(std::memcmp(answer.data, record(1, "Max frequency", 50.0f).bytes, 60), 0);
    EXPECT_EQ(read(2, answer), 30) << "a parameter the drive does not have";

    // A value written whole, then a language text alone.
    DataBuffer write;
    std::memcpy(write.data, record(1, "Max frequency", 45.0f).bytes, 60);
    // Byte 60, just after the record, tells what is written: 0 takes the whole record, 5 below
    // takes the text alone. That makes the length 60 + 1 = 61.
    write.data[60] = 0;
    write.length = 61;
    ASSERT_EQ(driver.WR_RD_Table(9, 0, &write.length, write.data), 0);
    // The 99.0 must not arrive. With 5 in byte 60 only the name is taken over, so the read below
    // has the new name together with the 45.0 written before.
    std::memcpy(write.data, record(1, "Maximalfrequenz", 99.0f).bytes, 60);
    write.data[60] = 5;
    ASSERT_EQ(driver.WR_RD_Table(9, 0, &write.length, write.data), 0);
    ASSERT_EQ(read(1, answer), 0);
    EXPECT_EQ(std::memcmp(answer.data, record(1, "Maximalfrequenz", 45.0f).bytes, 60), 0);
    // The copy covers bytes 0 to 59, so byte 60 still holds the 5 of the previous write.
    std::memcpy(write.data, record(3, "Unknown", 1.0f).bytes, 60);
    EXPECT_EQ(driver.WR_RD_Table(9, 0, &write.length, write.data), 30) << "a text of a record the drive lacks";

    // Kept values answer as the drive's values do; the network address is
    // the simulated drive's own.
    DataBuffer value;
    ASSERT_EQ(driver.RD_Table(158, &value.length, value.data), 0);
    EXPECT_EQ(value.length, 4);
    EXPECT_FLOAT_EQ(FloatAt(value.data), 12.5f);
    ASSERT_EQ(driver.RD_Table(193, &value.length, value.data), 0);
    EXPECT_EQ(WordAt(value.data), 4711);
    uint8_t mac[8] = {};
    ASSERT_EQ(driver.RD_Page(1, 0x1000180, 8, mac), 0);
    // Eight bytes are requested, but only the six of the address are compared.
    EXPECT_EQ(std::vector<uint8_t>(mac, mac + 6), (std::vector<uint8_t>{0x02, 0, 0, 0, 0, 0x01}));

    // Empty lists take the records and values away again, so the same reads that succeeded above
    // now answer 30.
    simulator->SetParameterRecords({});
    simulator->SetKeptValues({});
    EXPECT_EQ(read(1, answer), 30);
    EXPECT_EQ(driver.RD_Table(158, &value.length, value.data), 30);
}

TEST(SpfQdSimulation, ScopeRequestSetsTheChannelsOfTheRecord) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    DataBuffer request;
    // A zero entry is an unused channel. The answer has four bytes for each used one: two codes
    // here give 8 bytes, the three further down give 12.
    const uint8_t entries[8] = {88, 79, 0, 0, 0, 0, 0, 0};
    request.CopyIn(entries, sizeof entries);
    request.length = sizeof entries;
    // The write form only sets the channels; the values come with the separate read form, so the
    // order of the two calls matters.
    ASSERT_EQ(driver.WR_RD_Table(1, 0, &request.length, request.data), 0);

    DataBuffer answer;
    answer.Fill(0xEE);
    ASSERT_EQ(driver.WR_RD_Table(1, 1, &answer.length, answer.data), 0);
    EXPECT_EQ(answer.length, 8);
    // Neither code is a value of the model.
    EXPECT_EQ(std::vector<uint8_t>(answer.data, answer.data + 8), std::vector<uint8_t>(8, 0));
    // Byte 8 still holds the filler: nothing was written behind the reported length.
    EXPECT_EQ(answer.data[8], 0xEE);

    // A new request replaces the former channels. Code 135 is refused as a table read but is valid
    // as a channel, and gives the same 2.15 that table 115 starts with.
    const uint8_t channels[8] = {73, 77, 135, 0, 0, 0, 0, 0};
    request.CopyIn(channels, sizeof channels);
    ASSERT_EQ(driver.WR_RD_Table(1, 0, &request.length, request.data), 0);
    ASSERT_EQ(driver.WR_RD_Table(1, 1, &answer.length, answer.data), 0);
    ASSERT_EQ(answer.length, 12);
    EXPECT_EQ(FloatAt(answer.data), 0.0f);
    EXPECT_NEAR(FloatAt(answer.data + 4), 581.5f, 0.76f);
    EXPECT_NEAR(FloatAt(answer.data + 8), 2.15f, 0.026f);
}

// The read form of a table the simulated drive does not have answers as a
// drive does; a request of no known form gets no answer.
TEST(SpfQdSimulation, ReadFormsOfUnmodelledTablesAreNotThere) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    DataBuffer buffer;
    buffer.data[0] = 5;
    buffer.length = 3;
    EXPECT_EQ(driver.WR_RD_Table(90, 1, &buffer.length, buffer.data), 30);
    EXPECT_EQ(driver.WR_RD_Table(200, 1, &buffer.length, buffer.data), 30);
    // Table 1 accepts forms 0 and 1 in the scope test, so the 7 is due to form 2 and not to the
    // table.
    EXPECT_EQ(driver.WR_RD_Table(1, 2, &buffer.length, buffer.data), 7);
}

// The service records of the drive answer in the layouts of a real drive:
// error words, history entries by slot, the two counter pages and the
// utilisation blocks.
TEST(SpfQdSimulation, ServiceRecordsAnswerFromTheSimulatedDrive) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    // A copy taken once; all expected answers below are built from it.
    const KestroDriveRecords records = simulator->GetRecords();
    // Uses the length of the answer, so one comparison covers both the size and the contents.
    auto bytes = [](const DataBuffer& b) { return std::vector<uint8_t>(b.data, b.data + b.length); };
    auto vectorOf = [](const auto& record) { return std::vector<uint8_t>(record.begin(), record.end()); };
    struct Case {
        uint16_t table;
        std::vector<uint8_t> answer;
    } cases[] = {
        {204, vectorOf(records.GetTemperatureBlock())},
        {205, vectorOf(records.GetLoadBlock(1))},
        {206, vectorOf(records.GetLoadBlock(2))},
    };
    for (const Case& c : cases) {
        DataBuffer buffer;
        ASSERT_EQ(driver.RD_Table(c.table, &buffer.length, buffer.data), 0) << c.table;
        EXPECT_EQ(bytes(buffer), c.answer) << c.table;
    }
    // The slot is the single request byte, so 255 is the highest that can be asked for. High slots
    // are answered with status 0 too, and must match what the records give for them.
    for (uint8_t slot : {0, 1, 19, 20, 255}) {
        DataBuffer buffer;
        buffer.Fill(0xEE);
        buffer.data[0] = slot;
        buffer.length = 1;
        ASSERT_EQ(driver.WR_RD_Table(116, 1, &buffer.length, buffer.data), 0) << int(slot);
        EXPECT_EQ(bytes(buffer), vectorOf(records.GetHistoryEntry(slot))) << int(slot);
    }
    DataBuffer page;
    // The 128-byte histogram spans two adjoining pages of 64 bytes: 0x1007300 + 64 = 0x1007340.
    // They are read into one buffer, the second half from byte 64.
    page.length = 64;
    ASSERT_EQ(driver.RD_Page(1, 0x1007300, 64, page.data), 0);
    ASSERT_EQ(driver.RD_Page(1, 0x1007340, 64, page.data + 64), 0);
    const auto histogram = records.GetHistogram();
    EXPECT_EQ(std::vector<uint8_t>(page.data, page.data + 128), vectorOf(histogram));
    // Other pages, areas or sizes are not modelled.
    EXPECT_EQ(driver.RD_Page(0, 0x1007300, 64, page.data), 41);
    // Each refused call differs from a good one in a single argument: the area above, here an
    // address 16 bytes into the page, and below a size of 32.
    EXPECT_EQ(driver.RD_Page(1, 0x1007310, 64, page.data), 41);
    EXPECT_EQ(driver.RD_Page(1, 0x1007300, 32, page.data), 41);
}

// Clearing the history, by its own table and by the service code; any
// other service code clears nothing. The counters stay.
TEST(SpfQdSimulation, HistoryClearsEmptyEverySlot) {
    struct Clear {
        uint16_t table;
        std::vector<uint8_t> data;
        bool clears;
    } clears[] = {{83, {11, 0, 0, 0}, false}, {196, {1}, true}, {83, {10, 0, 0, 0}, true}};
    for (const Clear& c : clears) {
        SCOPED_TRACE(testing::Message() << c.table << " " << int(c.data[0]));
        SimulatorUser simulator;  // each the first user: the demonstration history
        SPF::SPF_QD_Simulation driver;
        const auto counts = simulator->GetRecords().GetHistogram();
        std::vector<uint8_t> data = c.data;
        EXPECT_EQ(driver.WR_Table(c.table, static_cast<uint8_t>(data.size()), data.data()), 0);
        const KestroDriveRecords records = simulator->GetRecords();
        // Compares two truths: slot 0 is empty exactly when the case clears. For service code 11
        // this also requires that the demonstration history has an error in slot 0.
        EXPECT_EQ(SPF::GetU32(records.GetHistoryEntry(0).data(), 0) == KestroDriveRecords::kNoError, c.clears);
        // With c.clears false the loop ends before its first pass, so a history that was kept is
        // judged by slot 0 alone.
        for (uint32_t slot = 0; c.clears && slot < KestroDriveRecords::kHistorySlots; ++slot)
            EXPECT_EQ(SPF::GetU32(records.GetHistoryEntry(slot).data(), 0), KestroDriveRecords::kNoError) << slot;
        EXPECT_EQ(records.GetHistogram(), counts);
    }
}

TEST(SpfQdSimulation, TheLookupTableAndThePulseMapReadBackWhatWasWritten) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    // The simulated drive's own table: number 1, named.
    uint8_t header[32] = {};
    ASSERT_EQ(driver.RD_Page(1, 0x100B000, sizeof header, header), 0);
    EXPECT_EQ(WordAt(header), 1);
    // The name is read up to its terminating zero, which has to lie within the last 16 bytes of
    // the header.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 16)), "Simulator");
    struct Case {
        uint32_t address;
        uint8_t count;
    } cases[] = {{0x100A740, 64}, {0x100AFC0, 52}, {0x100B900, 40}, {0x100B040, 64}};
    for (const Case& c : cases) {
        uint8_t written[64];
        // Steps of 3 keep all bytes of a page different, since 3 * 63 = 189 stays below 256. A
        // read shifted by even one byte would therefore not match.
        for (uint8_t i = 0; i < c.count; ++i) written[i] = static_cast<uint8_t>(c.address + 3 * i);
        // The write goes to area 0 and the read to area 1 at the same address; both must reach the
        // same storage.
        EXPECT_EQ(driver.WR_Page(0, c.address, c.count, written), 0) << std::hex << c.address;
        uint8_t read[64] = {};
        ASSERT_EQ(driver.RD_Page(1, c.address, c.count, read), 0) << std::hex << c.address;
        EXPECT_EQ(std::vector<uint8_t>(read, read + c.count), std::vector<uint8_t>(written, written + c.count))
            << std::hex << c.address;
    }
    // Past the table the simulated drive keeps nothing.
    uint8_t page[64] = {};
    // The first 41 is a size, one byte more than the 40 written at this address; the last 41 is
    // the status of a refused page.
    EXPECT_EQ(driver.RD_Page(1, 0x100B900, 41, page), 41);
}

TEST(SpfQdSimulation, TheMultiPumpBlockIsAGroupOfThree) {
    SimulatorUser simulator;
    SPF::SPF_QD_Simulation driver;
    DataBuffer buffer;
    ASSERT_EQ(driver.RD_Table(203, &buffer.length, buffer.data), 0);
    // Must hold before the bytes below mean anything: the last value read, the float at 100, ends
    // at byte 103.
    ASSERT_EQ(buffer.length, 124);
    EXPECT_EQ(buffer.data[24], 3);  // the master runs
    EXPECT_EQ(buffer.data[25], 2);
    EXPECT_EQ(buffer.data[26], 4);
    // The fourth place is 0 while the three before it are not, which makes it a group of three.
    EXPECT_EQ(buffer.data[27], 0);
    EXPECT_EQ(buffer.data[42], 1);
    EXPECT_FLOAT_EQ(FloatAt(buffer.data + 100), 35.0f);
}

}  // namespace
