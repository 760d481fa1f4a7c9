#pragma once
// The tab-separated table text: lines are cut at every line feed with their trailing carriage
// returns removed, cells at every tab. No quoting, no escapes, no trimming: a cell is the exact
// text between two tabs. The first line is the header, always, even when it is empty.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string_view>
#include <vector>

namespace Config::TableText {

// Calls `onCell(cell)` for every tab-separated cell of `line`, first to last, for as long as it
// returns true. An empty line has one empty cell.
//
// Cells are short (a number, a key, an address), so the tabs are found sixteen bytes at a time:
// one compare gives the positions of every tab in the block, and the cells of a block are handed
// out from that mask without looking at their bytes again. The bytes after the last full block are
// looked at one by one; nothing outside `line` is ever read.
template <typename OnCell>
void ForEachCell(std::string_view line, OnCell&& onCell) {
    const char* cell = line.data();
    const char* block = cell;
    const char* const end = block + line.size();
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    for (; end - block >= 16; block += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)));
             mask != 0; mask &= mask - 1) {
            const char* at = block + __builtin_ctz(mask);
            if (!onCell(std::string_view(cell, static_cast<size_t>(at - cell)))) return;
            cell = at + 1;
        }
    }
#endif
    for (; block != end; ++block) {
        if (*block != '\t') continue;
        if (!onCell(std::string_view(cell, static_cast<size_t>(block - cell)))) return;
        cell = block + 1;
    }
    onCell(std::string_view(cell, static_cast<size_t>(end - cell)));
}

// Cuts `line` at every tab into `cells` (cleared first). An empty line gives one empty cell.
inline void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    ForEachCell(line, [&](std::string_view cell) {
        cells.push_back(cell);
        return true;
    });
}

// Number of lines of `text` (line feeds + 1), sixteen bytes at a time.
inline size_t CountLines(std::string_view text) {
    size_t n = 1;
    const char* p = text.data();
    const char* const end = p + text.size();
#if defined(__SSE2__)
    // Per byte lane, a counter that every line feed decrements by -1 (a match is all ones); summed
    // into two 64-bit totals before a lane can overflow.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i totals = zero;
    while (end - p >= 16) {
        __m128i lanes = zero;
        for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16)
            lanes = _mm_sub_epi8(
                lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        totals = _mm_add_epi64(totals, _mm_sad_epu8(lanes, zero));
    }
    uint64_t sums[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), totals);
    n += static_cast<size_t>(sums[0] + sums[1]);
#endif
    for (; p != end; ++p) n += *p == '\n';
    return n;
}

// Calls `onLine(index, line)` for every line of `text`, first to last, with the trailing
// carriage returns removed. A text of n line feeds has n + 1 lines (the last may be empty).
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    const char* p = text.data();
    const char* end = p + text.size();
    size_t index = 0;
    while (true) {
        const char* lf =
            p == end ? nullptr
                     : static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* lineEnd = lf ? lf : end;
        std::string_view line(p, static_cast<size_t>(lineEnd - p));
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        onLine(index++, line);
        if (!lf) return;
        p = lf + 1;
    }
}

// The first and the last word of `n` bytes, sizeof(Word) <= n <= 2 * sizeof(Word), which cover
// them all (overlapping in the middle).
template <typename Word>
inline void CopyEnds(char* to, const char* from, size_t n) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Copies `n` bytes that do not overlap. Cells and address parts are mostly a few bytes: up to 16
// are moved as two words, in place of a call to memcpy.
inline void CopyBytes(char* to, const char* from, size_t n) {
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        CopyEnds<uint64_t>(to, from, n);
    } else if (n >= 4) {
        CopyEnds<uint32_t>(to, from, n);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

}  // namespace Config::TableText
