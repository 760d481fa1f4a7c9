#pragma once
// Tests only: the text of one of the client's own data tables (content/Config/<file>), empty when
// it cannot be read.
#include <fstream>
#include <sstream>
#include <string>

namespace Lobby::Testing {

inline std::string ContentTable(const char* file) {
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/Config/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Lobby::Testing
