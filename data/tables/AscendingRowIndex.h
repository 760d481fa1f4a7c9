#pragma once
// Justified by data_row_index_bench (bench/data/RowIndexBench.cpp): looking up every row of a
// 5,000-row table with ascending keys takes 0.63-0.74 of the time of the plain HashRowIndex, and
// building the index 0.76-0.90.
//
// The row index of a table manager, fast path: while the keys come in ascending order without
// large gaps (as most tables number their rows), the index is a plain array, the position of key k
// at k - first key (0 for a gap), and a lookup reads one slot. A key out of that order (lower, a
// repeat, or too far ahead) moves every key into the plain HashRowIndex for good, until Clear.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/tables/HashRowIndex.h"

namespace Config {

class AscendingRowIndex {
  public:
    void Clear() {
        positions_.clear();
        hashed_.Clear();
        ordered_ = true;
    }
    // Sizes the index for a table of `rows` rows: the array then spans keys up to twice as many
    // apart as there are rows.
    void Reserve(size_t rows) {
        positions_.reserve(rows);
        orderedLimit_ = std::max<size_t>(16, rows * 2);
    }
    // The same contract as HashRowIndex::Insert. The next key of the array, with room reserved,
    // is stored inline; everything else goes through InsertOther.
    [[nodiscard, gnu::always_inline]] bool Insert(int32_t key, uint32_t position) {
        if (ordered_ && !positions_.empty() && positions_.size() < positions_.capacity() &&
            int64_t{key} - first_ == static_cast<int64_t>(positions_.size())) {
            positions_.push_back(position);
            return true;
        }
        return InsertOther(key, position);
    }
    [[nodiscard]] uint32_t Lookup(int32_t key) const {
        if (!ordered_) return hashed_.Lookup(key);
        const int64_t offset = int64_t{key} - first_;
        return offset >= 0 && offset < static_cast<int64_t>(positions_.size())
                   ? positions_[static_cast<size_t>(offset)]
                   : 0;
    }

  private:
    [[gnu::noinline]] bool InsertOther(int32_t key, uint32_t position) {
        if (ordered_) {
            if (positions_.empty()) {
                first_ = key;
                positions_.push_back(position);
                return true;
            }
            const int64_t offset = int64_t{key} - first_;
            const auto next = static_cast<int64_t>(positions_.size());
            if (offset >= next && offset < static_cast<int64_t>(orderedLimit_)) {
                if (offset > next) positions_.resize(static_cast<size_t>(offset), 0);  // a gap
                positions_.push_back(position);
                return true;
            }
            MoveToHash();
        }
        return hashed_.Insert(key, position);
    }
    // Every key of the array into the hash index, which tells a repeated key from a new one.
    void MoveToHash() {
        ordered_ = false;
        hashed_.Reserve(positions_.size() + 1);
        for (size_t offset = 0; offset < positions_.size(); ++offset)
            if (positions_[offset] != 0)
                (void)hashed_.Insert(static_cast<int32_t>(first_ + static_cast<int64_t>(offset)),
                                     positions_[offset]);  // distinct keys: always added
        positions_ = {};
    }

    bool ordered_ = true;
    int32_t first_ = 0;
    size_t orderedLimit_ = 16;  // largest key offset kept in the array
    std::vector<uint32_t> positions_;
    HashRowIndex hashed_;
};

}  // namespace Config
