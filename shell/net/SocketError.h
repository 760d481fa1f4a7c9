#pragma once
// Outcome of a socket operation, named as the transport's log lines name it
// ("socket connect Success", "socket connect ConnectionRefused", "socket connect TimedOut").
#include <string_view>
#include <system_error>

namespace Net {

enum class SocketError {
    Success,
    ConnectionRefused,
    TimedOut,
    ConnectionReset,
    ConnectionAborted,
    NetworkUnreachable,
    HostUnreachable,
    AddressNotAvailable,
    NotConnected,
    Shutdown,
    OperationAborted,
    SocketError,
};

std::string_view SocketErrorName(SocketError error);
SocketError ToSocketError(const std::error_code& ec);

}  // namespace Net
