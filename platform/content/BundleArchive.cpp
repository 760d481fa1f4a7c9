/*
 * Packs named byte strings into one archive and reads such an archive back without copying the
 * entry data. Write puts out the header and index first and then the data in the same order. Read
 * goes through the index once to find where the data starts, and a second time to check names,
 * ranges and duplicates. Find hands out views into the buffer that the archive shares, so a view
 * is valid only while something still owns that buffer.
 */
#include "platform/content/BundleArchive.h"

#include <cstring>

#include "platform/content/ContentAddress.h"

namespace Platform::Content {
namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Bounds-checked little-endian reads over the archive's bytes.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool U32(uint32_t& v) {
        // Compares with what is left instead of adding to pos_, so a huge length in Bytes cannot
        // wrap around. On failure neither the output nor the position changes.
        if (bytes_.size() - pos_ < 4) return false;
        v = 0;
        // The cast through unsigned char matters where char is signed: 0xff would otherwise widen
        // to 0xffffffff and spoil the higher bytes.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        if (bytes_.size() - pos_ < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 8;
        return true;
    }
    bool Bytes(size_t n, std::string_view& out) {
        if (bytes_.size() - pos_ < n) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    size_t position() const { return pos_; }

  private:
    std::string_view bytes_;
    // Never passes bytes_.size(), which keeps the subtractions above from wrapping.
    size_t pos_ = 0;
};

}  // namespace

std::string BundleArchive::Write(const std::vector<Entry>& entries) {
    std::string out(kMagic);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    // Running total of the sizes so far: entries of 5 and 5 bytes get offsets 0 and 5.
    uint64_t offset = 0;
    for (const auto& e : entries) {
        PutU32(out, static_cast<uint32_t>(e.name.size()));
        out += e.name;
        PutU64(out, offset);
        PutU64(out, e.bytes.size());
        offset += e.bytes.size();
    }
    for (const auto& e : entries) out += e.bytes;
    return out;
}

std::optional<BundleArchive> BundleArchive::Read(std::shared_ptr<const std::string> bytes,
                                                 std::string& error) {
    if (!bytes) {
        error = "no bytes";
        return std::nullopt;
    }
    const std::string_view all(*bytes);
    Reader in(all);
    std::string_view magic;
    if (!in.Bytes(kMagic.size(), magic) || magic != kMagic) {
        error = "not a bundle (bad magic)";
        return std::nullopt;
    }
    uint32_t count = 0;
    if (!in.U32(count)) {
        error = "truncated header";
        return std::nullopt;
    }
    if (count > kMaxEntries) {
        error = "too many entries (" + std::to_string(count) + ")";
        return std::nullopt;
    }
    struct Raw {
        std::string_view name;
        uint64_t offset, length;
    };
    std::vector<Raw> raw;
    // Each index record takes at least 21 bytes; a count the bytes cannot hold is refused before
    // anything is reserved for it.
    if (count > (all.size() - in.position()) / 21) {
        // 21 is a 4-byte name length, a one-byte name and two 8-byte numbers. With 100 bytes left
        // at most 4 records fit, so a count of 5 ends here.
        error = "index larger than the bundle";
        return std::nullopt;
    }
    raw.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0;
        Raw r{};
        if (!in.U32(nameLength) || nameLength == 0 || nameLength > kMaxNameBytes ||
            !in.Bytes(nameLength, r.name) || !in.U64(r.offset) || !in.U64(r.length)) {
            error = "bad index record " + std::to_string(i);
            return std::nullopt;
        }
        raw.push_back(r);
    }
    const uint64_t dataStart = in.position();
    const uint64_t dataSize = all.size() - dataStart;
    BundleArchive archive;
    for (const Raw& r : raw) {
        if (const std::string problem = AddressProblem(r.name); !problem.empty()) {
            error = "bad entry name: " + problem;
            return std::nullopt;
        }
        // Written without offset + length, which could wrap in 64 bits. The first test also keeps
        // the subtraction from going below zero. An empty entry at the very end is accepted.
        if (r.offset > dataSize || r.length > dataSize - r.offset) {
            error = "entry \"" + std::string(r.name) + "\" lies outside the bundle";
            return std::nullopt;
        }
        const std::string_view data = all.substr(dataStart + r.offset, r.length);
        if (!archive.entries_.emplace(std::string(r.name), data).second) {
            error = "duplicate entry \"" + std::string(r.name) + "\"";
            return std::nullopt;
        }
    }
    // Moving the pointer leaves the string where it is, so the views in entries_ stay valid.
    archive.bytes_ = std::move(bytes);
    return archive;
}

std::optional<std::string_view> BundleArchive::Find(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    // An entry without bytes gives an empty view, which differs from nullopt.
    return it->second;
}

std::vector<std::string> BundleArchive::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    // The map is ordered, so names come out sorted and not in archive order.
    for (const auto& [name, data] : entries_) out.push_back(name);
    return out;
}

}  // namespace Platform::Content
