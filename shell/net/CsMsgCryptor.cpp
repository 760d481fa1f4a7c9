/*
 * Enciphers and deciphers one packet body per call through two cipher transforms that are built on
 * first use and kept for later packets. Both transforms take the stored key as key and as IV, so a
 * key change drops them. Each later call rewinds its transform to the IV before touching data.
 * Failures, exceptions included, come back as 0 from Encrypt and -1 from Decrypt, since 0 is a
 * valid plain length.
 */
#include "shell/net/CsMsgCryptor.h"

#include <openssl/crypto.h>

#include <cstring>
#include <exception>

namespace Net {

void CsMsgCryptor::SetCryptKey(std::span<const uint8_t> key) {
    // Wiped before assign, which may free the old storage or leave old bytes beyond a shorter new
    // key.
    if (!_key.empty()) OPENSSL_cleanse(_key.data(), _key.size());
    _key.assign(key.begin(), key.end());
    _encryptor.reset();
    _decryptor.reset();
}

int CsMsgCryptor::Encrypt(const uint8_t* src, size_t srcSize, size_t srcOffset, size_t srcLength,
                          uint8_t* output, size_t outputSize, size_t outputOffset) {
    try {
        if (_key.empty() || (srcLength > 0 && !src) || !output) return 0;
        // The offset is compared first so the unsigned subtraction cannot wrap.
        if (srcOffset > srcSize || srcSize - srcOffset < srcLength) return 0;
        if (!_encryptor) {
            _encryptor = std::make_unique<RijndaelManagedTransform2>(
                _key, CipherMode::CBC, _key, 128, 128, PaddingMode::PKCS7,
                RijndaelManagedTransformMode::Encrypt);
        } else {
            // Without this, CBC would chain from the previous packet's last block.
            _encryptor->Reset();
        }
        const size_t bs = static_cast<size_t>(_encryptor->blockSizeBytes());
        const size_t total = CipherLength(srcLength, bs);
        if (outputOffset > outputSize || outputSize - outputOffset < total) return 0;
        // Whole blocks go straight through; the tail is padded in a scratch block. A source that
        // overlaps the output is copied first.
        const size_t whole = srcLength / bs * bs;
        uint8_t* out = output + outputOffset;
        const uint8_t* in = srcLength > 0 ? src + srcOffset : nullptr;
        // With out at in + 8 and 20 source bytes, writing the first block would overwrite the tail
        // at in + 16 before it is read.
        if (in && in < out + total && out < in + srcLength) {
            if (_tempBuffer.size() < srcLength) _tempBuffer.resize(srcLength);
            std::memcpy(_tempBuffer.data(), in, srcLength);
            in = _tempBuffer.data();
        }
        if (whole > 0)
            _encryptor->TransformBlock(in, whole, 0, static_cast<int>(whole), out, whole, 0);
        uint8_t last[32];
        const size_t tail = srcLength - whole;
        if (tail > 0) std::memcpy(last, in + whole, tail);
        // For 20 bytes, tail is 4 and twelve 0x0c bytes follow; for 16, tail is 0 and the block is
        // sixteen 0x10 bytes.
        std::memset(last + tail, static_cast<int>(bs - tail), bs - tail);
        _encryptor->TransformBlock(last, bs, 0, static_cast<int>(bs), out + whole, bs, 0);
        return static_cast<int>(total);
    } catch (const std::exception&) {
        return 0;
    }
}

int CsMsgCryptor::Decrypt(const uint8_t* src, size_t srcSize, size_t srcOffset, size_t srcLength,
                          uint8_t* output, size_t outputSize, size_t outputOffset) {
    try {
        if (_key.empty() || !src || !output) return -1;
        if (srcOffset > srcSize || srcSize - srcOffset < srcLength) return -1;
        if (!_decryptor) {
            _decryptor = std::make_unique<RijndaelManagedTransform2>(
                _key, CipherMode::CBC, _key, 128, 128, PaddingMode::None,
                RijndaelManagedTransformMode::Decrypt);
        } else {
            _decryptor->Reset();
        }
        const size_t bs = static_cast<size_t>(_decryptor->blockSizeBytes());
        if (srcLength == 0 || srcLength % bs != 0) return -1;
        if (outputOffset > outputSize || outputSize - outputOffset < srcLength) return -1;
        _decryptor->TransformBlock(src, srcSize, static_cast<int>(srcOffset),
                                   static_cast<int>(srcLength), output, outputSize,
                                   static_cast<int>(outputOffset));
        // The pad count must be 1..16 and every pad byte must hold it.
        const uint8_t* plain = output + outputOffset;
        // Five plain bytes end in eleven 0x0b bytes, so pad is 11 and 16 - 11 = 5 is returned.
        const size_t pad = plain[srcLength - 1];
        if (pad < 1 || pad > bs) return -1;
        for (size_t i = 0; i < pad; ++i) {
            if (plain[srcLength - 1 - i] != pad) return -1;
        }
        return static_cast<int>(srcLength - pad);
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace Net
