#pragma once
// The packet body cipher: AES in CBC mode with PKCS#7 padding, the key doubling as the IV, each
// packet enciphered on its own from the IV. One object per concurrent user (the codec pools them).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "shell/net/RijndaelManagedTransform2.h"

namespace Net {

class CsMsgCryptor {
  public:
    CsMsgCryptor() = default;
    explicit CsMsgCryptor(std::span<const uint8_t> key) { SetCryptKey(key); }

    const std::vector<uint8_t>& CryptKey() const { return _key; }
    // Stores the key and drops both transforms so they are rebuilt with it.
    void SetCryptKey(std::span<const uint8_t> key);

    // Enciphered size of `plainLength` bytes: whole blocks with 1..16 bytes of padding.
    static size_t CipherLength(size_t plainLength, size_t blockSize = 16) {
        return blockSize * (plainLength / blockSize + 1);
    }

    // Enciphers `srcLength` bytes of `src` from `srcOffset` into `output` at `outputOffset` and
    // returns the bytes written (16 × (⌊srcLength / 16⌋ + 1)); 0 on any failure (no key, bad
    // ranges, output too small).
    [[nodiscard]] int Encrypt(const uint8_t* src, size_t srcSize, size_t srcOffset,
                              size_t srcLength, uint8_t* output, size_t outputSize,
                              size_t outputOffset);
    // Deciphers and returns the plain length after checking the padding; -1 when the input is not
    // a whole, non-empty number of blocks, the padding is invalid, there is no key or a range is
    // bad.
    [[nodiscard]] int Decrypt(const uint8_t* src, size_t srcSize, size_t srcOffset,
                              size_t srcLength, uint8_t* output, size_t outputSize,
                              size_t outputOffset);

  private:
    std::vector<uint8_t> _tempBuffer;
    std::unique_ptr<RijndaelManagedTransform2> _encryptor;
    std::unique_ptr<RijndaelManagedTransform2> _decryptor;
    std::vector<uint8_t> _key;
};

}  // namespace Net
