/*
 * Turns table and page operations into driver calls and keeps the state that decides whether the
 * link can be used. Connect opens the port, logs in and reads the identification first, because
 * the board type found there picks the bus addresses and the later reads. The read and write
 * wrappers meet in Request, which secures the link, applies the bus address, calls the driver and
 * hands the result to CheckLinkLost. A result that means a lost link clears the connected flag, so
 * code that runs after a request has to look at that flag again. While m_connecting is set, a
 * missing link is reported instead of reopened.
 */
#include "comm/spfconnection.h"

#include "comm/firmwareversions.h"
#include "comm/passphrase.h"
#include "comm/spf_qd.h"
#include "comm/spf_qd_simulation.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnumbers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace SPF {
namespace {

// Atomic, so that the factory may be set from another thread than the one that opens ports.
std::atomic<SimulationDriverFactory> g_simulationFactory{nullptr};

// Wipes a buffer that held the pass phrase in a way the compiler keeps.
void Wipe(char* buffer, size_t size) {
    volatile char* p = buffer;
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

}  // namespace

void SetSimulationDriverFactory(SimulationDriverFactory factory) { g_simulationFactory = factory; }

Connection::Connection() { ResetPassPhrase(); }

// Inside a destructor the virtual call resolves to this class's Close, which still finds m_driver
// alive and takes it offline before the members go.
Connection::~Connection() {
    Close();
    Wipe(m_passPhrase, sizeof m_passPhrase);
}

void Connection::ResetPassPhrase() {
    // The last byte is forced to zero, so the text is terminated with at most 63 of the 64 bytes
    // in use.
    CopyTextToBuffer(GetConfiguredPassPhrase(), m_passPhrase, kPassPhraseSize - 1);
    m_passPhrase[kPassPhraseSize - 1] = 0;
}

// The number rests on the device data that Connect reads; a connect that stops after the log-in
// does not refresh it.
int32_t Connection::GetFirmwareVersion() const { return VersionFromBcd(m_deviceData.GetFirmwareWord()); }

// Does nothing on an open link. The driver object outlives Close and is used again at the next
// open, so a factory set later has no effect on a connection that already has its driver.
int32_t Connection::OpenPort() {
    if (connected)
        return 0;
    if (!m_driver) {
        if (m_port.IsSimulator()) {
            // Loaded once into a local, so the null test and the call see the same pointer even if
            // the factory is changed in between. The unique_ptr takes ownership of what the
            // factory returns.
            SimulationDriverFactory factory = g_simulationFactory.load();
            m_driver.reset(factory ? factory() : NewSimulationDriver());
        } else {
            m_driver = std::make_unique<SPF_QD>();
        }
    }
    if (!m_driver)
        return ErrMissingFunction;
    int32_t result;
    // A simulator port takes the COM branch whatever its transport, because the simulated driver
    // overrides SetCOMPort but not SetTCPPort.
    if (m_port.GetTransport() != DevicePort::TransportTcp || m_port.IsSimulator()) {
        result = m_driver->SetCOMPort(m_port.GetComPortNumber(), m_port.GetBaudRate(kDefaultBaudRate));
    } else {
        std::string ip(m_port.GetIpAddress().mb_str(wxConvISO8859_1));
        result = m_driver->SetTCPPort(kTcpPort, ip.c_str());
    }
    if (result == 0) {
        // Must come before Online, so that a reopened link starts with address 0 and not with the
        // one left from the last session. It also clears the address table, which Connect fills
        // again later.
        ResetBusAddress();
        result = m_driver->Online();
    }
    connected = result == 0;
    if (connected) {
        // Starts the time allowed for undecodable answers; without it a reopened link would be
        // measured against the last good answer of the previous one.
        m_lastValidAnswer = std::chrono::steady_clock::now();
        m_lossReason = 0;
    }
    return result;
}

// Clearing m_connecting matters as much as closing: if it stayed set, later requests would get
// ErrNotOnline instead of a reconnect.
int32_t Connection::FailConnect(int32_t result) {
    Close();
    m_connecting = false;
    return result;
}

// Runs in a fixed order: port, log-in, identification, device data, then the reads that depend on
// board type and firmware. Failures up to the application board type end the connect; the name and
// the capabilities are optional as long as the link holds.
int32_t Connection::Connect() {
    int32_t result = OpenPort();
    if (result != 0)
        return result;
    if (m_port.IsBluetooth())
        std::this_thread::sleep_for(std::chrono::milliseconds(kBluetoothSettleMs));
    result = Login();
    if (result != 0) {
        Close();
        return result;
    }
    if (m_port.IsSimulator() || !identifyOnConnect)
        return 0;

    // The reads below go through the wrappers, which reconnect a lost link;
    // inside the connect that would start another connect from within this
    // one, so a link lost here fails the connect instead.
    m_connecting = true;
    result = ReadIdentification(m_identification);
    if (result != 0)
        return FailConnect(result);
    // From here on requests on a type 2 board are addressed: with index 0 the table gives 1 while
    // the current address is still 0, so the device data read below first switches to 1. Index 1
    // selects address 2.
    if (GetBoardType() == 2) {
        m_busAddressTable[0] = 1;
        m_busAddressTable[1] = 2;
    }
    int32_t format = 0;
    result = ReadDeviceData(m_deviceData, format);
    if (result != 0)
        return FailConnect(result);
    uint8_t board = GetBoardType();
    int32_t version = GetFirmwareVersion();
    // Boards 1 and 255 are asked only from firmware 3.05 on, other boards with any firmware. Board
    // 1 with older firmware skips the read and m_applBoardType keeps its value.
    if ((version >= Firmware::kVersion3_05) || (board != 255 && board != 1)) {
        uint32_t applBoardType = 0;
        result = ReadApplBoardType(applBoardType);
        if (result != 0)
            return FailConnect(result);
        m_applBoardType = applBoardType;
    }
    MmiRecord nameRecord;
    result = ReadMmiRecordRaw(31, nameRecord);
    if (result == 0 && IsRecordValid(nameRecord))
        CopyText2(nameRecord, m_deviceName);
    // Keeps the error of the name read if that read lost the link, since the capability read is
    // then skipped and the connect must still report a cause.
    int32_t lost = connected ? 0 : result;
    if (connected && (board == 2 || board == 3)) {
        result = ReadCapabilities(m_capabilities);
        if (!connected)
            lost = result;
    }
    m_connecting = false;
    // The name and capability reads do not fail a connect, but a link they
    // found lost is no success.
    if (!connected)
        return lost != 0 ? lost : ErrNotOnline;
    return 0;
}

int32_t Connection::Close() {
    if (connected) {
        if (m_driver)
            m_driver->Offline();
        connected = false;
    }
    return 0;
}

// The driver gets a scratch copy because it takes a writable buffer; the original has to stay
// intact for the log-ins that CheckRelogin and later connects make. The copy is wiped whether or
// not the log-in succeeds.
int32_t Connection::Login() {
    if (!m_driver)
        return ErrMissingFunction;
    std::memcpy(m_loginBuffer, m_passPhrase, kPassPhraseSize);
    int32_t result = m_driver->Login(m_loginBuffer);
    Wipe(m_loginBuffer, sizeof m_loginBuffer);
    return result;
}

// Returns true if this result ended the link, and then records the reason and closes. Undecodable
// answers are tolerated for less than 2000 ms: one that comes 1500 ms after the last good answer
// leaves the link open, one at 2000 ms closes it. Another kind of result in between restarts the
// time, even an error code, since it shows that an answer was decoded or the link is gone anyway.
bool Connection::CheckLinkLost(int32_t result) {
    if (!connected)
        return false;
    // A drive that answers, but only with frames that do not decode, is as
    // good as gone once that has lasted as long as a silent drive is given.
    const auto now = std::chrono::steady_clock::now();
    const bool invalid = result == ErrMalformedAnswer || result == ErrChecksum;
    if (!invalid)
        m_lastValidAnswer = now;
    const bool garbled = invalid && now - m_lastValidAnswer >= std::chrono::milliseconds(kInvalidAnswersLimitMs);
    if (garbled || result == ErrNotOnline || result == ErrCannotSend || result == ErrNoAnswer) {
        m_lossReason = result;
        stateChanged = true;
        Close();
        return true;
    }
    return false;
}

// True only if the drive asked for a log-in and accepted it, so the caller may repeat its write.
// The connected test comes first, so no log-in is tried on a link that CheckLinkLost has just
// closed.
bool Connection::CheckRelogin(int32_t result) { return connected && result == ErrLoginRequired && Login() == 0; }

int32_t Connection::EnsureLink() {
    if (connected)
        return 0;
    if (m_connecting)
        return ErrNotOnline;
    return EnsureConnected();
}

// Reads of a table or a transfer let the driver set buffer.length, whereas a page read takes it as
// the number of bytes to fetch, so the caller has to set it beforehand.
int32_t Connection::CallDriver(Call call, uint16_t table, uint8_t area, uint32_t pageAddress, DataBuffer& buffer) {
    switch (call) {
    case Call::ReadTable:
        return m_driver->RD_Table(table, &buffer.length, buffer.data);
    case Call::WriteTable:
        return m_driver->WR_Table(table, buffer.length, buffer.data);
    case Call::ReadPage:
        return m_driver->RD_Page(area, pageAddress, buffer.length, buffer.data);
    case Call::WritePage:
        return m_driver->WR_Page(area, pageAddress, buffer.length, buffer.data);
    case Call::TransferRead:
        return m_driver->WR_RD_Table(table, 1, &buffer.length, buffer.data);
    case Call::TransferWrite:
        return m_driver->WR_RD_Table(table, 0, &buffer.length, buffer.data);
    }
    return ErrInvalidParameter;
}

// The single path of the table and page wrappers. The order matters: the link must be up before
// the address is switched, and the result must be judged for link loss before a new log-in is
// considered. The repeated write is not tried a third time; its result goes back as it is.
int32_t Connection::Request(Call call, uint16_t table, uint8_t area, uint32_t pageAddress, DataBuffer& buffer) {
    int32_t result = m_connecting ? EnsureLink() : EnsureConnected();
    if (result != 0)
        return result;
    if (!m_driver)
        return ErrMissingFunction;
    ApplyBusAddress();
    if (!connected)
        return ErrNotOnline;  // the address switch found the link lost
    result = CallDriver(call, table, area, pageAddress, buffer);
    CheckLinkLost(result);
    bool write = call == Call::WriteTable || call == Call::WritePage || call == Call::TransferWrite;
    if (write && CheckRelogin(result))
        return CallDriver(call, table, area, pageAddress, buffer);
    return result;
}

int32_t Connection::ReadTable(uint16_t table, DataBuffer& buffer) { return Request(Call::ReadTable, table, 0, 0, buffer); }
int32_t Connection::WriteTable(uint16_t table, DataBuffer& buffer) {
    return Request(Call::WriteTable, table, 0, 0, buffer);
}
int32_t Connection::ReadPage(uint8_t area, uint32_t pageAddress, DataBuffer& buffer) {
    return Request(Call::ReadPage, 0, area, pageAddress, buffer);
}
int32_t Connection::WritePage(uint8_t area, uint32_t pageAddress, DataBuffer& buffer) {
    return Request(Call::WritePage, 0, area, pageAddress, buffer);
}
int32_t Connection::TransferTableRead(uint16_t table, DataBuffer& buffer) {
    return Request(Call::TransferRead, table, 0, 0, buffer);
}
int32_t Connection::TransferTableWrite(uint16_t table, DataBuffer& buffer) {
    return Request(Call::TransferWrite, table, 0, 0, buffer);
}

// Switches only when the selected entry differs from the current address, which saves an address
// change and an Online per request. The result is not returned; Request looks at connected
// instead.
void Connection::ApplyBusAddress() {
    uint8_t b = m_busAddressTable[m_busAddressIndex];
    if (b != m_currentBusAddress)
        SetBusAddress(b);
}

int32_t Connection::SetBusAddressBytes(int32_t length, uint8_t (&bytes)[4]) {
    // Inside a request the link was just made sure of; asking again would
    // clear the report of a link that came back for this request.
    int32_t result = EnsureLink();
    if (result != 0)
        return result;
    if (!m_driver)
        return ErrMissingFunction;
    result = m_driver->SetBusAdr(length, bytes);
    if (length == 1)
        m_currentBusAddress = bytes[0];
    // Online is called again only if the driver took the address, and its result then decides
    // whether the link survived the switch.
    if (result == 0)
        result = m_driver->Online();
    CheckLinkLost(result);
    return result;
}

int32_t Connection::SetBusAddress(uint8_t address) {
    uint8_t bytes[4] = {address, 0, 0, 0};
    return SetBusAddressBytes(1, bytes);
}

int32_t Connection::SetBusAddress16(uint16_t address) {
    // Low byte first: 0x1234 goes out as 0x34, 0x12.
    uint8_t bytes[4] = {uint8_t(address & 0xFF), uint8_t(address >> 8), 0, 0};
    return SetBusAddressBytes(2, bytes);
}

int32_t Connection::SetBusAddress32(uint32_t address) {
    uint8_t bytes[4] = {uint8_t(address), uint8_t(address >> 8), uint8_t(address >> 16), uint8_t(address >> 24)};
    return SetBusAddressBytes(4, bytes);
}

// Length 0 selects no address. Table and current address are zeroed together, so ApplyBusAddress
// sees no difference and sends nothing until an entry is filled. When called from OpenPort the
// link is not yet marked connected, so CheckLinkLost has no effect there.
int32_t Connection::ResetBusAddress() {
    if (!m_driver)
        return ErrMissingFunction;
    uint8_t bytes[4] = {0, 0, 0, 0};
    int32_t result = m_driver->SetBusAdr(0, bytes);
    m_currentBusAddress = 0;
    m_busAddressTable[0] = m_busAddressTable[1] = 0;
    CheckLinkLost(result);
    return result;
}

int32_t Connection::ReadIdentification(IdentificationRecord& record) {
    DataBuffer buffer;
    int32_t result = ReadTable(Table::kIdentification, buffer);
    return result != 0 ? result : buffer.CopyOut(record.bytes, record.kSize);
}

int32_t Connection::ReadDeviceData(DeviceDataRecord& record, int32_t& format) {
    format = 1;
    DataBuffer buffer;
    int32_t result = ReadTable(Table::kDeviceData, buffer);
    return result != 0 ? result : buffer.CopyOut(record.bytes, record.kSize);
}

int32_t Connection::ReadApplBoardType(uint32_t& value) {
    value = 0;
    DataBuffer buffer;
    int32_t result = ReadTable(Table::kApplBoardType, buffer);
    if (result != 0)
        return result;
    // A successful read may still carry no bytes; without this test data[0] would be taken for an
    // answer.
    if (buffer.length == 0)
        return ErrShortAnswer;
    value = buffer.data[0];
    return 0;
}

int32_t Connection::ReadMmiRecordRaw(uint16_t index, MmiRecord& record) {
    DataBuffer buffer;
    // The selector is the index, low byte first, then the flags: record 31 goes out as 0x1F, 0x00
    // and kRecordReadFlags. The answer overwrites these bytes in the same buffer.
    buffer.data[0] = index & 0xFF;
    buffer.data[1] = index >> 8;
    buffer.data[2] = kRecordReadFlags;
    buffer.length = 3;
    int32_t result = TransferTableRead(Table::kMmiRecords, buffer);
    if (result == 0)
        result = buffer.CopyOut(record.bytes, record.kSize);
    if (result != 0) {
        // A failed read or copy leaves the record marked invalid, so old contents cannot pass for
        // a fresh answer. An unknown device error is reported as an empty record.
        InvalidateRecord(record);
        return result == ErrUnknownDeviceError ? int32_t(ErrMmiRecordEmpty) : result;
    }
    return 0;
}

// Two tables with two sets each. If a table cannot be read, its sets are filled completely, so
// missing information does not switch functions off; if the first fails, the second is not asked
// and all four sets are filled.
int32_t Connection::ReadCapabilities(CapabilitySet (&sets)[4]) {
    for (CapabilitySet& s : sets)
        s.Clear();
    DataBuffer buffer;
    int32_t result = ReadTable(Table::kCapabilities, buffer);
    if (result != 0) {
        for (CapabilitySet& s : sets)
            s.SetAll();
        return result;
    }
    sets[0].FromBytes(buffer.data, buffer.length);
    // The length of the second half is clamped to 0 when the answer ends within the first, as the
    // subtraction would otherwise go below zero.
    sets[1].FromBytes(buffer.data + CapabilitySet::kBytes,
                      buffer.length > CapabilitySet::kBytes ? buffer.length - CapabilitySet::kBytes : 0);
    buffer.Clear();
    result = ReadTable(Table::kMoreCapabilities, buffer);
    if (result != 0) {
        sets[2].SetAll();
        sets[3].SetAll();
        return result;
    }
    sets[2].FromBytes(buffer.data, buffer.length);
    sets[3].FromBytes(buffer.data + CapabilitySet::kBytes,
                      buffer.length > CapabilitySet::kBytes ? buffer.length - CapabilitySet::kBytes : 0);
    return 0;
}

// Stops at the first failure, and pieces already written stay in flash. An empty buffer writes
// nothing and returns 0.
int32_t Connection::WriteAndVerifyPage(uint32_t pageAddress, const DataBuffer& buffer, bool verify) {
    // One page request moves at most Page::kSize bytes; a flash record
    // holds up to 240, so it goes out in pieces at consecutive addresses,
    // each read back before the next is written.
    for (size_t done = 0; done < buffer.length; done += Page::kSize) {
        const size_t n = std::min<size_t>(Page::kSize, buffer.length - done);
        const uint32_t address = pageAddress + static_cast<uint32_t>(done);
        DataBuffer out;
        out.length = static_cast<uint8_t>(n);
        std::memcpy(out.data, buffer.data + done, n);
        int32_t result = WritePage(Page::kAreaFlash, address, out);
        if (result != 0)
            return result;
        if (!verify)
            continue;
        DataBuffer back;
        // The page read takes its byte count from the buffer, so the length is set before the call
        // and compared again afterwards.
        back.length = out.length;
        result = ReadPage(Page::kAreaFlash, address, back);
        if (result != 0)
            return result;
        if (back.length != out.length || std::memcmp(back.data, out.data, n) != 0)
            return ErrMalformedAnswer;
    }
    return 0;
}

int32_t Connection::SendDeviceCommand(uint8_t code) {
    DataBuffer buffer;
    buffer.length = 1;
    buffer.data[0] = code;
    int32_t result = WriteTable(Table::kDeviceCommand, buffer);
    // The link is closed at once because the drive is restarting. This is a plain Close, so no
    // loss reason is recorded; if the command fails, the link is left as WriteTable left it.
    if (result == 0 && code == DeviceCommand::kReboot)
        Close();
    return result;
}

}  // namespace SPF
