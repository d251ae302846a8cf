#pragma once

// A small wrapper over blocking IPv4 TCP sockets (BSD sockets): one socket
// with its addresses, its last error and the byte count of its last
// transfer; a listening server and a connecting client.

#include <cstdint>

class wxIPV4address;

class mvWinSock {
public:
    static constexpr int kInvalidSocket = -1;

    mvWinSock();
    mvWinSock(const mvWinSock&) = delete;
    mvWinSock& operator=(const mvWinSock&) = delete;
    virtual ~mvWinSock();

    // Closes the socket; the handle turns invalid only when that succeeded.
    void Close();
    // One blocking send or receive; the system's result is returned as is
    // (-1 on an error, whose code then is the last error).
    int Send(const void* data, int length);
    int Receive(void* buffer, int size);
    // Receive and send time-out, seconds * 1000 + milliseconds.
    void SetTimeout(int seconds, int milliseconds);

    bool IsValid() const { return m_socket != kInvalidSocket; }
    bool HasError() const { return m_lastError != 0; }
    bool IsOk() const { return IsValid() && m_lastError == 0; }
    int GetLastError() const { return m_lastError; }
    int GetLastCount() const { return m_lastCount; }
    uint32_t GetAddress() const { return m_address; }  // network byte order
    int GetPort() const { return m_port; }
    uint32_t GetPeerAddress() const { return m_peerAddress; }
    int GetPeerPort() const { return m_peerPort; }
    int GetUserValue() const { return m_userValue; }
    void SetUserValue(int value) { m_userValue = value; }
    int GetHandle() const { return m_socket; }

    static void Destroy(mvWinSock* socket);

protected:
    int m_socket = kInvalidSocket;
    uint32_t m_address = 0;
    int m_port = -1;
    uint32_t m_peerAddress = 0;
    int m_peerPort = -1;
    int m_lastError = 0;
    int m_lastCount = 0;
    int m_userValue = 0;

    friend class mvWinSockServer;
};

class mvWinSockServer : public mvWinSock {
public:
    // Creates, binds and listens; the caller tests IsValid.
    mvWinSockServer(uint32_t address, int port);
    // Blocks until a peer connects; the new socket belongs to the caller.
    // Null on failure.
    mvWinSock* Accept();
};

class mvWinSockClient : public mvWinSock {
public:
    mvWinSockClient() = default;
    bool Connect(uint32_t address, int port);
    bool Connect(const wxIPV4address& address);
};

// Starts the sockets layer once per process and logs the outcome.
class mvWinSockSingleton {
public:
    static mvWinSockSingleton& Get();
    void Init();
    bool IsInitialised() const { return m_initialised; }
    int GetStartupResult() const { return m_startupResult; }

private:
    mvWinSockSingleton() = default;
    int m_startupResult = -1;
    bool m_initialised = false;
};
