// The red-point tree: sums up to the root, leaf-only writes, clears of whole branches, callbacks
// on every write (and their failures), and the fixed path constants.
#include "lobby/redpoint/RedPointManager.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "lobby/redpoint/RedPointPath.h"
#include "lobby/redpoint/RedPointStore.h"
#include "platform/log/Log.h"

namespace RedPoint {
namespace {

using Calls = std::vector<std::pair<std::string, int32_t>>;

// Each test gets a separate tree, so the counts and callbacks of one test do not reach another or
// the client's tree.
class RedPointTreeTest : public ::testing::Test {
  protected:
    // Records every callback of the path's node as (path, count).
    void Watch(const std::string& path) {
        (void)tree.Register(path, [this, path](int32_t c) { calls.emplace_back(path, c); });
    }
    std::map<std::string, int32_t> Counts(std::initializer_list<const char*> paths) const {
        std::map<std::string, int32_t> out;
        // GetCount makes no nodes, so checking a path leaves the tree as it was.
        for (const char* p : paths) out[p] = tree.GetCount(p);
        return out;
    }
    // Must stay declared before the reference below, which is bound to the object it owns.
    std::unique_ptr<RedPointManager> owned = RedPointManager::CreateSeparate();
    RedPointManager& tree = *owned;
    Calls calls;
};

TEST_F(RedPointTreeTest, ALeafCountReachesEveryAncestorAndCallsEachBackOnEveryWrite) {
    Watch("HomeMain");
    Watch("HomeMain/Mail");
    tree.UpdateCount("HomeMain/Mail", 1);
    EXPECT_EQ(tree.root().GetCount(), 1);
    EXPECT_EQ(tree.GetCount("HomeMain"), 1);
    // The written leaf reports first, then its parent. The root changed too but has no callback
    // here.
    EXPECT_EQ(calls, (Calls{{"HomeMain/Mail", 1}, {"HomeMain", 1}}));

    // The same count again still calls back; a negative count stops at 0.
    calls.clear();
    // The difference is 0 this time, yet it still walks the whole way up and calls back on both
    // nodes.
    tree.UpdateCount("HomeMain/Mail", 1);
    EXPECT_EQ(calls, (Calls{{"HomeMain/Mail", 1}, {"HomeMain", 1}}));
    tree.UpdateCount("HomeMain/Mail", 3);
    // From 3, the asked change of -8 is cut to -3; without the cut the root would end at -5.
    tree.UpdateCount("HomeMain/Mail", -5);
    EXPECT_EQ(tree.GetCount("HomeMain/Mail"), 0);
    EXPECT_EQ(tree.root().GetCount(), 0);
}

TEST_F(RedPointTreeTest, SuffixedLeavesAreSiblingsAndAClearEmptiesTheirBranch) {
    tree.UpdateCount("HomeMain/Mail", 4);
    // The suffix is joined with "_" and not "/", giving the leaf GoodsFree_7 directly under Shop.
    tree.UpdateCount("HomeMain/Shop/GoodsFree", "7", 1);
    tree.UpdateCount("HomeMain/Shop/GoodsFree", "9", 1);
    ASSERT_NE(tree.TryFindNode("HomeMain/Shop/GoodsFree_7"), nullptr);
    EXPECT_EQ(tree.TryFindNode("HomeMain/Shop")->Children.size(), 2u);
    // Writing the suffixed leaves does not make a node for the plain name, so its count below
    // reads as 0.
    EXPECT_EQ(tree.TryFindNode("HomeMain/Shop/GoodsFree"), nullptr);
    // HomeMain holds 4 from Mail and 1 from each of the two goods, 6 in all.
    EXPECT_EQ(Counts({"HomeMain/Shop", "HomeMain", "HomeMain/Shop/GoodsFree"}),
              (std::map<std::string, int32_t>{
                  {"HomeMain/Shop", 2}, {"HomeMain", 6}, {"HomeMain/Shop/GoodsFree", 0}}));
    // Watched only now, so the writes above leave no entry and the clear is the only call
    // recorded.
    Watch("HomeMain/Shop/GoodsFree_9");
    tree.ClearCount("HomeMain/Shop");
    // One call, although the clear touches a whole branch: each child is set to 0 once, and the
    // other nodes are not watched.
    EXPECT_EQ(calls, (Calls{{"HomeMain/Shop/GoodsFree_9", 0}}));
    EXPECT_EQ(tree.GetCount("HomeMain/Shop", ""), 0);
    EXPECT_EQ(tree.GetCount("HomeMain/Shop/GoodsFree", "7"), 0);
    // Clearing Shop took its 2 off the 6, leaving the 4 of Mail untouched.
    EXPECT_EQ(tree.GetCount("HomeMain"), 4);
    EXPECT_EQ(tree.root().GetCount(), 4);
    // An empty suffix names the path itself.
    tree.UpdateCount("HomeMain/Mail", "", 2);
    EXPECT_EQ(tree.GetCount("HomeMain/Mail"), 2);
}

TEST_F(RedPointTreeTest, InnerNodesDropWritesButStillClear) {
    tree.UpdateCount("HomeMain/Mail", 1);
    Watch("HomeMain/Mail/MailTab");  // Mail becomes inner, keeping its 1
    // Dropped, because the registration above gave Mail a child. The old 1 stays on Mail itself,
    // and the new child starts at 0.
    tree.UpdateCount("HomeMain/Mail", 5);
    EXPECT_EQ(tree.GetCount("HomeMain/Mail"), 1);
    EXPECT_EQ(tree.GetCount("HomeMain/Mail/MailTab"), 0);
    // The clear takes off the node's own count, so even the 1 that belongs to no child goes, from
    // the root as well.
    tree.ClearCount("HomeMain/Mail");
    EXPECT_EQ(tree.GetCount("HomeMain/Mail"), 0);
    EXPECT_EQ(tree.root().GetCount(), 0);

    tree.UpdateCount("HomeMain/Book/KingTab", 2);
    // The 2 comes from KingTab below, so a direct 9 on Book has no effect.
    tree.UpdateCount("HomeMain/Book", 9);
    EXPECT_EQ(tree.GetCount("HomeMain/Book"), 2);
}

TEST_F(RedPointTreeTest, ReadsAndBlankPathsCreateNothingAndRegistrationsCanBeUndone) {
    EXPECT_EQ(tree.GetCount("Never/Written"), 0);
    // Not even the first segment was made by the read above.
    EXPECT_EQ(tree.TryFindNode("Never"), nullptr);
    for (const char* blank : {"", "   "}) {
        tree.UpdateCount(blank, 3);
        tree.ClearCount(blank);
        // Token 0 says that nothing was registered.
        EXPECT_EQ(tree.Register(blank, [](int32_t) {}), 0u);
        EXPECT_EQ(tree.GetCount(blank), 0);
    }
    tree.UnRegister("Not/There", 1);
    // Checks the effect of everything above at once: a single node made by a read, a blank path or
    // UnRegister would show up here.
    EXPECT_TRUE(tree.root().Children.empty());

    // Empty segments are names of their own.
    tree.UpdateCount("A//B/", 1);
    // The segments are "A", "", "B" and "", four nodes deep; "A/B" looks for B directly under A
    // and finds nothing.
    EXPECT_EQ(tree.GetCount("A//B/"), 1);
    EXPECT_EQ(tree.GetCount("A/B"), 0);

    int calledA = 0, calledB = 0;
    const auto a = tree.Register("HomeMain/Rank", [&](int32_t) { ++calledA; });
    (void)tree.Register("HomeMain/Rank", [&](int32_t) { ++calledB; });
    // Registering makes the node with count 0 and does not call back at once, as the counters
    // below confirm.
    EXPECT_EQ(tree.GetCount("HomeMain/Rank"), 0);
    // Removes one of two callbacks on the same node; the token picks which, so only the second one
    // sees the write of 2.
    tree.UnRegister("HomeMain/Rank", a);
    tree.UpdateCount("HomeMain/Rank", 2);
    EXPECT_EQ(calledA, 0);
    EXPECT_EQ(calledB, 1);
}

TEST_F(RedPointTreeTest, AFailingCallbackIsLoggedOncePerWriteAndTheCountsGoOn) {
    // Starts capturing before the first write, so that both failures are counted.
    Platform::LogCapture log;
    int later = 0;
    (void)tree.Register("HomeMain/DailyBox", [](int32_t) { throw std::runtime_error("boom"); });
    (void)tree.Register("HomeMain/DailyBox", [&](int32_t) { ++later; });
    Watch("HomeMain");
    tree.UpdateCount("HomeMain/DailyBox", 1);
    tree.UpdateCount("HomeMain/DailyBox", 0);
    // One error for each of the two writes: the failure ends the leaf's round, and the parent's
    // callback succeeds.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "红点刷新回调调用失败 => boom"));
    EXPECT_EQ(later, 0);  // the ones after the failing one wait for the next write
    // The leaf's failure does not hold back its parent, which still reports 1 and then 0.
    EXPECT_EQ(calls, (Calls{{"HomeMain", 1}, {"HomeMain", 0}}));
}

TEST(RedPointPaths, TheConstantsSpellTheTreeAndListItInPreOrder) {
    const HomeMainPath& home = RedPointPathDefine::HomeMain();
    EXPECT_EQ(home.ToString(), "HomeMain");
    EXPECT_EQ(home.Mail.NoticeTab.NoticeInfo.ToString(), "HomeMain/Mail/NoticeTab/NoticeInfo");
    EXPECT_EQ(home.Task.GuideTaskTab3.GuideTask.ToString(),
              "HomeMain/Task/GuideTaskTab3/GuideTask");
    EXPECT_EQ(home.Book.CardTab.CardListFunction.CardInfoFunction.FuncitionTabLvUp.ToString(),
              "HomeMain/Book/CardTab/CardListFunction/CardInfoFunction/FuncitionTabLvUp");
    EXPECT_EQ(home.Role.InfoTab.Cover.CoverEditTabTogRace4.CoverListNew.ToString(),
              "HomeMain/Role/InfoTab/Cover/CoverEditTabTogRace4/CoverListNew");
    EXPECT_EQ(home.Collection.BagTab.ItemListNew.ToString(),
              "HomeMain/Collection/BagTab/ItemListNew");

    const std::vector<std::string> paths = RedPointPathGetter::GetRedPointPaths();
    // An assert and not an expectation, since the next check steps five entries into the list.
    ASSERT_GE(paths.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(paths.begin(), paths.begin() + 5),
        (std::vector<std::string>{"HomeMain", "HomeMain/Mail", "HomeMain/Mail/NoticeTab",
                                  "HomeMain/Mail/NoticeTab/NoticeInfo", "HomeMain/Mail/MailTab"}));
    // DailyBox is the last field of HomeMainPath and has no children, so it closes the list.
    EXPECT_EQ(paths.back(), "HomeMain/DailyBox");
    // The root, 5 for Mail, 13 for Task, 3 for Shop, 7 for Book, 15 for Role, 3 for Collection and
    // the 4 single ones make 51. Adding or removing a constant changes this number.
    EXPECT_EQ(paths.size(), 51u);
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    // In a sorted list equal paths stand side by side, so finding no equal neighbours means no
    // path occurs twice.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // The records' constants name the same nodes.
    EXPECT_EQ(home.Book.CardTab.CardListFunction.ToString(),
              LogicData::RedPointPathDefine::CardListFunction);
}

TEST(RedPointPaths, ConstantsAndTheRecordsSeamWriteTheClientsTree) {
    auto& tree = RedPointManager::Instance();
    const auto& lvUp = RedPointPathDefine::HomeMain().Book.CardTab.CardListFunction;
    // This tree is shared by the whole process, so the checks compare with the count found at the
    // start and do not assume 0.
    const int32_t before = tree.GetCount("HomeMain/Book");
    lvUp.UpdateCount("12", 1);
    RedPointStore store;
    store.UpdateCount(LogicData::RedPointPathDefine::CardInfoFunction, "1201", 1);
    // Two different leaves were written, one through a constant and one through the store, and
    // both add up in Book.
    EXPECT_EQ(tree.GetCount("HomeMain/Book") - before, 2);
    store.ClearCount(LogicData::RedPointPathDefine::CardListFunction, "12");
    // Clears the same leaf a second time, by the other route; it is already at 0, so only the 1
    // written through the store remains.
    lvUp.ClearCount("12");
    EXPECT_EQ(tree.GetCount("HomeMain/Book"), before + 1);
    // Leaves Book at 0 for whatever uses the shared tree next.
    tree.ClearCount("HomeMain/Book");
}

}  // namespace
}  // namespace RedPoint
