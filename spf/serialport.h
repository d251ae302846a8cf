#pragma once

// A COM port through the kernel's termios interface: raw bytes, exclusive
// use, and reads that give up after about 2 ms without a byte, like the
// 1 ms interval and total time-outs the protocol was designed around.

#include <cstddef>
#include <cstdint>

namespace spfqd {

class SerialPort {
public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort() { Close(); }

    // Opens COM<portNumber> through the port mapping. baudRate outside the
    // supported list gives 9600; parity 0 none, 1 odd, 2 even, 3 mark,
    // 4 space (others none); stopBits 0 one, 1 one and a half, 2 two
    // (others one). False when the port cannot be opened or configured.
    bool Open(int32_t portNumber, int32_t baudRate, int32_t parity, int32_t stopBits);
    // One byte, waiting up to about 2 ms for it.
    bool ReadByte(uint8_t& byte);
    // All bytes or false.
    bool Write(const uint8_t* bytes, size_t count);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // The speed the port was opened with.
    int32_t Baud() const { return baud_; }

private:
    int fd_ = -1;
    int32_t baud_ = 0;
    // Bytes the kernel already handed over: one system call per byte
    // would cost more than the frame itself at high speeds.
    uint8_t ahead_[64] = {};
    size_t aheadPos_ = 0;
    size_t aheadEnd_ = 0;
};

// The speed a requested baud rate is opened with.
int32_t EffectiveBaud(int32_t baudRate);

}  // namespace spfqd
