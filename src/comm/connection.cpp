/*
 * Reaches the family's own Connect, either on demand for a closed link or with a new port.
 */
#include "comm/connection.h"

#include <utility>

int32_t Connection::EnsureConnected() {
    // Cleared first, so an already open link reports no change.
    stateChanged = false;
    if (connected)
        return 0;
    int32_t result = Connect();
    if (result == 0)
        stateChanged = true;
    return result;
}

int32_t Connection::Open(DevicePort port) {
    m_port = std::move(port);
    return Connect();
}
