#pragma once
// Signs hot-fix patches as the content publisher does before it puts them on the content server:
// a fresh Ed25519 key per signer, its public key as the client's setting "hotfix.publicKey"
// expects it (base64 of the 32 raw bytes) and detached signatures as base64 text.
#include <openssl/evp.h>

#include <string>

#include "platform/hotfix/HotfixRuntime.h"

namespace Testing {

class PatchSigner {
  public:
    PatchSigner() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    ~PatchSigner() { EVP_PKEY_free(key_); }
    PatchSigner(const PatchSigner&) = delete;
    PatchSigner& operator=(const PatchSigner&) = delete;

    [[nodiscard]] std::string PublicKey() const {
        unsigned char raw[32];
        size_t len = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &len);
        return Platform::EncodeBase64({raw, len});
    }
    [[nodiscard]] std::string Sign(const std::string& data) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        unsigned char sig[64];
        size_t len = sizeof sig;
        EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size());
        EVP_MD_CTX_free(ctx);
        return Platform::EncodeBase64({sig, len});
    }

  private:
    EVP_PKEY* key_ = nullptr;
};

}  // namespace Testing
