/*
 * Implements the Rijndael block cipher with 128, 192 or 256 bit blocks and keys, in ECB, CBC and
 * CFB mode, for one direction chosen at construction. The constructor checks the parameters, fixes
 * round count and row shifts, and expands the key into one schedule per direction. TransformBlock
 * processes whole units and carries the chaining state to the next call; TransformFinalBlock
 * handles padding, then resets that state to the IV so another message can follow. Clear wipes the
 * key material, after which both transform calls throw.
 */
#include "shell/net/RijndaelManagedTransform2.h"

#include <openssl/crypto.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace Net {
namespace {

// Lookup tables of the table-driven cipher, built once from the field arithmetic of GF(2^8).
// Column words keep row 0 in the lowest byte.
struct Tables {
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> invSbox{};
    std::array<uint32_t, 30> rcon{};
    // Each entry joins the S-box with the column mixing, so a middle round needs only four lookups
    // and XORs per column. The last round mixes no columns and therefore has its own tables.
    std::array<std::array<uint32_t, 256>, 4> T{};    // middle rounds, enciphering
    std::array<std::array<uint32_t, 256>, 4> TF{};   // last round, enciphering
    std::array<std::array<uint32_t, 256>, 4> iT{};   // middle rounds, deciphering
    std::array<std::array<uint32_t, 256>, 4> iTF{};  // last round, deciphering

    // Multiplies in GF(2^8) by shift and add, where adding is XOR. When doubling pushes out the
    // top bit, 0x1b folds it back in: Mul(0x80, 2) gives 0x1b, while Mul(0x57, 2) is plainly 0xae.
    static uint8_t Mul(uint8_t a, uint8_t b) {
        uint8_t r = 0;
        while (b) {
            if (b & 1) r ^= a;
            a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
            b >>= 1;
        }
        return r;
    }
    static uint32_t Rotl(uint32_t w, int bits) {
        // Zero is treated apart because the right shift would then be by 32, which is undefined
        // for a 32-bit word.
        return bits == 0 ? w : (w << bits) | (w >> (32 - bits));
    }

    Tables() {
        // Multiplicative inverse via exponent/log tables with generator 3.
        std::array<uint8_t, 256> exp{}, log{};
        uint8_t x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = x;
            log[x] = static_cast<uint8_t>(i);
            x = Mul(x, 3);
        }
        for (int i = 0; i < 256; ++i) {
            // Zero has no inverse and no logarithm, so it maps to 0. The modulo is needed for 1,
            // whose logarithm 0 would otherwise index exp[255], an entry the loop above never
            // fills.
            uint8_t inv = i == 0 ? 0 : exp[(255 - log[i]) % 255];
            uint8_t s = inv;
            // XORs the inverse with its rotations by 1 to 4 bits. For i = 1 the inverse is 1, the
            // rotations make it 0x1f, and XOR with 0x63 gives 0x7c.
            for (int k = 1; k <= 4; ++k) s ^= static_cast<uint8_t>((inv << k) | (inv >> (8 - k)));
            s ^= 0x63;
            sbox[i] = s;
            invSbox[s] = static_cast<uint8_t>(i);
        }
        uint8_t rc = 1;
        // Successive doublings: 1, 2, 4 up to 0x80, then 0x1b. The longest schedule, 120 words
        // with a 4-word key, reads up to index 28.
        for (auto& r : rcon) {
            r = rc;
            rc = Mul(rc, 2);
        }
        for (int i = 0; i < 256; ++i) {
            uint8_t s = sbox[i];
            uint32_t t0 = static_cast<uint32_t>(Mul(s, 2)) | (static_cast<uint32_t>(s) << 8) |
                          (static_cast<uint32_t>(s) << 16) |
                          (static_cast<uint32_t>(Mul(s, 3)) << 24);
            uint8_t is = invSbox[i];
            uint32_t it0 = static_cast<uint32_t>(Mul(is, 14)) |
                           (static_cast<uint32_t>(Mul(is, 9)) << 8) |
                           (static_cast<uint32_t>(Mul(is, 13)) << 16) |
                           (static_cast<uint32_t>(Mul(is, 11)) << 24);
            for (int k = 0; k < 4; ++k) {
                // The four tables differ only by a byte rotation, one for each row a state byte
                // can come from.
                T[k][i] = Rotl(t0, 8 * k);
                iT[k][i] = Rotl(it0, 8 * k);
                TF[k][i] = static_cast<uint32_t>(s) << (8 * k);
                iTF[k][i] = static_cast<uint32_t>(is) << (8 * k);
            }
        }
    }
};

const Tables& tables() {
    // A local static is built on first use, and the language guarantees that concurrent first
    // callers wait for the one construction.
    static const Tables t;
    return t;
}

// Reads the lowest byte first whatever the machine's byte order: 01 02 03 04 becomes 0x04030201.
// The tables and key schedule rely on this layout, and StoreWord mirrors it.
uint32_t LoadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void StoreWord(uint32_t w, uint8_t* p) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

template <typename T>
void Wipe(std::vector<T>& v) {
    // Must run before clear(), which would drop the size. OPENSSL_cleanse is used because a
    // compiler may remove a plain memset on memory that is about to be released.
    if (!v.empty()) OPENSSL_cleanse(v.data(), v.size() * sizeof(T));
    v.clear();
    v.shrink_to_fit();
}

[[noreturn]] void Fail(const char* text) {
    throw std::invalid_argument(text);
}

}  // namespace

RijndaelManagedTransform2::RijndaelManagedTransform2(std::span<const uint8_t> rgbKey,
                                                     CipherMode mode,
                                                     std::span<const uint8_t> rgbIV, int blockSize,
                                                     int feedbackSize, PaddingMode paddingValue,
                                                     RijndaelManagedTransformMode transformMode)
    : m_cipherMode(mode), m_paddingValue(paddingValue), m_transformMode(transformMode) {
    if (blockSize != 128 && blockSize != 192 && blockSize != 256) Fail("Argument_InvalidValue");
    m_blockSizeBits = blockSize;
    m_blockSizeBytes = blockSize / 8;
    if (rgbKey.empty()) Fail("Cryptography_InvalidKeySize");
    // The IV is demanded at full block length in every mode, even ECB, which does not use it for
    // chaining.
    if (rgbIV.size() != static_cast<size_t>(m_blockSizeBytes)) Fail("Cryptography_InvalidIVSize");

    switch (mode) {
        case CipherMode::CBC:
        case CipherMode::ECB:
            m_inputBlockSize = m_outputBlockSize = m_blockSizeBytes;
            break;
        case CipherMode::CFB:
            if (feedbackSize <= 0 || feedbackSize % 8 != 0 || feedbackSize > blockSize)
                Fail("Argument_InvalidValue");
            // In CFB the unit of input is the feedback size, not the cipher block: with 8 bit
            // feedback, input may come one byte at a time.
            m_inputBlockSize = m_outputBlockSize = feedbackSize / 8;
            break;
        default:
            Fail("Cryptography_InvalidCipherMode");
    }
    if (rgbKey.size() != 16 && rgbKey.size() != 24 && rgbKey.size() != 32)
        Fail("Cryptography_InvalidKeySize");
    int keyBits = static_cast<int>(rgbKey.size()) * 8;
    // The larger of key and block decides the rounds, so a 128 bit key with a 256 bit block still
    // takes 14.
    int bits = keyBits > blockSize ? keyBits : blockSize;
    switch (bits) {
        case 128:
            m_Nr = 10;
            break;
        case 192:
            m_Nr = 12;
            break;
        case 256:
            m_Nr = 14;
            break;
        default:
            Fail("Cryptography_InvalidKeySize");
    }
    m_Nb = blockSize / 32;
    m_Nk = keyBits / 32;

    static constexpr int kShift4[3] = {1, 2, 3};
    static constexpr int kShift8[3] = {1, 3, 4};
    // Only 256 bit blocks use the wider shifts 1, 3, 4; the two smaller sizes use 1, 2, 3.
    const int* shift = m_Nb == 8 ? kShift8 : kShift4;
    m_encryptindex.resize(3 * m_Nb);
    m_decryptindex.resize(3 * m_Nb);
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < m_Nb; ++j) {
            // Names the source column for rows 1 to 3; row 0 does not move. With four columns, row
            // 1 reads columns 1, 2, 3, 0 when enciphering and 3, 0, 1, 2 when deciphering.
            m_encryptindex[r * m_Nb + j] = (j + shift[r]) % m_Nb;
            m_decryptindex[r * m_Nb + j] = (j - shift[r] + m_Nb) % m_Nb;
        }
    }

    m_IV.assign(rgbIV.begin(), rgbIV.end());
    m_lastBlockBuffer = m_IV;
    m_shiftRegister = m_IV;
    ExpandKey(rgbKey);
}

RijndaelManagedTransform2::~RijndaelManagedTransform2() {
    Clear();
}

void RijndaelManagedTransform2::ExpandKey(std::span<const uint8_t> key) {
    const Tables& t = tables();
    // One round key of m_Nb words for the initial XOR and one per round: 44 words for a 128 bit
    // key and block.
    const int total = m_Nb * (m_Nr + 1);
    std::vector<uint32_t> w(total);
    for (int i = 0; i < m_Nk; ++i) w[i] = LoadWord(key.data() + 4 * i);
    auto subWord = [&](uint32_t v) {
        return static_cast<uint32_t>(t.sbox[v & 0xff]) |
               (static_cast<uint32_t>(t.sbox[(v >> 8) & 0xff]) << 8) |
               (static_cast<uint32_t>(t.sbox[(v >> 16) & 0xff]) << 16) |
               (static_cast<uint32_t>(t.sbox[v >> 24]) << 24);
    };
    for (int i = m_Nk; i < total; ++i) {
        uint32_t temp = w[i - 1];
        if (i % m_Nk == 0) {
            // The shift pair rotates the word by one byte, seen in lowest-byte-first order. The
            // round constant is XORed into the lowest byte.
            temp = subWord((temp >> 8) | (temp << 24)) ^ t.rcon[i / m_Nk - 1];
        } else if (m_Nk > 6 && i % m_Nk == 4) {
            // Keys of 8 words get an extra substitution, without rotation, halfway through each
            // group, for example at word 12.
            temp = subWord(temp);
        }
        w[i] = w[i - m_Nk] ^ temp;
    }
    m_encryptKeyExpansion = w;

    // Equivalent inverse cipher: round keys in reverse order, inner ones through InvMixColumns.
    m_decryptKeyExpansion.assign(total, 0);
    for (int r = 0; r <= m_Nr; ++r) {
        for (int j = 0; j < m_Nb; ++j) {
            uint32_t v = w[(m_Nr - r) * m_Nb + j];
            if (r != 0 && r != m_Nr) {
                // The iT tables undo the S-box as part of their lookup, so each byte first goes
                // through the S-box; the two cancel and only the inverse column mixing remains.
                v = t.iT[0][t.sbox[v & 0xff]] ^ t.iT[1][t.sbox[(v >> 8) & 0xff]] ^
                    t.iT[2][t.sbox[(v >> 16) & 0xff]] ^ t.iT[3][t.sbox[v >> 24]];
            }
            m_decryptKeyExpansion[r * m_Nb + j] = v;
        }
    }
    OPENSSL_cleanse(w.data(), w.size() * sizeof(uint32_t));
}

void RijndaelManagedTransform2::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    const Tables& t = tables();
    const uint32_t* rk = m_encryptKeyExpansion.data();
    const int nb = m_Nb;
    const int* idx = m_encryptindex.data();
    // Eight words hold the largest block. The whole input is loaded before any output is written,
    // so in and out may be the same buffer.
    uint32_t a[8], b[8];
    for (int j = 0; j < nb; ++j) a[j] = LoadWord(in + 4 * j) ^ rk[j];
    for (int r = 1; r < m_Nr; ++r) {
        rk += nb;
        for (int j = 0; j < nb; ++j) {
            b[j] = t.T[0][a[j] & 0xff] ^ t.T[1][(a[idx[j]] >> 8) & 0xff] ^
                   t.T[2][(a[idx[nb + j]] >> 16) & 0xff] ^ t.T[3][a[idx[2 * nb + j]] >> 24] ^ rk[j];
        }
        // Every new column reads several old ones, so the round is built in b and copied back only
        // when complete.
        std::memcpy(a, b, sizeof(uint32_t) * nb);
    }
    rk += nb;
    for (int j = 0; j < nb; ++j) {
        uint32_t v = t.TF[0][a[j] & 0xff] ^ t.TF[1][(a[idx[j]] >> 8) & 0xff] ^
                     t.TF[2][(a[idx[nb + j]] >> 16) & 0xff] ^ t.TF[3][a[idx[2 * nb + j]] >> 24] ^
                     rk[j];
        StoreWord(v, out + 4 * j);
    }
}

void RijndaelManagedTransform2::DecryptBlock(const uint8_t* in, uint8_t* out) const {
    const Tables& t = tables();
    const uint32_t* rk = m_decryptKeyExpansion.data();
    const int nb = m_Nb;
    const int* idx = m_decryptindex.data();
    uint32_t a[8], b[8];
    // Follows the same steps as EncryptBlock, which works because the key schedule was reordered
    // and transformed for it; the enciphering schedule would give wrong output here.
    for (int j = 0; j < nb; ++j) a[j] = LoadWord(in + 4 * j) ^ rk[j];
    for (int r = 1; r < m_Nr; ++r) {
        rk += nb;
        for (int j = 0; j < nb; ++j) {
            b[j] = t.iT[0][a[j] & 0xff] ^ t.iT[1][(a[idx[j]] >> 8) & 0xff] ^
                   t.iT[2][(a[idx[nb + j]] >> 16) & 0xff] ^ t.iT[3][a[idx[2 * nb + j]] >> 24] ^
                   rk[j];
        }
        std::memcpy(a, b, sizeof(uint32_t) * nb);
    }
    rk += nb;
    for (int j = 0; j < nb; ++j) {
        uint32_t v = t.iTF[0][a[j] & 0xff] ^ t.iTF[1][(a[idx[j]] >> 8) & 0xff] ^
                     t.iTF[2][(a[idx[nb + j]] >> 16) & 0xff] ^ t.iTF[3][a[idx[2 * nb + j]] >> 24] ^
                     rk[j];
        StoreWord(v, out + 4 * j);
    }
}

int RijndaelManagedTransform2::TransformBlocks(const uint8_t* in, int count, uint8_t* out) {
    const int bs = m_blockSizeBytes;
    uint8_t tmp[32];
    uint8_t saved[32];
    const bool encrypt = m_transformMode == RijndaelManagedTransformMode::Encrypt;
    switch (m_cipherMode) {
        case CipherMode::ECB:
            for (int off = 0; off < count; off += bs) {
                if (encrypt)
                    EncryptBlock(in + off, out + off);
                else
                    DecryptBlock(in + off, out + off);
            }
            break;
        case CipherMode::CBC:
            for (int off = 0; off < count; off += bs) {
                if (encrypt) {
                    for (int i = 0; i < bs; ++i) tmp[i] = in[off + i] ^ m_lastBlockBuffer[i];
                    EncryptBlock(tmp, out + off);
                    // The ciphertext just written is the next block's chaining value, and it stays
                    // in the member so that a later call continues the same chain.
                    std::memcpy(m_lastBlockBuffer.data(), out + off, bs);
                } else {
                    std::memcpy(saved, in + off, bs);  // input and output may overlap
                    DecryptBlock(in + off, tmp);
                    for (int i = 0; i < bs; ++i) out[off + i] = tmp[i] ^ m_lastBlockBuffer[i];
                    std::memcpy(m_lastBlockBuffer.data(), saved, bs);
                }
            }
            break;
        case CipherMode::CFB: {
            const int fb = m_inputBlockSize;
            for (int off = 0; off < count; off += fb) {
                // CFB enciphers the register in both directions, so DecryptBlock is not used in
                // this mode; only the choice of feedback differs.
                EncryptBlock(m_shiftRegister.data(), tmp);
                std::memcpy(saved, in + off, fb);
                for (int i = 0; i < fb; ++i) out[off + i] = in[off + i] ^ tmp[i];
                const uint8_t* feed = encrypt ? out + off : saved;
                // The register drops its oldest fb bytes and takes the new ciphertext at the end.
                // With 16 byte blocks and 1 byte feedback, bytes 1 to 15 move down and the new
                // byte lands at 15.
                std::memmove(m_shiftRegister.data(), m_shiftRegister.data() + fb, bs - fb);
                std::memcpy(m_shiftRegister.data() + bs - fb, feed, fb);
            }
            break;
        }
    }
    return count;
}

int RijndaelManagedTransform2::TransformBlock(const uint8_t* input, size_t inputSize,
                                              int inputOffset, int inputCount, uint8_t* output,
                                              size_t outputSize, int outputOffset) {
    if (m_encryptKeyExpansion.empty()) Fail("Argument_InvalidValue");
    if (!input || !output) Fail("Argument_InvalidValue");
    if (inputOffset < 0 || outputOffset < 0) Fail("ArgumentOutOfRange_NeedNonNegNum");
    if (inputCount <= 0 || inputCount % m_inputBlockSize != 0 ||
        static_cast<size_t>(inputCount) > inputSize)
        Fail("Argument_InvalidValue");
    // Written as a subtraction, which cannot wrap because the count was checked against the size
    // above; adding offset and count as int could overflow.
    if (inputSize - static_cast<size_t>(inputCount) < static_cast<size_t>(inputOffset))
        Fail("Argument_InvalidOffLen");
    if (static_cast<size_t>(outputOffset) > outputSize ||
        outputSize - static_cast<size_t>(outputOffset) < static_cast<size_t>(inputCount))
        throw std::runtime_error("Cryptography_InsufficientBuffer");
    // No padding is added or removed here, so the output is exactly as long as the input; only
    // TransformFinalBlock deals with padding.
    return TransformBlocks(input + inputOffset, inputCount, output + outputOffset);
}

std::vector<uint8_t> RijndaelManagedTransform2::TransformFinalBlock(const uint8_t* input,
                                                                    size_t inputSize,
                                                                    int inputOffset,
                                                                    int inputCount) {
    if (m_encryptKeyExpansion.empty()) Fail("Argument_InvalidValue");
    if (inputOffset < 0 || inputCount < 0) Fail("ArgumentOutOfRange_NeedNonNegNum");
    if (inputCount > 0 && !input) Fail("Argument_InvalidValue");
    if (static_cast<size_t>(inputCount) > inputSize ||
        inputSize - static_cast<size_t>(inputCount) < static_cast<size_t>(inputOffset))
        Fail("Argument_InvalidOffLen");
    const int bs = m_inputBlockSize;
    std::vector<uint8_t> result;
    if (m_transformMode == RijndaelManagedTransformMode::Encrypt) {
        int padded = inputCount;
        switch (m_paddingValue) {
            case PaddingMode::None:
                if (inputCount % bs != 0)
                    throw std::runtime_error("Cryptography_SSD_InvalidDataSize");
                break;
            case PaddingMode::PKCS7:
                // Padding is always added, even to full units, so that it can be recognised and
                // removed. With units of 16, 20 bytes grow to 32 with twelve bytes of value 12,
                // and 32 bytes grow to 48 with sixteen of value 16.
                padded = (inputCount / bs + 1) * bs;
                break;
            case PaddingMode::Zeros:
                // Full units stay as they are: 20 bytes become 32, while 32 stay 32 and empty
                // input stays empty.
                padded = inputCount % bs == 0 ? inputCount : (inputCount / bs + 1) * bs;
                break;
        }
        result.assign(padded, 0);
        if (inputCount > 0) std::memcpy(result.data(), input + inputOffset, inputCount);
        if (m_paddingValue == PaddingMode::PKCS7) {
            uint8_t pad = static_cast<uint8_t>(padded - inputCount);
            for (int i = inputCount; i < padded; ++i) result[i] = pad;
        }
        if (padded > 0) TransformBlocks(result.data(), padded, result.data());
    } else {
        if (inputCount % bs != 0) throw std::runtime_error("Cryptography_SSD_InvalidDataSize");
        result.assign(input + inputOffset, input + inputOffset + inputCount);
        if (inputCount > 0) TransformBlocks(result.data(), inputCount, result.data());
        // Empty ciphertext skips the padding check and yields an empty result. Zeros padding is
        // left in the output, since it cannot be told apart from data that ends in zeros.
        if (m_paddingValue == PaddingMode::PKCS7 && inputCount > 0) {
            int pad = result.back();
            bool ok = pad >= 1 && pad <= bs && pad <= inputCount;
            // The last byte gives the count, and that many trailing bytes must all hold the same
            // value.
            for (int i = 0; ok && i < pad; ++i) ok = result[inputCount - 1 - i] == pad;
            if (!ok) {
                // Done before the throw too, so a rejected message does not leave its chaining
                // state to the next one.
                Reset();
                throw std::runtime_error("Cryptography_PKCS7_InvalidPadding");
            }
            result.resize(inputCount - pad);
        }
    }
    Reset();
    return result;
}

void RijndaelManagedTransform2::Reset() {
    // Both chaining buffers are restored whatever the mode, as CBC advances one and CFB the other.
    m_lastBlockBuffer = m_IV;
    m_shiftRegister = m_IV;
}

void RijndaelManagedTransform2::Clear() {
    Wipe(m_IV);
    Wipe(m_lastBlockBuffer);
    Wipe(m_shiftRegister);
    // An empty encryption schedule is also the mark by which the transform calls recognise a
    // cleared object. Clearing twice does no harm, because Wipe skips empty vectors.
    Wipe(m_encryptKeyExpansion);
    Wipe(m_decryptKeyExpansion);
}

}  // namespace Net
