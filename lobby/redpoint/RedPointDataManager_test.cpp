// The stored markers over an in-memory preference store: records, their stored text and the
// counts they feed into the tree.
#include "lobby/redpoint/RedPointDataManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "lobby/redpoint/RedPointManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/utility/PlayerPrefsKey.h"

namespace RedPoint {
namespace {

using Platform::PlayerPrefs;
using Keys = UtilitySet::PlayerPrefsKey;

// Each path must spell the node that the matching feed reaches through HomeMainPath. The king tab
// has no list below it, so its count is read without a suffix.
constexpr const char* kItemList = "HomeMain/Collection/BagTab/ItemListNew";
constexpr const char* kCardList = "HomeMain/Book/CardTab/CardListNew";
constexpr const char* kKingTab = "HomeMain/Book/KingTab";
constexpr const char* kHeadIconList = "HomeMain/Role/InfoTab/Head/HeadIconTab/HeadIconListNew";
constexpr const char* kHeadFrameList = "HomeMain/Role/InfoTab/Head/HeadFrameTab/HeadFrameListNew";

// Sets just the fields the item updates read; the row's other fields keep their defaults.
Config::ItemConfig Item(int32_t id, int32_t type1) {
    Config::ItemConfig row;
    row.ID = id;
    row.Type1 = type1;
    return row;
}
Config::CardConfig Card(int32_t id, int32_t series) {
    Config::CardConfig row;
    row.ID = id;
    row.SeriesID = series;
    return row;
}
Config::KingConfig King(int32_t id, int32_t type) {
    Config::KingConfig row;
    row.ID = id;
    row.Type = type;
    return row;
}

// Every test gets its own memory store and an empty tree, but the RedPointDataManager singleton
// keeps its record fields from one test to the next. That does not disturb the updates, because
// each reads the stored text before changing it.
class MarkersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::SetStore(prefs);
        Keys::ResetForTests();
        tree().ResetForTests();
    }
    void TearDown() override {
        tree().ResetForTests();
        PlayerPrefs::SetStore(nullptr);
        Keys::ResetForTests();
    }
    static RedPointManager& tree() { return RedPointManager::Instance(); }
    static RedPointDataManager& markers() { return RedPointDataManager::Instance(); }
    static int32_t Count(std::string_view path, std::string_view suffix = {}) {
        return suffix.empty() ? tree().GetCount(path) : tree().GetCount(path, suffix);
    }
    // A fresh client run on the same preferences: the tree empty, the records loaded.
    static void Restart() {
        // The manager's fields are not reset, yet the counts come from the stored text alone,
        // because Load reads a record again before it feeds it.
        tree().ResetForTests();
        markers().InitRedPoint();
    }

    std::shared_ptr<Platform::MemoryPreferenceStore> prefs =
        std::make_shared<Platform::MemoryPreferenceStore>();
};

TEST_F(MarkersTest, AnItemOfTheBagIsStoredWithItsCountAndRaisesItsLeafAndEveryAncestor) {
    markers().UpdateItemBaseRedPoint(Item(3001, 2), 5);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointItems()), R"({"RedPointData":{"3001":"5"}})");
    EXPECT_EQ(Count(kItemList, "3001"), 5);
    for (const char* ancestor : {"HomeMain/Collection/BagTab", "HomeMain/Collection", "HomeMain"})
        EXPECT_EQ(Count(ancestor), 5) << ancestor;
    // A later count replaces the entry in place; a count of 0 stays as an entry.
    markers().UpdateItemBaseRedPoint(Item(30101, 3), 2);
    markers().UpdateItemBaseRedPoint(Item(3001, 2), 0);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointItems()),
              R"({"RedPointData":{"3001":"0","30101":"2"}})");
    // The leaves now hold 0 and 2, so their common ancestor drops from 7 to 2.
    EXPECT_EQ(Count("HomeMain/Collection"), 2);
}

TEST_F(MarkersTest, EachItemTypeGoesToItsOwnRecordOnly) {
    // A null key means that no record may be written, and a null list that no node may rise.
    struct Case {
        int32_t type1;
        const std::string& (*key)();
        const char* list;
    };
    const Case cases[] = {{2, &Keys::RedPointItems, kItemList},
                          {3, &Keys::RedPointItems, kItemList},
                          {601, &Keys::RedPointHeadIcons, kHeadIconList},
                          {602, &Keys::RedPointHeadFrames, kHeadFrameList},
                          {4, nullptr, nullptr}};
    const std::string& (*all[])() = {&Keys::RedPointItems,      &Keys::RedPointHeadIcons,
                                     &Keys::RedPointHeadFrames, &Keys::RedPointCards,
                                     &Keys::RedPointKings,      &Keys::RedPointKingShows};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type1);
        // Store and tree are both emptied, so a key or a count left by the case before cannot pass
        // for this one's.
        prefs->DeleteAll();
        tree().ClearAll();
        markers().UpdateItemBaseRedPoint(Item(77, c.type1), 3);
        // Checks all six keys: the expected one must exist and the others must not. For type 4 the
        // case's key is null and matches none, so all six must be missing.
        for (auto key : all) EXPECT_EQ(PlayerPrefs::HasKey(key()), key == c.key) << key();
        if (c.list)
            EXPECT_EQ(Count(c.list, "77"), 3);
        else
            EXPECT_EQ(Count("HomeMain"), 0);
    }
}

TEST_F(MarkersTest, ASeriesShowsUntilTheCardBookClosesAndNeverAgainAfterwards) {
    markers().UpdatCardRedPoint(Card(1201, 12), 1);
    EXPECT_EQ(Count(kCardList, "12"), 1);
    markers().ClearCardRedPoint();
    EXPECT_EQ(Count(kCardList, "12"), 0);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointCards()),
              R"({"RedPointData":{"12":"notshow"}})");
    // Another card of series 12, with a higher count: the stored "notshow" makes the update return
    // before it writes or feeds.
    markers().UpdatCardRedPoint(Card(1202, 12), 2);
    EXPECT_EQ(Count(kCardList, "12"), 0);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointCards()),
              R"({"RedPointData":{"12":"notshow"}})");
}

TEST_F(MarkersTest, ANewSeriesFeedsItselfAndTheShownSeriesOnly) {
    // Stored without going through the manager, so the tree knows nothing of series 5 until the
    // update for series 7 feeds the whole record.
    PlayerPrefs::SetString(Keys::RedPointCards(), R"({"RedPointData":{"5":"show","6":"notshow"}})");
    markers().UpdatCardRedPoint(Card(701, 7), 0);  // a count of 0 still marks a new series
    EXPECT_EQ(Count(kCardList, "5"), 1);
    EXPECT_EQ(Count(kCardList, "6"), 0);
    EXPECT_EQ(Count(kCardList, "7"), 1);
    EXPECT_EQ(Count("HomeMain/Book"), 2);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointCards()),
              R"({"RedPointData":{"5":"show","6":"notshow","7":"show"}})");
}

TEST_F(MarkersTest, TheLastKingEntryDecidesTheKingTab) {
    // The first call raises the tab to 1; the second stores 102 behind 101 and feeds 1, then 0.
    markers().UpdatKingRedPoint(King(101, 1), 1);
    markers().UpdatKingRedPoint(King(102, 1), 0);
    EXPECT_EQ(Count(kKingTab), 0);
    Restart();
    EXPECT_EQ(Count(kKingTab), 0);
    markers().UpdatKingRedPoint(King(101, 1), 2);  // keeps its place: 102 still decides
    EXPECT_EQ(Count(kKingTab), 0);
    // Covers (type 1000 and above) are not kings of the tab.
    markers().UpdatKingRedPoint(King(1201, 1001), 1);
    EXPECT_FALSE(PlayerPrefs::GetString(Keys::RedPointKings()).find("1201") != std::string::npos);
    markers().UpdatKingShowRedPoint(King(1201, 1001), 1);
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointKingShows()),
              R"({"RedPointData":{"1201":"1"}})");
    markers().ClearKingRedPoint();
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointKings()), R"({"RedPointData":{}})");
}

TEST_F(MarkersTest, ClosingTheCollectionEmptiesTheItemsAndItsWholeTab) {
    markers().UpdateItemBaseRedPoint(Item(3001, 2), 5);
    markers().UpdateItemBaseRedPoint(Item(60101, 601), 1);
    // The counts were 5 for the bag and 1 for the icon, 6 at the top; the clear goes to the bag
    // tab alone and takes away the 5.
    markers().ClearItemRedPoint();
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointItems()), R"({"RedPointData":{}})");
    EXPECT_EQ(Count("HomeMain/Collection"), 0);
    EXPECT_EQ(Count("HomeMain"), 1);  // the head icon stays
    // Loading the emptied record feeds no item, so the old 5 does not come back from storage.
    Restart();
    EXPECT_EQ(Count("HomeMain/Collection"), 0);
    EXPECT_EQ(Count(kHeadIconList, "60101"), 1);
}

TEST_F(MarkersTest, LoadingRestoresEveryRecordButTheCoversAndIsRepeatable) {
    markers().UpdateItemBaseRedPoint(Item(3001, 2), 4);
    markers().UpdateItemBaseRedPoint(Item(60101, 601), 1);
    markers().UpdateItemBaseRedPoint(Item(60201, 602), 2);
    markers().UpdatCardRedPoint(Card(1011, 101), 1);
    markers().UpdatKingRedPoint(King(201, 1), 1);
    markers().UpdatKingShowRedPoint(King(1201, 1001), 1);
    // Run 0 loads into an empty tree, run 1 into one that already holds the counts. Since feeds
    // set counts and do not add to them, the total stays 9 and does not reach 18.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run == 0)
            Restart();
        else
            markers().InitRedPoint();  // a second login in one run sets the same counts
        EXPECT_EQ(Count(kItemList, "3001"), 4);
        EXPECT_EQ(Count(kHeadIconList, "60101"), 1);
        EXPECT_EQ(Count(kHeadFrameList, "60201"), 2);
        EXPECT_EQ(Count(kCardList, "101"), 1);
        EXPECT_EQ(Count(kKingTab), 1);
        // 4 + 1 + 2 + 1 + 1; the king cover adds nothing.
        EXPECT_EQ(Count("HomeMain"), 9);
    }
}

// Stored texts this client never writes: each reads as an empty record with one error line,
// feeds nothing, and the next update writes a sound record over it.
TEST_F(MarkersTest, ADamagedRecordReadsAsEmptyWithALineAndIsReplacedAtTheNextUpdate) {
    // From broken JSON the cases move on to a wrong shape, then to a wrong value: a number where
    // text is expected, a word, a digit with a letter behind it, and a number above the 32-bit
    // limit of 2147483647. The last has a good count, but its key holds the slash that separates
    // the parts of a node path.
    const char* damaged[] = {"{not json",
                             "[]",
                             R"({"Other":{}})",
                             R"({"RedPointData":[1]})",
                             R"({"RedPointData":{"3001":5}})",
                             R"({"RedPointData":{"3001":"five"}})",
                             R"({"RedPointData":{"3001":"5x"}})",
                             R"({"RedPointData":{"3001":"99999999999"}})",
                             R"({"RedPointData":{"30/1":"5"}})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        tree().ClearAll();
        PlayerPrefs::SetString(Keys::RedPointItems(), text);
        Platform::LogCapture log;
        markers().InitItemRedPoint();
        EXPECT_EQ(Count("HomeMain"), 0);
        // From the second text on, the field still held 30101 from the round before, so this shows
        // that Load replaced it.
        EXPECT_TRUE(markers().mRedPointDataSave_Item.RedPointData.empty());
        EXPECT_TRUE(log.Contains("is damaged and reads as empty"));
        markers().UpdateItemBaseRedPoint(Item(30101, 3), 1);
        EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointItems()),
                  R"({"RedPointData":{"30101":"1"}})");
        EXPECT_EQ(Count(kItemList, "30101"), 1);
    }
    // A card record whose value is no text is damaged too; closing the book replaces it.
    PlayerPrefs::SetString(Keys::RedPointCards(), R"({"RedPointData":{"12":true}})");
    // The clear finds no series in the empty record it reads, so 12 is not kept as "notshow".
    markers().ClearCardRedPoint();
    EXPECT_EQ(PlayerPrefs::GetString(Keys::RedPointCards()), R"({"RedPointData":{}})");
}

TEST_F(MarkersTest, NothingStoredLoadsNothingAndKeepsTheLastRecord) {
    markers().UpdateItemBaseRedPoint(Item(3001, 2), 5);
    prefs->DeleteAll();
    tree().ClearAll();
    markers().InitRedPoint();
    EXPECT_EQ(Count("HomeMain"), 0);
    // Load returns on empty text before it touches the field, so the entry for 3001 from the
    // update is still there.
    ASSERT_EQ(markers().mRedPointDataSave_Item.RedPointData.size(), 1u);
}

}  // namespace
}  // namespace RedPoint
