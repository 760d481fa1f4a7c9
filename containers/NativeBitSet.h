#pragma once
// A fixed-size set of bits in unmanaged memory (persistent allocator). Bit i lives in word i >> 5
// as the bit 1 << (i & 31). Like the other unmanaged containers it is a value holding an address:
// copies alias the same words, and the creator disposes it once.
#include <cstdint>

namespace Qk {

class NativeBitSet {
  public:
    NativeBitSet() = default;
    explicit NativeBitSet(int32_t bitCount) { Reset(bitCount); }

    // Frees the old words, then makes ceil(count / 32) zeroed words (none for 0). A negative count
    // throws std::invalid_argument and leaves the set as it was.
    void Reset(int32_t count);
    // An index outside 0 .. bitCount - 1 throws IndexOutOfRangeException.
    void SetBit(int32_t bitIndex, bool enable);
    bool CheckBit(int32_t bitIndex) const;
    // True when no bit is set (also when there are no words).
    bool IsEmpty() const;

    int32_t bitCount() const { return bitCount_; }
    bool IsCreated() const { return bitArray_ != nullptr; }
    int32_t arrayLength() const { return arrayLength_; }
    const uint32_t* words() const { return bitArray_; }

    // Frees the words; a later Reset or Dispose frees nothing twice.
    void Dispose();

  private:
    void CheckIndex(int32_t bitIndex) const;

    int32_t bitCount_ = 0;
    uint32_t* bitArray_ = nullptr;
    int32_t arrayLength_ = 0;
};

}  // namespace Qk
