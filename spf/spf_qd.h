/*
 * Set the port, bus address and data format first, then call Online; after that each login, page
 * or table call runs one request and waits for its answer. Setting a port again closes the link,
 * as does a new bus address while the data format mode is 0, so Online has to follow.
 */
#pragma once

// The exported functions of the protocol library, as the program binds
// them by name. Every function works on the library's single link and
// answers a result code (0 success).

#include <cstdint>

// C linkage keeps the names unmangled, so a lookup by plain name finds them; default visibility
// exports them even from a build that hides symbols.
#define SPF_QD_EXPORT extern "C" __attribute__((visibility("default")))

SPF_QD_EXPORT unsigned char SetCOMPort(int32_t portNumber, int32_t baudRate);
SPF_QD_EXPORT unsigned char SetCOMPortEx(int32_t portNumber, int32_t baudRate, int32_t answerTimeoutMs);
SPF_QD_EXPORT unsigned char SetTCPPort(int32_t tcpPort, const char* address);
SPF_QD_EXPORT unsigned char SetTCPPortEx(int32_t tcpPort, const char* address, int32_t answerTimeoutMs);
SPF_QD_EXPORT unsigned char OpenCOMport(int32_t portNumber, unsigned char addressByte, unsigned char extraByte);
SPF_QD_EXPORT void CloseCOMport();
SPF_QD_EXPORT unsigned char SetBusAdr(int32_t length, const unsigned char* address);
SPF_QD_EXPORT unsigned char SetContrDataFormat(int32_t mode);
SPF_QD_EXPORT unsigned char Online();
SPF_QD_EXPORT void Offline();
SPF_QD_EXPORT unsigned char Login(const char* passPhrase);
SPF_QD_EXPORT unsigned char RD_Page(unsigned char area, uint32_t pageAddress, unsigned char count, unsigned char* buffer);
SPF_QD_EXPORT unsigned char WR_Page(unsigned char area, uint32_t pageAddress, unsigned char count,
                                    const unsigned char* data);
SPF_QD_EXPORT unsigned char RD_Table(uint16_t index, unsigned char* length, unsigned char* buffer);
SPF_QD_EXPORT unsigned char WR_Table(uint16_t index, unsigned char length, const unsigned char* data);
SPF_QD_EXPORT unsigned char WR_RD_Table(uint16_t index, unsigned char mode, unsigned char* length,
                                        unsigned char* data);
