#pragma once
// The plain row index of a table manager: row key to row position by open addressing with linear
// probing, at most two thirds full. It takes keys in any order and tells a repeated key from a new
// one. AscendingRowIndex.h puts an array in front of it for tables whose keys ascend; this one is
// the reference that the tests compare that fast path against.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Config {

class HashRowIndex {
  public:
    void Clear() {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }
    // Room for `rows` keys without a rehash.
    void Reserve(size_t rows) { Rehash(rows); }
    // Indexes `key` at `position` (a row's index + 1, never 0); false, and nothing changes, when
    // the key is taken.
    [[nodiscard]] bool Insert(int32_t key, uint32_t position) {
        if ((count_ + 1) * 3 > slots_.size() * 2) Rehash(count_ + 1);
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.position == 0) {
                s = Slot{key, position};
                ++count_;
                return true;
            }
            if (s.key == key) return false;
        }
    }
    // The position of `key`, 0 when it is not indexed.
    [[nodiscard]] uint32_t Lookup(int32_t key) const {
        if (slots_.empty()) return 0;
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.position == 0) return 0;
            if (s.key == key) return s.position;
        }
    }

  private:
    struct Slot {
        int32_t key = 0;
        uint32_t position = 0;  // 0: free
    };
    static size_t Hash(int32_t key) { return (static_cast<uint32_t>(key) * 2654435769u) >> 7; }
    void Rehash(size_t rows) {
        size_t capacity = 16;
        while (capacity * 2 < rows * 3) capacity *= 2;
        if (capacity <= slots_.size()) return;
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        for (const Slot& s : old) {
            if (s.position == 0) continue;
            size_t i = Hash(s.key) & mask_;
            while (slots_[i].position != 0) i = (i + 1) & mask_;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace Config
