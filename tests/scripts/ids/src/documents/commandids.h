/*
 * Fixes the number of the connect command; the unscoped enum converts to int by itself.
 */
#pragma once

enum CommandId : int {
    ID_CONNECT = 6001,
};
