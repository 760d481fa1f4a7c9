#pragma once
// The plain index of the string map: one slot per key, open addressing with linear probing, at
// most two thirds full, never a removal. StringGroupedIndex.h is the fast path that the map uses;
// this one is the reference that the tests compare it against, and what the benchmark measures it
// by.
//
// Both indexes hold keys only; `textOf(key)` gives the InternedText of a key (keys run from 1).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "containers/InternedText.h"

namespace Qk {

class StringPlainIndex {
  public:
    // Room for one key more than the `existing` keys 1..existing, rehashing them when it grows.
    template <typename TextOf>
    void Prepare(size_t existing, const TextOf& textOf) {
        if ((existing + 1) * 3 <= slots_.size() * 2) return;
        size_t capacity = slots_.empty() ? 1024 : slots_.size() * 2;
        slots_.assign(capacity, 0);
        for (uint32_t key = 1; key <= existing; ++key) slots_[FreeSlot(textOf(key).hash)] = key;
    }
    // The key of `value` (of hash `hash`), or 0 with the free slot it is to take. Only after
    // Prepare.
    template <typename TextOf>
    [[nodiscard]] StringSlot Find(std::string_view value, uint32_t hash,
                                  const TextOf& textOf) const {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const uint32_t key = slots_[i];
            if (key == 0) return {0, i};
            if (StringIndexDetail::IsText(textOf(key), value, hash)) return {key, i};
        }
    }
    // Puts `key` into the slot that Find gave for it.
    void Place(size_t slot, uint32_t /*hash*/, uint32_t key) { slots_[slot] = key; }

  private:
    size_t FreeSlot(uint32_t hash) const {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        return i;
    }
    std::vector<uint32_t> slots_;  // key, 0 for a free slot
};

}  // namespace Qk
