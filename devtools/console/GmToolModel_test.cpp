// The console's list: sorted by command with case only breaking ties, filtered without case,
// the same under any process locale; and the comparison and containment it rests on.
#include "devtools/console/GmToolModel.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace DevTools {
namespace {

// Builds the server's message directly, so these tests need neither a connection nor the model
// registry.
msg::GMList ListOf(std::initializer_list<const char*> commands) {
    msg::GMList list;
    for (const char* c : commands) list.add_list()->set_cmd(c);
    return list;
}

std::vector<std::string> Shown(const GmToolModel& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.ShowCommandList()->Count(); ++i)
        out.push_back((*m.ShowCommandList())[i]->Command());
    return out;
}

using Names = std::vector<std::string>;

// The handler is attached before the list arrives, so it counts the notifications of the whole
// rebuild.
TEST(GmToolModelTest, ListIsSortedAndFilteredWithoutCase) {
    GmToolModel m;
    int refreshes = 0;
    m.ShowCommandList()->SetChangedHandler([&] { ++refreshes; });
    m.GMConmmandsInit(ListOf({"additem", "AddCard", "level"}));
    EXPECT_EQ(Shown(m), (Names{"AddCard", "additem", "level"}));
    // Clearing, filling and sorting together must be announced once.
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(m.AllCommands().size(), 3u);
    EXPECT_EQ(m.AllCommands()[0]->Command(), "additem");  // server order kept
    EXPECT_EQ(m.AllCommands()[0]->Desc, "undefined");     // no language table loaded

    const struct {
        const char* filter;
        Names shown;
    } cases[] = {
        {"ADD", {"AddCard", "additem"}},
        {"vel", {"level"}},
        {"nobody", {"AddCard", "additem", "level"}},
        {"", {"AddCard", "additem", "level"}},
    };
    // The filters run one after another on the same model. "vel" finds "level" although "ADD" had
    // just hidden it, which shows that each filter starts from the full list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        m.SetGmChangeText(c.filter);
        EXPECT_EQ(m.GmChangeText(), c.filter);
        EXPECT_EQ(Shown(m), c.shown);
    }
}

TEST(GmToolModelTest, AnEmptyListStaysEmptyWhateverTheFilter) {
    GmToolModel m;
    m.GMConmmandsInit(ListOf({"level"}));
    // A second answer replaces the first, so "level" must be gone.
    m.GMConmmandsInit(ListOf({}));
    EXPECT_TRUE(Shown(m).empty());
    // Nothing matches, and the fallback to all commands has nothing to offer either.
    m.SetGmChangeText("a");
    EXPECT_TRUE(Shown(m).empty());
}

// Digits are compared as characters, not as numbers: in "item_2" and "ITEM_10" the '2' at index 5
// is above the '1', so the first sorts later.
TEST(GmToolModelTest, ComparisonIsFixedCaseBreaksTiesLowerFirst) {
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"AddCard", "additem", -1}, {"a", "A", -1},      {"A", "a", 1},
        {"abc", "ABC", -1},         {"aB", "Ab", -1},    {"ab", "abc", -1},
        {"Zeta", "alpha", 1},       {"same", "same", 0}, {"item_2", "ITEM_10", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int r = CompareCommands(c.a, c.b);
        // Reduced to its sign, since the contract promises just below, equal or above zero.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    EXPECT_TRUE(ContainsIgnoreCase("AddCard", "dca"));
    EXPECT_TRUE(ContainsIgnoreCase("x", ""));
    EXPECT_FALSE(ContainsIgnoreCase("ad", "add"));
}

// Two commands that differ in case alone are the sensitive part, as locale-aware sorting may order
// them differently.
TEST(GmToolModelTest, OrderIsTheSameUnderAnotherProcessLocale) {
    const std::locale saved = std::locale::global(std::locale("C.UTF-8"));
    const char* savedC = std::setlocale(LC_ALL, nullptr);
    const std::string savedCopy = savedC ? savedC : "C";
    std::setlocale(LC_ALL, "C.UTF-8");
    GmToolModel m;
    m.GMConmmandsInit(ListOf({"level", "additem", "AddCard", "Level"}));
    m.SetGmChangeText("LEV");
    const Names shown = Shown(m);
    std::locale::global(saved);
    std::setlocale(LC_ALL, savedCopy.c_str());
    // "level" and "Level" tie when folded, so lower case goes first although the server sent them
    // apart.
    EXPECT_EQ(shown, (Names{"level", "Level"}));
}

}  // namespace
}  // namespace DevTools
