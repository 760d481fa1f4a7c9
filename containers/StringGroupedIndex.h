#pragma once
// Justified by containers_string_index_bench (bench/containers/StringIndexBench.cpp): indexing
// 100,000 new strings takes 0.56-0.70 of the plain index's time, and a first load of the tables
// (data_table_bench, DATA_BENCH_FIRST) 0.89 of its time with the plain index (median of 37 runs
// of each, taking turns). Finding known strings out of order costs 1.4-1.7x of the plain index.
//
// The index of the string map, fast path: open addressing over groups of 16 slots, at most 7/8
// full, never a removal. Each slot has one control byte (kFree, or 7 bits of the hash of its
// string) and a key. A lookup compares the 16 control bytes of a group at once; only a slot whose
// byte matches is looked at further, and a group with a free slot ends the search (with no
// removals, a string is never past the first group that had room when it came). The control bytes
// are small enough to stay in the cache, so telling a new string from the known ones seldom waits
// for memory. StringPlainIndex.h is the plain path with the same contract.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "containers/InternedText.h"

namespace Qk {

class StringGroupedIndex {
  public:
    // Room for one key more than the `existing` keys 1..existing, rehashing them when it grows.
    template <typename TextOf>
    void Prepare(size_t existing, const TextOf& textOf) {
        if ((existing + 1) * 8 <= capacity_ * 7) return;
        capacity_ = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
        control_.reset(new uint8_t[capacity_]);
        std::memset(control_.get(), kFree, capacity_);
        keys_.reset(new uint32_t[capacity_]);  // read only where the control byte says taken
        for (uint32_t key = 1; key <= existing; ++key) {
            const uint32_t hash = textOf(key).hash;
            Place(FreeSlot(hash), hash, key);
        }
    }
    // The key of `value` (of hash `hash`), or 0 with the free slot it is to take. Only after
    // Prepare.
    template <typename TextOf>
    [[nodiscard]] StringSlot Find(std::string_view value, uint32_t hash,
                                  const TextOf& textOf) const {
        const uint8_t tag = Tag(hash);
        const size_t groupMask = capacity_ / kGroupSize - 1;
        for (size_t group = (hash >> 7) & groupMask;; group = (group + 1) & groupMask) {
            const uint8_t* control = &control_[group * kGroupSize];
            for (unsigned match = MatchGroup(control, tag); match != 0; match &= match - 1) {
                const uint32_t key = keys_[group * kGroupSize + Lowest(match)];
                if (StringIndexDetail::IsText(textOf(key), value, hash)) return {key, 0};
            }
            const unsigned free = MatchGroup(control, kFree);
            if (free != 0) return {0, group * kGroupSize + Lowest(free)};
        }
    }
    // Puts `key` into the slot that Find gave for it.
    void Place(size_t slot, uint32_t hash, uint32_t key) {
        control_[slot] = Tag(hash);
        keys_[slot] = key;
    }

  private:
    static constexpr size_t kGroupSize = 16;
    static constexpr size_t kFirstCapacity = 1024;
    static constexpr uint8_t kFree = 0x80;

    static uint8_t Tag(uint32_t hash) { return static_cast<uint8_t>(hash & 0x7f); }
    static size_t Lowest(unsigned mask) { return static_cast<size_t>(__builtin_ctz(mask)); }
    // Bit i set for every control byte i of the group at `group` that equals `value`.
    static unsigned MatchGroup(const uint8_t* group, uint8_t value) {
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value)))));
#else
        unsigned mask = 0;
        for (unsigned i = 0; i < kGroupSize; ++i)
            mask |= static_cast<unsigned>(group[i] == value) << i;
        return mask;
#endif
    }
    size_t FreeSlot(uint32_t hash) const {
        const size_t groupMask = capacity_ / kGroupSize - 1;
        for (size_t group = (hash >> 7) & groupMask;; group = (group + 1) & groupMask) {
            const unsigned free = MatchGroup(&control_[group * kGroupSize], kFree);
            if (free != 0) return group * kGroupSize + Lowest(free);
        }
    }

    std::unique_ptr<uint8_t[]> control_;
    std::unique_ptr<uint32_t[]> keys_;
    size_t capacity_ = 0;  // slots, a power of two, at least one group
};

}  // namespace Qk
