#pragma once

// The base of the device connections of both drive families. A
// communication thread owns one connection and is the only caller; it reads
// and writes the three flags directly.

#include "comm/deviceport.h"

#include <cstdint>

class Connection {
public:
    Connection() = default;
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the physical link with the stored port and sets connected;
    // result code, 0 on success.
    virtual int32_t OpenPort() = 0;
    // OpenPort, then log in and, with identifyOnConnect, identify the drive.
    virtual int32_t Connect() = 0;
    // Closes the link and clears connected.
    virtual int32_t Close() = 0;
    virtual int32_t GetProgress() = 0;
    // Reconnects a closed link on demand; sets stateChanged when the link
    // came back. Every device operation runs it first.
    virtual int32_t EnsureConnected();

    int32_t Open(DevicePort port);
    bool IsSamePort(const wxString& text) const { return m_port.ToString() == text; }
    const DevicePort& GetPort() const { return m_port; }

    bool connected = false;
    // The link went up or down during the current command; the thread
    // reports it to the document and clears it.
    bool stateChanged = false;
    bool identifyOnConnect = true;

protected:
    DevicePort m_port;
};
