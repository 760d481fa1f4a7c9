/*
 * Looks for a marker file at start-up and, when it exists, switches the content path and possibly
 * the game server through static fields that later steps read. StartInitCDN passes the file to
 * ApplyMarkerFile, which splits the text with SplitLines and has ParseServer check the first two
 * lines. The routine must run before the content address is built, since ContentCatalogueUrl reads
 * CDNPathAdd when called.
 */
#include "shell/login/AddressableCDN.h"

#include <arpa/inet.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "containers/GLog.h"
#include "platform/app/Application.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginData.h"

namespace Common {

namespace {

// The result points into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Applies the marker file: test-package mode on, and the server when the file names one.
void ApplyMarkerFile(const std::filesystem::path& file) {
    Qk::GLog::Log("进入测试包模式");
    // Set before the file is read, so an empty or unreadable marker still turns the mode on.
    Game::GameRoot::mIsInternalUpdate = true;
    AddressableCDN::CDNPathAdd = std::string(AddressableCDN::kTestPath);
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<std::string> lines = AddressableCDN::SplitLines(text.str());
    if (lines.size() <= 1) return;
    std::string ip;
    int port = 0;
    if (!AddressableCDN::ParseServer(lines[0], lines[1], ip, port)) {
        Qk::GLog::LogWarning(
            "DebugMark: lines 1 and 2 are not a numeric IPv4 address and a port; the server is "
            "left unchanged");
        return;
    }
    Login::Data::LoginData::ServerIP = ip;
    Login::Data::LoginData::ServerPort = port;
}

}  // namespace

std::vector<std::string> AddressableCDN::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Takes "\r\n" as one break; otherwise "a\r\nb" would give an empty line between "a" and
        // "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

bool AddressableCDN::ParseServer(std::string_view ipLine, std::string_view portLine,
                                 std::string& ip, int& port) {
    const std::string address(Trim(ipLine));
    in_addr parsed{};
    if (address.empty() || inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
    const std::string_view portText = Trim(portLine);
    int value = 0;
    const auto [end, ec] =
        std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // The end check rejects trailing characters such as "80x"; empty or overflowing text already
    // fails through the error code.
    if (ec != std::errc() || end != portText.data() + portText.size() || value < 1 || value > 65535)
        return false;
    // The outputs are written only after both checks, so a failure leaves them untouched.
    ip = address;
    port = value;
    return true;
}

Platform::Routine AddressableCDN::StartInitCDN() {
    const std::filesystem::path file =
        Platform::Application::persistentDataPath() + std::string(kMarkerFile);
    // With an error code the lookup does not throw; a failed lookup counts as no marker.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        ApplyMarkerFile(file);
        co_await Platform::WaitForSeconds(1.0);
    }
    co_await Platform::NextFrame();
}

}  // namespace Common
