/*
 * Checks the cipher transform against published AES vectors, then the packet cryptor built on it,
 * and lastly the offset forms of the one-shot Aes functions. The transform tests cover modes,
 * chaining, error texts and padding, which the cryptor's results depend on. The cryptor tests
 * compare its output with Aes::Encrypt and use a raw, unpadded transform to forge blocks with bad
 * padding. Test inputs are built by a hex parser and a helper that runs a whole buffer through a
 * transform in one call.
 */
#include "shell/net/CsMsgCryptor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/net/Aes.h"
#include "shell/net/RijndaelManagedTransform2.h"

namespace Net {
namespace {

// Turns each pair of digits into one byte, so "0b10" gives 11 and 16. Writing the bound as i + 1 <
// size keeps an empty string from wrapping and drops an odd last digit.
std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Sizes the output like the input, so it suits unpadded transforms only. It does not reset the
// transform: a second call continues the chain where the first stopped, which the chaining test
// uses and the padding test has to undo.
std::vector<uint8_t> Transform(RijndaelManagedTransform2& t, const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out(in.size());
    t.TransformBlock(in.data(), in.size(), 0, static_cast<int>(in.size()), out.data(), out.size(),
                     0);
    return out;
}

// Key, IV and four-block (64-byte) plaintext of the SP 800-38A examples. They are defined after
// Hex and shared by the tests below, whose offsets and range checks count on the 64 bytes.
const std::vector<uint8_t> kKey38A = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const std::vector<uint8_t> kIV38A = Hex("000102030405060708090a0b0c0d0e0f");
const std::vector<uint8_t> kPlain38A =
    Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a"
        "0a52eff69f2445df4f9b17ad2b417be66c3710");

// One plaintext block under keys of 16, 24 and 32 bytes, checked in both directions so that an
// error in either key schedule shows up.
TEST(RijndaelManagedTransform2, Fips197AppendixCVectors) {
    struct Case {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    const auto plain = Hex("00112233445566778899aabbccddeeff");
    // ECB does not use an IV; this one only fills the constructor's argument with a block-sized
    // value.
    const std::vector<uint8_t> iv(16, 0);
    for (const auto& c : cases) {
        RijndaelManagedTransform2 enc(Hex(c.key), CipherMode::ECB, iv, 128, 128, PaddingMode::None,
                                      RijndaelManagedTransformMode::Encrypt);
        EXPECT_EQ(Transform(enc, plain), Hex(c.cipher)) << c.key;
        RijndaelManagedTransform2 dec(Hex(c.key), CipherMode::ECB, iv, 128, 128, PaddingMode::None,
                                      RijndaelManagedTransformMode::Decrypt);
        EXPECT_EQ(Transform(dec, Hex(c.cipher)), plain) << c.key;
    }
}

// The same 64 bytes go through ECB, CBC and full-block CFB. Each direction gets a fresh transform,
// so no chaining state carries over from one case to the next.
TEST(RijndaelManagedTransform2, Sp80038aAes128Modes) {
    struct Case {
        CipherMode mode;
        int feedback;
        const char* cipher;
    } cases[] = {
        {CipherMode::ECB, 128,
         "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf43b1cd7f598ece23881b00e3e"
         "d0306887b0c785e27e8ad3f8223207104725dd4"},
        {CipherMode::CBC, 128,
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b273bed6b8e3c1743b7116e69e2"
         "22295163ff1caa1681fac09120eca307586e1a7"},
        {CipherMode::CFB, 128,
         "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b26751f67a3cbb140b1808cf18"
         "7a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    };
    for (const auto& c : cases) {
        RijndaelManagedTransform2 enc(kKey38A, c.mode, kIV38A, 128, c.feedback, PaddingMode::None,
                                      RijndaelManagedTransformMode::Encrypt);
        EXPECT_EQ(Transform(enc, kPlain38A), Hex(c.cipher)) << static_cast<int>(c.mode);
        RijndaelManagedTransform2 dec(kKey38A, c.mode, kIV38A, 128, c.feedback, PaddingMode::None,
                                      RijndaelManagedTransformMode::Decrypt);
        EXPECT_EQ(Transform(dec, Hex(c.cipher)), kPlain38A) << static_cast<int>(c.mode);
    }
    // CFB8 over the first 18 bytes.
    RijndaelManagedTransform2 cfb8(kKey38A, CipherMode::CFB, kIV38A, 128, 8, PaddingMode::None,
                                   RijndaelManagedTransformMode::Encrypt);
    // Eighteen bytes is not a multiple of 16, which 8-bit feedback allows because it works byte by
    // byte. Going past 16 also reaches bytes whose feedback register holds ciphertext alone, with
    // the IV fully shifted out.
    std::vector<uint8_t> head(kPlain38A.begin(), kPlain38A.begin() + 18);
    EXPECT_EQ(Transform(cfb8, head), Hex("3b79424c9c0dd436bace9e0ed4586a4f32b9"));
}

// Two separate 16-byte calls must give what one 32-byte call gives. CsMsgCryptor::Encrypt needs
// this, as it sends the whole blocks and the padded last block in separate calls.
TEST(RijndaelManagedTransform2, CbcChainsAcrossCallsUntilReset) {
    RijndaelManagedTransform2 enc(kKey38A, CipherMode::CBC, kIV38A, 128, 128, PaddingMode::None,
                                  RijndaelManagedTransformMode::Encrypt);
    std::vector<uint8_t> first(kPlain38A.begin(), kPlain38A.begin() + 16);
    std::vector<uint8_t> second(kPlain38A.begin() + 16, kPlain38A.begin() + 32);
    auto c1 = Transform(enc, first);
    auto c2 = Transform(enc, second);
    // This is the second block of the CBC vector above, which comes out only if the first call's
    // ciphertext was carried over as the chaining value.
    EXPECT_EQ(c2, Hex("5086cb9b507219ee95db113a917678b2"));
    enc.Reset();
    EXPECT_EQ(Transform(enc, first), c1);
}

TEST(RijndaelManagedTransform2, SetUpAndArgumentErrorsCarryTheirTexts) {
    const std::vector<uint8_t> key(16, 1), iv(16, 2);
    // Compares the exact message, and fails too when the call throws nothing, so a check that
    // disappears is noticed.
    auto expectText = [](auto fn, const char* text) {
        try {
            fn();
            ADD_FAILURE() << "no error, expected " << text;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    expectText(
        [&] {
            // An 8-byte IV is half of the 16-byte block.
            RijndaelManagedTransform2(key, CipherMode::CBC, std::vector<uint8_t>(8), 128, 128,
                                      PaddingMode::PKCS7, RijndaelManagedTransformMode::Encrypt);
        },
        "Cryptography_InvalidIVSize");
    expectText(
        [&] {
            // Twenty bytes falls between the AES key lengths of 16 and 24.
            RijndaelManagedTransform2(std::vector<uint8_t>(20), CipherMode::CBC, iv, 128, 128,
                                      PaddingMode::PKCS7, RijndaelManagedTransformMode::Encrypt);
        },
        "Cryptography_InvalidKeySize");
    expectText(
        [&] {
            RijndaelManagedTransform2(key, static_cast<CipherMode>(3), iv, 128, 128,
                                      PaddingMode::PKCS7, RijndaelManagedTransformMode::Encrypt);
        },
        "Cryptography_InvalidCipherMode");
    RijndaelManagedTransform2 t(key, CipherMode::CBC, iv, 128, 128, PaddingMode::PKCS7,
                                RijndaelManagedTransformMode::Decrypt);
    std::vector<uint8_t> in(32), out(16);
    // The range is valid within the input, but 32 bytes cannot fit the 16-byte output.
    expectText([&] { t.TransformBlock(in.data(), in.size(), 0, 32, out.data(), out.size(), 0); },
               "Cryptography_InsufficientBuffer");
    // 24 + 16 = 40 runs past the 32 input bytes.
    expectText([&] { t.TransformBlock(in.data(), in.size(), 24, 16, out.data(), out.size(), 0); },
               "Argument_InvalidOffLen");
    expectText([&] { t.TransformBlock(in.data(), in.size(), -1, 16, out.data(), out.size(), 0); },
               "ArgumentOutOfRange_NeedNonNegNum");
    expectText([&] { t.TransformFinalBlock(in.data(), in.size(), 0, 15); },
               "Cryptography_SSD_InvalidDataSize");
    // Zero blocks decipher to garbage whose last byte is not a valid pad.
    RijndaelManagedTransform2 enc(key, CipherMode::CBC, iv, 128, 128, PaddingMode::None,
                                  RijndaelManagedTransformMode::Encrypt);
    // Enciphered without padding under the same key and IV, this block deciphers to sixteen 0x20
    // bytes. Its last byte, 32, is larger than the block and so cannot be a pad count.
    std::vector<uint8_t> bad(16, 0x20);
    auto c = Transform(enc, bad);
    expectText([&] { t.TransformFinalBlock(c.data(), c.size(), 0, 16); },
               "Cryptography_PKCS7_InvalidPadding");
}

TEST(RijndaelManagedTransform2, FinalBlockPadsAndUnpadsRoundTrip) {
    const std::vector<uint8_t> key(16, 9), iv(16, 3);
    // Lengths on both sides of a block boundary, plus empty and multi-block input: 0 and 15 give
    // 16 bytes, 16 and 17 give 32, 100 gives 112.
    for (int n : {0, 1, 15, 16, 17, 100}) {
        std::vector<uint8_t> plain(n);
        // Multiplying by 7 modulo 256 keeps the bytes distinct for up to 100 of them, so a shifted
        // or swapped block cannot pass unnoticed.
        for (int i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 7);
        RijndaelManagedTransform2 enc(key, CipherMode::CBC, iv, 128, 128, PaddingMode::PKCS7,
                                      RijndaelManagedTransformMode::Encrypt);
        RijndaelManagedTransform2 dec(key, CipherMode::CBC, iv, 128, 128, PaddingMode::PKCS7,
                                      RijndaelManagedTransformMode::Decrypt);
        auto c = enc.TransformFinalBlock(plain.data(), plain.size(), 0, n);
        EXPECT_EQ(c.size(), static_cast<size_t>((n / 16 + 1) * 16));
        EXPECT_EQ(dec.TransformFinalBlock(c.data(), c.size(), 0, static_cast<int>(c.size())),
                  plain);
    }
}

// An exact multiple of the block size gains a full block of padding, hence 16 to 32. Sharing one
// cryptor makes the second and third calls take the reset path instead of building a new
// transform.
TEST(CsMsgCryptor, LengthsOfZeroFifteenAndSixteenBytes) {
    CsMsgCryptor cryptor(kKey38A);
    std::vector<uint8_t> src(16, 0x41), out(64);
    for (auto [n, expected] : {std::pair{0, 16}, {15, 16}, {16, 32}}) {
        EXPECT_EQ(cryptor.Encrypt(src.data(), src.size(), 0, n, out.data(), out.size(), 0),
                  expected)
            << n;
    }
    EXPECT_EQ(CsMsgCryptor::CipherLength(0), 16u);
    EXPECT_EQ(CsMsgCryptor::CipherLength(31), 32u);
}

TEST(CsMsgCryptor, KeyIsTheIvAndMatchesOpenSsl) {
    CsMsgCryptor cryptor(kKey38A);
    std::vector<uint8_t> out(96);
    // 40 bytes pad to 48, written at bytes 8 to 55 of the output.
    int n = cryptor.Encrypt(kPlain38A.data(), kPlain38A.size(), 0, 40, out.data(), out.size(), 8);
    ASSERT_EQ(n, 48);
    std::vector<uint8_t> mine(out.begin() + 8, out.begin() + 8 + n);
    EXPECT_EQ(mine, Aes::Encrypt(kKey38A, std::span(kPlain38A.data(), 40)));
    // Every packet starts from the IV: the same body gives the same bytes.
    std::vector<uint8_t> again(96);
    EXPECT_GT(
        cryptor.Encrypt(kPlain38A.data(), kPlain38A.size(), 0, 40, again.data(), again.size(), 8),
        0);
    // Compares the whole buffers, so the 8 bytes before the ciphertext and the 40 after it must
    // match as well.
    EXPECT_EQ(again, out);

    std::vector<uint8_t> plain(64);
    ASSERT_EQ(cryptor.Decrypt(out.data(), out.size(), 8, 48, plain.data(), plain.size(), 0), 40);
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 40, kPlain38A.begin()));
}

TEST(CsMsgCryptor, DecryptChecksThePadding) {
    CsMsgCryptor cryptor(kKey38A);
    std::vector<uint8_t> out(32), plain(32);
    ASSERT_EQ(cryptor.Encrypt(kPlain38A.data(), kPlain38A.size(), 0, 5, out.data(), out.size(), 0),
              16);
    ASSERT_EQ(cryptor.Decrypt(out.data(), out.size(), 0, 16, plain.data(), plain.size(), 0), 5);

    // A block whose deciphered tail is not a valid pad is refused, not trusted.
    RijndaelManagedTransform2 raw(kKey38A, CipherMode::CBC, kKey38A, 128, 128, PaddingMode::None,
                                  RijndaelManagedTransformMode::Encrypt);
    // The last byte is 0, below the range; then 0x11 = 17, above it; then 2, whose neighbour is 3
    // instead of 2.
    for (const auto& tail : {Hex("00"), Hex("11"), Hex("0302")}) {
        std::vector<uint8_t> block(16, 0x07);
        std::copy(tail.begin(), tail.end(), block.end() - static_cast<long>(tail.size()));
        auto c = Transform(raw, block);
        // Decrypt starts each packet from the IV. Without this reset the next block would be
        // chained to the previous one, decipher to other bytes and be refused for the wrong
        // reason.
        raw.Reset();
        EXPECT_EQ(cryptor.Decrypt(c.data(), c.size(), 0, 16, plain.data(), plain.size(), 0), -1);
    }
    // Not a whole number of blocks, empty, or no key.
    EXPECT_EQ(cryptor.Decrypt(out.data(), out.size(), 0, 15, plain.data(), plain.size(), 0), -1);
    EXPECT_EQ(cryptor.Decrypt(out.data(), out.size(), 0, 0, plain.data(), plain.size(), 0), -1);
    CsMsgCryptor keyless;
    EXPECT_EQ(keyless.Encrypt(out.data(), out.size(), 0, 4, plain.data(), plain.size(), 0), 0);
    // An output too small gives 0.
    EXPECT_EQ(cryptor.Encrypt(kPlain38A.data(), kPlain38A.size(), 0, 16, plain.data(), 31, 0), 0);
}

// The first Encrypt matters: it builds the transform with the old key, which would stay in use if
// SetCryptKey did not drop it.
TEST(CsMsgCryptor, NewKeyRebuildsTheTransforms) {
    CsMsgCryptor cryptor(kKey38A);
    std::vector<uint8_t> a(16), b(16);
    EXPECT_GT(cryptor.Encrypt(kPlain38A.data(), 4, 0, 4, a.data(), a.size(), 0), 0);
    cryptor.SetCryptKey(kIV38A);
    EXPECT_GT(cryptor.Encrypt(kPlain38A.data(), 4, 0, 4, b.data(), b.size(), 0), 0);
    EXPECT_NE(a, b);
    // Differing from the old result is not enough; the bytes must be those of the new key used as
    // key and IV.
    EXPECT_EQ(b, Aes::Encrypt(kIV38A, std::span(kPlain38A.data(), 4)));
}

TEST(Aes, OffsetFormsAndFailures) {
    std::vector<uint8_t> out(48);
    // Enciphers the second plaintext block to offset 4; its 16 bytes gain a full padding block,
    // giving 32.
    EXPECT_EQ(Aes::Encrypt(kKey38A, kPlain38A, 16, 16, out, 4), 32);
    std::vector<uint8_t> back(48);
    EXPECT_EQ(Aes::Decrypt(kKey38A, out, 4, 32, back, 0), 16);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 16, kPlain38A.begin() + 16));
    // These forms report failure as 0 in both directions, unlike CsMsgCryptor::Decrypt with its
    // -1.
    EXPECT_EQ(Aes::Encrypt(std::vector<uint8_t>(7), kPlain38A, 0, 16, out, 0), 0);  // bad key size
    EXPECT_EQ(Aes::Encrypt(kKey38A, kPlain38A, 60, 16, out, 0), 0);  // range past the end
    EXPECT_EQ(Aes::Decrypt(kKey38A, out, 4, 31, back, 0), 0);        // not whole blocks
}

}  // namespace
}  // namespace Net
