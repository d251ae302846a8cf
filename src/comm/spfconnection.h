#pragma once

// The main family's connection: opens the link through its driver object
// (a bound copy of the protocol library, or the simulation), logs in,
// identifies the drive once per connect, and offers the request wrappers
// through which every device operation talks to the drive. Each wrapper
// reconnects on demand, switches the bus address when needed, notices a
// lost link, and repeats a write once after a fresh log-in when the drive
// asks for one. Only the owning communication thread calls it.

#include "comm/connection.h"
#include "comm/spfdatabuffer.h"
#include "comm/spfrecords.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace SPF {

class SPF_QD;

// Creates the driver of simulator ports in place of the built-in
// simulation (tests point simulator ports elsewhere); null restores it.
using SimulationDriverFactory = SPF_QD* (*)();
void SetSimulationDriverFactory(SimulationDriverFactory factory);

class Connection : public ::Connection {
public:
    static constexpr size_t kPassPhraseSize = 64;
    static constexpr size_t kDeviceNameSize = 17;
    static constexpr int32_t kTcpPort = 80;
    static constexpr int32_t kDefaultBaudRate = 38400;
    static constexpr int kBluetoothSettleMs = 2000;
    // How long a drive may answer only frames that do not decode (bad
    // checksum, cut short) before its link counts as lost: the library's
    // longest answer time-out (TCP), after which a silent drive is lost.
    static constexpr int kInvalidAnswersLimitMs = 2000;

    Connection();
    ~Connection() override;

    int32_t OpenPort() override;
    int32_t Connect() override;
    int32_t Close() override;
    int32_t GetProgress() override { return 0; }

    int32_t ReadTable(uint16_t table, DataBuffer& buffer);
    int32_t WriteTable(uint16_t table, DataBuffer& buffer);
    int32_t ReadPage(uint8_t area, uint32_t pageAddress, DataBuffer& buffer);
    int32_t WritePage(uint8_t area, uint32_t pageAddress, DataBuffer& buffer);
    // The buffer's bytes go out as a selector (read) or as data (write);
    // the answer replaces them.
    int32_t TransferTableRead(uint16_t table, DataBuffer& buffer);
    int32_t TransferTableWrite(uint16_t table, DataBuffer& buffer);

    // Flash page write (area 128) with an optional read-back; 9 when the
    // read-back differs.
    int32_t WriteAndVerifyPage(uint32_t pageAddress, const DataBuffer& buffer, bool verify);
    // One byte to table 3; an accepted reboot (0x80) closes the connection.
    int32_t SendDeviceCommand(uint8_t code);

    int32_t Login();
    void ResetPassPhrase();

    void SetBusAddressIndex(int index) { m_busAddressIndex = index == 1 ? 1 : 0; }
    int GetBusAddressIndex() const { return m_busAddressIndex; }
    int32_t SetBusAddress(uint8_t address);
    int32_t SetBusAddress16(uint16_t address);
    int32_t SetBusAddress32(uint32_t address);
    int32_t ResetBusAddress();

    int32_t ReadIdentification(IdentificationRecord& record);
    int32_t ReadDeviceData(DeviceDataRecord& record, int32_t& format);
    int32_t ReadApplBoardType(uint32_t& value);
    int32_t ReadMmiRecordRaw(uint16_t index, MmiRecord& record);
    int32_t ReadCapabilities(CapabilitySet (&sets)[4]);

    const IdentificationRecord& GetIdentification() const { return m_identification; }
    const DeviceDataRecord& GetDeviceData() const { return m_deviceData; }
    const char* GetDeviceName() const { return m_deviceName; }
    uint32_t GetApplBoardType() const { return m_applBoardType; }
    const CapabilitySet (&GetCapabilities() const)[4] { return m_capabilities; }
    uint8_t GetBoardType() const { return m_identification.GetBoardType(); }
    int32_t GetFirmwareVersion() const;
    uint8_t GetCurrentBusAddress() const { return m_currentBusAddress; }
    SPF_QD* GetDriver() const { return m_driver.get(); }
    // The result that made the link count as lost last (0: none yet).
    int32_t GetLossReason() const { return m_lossReason; }

private:
    enum class Call { ReadTable, WriteTable, ReadPage, WritePage, TransferRead, TransferWrite };
    int32_t Request(Call call, uint16_t table, uint8_t area, uint32_t pageAddress, DataBuffer& buffer);
    int32_t CallDriver(Call call, uint16_t table, uint8_t area, uint32_t pageAddress, DataBuffer& buffer);
    void ApplyBusAddress();
    int32_t SetBusAddressBytes(int32_t length, uint8_t (&bytes)[4]);
    bool CheckLinkLost(int32_t result);
    bool CheckRelogin(int32_t result);
    int32_t FailConnect(int32_t result);
    // The link for a request: reconnects on demand, but not from inside a
    // connect.
    int32_t EnsureLink();

    char m_passPhrase[kPassPhraseSize] = {};
    char m_loginBuffer[kPassPhraseSize] = {};
    char m_deviceName[kDeviceNameSize] = {};
    std::unique_ptr<SPF_QD> m_driver;
    IdentificationRecord m_identification;
    DeviceDataRecord m_deviceData;
    uint32_t m_applBoardType = 0;
    CapabilitySet m_capabilities[4];
    int m_busAddressIndex = 0;
    uint8_t m_currentBusAddress = 0;
    uint8_t m_busAddressTable[2] = {0, 0};
    bool m_connecting = false;
    // The last answer that decoded, or the opening of the link.
    std::chrono::steady_clock::time_point m_lastValidAnswer;
    int32_t m_lossReason = 0;
};

}  // namespace SPF
