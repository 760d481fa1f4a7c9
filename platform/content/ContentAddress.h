#pragma once
// Content addresses are catalogue keys, never raw paths. An address is a '/'-separated relative
// name such as "Config/CardConfig" or "Config/卡牌模板表CardTemplate.csv"; it is accepted only when
// it is non-empty, not absolute, has no empty, "." or ".." component, and contains no backslash,
// no ':' (a drive such as "C:/", or a stream), no NUL and no other control character. Only an
// accepted address is turned into a file path, and that path always lies under the given root.
//
// Extension rule: when the address's last component has an extension (a '.' after its first
// character) the file is named exactly as the address; otherwise the file is the address followed
// by ".txt", or by ".json" when no ".txt" file exists (text assets are .txt files, JSON assets
// .json files; data tables are tab-separated texts named .txt or by their own extension).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Content {

// Empty when the address is acceptable; otherwise why it is not (for the log line).
std::string AddressProblem(std::string_view address);
inline bool IsValidAddress(std::string_view address) {
    return AddressProblem(address).empty();
}

// Entry names an accepted address may stand for, in the order they are tried ("Config/Card" gives
// "Config/Card.txt" then "Config/Card.json"; "Config/Card.csv" gives itself). Empty when refused.
std::vector<std::string> CandidateNames(std::string_view address);

// Candidate files of an accepted address under `root`, in the order they are tried.
std::vector<std::filesystem::path> CandidateFiles(const std::filesystem::path& root,
                                                  std::string_view address);

// Reads the whole text of the asset at `address` under `root`, trying the candidate files in
// order. False (and `error` set) when the address is refused, or no candidate exists, or the file
// found is not a regular file, is larger than `maxBytes` or cannot be read.
bool ReadAsset(const std::filesystem::path& root, std::string_view address, size_t maxBytes,
               std::string& text, std::string& error);

}  // namespace Platform::Content
