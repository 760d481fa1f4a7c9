// Feeds arbitrary bytes to the content address check. An accepted address must turn into files
// that lie under the root (no absolute, empty, "." or ".." component, no control character or
// backslash), and reading it under a small content folder may only return that folder's texts. A
// refused address must yield no file and a refused read. Any broken rule aborts.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/content/ContentAddress.h"

namespace fs = std::filesystem;
using Platform::Content::AddressProblem;
using Platform::Content::CandidateFiles;
using Platform::Content::IsValidAddress;
using Platform::Content::ReadAsset;

namespace {

constexpr std::string_view kText = "card text";
constexpr std::string_view kJson = "{\"json\": true}";
constexpr std::string_view kNamed = "named file";

// A content folder with a .txt asset, a .json asset and a file named with its extension; the
// fuzzer's inputs find these names quickly through the comparison hints.
const fs::path& Root() {
    static const fs::path root = [] {
        const fs::path dir =
            fs::temp_directory_path() / ("content_address_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Config");
        std::ofstream(dir / "Config" / "Card.txt") << kText;
        std::ofstream(dir / "Config" / "Data.json") << kJson;
        std::ofstream(dir / "Named.csv") << kNamed;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Root(), ec);
        });
        return dir;
    }();
    return root;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

bool LiesUnder(const fs::path& file, const fs::path& root) {
    const fs::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
    if (rel.empty() || rel.is_absolute()) return false;
    for (const auto& part : rel)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const fs::path& root = Root();
    const std::string problem = AddressProblem(address);
    Check(IsValidAddress(address) == problem.empty());
    const auto files = CandidateFiles(root, address);
    std::string text;
    std::string error;
    const bool read = ReadAsset(root, address, 1024, text, error);
    if (!problem.empty()) {
        Check(files.empty());
        Check(!read && error.rfind("refused address", 0) == 0);
        return 0;
    }
    Check(!address.empty() && address.front() != '/');
    for (unsigned char c : address) Check(c >= 0x20 && c != 0x7f && c != '\\');
    Check(files.size() == 1 || files.size() == 2);
    for (const auto& file : files) Check(LiesUnder(file, root));
    if (read)
        Check(text == kText || text == kJson || text == kNamed);
    else
        Check(!error.empty());
    return 0;
}
