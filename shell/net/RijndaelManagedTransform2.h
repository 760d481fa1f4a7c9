#pragma once
// Table-driven Rijndael block transform (AES when the block is 128 bits) in CBC, ECB or CFB mode,
// with the usual padding modes. One object transforms in one direction; it keeps the chaining
// state between calls, so `Reset` puts it back to the IV before an independent message.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Net {

enum class CipherMode { CBC = 1, ECB = 2, CFB = 4 };
enum class PaddingMode { None = 1, PKCS7 = 2, Zeros = 3 };
enum class RijndaelManagedTransformMode { Encrypt = 0, Decrypt = 1 };

class RijndaelManagedTransform2 {
  public:
    // Errors are std::invalid_argument / std::runtime_error carrying the fixed texts
    // "Cryptography_InvalidCipherMode", "Cryptography_InvalidIVSize",
    // "Cryptography_InvalidKeySize", "Cryptography_InsufficientBuffer",
    // "Cryptography_PKCS7_InvalidPadding", "Cryptography_SSD_InvalidDataSize",
    // "ArgumentOutOfRange_NeedNonNegNum", "Argument_InvalidValue", "Argument_InvalidOffLen".
    RijndaelManagedTransform2(std::span<const uint8_t> rgbKey, CipherMode mode,
                              std::span<const uint8_t> rgbIV, int blockSize, int feedbackSize,
                              PaddingMode paddingValue, RijndaelManagedTransformMode transformMode);
    ~RijndaelManagedTransform2();
    RijndaelManagedTransform2(const RijndaelManagedTransform2&) = delete;
    RijndaelManagedTransform2& operator=(const RijndaelManagedTransform2&) = delete;

    int inputBlockSize() const { return m_inputBlockSize; }
    int outputBlockSize() const { return m_outputBlockSize; }
    int blockSizeBytes() const { return m_blockSizeBytes; }

    // Transforms `inputCount` bytes (a whole number of input blocks) into `output` at
    // `outputOffset`; returns the bytes written. No padding is added or removed here.
    int TransformBlock(const uint8_t* input, size_t inputSize, int inputOffset, int inputCount,
                       uint8_t* output, size_t outputSize, int outputOffset);
    // Transforms the last bytes of a message, adding (encrypt) or checking and removing (decrypt)
    // the padding, then resets the chaining state to the IV.
    std::vector<uint8_t> TransformFinalBlock(const uint8_t* input, size_t inputSize,
                                             int inputOffset, int inputCount);

    // Chaining block back to the IV.
    void Reset();
    // Overwrites the IV, the chaining state and the key schedules with zeros and drops them.
    void Clear();
    void Dispose() { Clear(); }

  private:
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;
    void ExpandKey(std::span<const uint8_t> key);
    int TransformBlocks(const uint8_t* in, int count, uint8_t* out);

    CipherMode m_cipherMode;
    PaddingMode m_paddingValue;
    RijndaelManagedTransformMode m_transformMode;
    int m_blockSizeBits;
    int m_blockSizeBytes;
    int m_inputBlockSize;
    int m_outputBlockSize;
    std::vector<uint32_t> m_encryptKeyExpansion;
    std::vector<uint32_t> m_decryptKeyExpansion;
    int m_Nr;
    int m_Nb;
    int m_Nk;
    std::vector<int> m_encryptindex;
    std::vector<int> m_decryptindex;
    std::vector<uint8_t> m_IV;
    std::vector<uint8_t> m_lastBlockBuffer;
    std::vector<uint8_t> m_shiftRegister;
};

}  // namespace Net
