#pragma once
// A content bundle: named files packed into one archive of our own format, read in place.
//
// Format (all integers little-endian, no padding):
//   magic        8 bytes  "CBUNDLE1"
//   count        u32      number of entries, at most kMaxEntries
//   index        count x { nameLength u32 (1..kMaxNameBytes), name bytes (UTF-8),
//                          offset u64, length u64 }
//   data         the entries' bytes; each entry's offset counts from the first byte of data
// An entry's name is its file path relative to the content folder ("Config/Card.txt"); it follows
// the address rules of ContentAddress.h. Names are unique. Every entry lies wholly inside the data
// area; entries may appear in any order. Anything else is refused with a reason, never read past.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Content {

class BundleArchive {
  public:
    static constexpr std::string_view kMagic = "CBUNDLE1";
    static constexpr uint32_t kMaxEntries = 1u << 20;
    static constexpr uint32_t kMaxNameBytes = 4096;

    struct Entry {
        std::string name;
        std::string bytes;
    };

    // Packs the entries (names must be valid and unique; checked by the reader, not here).
    [[nodiscard]] static std::string Write(const std::vector<Entry>& entries);

    // Reads the archive in `bytes` (kept alive by the archive). Nullopt with `error` set when the
    // bytes are not a well-formed archive.
    [[nodiscard]] static std::optional<BundleArchive> Read(std::shared_ptr<const std::string> bytes,
                                                           std::string& error);

    // The bytes of an entry, or nullopt when the archive has no entry of that name.
    [[nodiscard]] std::optional<std::string_view> Find(std::string_view name) const;
    size_t size() const { return entries_.size(); }
    std::vector<std::string> names() const;
    // Size of the whole archive in bytes.
    size_t byteSize() const { return bytes_ ? bytes_->size() : 0; }

  private:
    std::shared_ptr<const std::string> bytes_;
    std::map<std::string, std::string_view, std::less<>> entries_;
};

}  // namespace Platform::Content
