#pragma once
// AES in CBC mode with PKCS#7 padding over OpenSSL, the key doubling as the IV (the packet
// cipher's convention). Keys of 16, 24 or 32 bytes select AES-128, -192 or -256. Any failure
// gives 0 (or an empty result).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Net {

class Aes {
  public:
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> key,
                                        std::span<const uint8_t> data);
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> key,
                                        std::span<const uint8_t> data);

    // Offset forms: transform `length` bytes of `src` from `offset` into `output` at
    // `outputOffset`; return the bytes written, 0 on failure (including an output too small).
    [[nodiscard]] static int Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> src,
                                     size_t offset, size_t length, std::span<uint8_t> output,
                                     size_t outputOffset);
    [[nodiscard]] static int Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> src,
                                     size_t offset, size_t length, std::span<uint8_t> output,
                                     size_t outputOffset);
};

}  // namespace Net
