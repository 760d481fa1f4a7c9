/*
 * Folds the many codes that asio and the system can report into the small SocketError set, and
 * turns a member of that set into the fixed text used for logging. The mapping loses detail, since
 * several codes can share one result.
 */
#include "shell/net/SocketError.h"

#include <asio/error.hpp>

namespace Net {

std::string_view SocketErrorName(SocketError error) {
    switch (error) {
        case SocketError::Success:
            return "Success";
        case SocketError::ConnectionRefused:
            return "ConnectionRefused";
        case SocketError::TimedOut:
            return "TimedOut";
        case SocketError::ConnectionReset:
            return "ConnectionReset";
        case SocketError::ConnectionAborted:
            return "ConnectionAborted";
        case SocketError::NetworkUnreachable:
            return "NetworkUnreachable";
        case SocketError::HostUnreachable:
            return "HostUnreachable";
        case SocketError::AddressNotAvailable:
            return "AddressNotAvailable";
        case SocketError::NotConnected:
            return "NotConnected";
        case SocketError::Shutdown:
            return "Shutdown";
        case SocketError::OperationAborted:
            return "OperationAborted";
        case SocketError::SocketError:
            return "SocketError";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer; with no default
    // label, compilers can still warn when a new enumerator lacks a case.
    return "SocketError";
}

SocketError ToSocketError(const std::error_code& ec) {
    if (!ec) return SocketError::Success;
    if (ec == asio::error::connection_refused) return SocketError::ConnectionRefused;
    if (ec == asio::error::timed_out) return SocketError::TimedOut;
    // An orderly close by the peer (eof) counts as a reset, so callers cannot tell the two apart.
    if (ec == asio::error::connection_reset || ec == asio::error::eof)
        return SocketError::ConnectionReset;
    if (ec == asio::error::connection_aborted) return SocketError::ConnectionAborted;
    if (ec == asio::error::network_unreachable || ec == asio::error::network_down)
        return SocketError::NetworkUnreachable;
    if (ec == asio::error::host_unreachable) return SocketError::HostUnreachable;
    // A std::errc is a portable condition, matched through the code's category, while the asio
    // constants compare by exact value and category.
    if (ec == std::errc::address_not_available) return SocketError::AddressNotAvailable;
    if (ec == asio::error::not_connected) return SocketError::NotConnected;
    if (ec == asio::error::shut_down || ec == asio::error::broken_pipe)
        return SocketError::Shutdown;
    if (ec == asio::error::operation_aborted) return SocketError::OperationAborted;
    // Codes without a counterpart, such as a failed name look-up, end here.
    return SocketError::SocketError;
}

}  // namespace Net
