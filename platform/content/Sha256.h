#pragma once
// SHA-256 of content bytes (OpenSSL libcrypto), as the lower-case hexadecimal text that catalogues
// carry. The incremental form hashes a download as it arrives, on the thread that receives it.
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Content {

// 64 lower-case hexadecimal digits.
[[nodiscard]] std::string Sha256Hex(std::string_view bytes);
// True for 64 hexadecimal digits (either case).
[[nodiscard]] bool IsSha256Hex(std::string_view text);

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(const void* data, size_t size);
    // The digest of everything given so far; the hasher starts afresh afterwards.
    [[nodiscard]] std::string FinishHex();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Content
