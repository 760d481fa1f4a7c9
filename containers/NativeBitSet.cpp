/*
 * Sizes, reads, writes and frees a bit set whose pointer, word count and bit count are changed
 * together by Reset and Dispose, so the bounds check in SetBit and CheckBit also refuses a
 * disposed set.
 */
#include "containers/NativeBitSet.h"

#include <stdexcept>

#include "containers/Errors.h"
#include "containers/Memory.h"

namespace Qk {

void NativeBitSet::Reset(int32_t count) {
    if (count < 0) throw std::invalid_argument("NativeBitSet: bit count must not be negative");
    Dispose();
    // Widened to 64 bits because count + 31 would overflow int32_t near its maximum; 33 bits give
    // 64 / 32 = 2 words.
    const int32_t words = static_cast<int32_t>((static_cast<int64_t>(count) + 31) / 32);
    if (words > 0) {
        const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(words);
        bitArray_ =
            static_cast<uint32_t*>(Memory::Malloc(bytes, alignof(uint32_t), Allocator::Persistent));
        Memory::Clear(bitArray_, bytes);
    }
    arrayLength_ = words;
    bitCount_ = count;
}

void NativeBitSet::CheckIndex(int32_t bitIndex) const {
    // The limit is the bit count, not the room in the words: with 10 bits, index 10 is refused
    // although word 0 could hold it.
    if (bitIndex < 0 || bitIndex >= bitCount_) throw IndexOutOfRangeException();
}

void NativeBitSet::SetBit(int32_t bitIndex, bool enable) {
    CheckIndex(bitIndex);
    const uint32_t mask = 1u << (bitIndex & 31);
    uint32_t& word = bitArray_[bitIndex >> 5];
    if (enable)
        word |= mask;
    else
        word &= ~mask;
}

bool NativeBitSet::CheckBit(int32_t bitIndex) const {
    CheckIndex(bitIndex);
    return (bitArray_[bitIndex >> 5] & (1u << (bitIndex & 31))) != 0;
}

bool NativeBitSet::IsEmpty() const {
    for (int32_t i = 0; i < arrayLength_; ++i)
        if (bitArray_[i] != 0) return false;
    return true;
}

void NativeBitSet::Dispose() {
    if (bitArray_) Memory::Free(bitArray_, Allocator::Persistent);
    bitArray_ = nullptr;
    arrayLength_ = 0;
    bitCount_ = 0;
}

}  // namespace Qk
