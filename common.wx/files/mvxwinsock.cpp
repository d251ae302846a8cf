/*
 * Wraps blocking IPv4 TCP sockets around the BSD socket calls. A server binds and listens in its
 * constructor and hands out a new object per accepted peer, while a client opens its handle in
 * Connect. Transfers and Connect leave their outcome in the last error and last count, which
 * callers can query afterwards. The destructor closes a handle that is still held.
 */
#include "files/mvxwinsock.h"

#include <wx/log.h>
#include <wx/socket.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

mvWinSockSingleton& mvWinSockSingleton::Get() {
    static mvWinSockSingleton instance;
    return instance;
}

void mvWinSockSingleton::Init() {
    if (m_initialised)
        return;
    // BSD sockets need no start-up; what remains is keeping a write to a
    // peer that went away from killing the program (send also passes
    // MSG_NOSIGNAL).
    m_startupResult = 0;
    wxLogVerbose("WinSock Bibliothek erfolgreich initialisiert.");
    m_initialised = true;
}

mvWinSock::mvWinSock() {
    mvWinSockSingleton::Get().Init();
}

mvWinSock::~mvWinSock() {
    if (IsValid())
        ::close(m_socket);
    m_userValue = 0;
}

void mvWinSock::Close() {
    if (IsValid() && ::close(m_socket) == 0)
        m_socket = kInvalidSocket;
}

// A stream socket may take fewer bytes than asked for, so the rest has to be sent from the
// returned count on. A negative length becomes 0, as the cast to size_t would make it huge.
int mvWinSock::Send(const void* data, int length) {
    const ssize_t r = ::send(m_socket, data, length < 0 ? 0 : static_cast<size_t>(length), MSG_NOSIGNAL);
    if (r < 0) {
        m_lastError = errno;
        m_lastCount = 0;
        return -1;
    }
    m_lastError = 0;
    m_lastCount = static_cast<int>(r);
    return m_lastCount;
}

int mvWinSock::Receive(void* buffer, int size) {
    // With a positive size, 0 means that the peer has ended its sending side; it counts as success
    // and leaves the last error at 0. An expired time-out gives -1 with EAGAIN.
    const ssize_t r = ::recv(m_socket, buffer, size < 0 ? 0 : static_cast<size_t>(size), 0);
    if (r < 0) {
        m_lastError = errno;
        m_lastCount = 0;
        return -1;
    }
    m_lastError = 0;
    m_lastCount = static_cast<int>(r);
    return m_lastCount;
}

void mvWinSock::SetTimeout(int seconds, int milliseconds) {
    if (!IsValid())
        return;
    // 2 seconds and 500 milliseconds make 2500, split below into tv_sec 2 and tv_usec 500000. A
    // total of 0 makes calls block without limit.
    const int32_t ms = static_cast<int32_t>(static_cast<uint32_t>(seconds) * 1000u + static_cast<uint32_t>(milliseconds));
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

void mvWinSock::Destroy(mvWinSock* socket) {
    if (!socket)
        return;
    socket->Close();
    delete socket;
}

mvWinSockServer::mvWinSockServer(uint32_t address, int port) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    m_address = address;
    m_port = port;
    if (!IsValid())
        return;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
        ::listen(m_socket, SOMAXCONN);
}

mvWinSock* mvWinSockServer::Accept() {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int s;
    // A signal that interrupts accept is no failure, so the call is repeated.
    do {
        s = ::accept(m_socket, reinterpret_cast<sockaddr*>(&peer), &len);
    } while (s < 0 && errno == EINTR);
    if (s < 0)
        return nullptr;
    auto* accepted = new mvWinSock();
    accepted->m_socket = s;
    // The local end is copied from the server; the peer's end is what accept filled in.
    accepted->m_address = m_address;
    accepted->m_port = m_port;
    accepted->m_peerAddress = peer.sin_addr.s_addr;
    accepted->m_peerPort = ntohs(peer.sin_port);
    return accepted;
}

bool mvWinSockClient::Connect(uint32_t address, int port) {
    m_address = address;
    m_port = port;
    m_lastCount = 0;
    Close();
    if (!IsValid()) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (!IsValid()) {
            m_lastError = errno;
            return false;
        }
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    // A failed connect leaves the handle open: IsValid stays true while IsOk turns false.
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        m_lastError = errno;
        return false;
    }
    m_lastError = 0;
    return true;
}

bool mvWinSockClient::Connect(const wxIPV4address& address) {
    in_addr a{};
    if (::inet_pton(AF_INET, address.IPAddress().utf8_str(), &a) != 1)
        a.s_addr = htonl(INADDR_NONE);
    return Connect(a.s_addr, address.Service());
}
