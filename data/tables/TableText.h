#pragma once
// The tab-separated table text: lines are cut at every line feed with their trailing carriage
// returns removed, cells at every tab. No quoting, no escapes, no trimming: a cell is the exact
// text between two tabs. The first line is the header, always, even when it is empty.
#include <cstring>
#include <string_view>
#include <vector>

namespace Config::TableText {

// Calls `onCell(cell)` for every tab-separated cell of `line`, first to last, for as long as it
// returns true. An empty line has one empty cell.
template <typename OnCell>
void ForEachCell(std::string_view line, OnCell&& onCell) {
    const char* p = line.data();
    const char* end = p + line.size();
    while (true) {
        const char* tab =
            p == end ? nullptr : static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
        if (!tab) {
            onCell(std::string_view(p, static_cast<size_t>(end - p)));
            return;
        }
        if (!onCell(std::string_view(p, static_cast<size_t>(tab - p)))) return;
        p = tab + 1;
    }
}

// Cuts `line` at every tab into `cells` (cleared first). An empty line gives one empty cell.
inline void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    ForEachCell(line, [&](std::string_view cell) {
        cells.push_back(cell);
        return true;
    });
}

// Number of lines of `text` (line feeds + 1).
inline size_t CountLines(std::string_view text) {
    size_t n = 1;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!p) break;
        ++n;
        ++p;
    }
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
        const char* lf = p == end ? nullptr
                                  : static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* lineEnd = lf ? lf : end;
        std::string_view line(p, static_cast<size_t>(lineEnd - p));
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        onLine(index++, line);
        if (!lf) return;
        p = lf + 1;
    }
}

}  // namespace Config::TableText
