/*
 * Checks content addresses and reads the text files they stand for. AddressProblem is the gate:
 * CandidateNames gives nothing for an address it refuses, and CandidateFiles builds paths only
 * from those names. ReadAsset tries these files in order until one is read or fails.
 */
#include "platform/content/ContentAddress.h"

#include <fstream>
#include <system_error>

namespace Platform::Content {

namespace fs = std::filesystem;

std::string AddressProblem(std::string_view address) {
    if (address.empty()) return "empty address";
    if (address.front() == '/') return "absolute path";
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and
    // count as control characters.
    for (unsigned char c : address) {
        if (c == '\\') return "backslash";
        if (c == ':') return "drive or stream separator ':'";
        if (c == '\0') return "NUL character";
        if (c < 0x20 || c == 0x7f) return "control character";
    }
    size_t start = 0;
    // The test is `<=` so that a trailing '/' is caught: for "a/" the second pass starts at 2, the
    // size, and finds an empty part.
    while (start <= address.size()) {
        size_t end = address.find('/', start);
        if (end == std::string_view::npos) end = address.size();
        const std::string_view part = address.substr(start, end - start);
        if (part.empty()) return "empty path component";
        if (part == "." || part == "..") return "relative path component";
        start = end + 1;
    }
    return {};
}

namespace {

// Only the last component counts, so "v1.2/Card" has no extension. Neither has ".name" nor
// "name.", as the dot needs a character on both sides.
bool HasExtension(std::string_view address) {
    const size_t slash = address.rfind('/');
    const std::string_view last =
        slash == std::string_view::npos ? address : address.substr(slash + 1);
    const size_t dot = last.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < last.size();
}

}  // namespace

std::vector<std::string> CandidateNames(std::string_view address) {
    std::vector<std::string> out;
    if (!IsValidAddress(address)) return out;
    if (HasExtension(address)) {
        out.emplace_back(address);
    } else {
        out.push_back(std::string(address) + ".txt");
        out.push_back(std::string(address) + ".json");
    }
    return out;
}

std::vector<fs::path> CandidateFiles(const fs::path& root, std::string_view address) {
    std::vector<fs::path> out;
    for (const std::string& name : CandidateNames(address)) {
        // u8 path construction keeps non-ASCII names byte for byte.
        out.push_back(root / fs::path(std::u8string(name.begin(), name.end())));
    }
    return out;
}

namespace {

// Missing lets the caller try the next candidate; Failed ends the search.
enum class ReadResult { Ok, Missing, Failed };

// `text` is set only on Ok, and the size limit is checked before memory is taken for the file.
ReadResult ReadWholeFile(const fs::path& file, size_t maxBytes, std::string& text,
                         std::string& error) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    // Any error from the status query counts as Missing, not just an absent file.
    if (ec || !fs::exists(status)) return ReadResult::Missing;
    if (!fs::is_regular_file(status)) {
        error = "not a regular file";
        return ReadResult::Failed;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read size: " + ec.message();
        return ReadResult::Failed;
    }
    if (size > maxBytes) {
        error = "file of " + std::to_string(size) + " bytes is above the limit of " +
                std::to_string(maxBytes);
        return ReadResult::Failed;
    }
    std::ifstream in(file, std::ios::binary);
    std::string out(static_cast<size_t>(size), '\0');
    // A file that has become shorter since its size was taken fails here, as fewer bytes arrive
    // than asked for.
    if (!in || !in.read(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = "cannot read file";
        return ReadResult::Failed;
    }
    text = std::move(out);
    return ReadResult::Ok;
}

}  // namespace

// The address is checked here first to report the exact reason; the candidate list would merely be
// empty. If "Config/Card.txt" exists but is too large, the call fails without trying
// "Config/Card.json".
bool ReadAsset(const fs::path& root, std::string_view address, size_t maxBytes, std::string& text,
               std::string& error) {
    if (std::string problem = AddressProblem(address); !problem.empty()) {
        error = "refused address: " + problem;
        return false;
    }
    for (const auto& file : CandidateFiles(root, address)) {
        switch (ReadWholeFile(file, maxBytes, text, error)) {
            case ReadResult::Ok:
                return true;
            case ReadResult::Failed:
                return false;
            case ReadResult::Missing:
                // This leaves only the switch, so the loop goes on to the next candidate.
                break;
        }
    }
    error = "no such file";
    return false;
}

}  // namespace Platform::Content
