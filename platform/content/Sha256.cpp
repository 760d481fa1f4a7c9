/*
 * Computes SHA-256 through an OpenSSL digest context that one hasher owns for its lifetime. The
 * constructor prepares the context, Update feeds it piece by piece, and FinishHex reads the digest
 * and prepares the context for the next message.
 */
#include "platform/content/Sha256.h"

#include <openssl/evp.h>

namespace Platform::Content {

struct Sha256::Impl {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Impl() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) {
    EVP_DigestInit_ex(impl_->ctx, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, size_t size) {
    // An empty view may carry a null pointer, so nothing is passed on for size 0.
    if (size > 0) EVP_DigestUpdate(impl_->ctx, data, size);
}

std::string Sha256::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(impl_->ctx, digest, &length);
    // A finalised context takes no more data until it is initialised again.
    EVP_DigestInit_ex(impl_->ctx, EVP_sha256(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3f becomes "3" and then "f".
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 15]);
    }
    return hex;
}

std::string Sha256Hex(std::string_view bytes) {
    Sha256 hasher;
    hasher.Update(bytes.data(), bytes.size());
    return hasher.FinishHex();
}

bool IsSha256Hex(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit) return false;
    }
    return true;
}

}  // namespace Platform::Content
