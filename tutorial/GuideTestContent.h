#pragma once
// Test support of the tutorial's tests (header only): the text of a shipped table.
#include <fstream>
#include <sstream>
#include <string>

namespace Tutorial::TestContent {

// The text of content/Config/<file>, as the table loader would read it ("" when missing).
inline std::string ConfigText(const std::string& file) {
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/Config/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Tutorial::TestContent
