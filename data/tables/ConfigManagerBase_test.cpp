#include "data/tables/ConfigManagerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "containers/StringMap.h"
#include "data/tables/ResourceKey.h"
#include "platform/log/Log.h"

namespace Config {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

enum class Colour : int32_t { Red = 1, Blue = 2 };

struct FooBase {
    int32_t ID = 0;
    float Weight = 0.0f;
};

struct FooConfig : FooBase {
    std::string Name;
    std::string_view Note;  // viewed in the manager's text store
    int32_t Cost = 0;
    bool IsNew = false;
    Colour Tint{};
    std::vector<int32_t> Derived;  // filled by post-processing only

    static const ColumnTable<FooConfig>& Columns() {
        using R = FooConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &FooBase::ID)
                                            .Float("Weight", &FooBase::Weight)
                                            .Text("Name", &R::Name)
                                            .Text("Note", &R::Note)
                                            .Int("Cost", &R::Cost)
                                            .Bool("IsNew", &R::IsNew)
                                            .Enum<&R::Tint>("Tint")
                                            .Unsupported("Derived");
        return t;
    }
};

class FooManager final : public ConfigManagerBase<FooConfig, FooManager> {
  public:
    static constexpr std::string_view kClassName = "FooManager";
    std::vector<int32_t> postProcessed;
    int completions = 0;
    int32_t failKey = -1;
    bool failCompletion = false;

  protected:
    void OnPostProcess(FooConfig& row) override {
        if (row.ID == failKey) {
            row.Cost = 99;
            throw std::runtime_error("boom");
        }
        postProcessed.push_back(row.ID);
    }
    void OnCompleteAll() override {
        ++completions;
        if (failCompletion) throw std::logic_error("index broken");
    }
};

// A row with an address column: post-processing interns "Art/<name>.png", except for row 2.
struct AssetConfig {
    int32_t ID = 0;
    std::string_view Art;
    std::string_view Note;
    int32_t artIndex = 0;

    static const ColumnTable<AssetConfig>& Columns() {
        using R = AssetConfig;
        static const ColumnTable<R> t =
            ColumnTable<R>().Int("ID", &R::ID).Address("Art", &R::Art).Text("Note", &R::Note);
        return t;
    }
};

class AssetManager final : public ConfigManagerBase<AssetConfig, AssetManager> {
  public:
    static constexpr std::string_view kClassName = "AssetManager";

  protected:
    void OnPostProcess(AssetConfig& row) override {
        if (row.ID == 2) throw std::runtime_error("no art for you");
        row.artIndex = AddressKey("Art/", row.Art, ".png");
    }
};

std::vector<int32_t> Keys(const FooManager& m) {
    std::vector<int32_t> keys;
    for (const auto& [key, row] : m.dataIdMap()) keys.push_back(key);
    return keys;
}

// Viewed text cells keep their bytes for as long as the rows, across blocks of the text store and
// cells longer than a block, and a second text replaces them (ASan sees a view into freed bytes).
TEST(ConfigManagerBase, ViewedTextCellsLiveWithTheRows) {
    FooManager m;
    const std::string longCell(20000, 'n');
    std::string text = "ID\tNote\n";
    for (int i = 1; i <= 300; ++i)
        text += std::to_string(i) + "\tnote_of_row_" + std::to_string(i) + "\n";
    text += "301\t" + longCell + "\n302\tnull\n303\t\t\n";
    {
        std::string copy = text;  // the text itself is gone before the rows are read
        m.ProcessCSV(copy);
    }
    ASSERT_EQ(m.dataIdMap().size(), 303u);
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(m.dataIdMap().Find(i)->Note, "note_of_row_" + std::to_string(i));
    EXPECT_EQ(m.dataIdMap().Find(301)->Note, longCell);
    EXPECT_TRUE(m.dataIdMap().Find(302)->Note.empty());
    EXPECT_TRUE(m.dataIdMap().Find(303)->Note.empty());
    const FooConfig copied = *m.dataIdMap().Find(7);
    EXPECT_EQ(copied.Note, "note_of_row_7");

    m.ProcessCSV("ID\tNote\n7\tagain\n");
    ASSERT_EQ(m.dataIdMap().size(), 1u);
    EXPECT_EQ(m.dataIdMap().Find(7)->Note, "again");
}

TEST(ConfigManagerBase, WorkedTableWithDuplicateKey) {
    LogCapture log;
    FooManager m;
    m.ProcessCSV("ID\tName\tCost\tIsNew\r\n1\tFoo\t3\t1\r\n2\tnull\t\t0\r\n\r\n2\tBar\t5\t0\r\n");
    ASSERT_EQ(Keys(m), (std::vector<int32_t>{1, 2}));
    const FooConfig* one = m.dataIdMap().Find(1);
    EXPECT_EQ(one->Name, "Foo");
    EXPECT_EQ(one->Cost, 3);
    EXPECT_TRUE(one->IsNew);
    const FooConfig* two = m.dataIdMap().Find(2);
    EXPECT_EQ(two->Name, "");
    EXPECT_EQ(two->Cost, 0);
    EXPECT_FALSE(two->IsNew);
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "表数据有错误，请认真检查。表名FooManager,表ID2"));
    EXPECT_EQ(m.postProcessed, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(m.completions, 1);
    EXPECT_EQ(FooManager::instance(), &m);
    EXPECT_EQ(m.dataIdMap().Find(3), nullptr);
}

TEST(ConfigManagerBase, LineEndings) {
    FooManager lf;
    lf.ProcessCSV("ID\tIsNew\n4\t1\n");
    FooManager crlf;
    crlf.ProcessCSV("ID\tIsNew\r\r\n4\t1\r\n");
    ASSERT_NE(crlf.dataIdMap().Find(4), nullptr);
    EXPECT_TRUE(crlf.dataIdMap().Find(4)->IsNew);  // last header column matched without its CR
    EXPECT_TRUE(lf.dataIdMap().Find(4)->IsNew);

    LogCapture log;
    FooManager cr;
    cr.ProcessCSV("ID\tCost\r4\t1\r5\t2\r");
    EXPECT_TRUE(cr.dataIdMap().empty());
    EXPECT_EQ(cr.completions, 1);
    // A text saved with a UTF-8 byte-order mark keeps its first column; only one mark is skipped.
    FooManager marked;
    marked.ProcessCSV("\xEF\xBB\xBFID\tCost\r\n4\t1\r\n5\t2\r\n");
    ASSERT_EQ(Keys(marked), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(marked.dataIdMap().Find(5)->Cost, 2);
    FooManager twice;
    twice.ProcessCSV("\xEF\xBB\xBF\xEF\xBB\xBFID\tCost\n4\t1\n");
    EXPECT_EQ(Keys(twice), (std::vector<int32_t>{0}));
    FooManager empty;
    empty.ProcessCSV("");
    EXPECT_TRUE(empty.dataIdMap().empty());
    EXPECT_TRUE(empty.postProcessed.empty());
    EXPECT_EQ(empty.completions, 1);
    EXPECT_TRUE(log.entries().empty());
}

struct CellCase {
    const char* column;
    const char* cell;
    bool fails;
};

TEST(ConfigManagerBase, CellConversions) {
    const CellCase cases[] = {
        {"IsNew", "1", false},
        {"IsNew", "0", false},
        {"IsNew", "2", false},
        {"IsNew", "true", true},
        {"Cost", "3.5", true},
        {"Cost", "12a", true},
        {"Cost", " 7 ", false},
        {"Cost", "+7", false},
        {"Cost", "NULL", true},
        {"Cost", "2147483648", true},
        {"Cost", "-", true},
        {"Weight", "-1.5e2", false},
        {"Weight", "1,5", true},
        {"Tint", "7", false},
        {"Derived", "1|2", true},
        {"Name", "NULL", false},
        // A float cell is a decimal number only: no infinities, no not-a-number, no hex.
        {"Weight", " +.5E-3 ", false},
        {"Weight", "7.", false},
        {"Weight", "1e60", false},
        {"Weight", "nan", true},
        {"Weight", "NaN", true},
        {"Weight", "-nan(7)", true},
        {"Weight", "inf", true},
        {"Weight", "-Infinity", true},
        {"Weight", "+INF", true},
        {"Weight", "0x1p3", true},
        {"Weight", "1e", true},
        {"Weight", ".", true},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.cell);
        LogCapture log;
        FooManager m;
        m.ProcessCSV(std::string("ID\tCost\t") + c.column + "\n1\t4\t" + c.cell + "\n");
        ASSERT_NE(m.dataIdMap().Find(1), nullptr);  // another cell set a field: the row stays
        if (c.fails) {
            ASSERT_EQ(log.entries().size(), 2u);
            EXPECT_EQ(log.entries()[0].text, std::string("表解析出错，类型名FooManager，字段名") +
                                                 c.column + ",内容" + c.cell);
            EXPECT_FALSE(log.entries()[1].text.empty());
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
    }
    FooManager m;
    m.ProcessCSV("ID\tIsNew\tCost\tWeight\tTint\tName\n1\t2\t 7 \t-1.5e2\t7\t 7 \n");
    const FooConfig& row = *m.dataIdMap().Find(1);
    EXPECT_FALSE(row.IsNew);
    EXPECT_EQ(row.Cost, 7);
    EXPECT_FLOAT_EQ(row.Weight, -150.0f);
    EXPECT_EQ(static_cast<int32_t>(row.Tint), 7);
    EXPECT_EQ(row.Name, " 7 ");
}

TEST(ConfigManagerBase, RowsWithoutDataAndKeyZero) {
    LogCapture log;
    FooManager m;
    // "ID " names no field: rows with data go under key 0, the later ones are duplicates of it.
    m.ProcessCSV("ID \tName\t\tNope\n5\tA\n6\tB\n\t\tx\ty\nnull\tnull\n");
    EXPECT_EQ(Keys(m), (std::vector<int32_t>{0}));
    EXPECT_EQ(m.dataIdMap().Find(0)->Name, "A");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "表数据有错误，请认真检查。表名FooManager,表ID0"));

    FooManager only;
    only.ProcessCSV("ID\tName\tCost\n12\n13\tX\t1\textra\n");
    EXPECT_EQ(Keys(only), (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(only.dataIdMap().Find(13)->Cost, 1);
}

TEST(ConfigManagerBase, PostProcessFailureKeepsRowAndGoesOn) {
    LogCapture log;
    FooManager m;
    m.failKey = 2;
    m.ProcessCSV("ID\tCost\n1\t1\n2\t2\n3\t3\n");
    EXPECT_EQ(m.postProcessed, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(m.completions, 1);
    EXPECT_EQ(m.dataIdMap().Find(2)->Cost, 99);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text,
              "表数据有错误，请认真检查。表名FooManager，ID:2，内容:std::runtime_error: boom");
}

TEST(ConfigManagerBase, CompletionFailureIsLoggedAndRowsStay) {
    LogCapture log;
    FooManager m;
    m.failCompletion = true;
    m.ProcessCSV("ID\n1\n");
    EXPECT_EQ(m.dataIdMap().size(), 1u);
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "FooManager with exception: std::logic_error: index broken"));
}

TEST(ConfigManagerBase, SecondParseReplacesRowsAndInstanceFollowsLatest) {
    FooManager m;
    m.ProcessCSV("ID\n1\n2\n");
    m.ProcessCSV("ID\n3\n");
    EXPECT_EQ(Keys(m), (std::vector<int32_t>{3}));
    {
        FooManager newer;
        EXPECT_EQ(FooManager::instance(), &newer);
    }
    EXPECT_EQ(FooManager::instance(), nullptr);
}

TEST(ConfigManagerBase, TableOrderFollowsTheText) {
    FooManager m;
    m.ProcessCSV("ID\n30\n-4\n7\n1000000\n");
    EXPECT_EQ(Keys(m), (std::vector<int32_t>{30, -4, 7, 1000000}));
}

// Address cells: an interned one views its name inside the interned address (kept for good, also
// past the next parse); one the post-processing did not intern is copied like any viewed cell. The
// table text is gone before the rows are read (ASan sees a view left in it).
TEST(ConfigManagerBase, AddressCellsOutliveTheText) {
    LogCapture log;
    AssetManager m;
    {
        std::string text = "ID\tArt\tNote\n1\thero_01\tfirst\n2\tvillain_02\tsecond\n3\t\tthird\n";
        m.ProcessCSV(text);
        text.assign(text.size(), '#');
    }
    ASSERT_EQ(m.dataIdMap().size(), 3u);
    const AssetConfig& hero = *m.dataIdMap().Find(1);
    EXPECT_EQ(hero.Art, "hero_01");
    EXPECT_EQ(hero.Note, "first");
    const std::string_view address = Qk::StringMap::instance().GetView(hero.artIndex);
    EXPECT_EQ(address, "Art/hero_01.png");
    EXPECT_EQ(hero.Art.data(), address.data() + 4);  // no copy of its own
    EXPECT_EQ(m.dataIdMap().Find(2)->Art,
              "villain_02");  // post-processing failed: kept in the store
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "表数据有错误，请认真检查。表名AssetManager，ID:2，内容:std::runtime_error:"
                        " no art for you"));
    EXPECT_TRUE(m.dataIdMap().Find(3)->Art.empty());
    EXPECT_EQ(Qk::StringMap::instance().GetValue(m.dataIdMap().Find(3)->artIndex), "Art/.png");

    const AssetConfig kept = hero;
    m.ProcessCSV("ID\tArt\n1\tother\n");
    EXPECT_EQ(kept.Art, "hero_01");
    EXPECT_EQ(m.dataIdMap().Find(1)->Art, "other");
}

// The row index while keys ascend (an array from the first key) and after a key out of that order
// moved it to hashing: every stored key is found, a repeated one is refused with its log line, and
// keys next to the stored ones (gaps, before the first, past the last) are not found.
TEST(ConfigManagerBase, RowIndexAcrossKeyOrders) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(),
                      kMax = std::numeric_limits<int32_t>::max();
    const std::vector<std::vector<int32_t>> cases = {
        {5, 6, 9, 10},        // ascending with gaps
        {1, 2, 3, 3, 4},      // a repeat while ascending
        {10, 11, 3, 12, 11},  // lower key, then a repeat after the switch
        {1, 2, 1000000, 3},   // far ahead of the rows
        {kMin, -1, 0, kMax},  // the whole range of keys
        {kMax, kMin},
    };
    for (const auto& keys : cases) {
        std::string text = "ID\n";
        std::vector<int32_t> expected;
        for (int32_t k : keys) {
            text += std::to_string(k) + "\n";
            if (std::find(expected.begin(), expected.end(), k) == expected.end())
                expected.push_back(k);
        }
        LogCapture log;
        FooManager m;
        m.failKey = 424242;  // no row fails its post-processing
        m.ProcessCSV(text);
        ASSERT_EQ(Keys(m), expected) << text;
        EXPECT_EQ(log.entries().size(), keys.size() - expected.size()) << text;
        for (int32_t k : keys) {
            ASSERT_NE(m.dataIdMap().Find(k), nullptr) << k;
            EXPECT_EQ(m.dataIdMap().Find(k)->ID, k);
            for (int64_t near : {int64_t{k} - 1, int64_t{k} + 1}) {
                if (near < kMin || near > kMax) continue;
                const auto n = static_cast<int32_t>(near);
                EXPECT_EQ(m.dataIdMap().Contains(n),
                          std::find(keys.begin(), keys.end(), n) != keys.end())
                    << n;
            }
        }
    }
}

}  // namespace
}  // namespace Config
