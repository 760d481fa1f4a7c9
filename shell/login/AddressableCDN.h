#pragma once
// The content-server set-up that start-up runs first: the test-package switch. The marker file
// "/Android_test/DebugMark" under the persistent data folder turns test-package mode on (content
// path "TestAssets"); when it has two lines or more, a numeric IPv4 address on line 1 and a port
// of 1 to 65535 on line 2 choose the game server. Lines that are not such an address and port
// are logged and leave the server unchanged.
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/Routine.h"

namespace Common {

class AddressableCDN {
  public:
    static constexpr std::string_view kMarkerFile = "/Android_test/DebugMark";
    static constexpr std::string_view kDefaultPath = "Assets";
    static constexpr std::string_view kTestPath = "TestAssets";

    // The content path on the content server.
    static inline std::string CDNPathAdd{kDefaultPath};

    // The set-up routine: with the marker file it waits one second more; then one frame.
    static Platform::Routine StartInitCDN();

    // The file's lines as the set-up reads them (line breaks \n, \r\n or \r; no empty last line
    // for a final break).
    static std::vector<std::string> SplitLines(std::string_view text);
    // A numeric IPv4 address and a decimal port of 1 to 65535 (surrounding blanks allowed).
    [[nodiscard]] static bool ParseServer(std::string_view ipLine, std::string_view portLine,
                                          std::string& ip, int& port);
};

}  // namespace Common
