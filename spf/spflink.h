#pragma once

// The library's one link to one drive: transport settings, bus address,
// data format state, and the transaction that sends a request and waits
// for the matching answer.

#include "spf/serialtransport.h"
#include "spf/tcptransport.h"

namespace spfqd {

// What a request operation hands to Transact; Transact overwrites it with
// the answer's command, data length and data.
struct RequestBuffer {
    uint8_t command = 0;
    uint8_t length = 0;
    uint8_t data[kMaxData] = {};
};

enum class TransportKind { None = 0, Serial = 1, Tcp = 2 };

class SpfLink {
public:
    SpfLink() = default;
    SpfLink(const SpfLink&) = delete;
    SpfLink& operator=(const SpfLink&) = delete;
    ~SpfLink() { CloseTransport(); }

    Result Transact(RequestBuffer& request);
    Result SendFrame(const Message& message);
    Result ReceiveFrame(Message& out);
    Result Open();
    Result Close();

    // Port set-up: switches open on demand off for good, closes a link of
    // the old kind and stores the new settings; nothing is opened.
    void SetSerial(int32_t portNumber, int32_t baudRate, int32_t answerTimeoutMs);
    void SetTcp(const char* address, int32_t tcpPort, int32_t answerTimeoutMs);
    void SetBusAddress(int32_t length, const uint8_t* bytes);
    Result SetDataFormat(int32_t mode);

    // Address bytes a request carries on the wire.
    size_t BusAddressWireBytes() const { return AddressBytes(BusAddressCode()); }

private:
    uint8_t BusAddressCode() const;
    Transport* ActiveTransport();
    void CloseTransport();

    SerialTransport serial_;
    TcpTransport tcp_;
    int32_t busAddressLength_ = 0;
    uint8_t busAddress_[4] = {};
    int32_t answerTimeoutMs_ = 100;
    bool linkOpen_ = false;
    bool openOnDemand_ = true;
    bool dataFormatKnown_ = false;
    int32_t dataFormatMode_ = 0;
    TransportKind kind_ = TransportKind::None;
};

}  // namespace spfqd
