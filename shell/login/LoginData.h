#pragma once
// The login road's process-wide record: the chosen game server, the last login identifier and the
// channel's login token. Never reset: a restart of the game keeps them until overwritten.
#include <cstdint>
#include <string>

namespace Login::Data {

struct LoginData {
    static constexpr int32_t kDefaultServerPort = 18600;

    static inline std::string ServerIP;
    static inline int32_t ServerPort = kDefaultServerPort;
    static inline std::string LoginUID;
    // The channel SDK's session token; a secret: never logged.
    static inline std::string LoginSession;

    // Back to the start-of-process values (tests).
    static void ResetForTests() {
        ServerIP.clear();
        ServerPort = kDefaultServerPort;
        LoginUID.clear();
        LoginSession.clear();
    }
};

}  // namespace Login::Data
