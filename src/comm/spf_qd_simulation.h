#pragma once
// The driver of a connection to the built-in simulated drive. It stands in
// for the protocol library behind the same operations, so that the
// connection, the commands and the documents run unchanged: set-up and
// log-in succeed at once, and the tables of live values, the oscilloscope,
// the setpoint and the I/O stimulation are answered from or passed to the
// simulator, the parameter records and the other values of its file from
// what the simulated drive keeps; a table it has not is an address it has
// not, as on a drive. Nothing goes over a link. Like every driver it holds a copy of
// the protocol library while there is one free, so that a simulated drive
// counts among the connections, but it never calls it.
#include "comm/spf_qd.h"

#include <cstdint>
#include <vector>

namespace SPF {

class SPF_QD_Simulation : public SPF_QD {
public:
    // A table read takes as long as a short request on a real link.
    static constexpr unsigned kReadPauseMs = 20;

    SPF_QD_Simulation() = default;

    uint8_t SetCOMPort(int32_t portNumber, int32_t baudRate) override;
    uint8_t SetCOMPortEx(int32_t portNumber, int32_t baudRate, int32_t answerTimeoutMs) override;
    uint8_t SetContrDataFormat(int32_t mode) override;
    uint8_t SetBusAdr(int32_t length, uint8_t* address) override;
    uint8_t Online() override;
    void Offline() override;
    uint8_t Login(char* passPhrase) override;
    uint8_t RD_Table(uint16_t index, uint8_t* length, uint8_t* data) override;
    uint8_t WR_Table(uint16_t index, uint8_t length, uint8_t* data) override;
    uint8_t RD_Page(uint8_t area, uint32_t pageAddress, uint8_t count, uint8_t* data) override;
    uint8_t WR_Page(uint8_t area, uint32_t pageAddress, uint8_t count, uint8_t* data) override;
    uint8_t WR_RD_Table(uint16_t index, uint8_t mode, uint8_t* length, uint8_t* data) override;

private:
    // The entries of the last scope request, so that a poll answers the
    // drive-state entry with the state word.
    std::vector<uint8_t> m_scopeEntries;
};

// The driver the connection creates for simulator ports.
SPF_QD* NewSimulationDriver();

}  // namespace SPF
