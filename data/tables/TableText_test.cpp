#include "data/tables/TableText.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Config {
namespace {

std::vector<std::string> CutAtTabs(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == '\t')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// Lines of every length around the block size, tabs anywhere (first, last, side by side, at
// block edges), bytes of every value: the cells are those of a plain cut at every tab.
TEST(TableText, CellsAreTheTextBetweenTabsWhereverTheTabsFall) {
    std::mt19937 rng(11);
    for (int n = 0; n < 3000; ++n) {
        const size_t length = n % 70;
        std::string line(length, 'x');
        for (char& c : line) {
            const unsigned r = rng() % 4;
            c = r == 0 ? '\t' : static_cast<char>(rng() % 256);
        }
        const std::vector<std::string> expected = CutAtTabs(line);
        // A copy in a buffer of its own size, so that a read past its end would be caught.
        const std::unique_ptr<char[]> exact(new char[length ? length : 1]);
        line.copy(exact.get(), length);
        std::vector<std::string_view> cells;
        TableText::SplitCells(std::string_view(exact.get(), length), cells);
        ASSERT_EQ(std::vector<std::string>(cells.begin(), cells.end()), expected) << "line " << n;

        // Stopping after the k-th cell hands out exactly the first k.
        const size_t stopAfter = 1 + rng() % expected.size();
        std::vector<std::string> seen;
        TableText::ForEachCell(std::string_view(exact.get(), length), [&](std::string_view cell) {
            seen.emplace_back(cell);
            return seen.size() < stopAfter;
        });
        ASSERT_EQ(seen, std::vector<std::string>(expected.begin(), expected.begin() + stopAfter))
            << "line " << n;
    }
}

TEST(TableText, LinesAndTheirCount) {
    const std::string text = "a\tb\r\n\r\n\rc\r\r\nlast";
    std::vector<std::string> lines;
    TableText::ForEachLine(text, [&](size_t index, std::string_view line) {
        EXPECT_EQ(index, lines.size());
        lines.emplace_back(line);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"a\tb", "", "\rc", "last"}));
    EXPECT_EQ(TableText::CountLines(text), 4u);
    EXPECT_EQ(TableText::CountLines(""), 1u);
    EXPECT_EQ(TableText::CountLines("\n\n"), 3u);
}

// Every length around the word sizes: the bytes arrive in order and nothing next to them changes.
TEST(TableText, CopyBytesWritesExactlyTheBytes) {
    const std::string from = "0123456789abcdefghijklmnopqrstuvwxyz!";
    for (size_t n = 0; n <= from.size(); ++n) {
        std::string to(from.size() + 2, '#');
        TableText::CopyBytes(&to[1], from.data(), n);
        EXPECT_EQ(to, "#" + from.substr(0, n) + std::string(from.size() + 1 - n, '#')) << n;
    }
}

}  // namespace
}  // namespace Config
