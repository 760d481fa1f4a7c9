/*
 * Encrypts or decrypts a complete byte range per call, with two calling forms over one core. Run
 * drives the OpenSSL context and gives a byte count or -1; RunWhole turns that into a vector,
 * RunInto into a copy inside the caller's buffer. Nothing is kept between calls, so each one
 * starts again from the IV.
 */
#include "shell/net/Aes.h"

#include <openssl/evp.h>

#include <memory>

namespace Net {
namespace {

// Null for any other size makes Run stop before it reads the key. The smallest accepted key, 16
// bytes, is also just long enough for the IV.
const EVP_CIPHER* CipherFor(size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

// Runs the whole transform into `out` (room for length + one block); returns bytes or -1.
int Run(bool encrypt, std::span<const uint8_t> key, const uint8_t* in, size_t length,
        uint8_t* out) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    // OpenSSL takes the length as an int; the margin of 32 keeps the padded output count within
    // int as well.
    if (!cipher || length > static_cast<size_t>(INT32_MAX) - 32) return -1;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx) return -1;
    // The IV is the first block of the key.
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), key.data(), encrypt ? 1 : 0) != 1)
        return -1;
    int n = 0, m = 0;
    // Empty input skips the update. Encrypting it still yields one 16-byte block of padding from
    // the final call.
    if (length > 0 && EVP_CipherUpdate(ctx.get(), out, &n, in, static_cast<int>(length)) != 1)
        return -1;
    if (EVP_CipherFinal_ex(ctx.get(), out + n, &m) != 1) return -1;
    return n + m;
}

int RunInto(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> src, size_t offset,
            size_t length, std::span<uint8_t> output, size_t outputOffset) {
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids an
    // overflow in offset + length.
    if (offset > src.size() || src.size() - offset < length || outputOffset > output.size())
        return 0;
    // Working in a scratch buffer leaves `output` untouched on failure and lets it overlap `src`.
    // Padding always adds bytes: 16 bytes encrypt to 32.
    std::vector<uint8_t> scratch(length + 32);
    int n = Run(encrypt, key, src.data() + offset, length, scratch.data());
    if (n <= 0 || output.size() - outputOffset < static_cast<size_t>(n)) return 0;
    std::copy(scratch.begin(), scratch.begin() + n,
              output.begin() + static_cast<ptrdiff_t>(outputOffset));
    return n;
}

std::vector<uint8_t> RunWhole(bool encrypt, std::span<const uint8_t> key,
                              std::span<const uint8_t> data) {
    std::vector<uint8_t> out(data.size() + 32);
    int n = Run(encrypt, key, data.data(), data.size(), out.data());
    if (n < 0) return {};
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::vector<uint8_t> Aes::Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    return RunWhole(true, key, data);
}
std::vector<uint8_t> Aes::Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> data) {
    return RunWhole(false, key, data);
}
int Aes::Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> src, size_t offset,
                 size_t length, std::span<uint8_t> output, size_t outputOffset) {
    return RunInto(true, key, src, offset, length, output, outputOffset);
}
int Aes::Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> src, size_t offset,
                 size_t length, std::span<uint8_t> output, size_t outputOffset) {
    return RunInto(false, key, src, offset, length, output, outputOffset);
}

}  // namespace Net
