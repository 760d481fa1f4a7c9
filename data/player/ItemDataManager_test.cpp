// Owned items, cards and kings: counts as new totals, red-point reports of updates only, the
// new-item event at the event centre's next update, unknown identifiers, and the upgrade check.
#include "data/player/ItemDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/player/fixtures/RecordingLobbySeams.h"
#include "platform/log/Log.h"

namespace LogicData {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ItemEvent = GameEvents::SingleParaEvent<int>;

msg::Items Items(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    msg::Items m;
    for (auto [id, count] : entries) {
        auto* i = m.add_items();
        i->set_id(id);
        i->set_count(count);
    }
    return m;
}
msg::PlrCards Cards(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    msg::PlrCards m;
    for (auto [id, count] : entries) {
        auto* c = m.add_cards();
        c->set_id(id);
        c->set_count(count);
    }
    return m;
}
msg::SyncKing Kings(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    msg::SyncKing m;
    for (auto [id, count] : entries) {
        auto* k = m.add_kings();
        k->set_kingid(id);
        k->set_count(count);
    }
    return m;
}

// Series 10: cards 101 (level 1), 102 (level 2), 103 (level 3); series 20: card 201 (level 1);
// series 30: card 301 (level 0). Items: 9901 currency, 501 and 502 upgrade items, 601 portrait.
// Card levels: 1 -> 2 copies of the level-1 card and 5 of item 501; 2 -> 1 copy of the level-1
// card; 3 -> no upgrade (-1).
class OwnedItems : public Fixtures::PlayerDataWorld {
  protected:
    OwnedItems() {
        texts.items += "9901\t99\t9901\n501\t4\t0\n502\t4\t0\n601\t2\t301\n";
        texts.cards +=
            "101\t10\t1\tc\ta_b\n102\t10\t2\tc\ta_b\n103\t10\t3\tc\ta_b\n201\t20\t1\tc\ta_b\n"
            "301\t30\t0\tc\ta_b\n";
        texts.cardLevels +=
            "1\t1\t1\t2\t501\t5\t0\t0\n2\t2\t1\t1\t0\t0\t0\t0\n3\t3\t0\t-1\t0\t0\t0\t0\n";
        texts.kings += "7\t1\n8\t2\n";
    }
    void SetUp() override {
        PlayerDataWorld::SetUp();
        events.Attach();
    }
    void TearDown() override {
        events.Detach();
        PlayerDataWorld::TearDown();
    }
    std::vector<int> ItemEventTypes() const {
        std::vector<int> out;
        for (const auto& d : events.deliveries)
            if (d.value.eEventType == GameEvents::EEventType::ITEMS_CHANGED)
                out.push_back(d.value.eventPara);
        return out;
    }
    Fixtures::EventRecorder<ItemEvent> events;
};

TEST_F(OwnedItems, SyncsAndUpdatesSetTotalsAndOnlyUpdatesReportInOrder) {
    items().ParseItems(Items({{9901, 100}, {501, 3}}), false);
    items().ParseCards(Cards({{101, 2}, {102, 1}}), false);
    items().ParseKings(Kings({{7, 1}}), false);
    EXPECT_TRUE(redPoints.Markers().empty());  // a full sync reports nothing

    items().ParseItems(Items({{501, 3}, {601, 1}}), true);  // unchanged count is still reported
    items().ParseCards(Cards({{102, 4}}), true);
    items().ParseKings(Kings({{8, 1}, {7, 2}}), true);
    EXPECT_THAT(redPoints.Markers(),
                ElementsAre("item:501:3", "item:601:1", "card:102:4", "king:8:1", "king:7:2"));

    // A full sync that no longer names an entry leaves it; counts are the last totals received.
    items().ParseItems(Items({{9901, 40}}), false);
    EXPECT_EQ(items().GetItemCount(9901), 40);
    EXPECT_EQ(items().GetItemCount(501), 3);
    EXPECT_EQ(items().CurrCardCount(101), 2);
    EXPECT_EQ(items().CurrCardCount(102), 4);
    EXPECT_TRUE(items().KingIsHas(7));
    EXPECT_TRUE(items().KingIsHas(8));
    // Entries keep the order they were first reported in.
    std::vector<int32_t> order;
    for (const ItemData& i : items().itemDataArray()) order.push_back(i.config->ID);
    EXPECT_THAT(order, ElementsAre(9901, 501, 601));
}

TEST_F(OwnedItems, OnlyANewItemRaisesItsEventAtTheCentresNextUpdate) {
    items().ParseItems(Items({{9901, 1}, {9901, 5}, {601, 1}}), false);
    items().ParseCards(Cards({{101, 1}}), true);
    items().ParseKings(Kings({{7, 1}}), true);
    EXPECT_TRUE(events.deliveries.empty());  // queued, never at once
    engine.Tick(0.02);
    EXPECT_THAT(ItemEventTypes(), ElementsAre(99, 2));  // one per new item
    EXPECT_EQ(events.deliveries.size(), 2u);            // and nothing for cards or kings
    EXPECT_EQ(items().GetItemCount(9901), 5);           // the later count of a repeated id

    items().ParseItems(Items({{9901, 7}}), true);  // a known item changing count raises nothing
    engine.Tick(0.02);
    EXPECT_THAT(ItemEventTypes(), ElementsAre(99, 2));
}

TEST_F(OwnedItems, UnknownIdentifiersAreLoggedAndSkippedAndNegativeCountsHandledPerKind) {
    LogCapture log;
    items().ParseItems(Items({{9901, 1}, {4242, 9}, {501, -1}}), true);
    items().ParseCards(Cards({{101, 1}, {4343, 2}, {102, -1}}), false);
    items().ParseKings(Kings({{4444, 1}, {7, -3}, {8, 1}}), false);
    EXPECT_TRUE(log.Has(LogLevel::Error, "道具表里没有这个id4242"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "卡牌表里没有这个id4343"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "君主表里没有这个id4444"));
    EXPECT_EQ(items().itemDataArray().Count(), 2);
    EXPECT_EQ(items().GetItemCount(501), -1);  // item counts are stored as received
    EXPECT_EQ(items().cardDataArray().Count(), 1);
    EXPECT_FALSE(items().KingIsHas(7));
    EXPECT_EQ(items().kingDataArray().Count(), 1);
    EXPECT_THAT(redPoints.Markers(), ElementsAre("item:9901:1", "item:501:-1"));
}

TEST_F(OwnedItems, OwnershipQueriesTreatCountZeroAsNotOwned) {
    items().ParseItems(Items({{501, 0}, {601, 2}}), false);
    items().ParseCards(Cards({{101, 0}, {102, 3}, {201, 1}, {301, 5}}), false);
    items().ParseKings(Kings({{7, 0}}), false);

    EXPECT_TRUE(items().ItemIsHas(501, 0));
    EXPECT_FALSE(items().ItemIsHas(501, 1));
    EXPECT_FALSE(items().ItemIsHas(9901, 0));  // no entry at all
    EXPECT_FALSE(items().KingIsHas(7));
    EXPECT_EQ(items().CurrCardCount(-1), 0);
    EXPECT_EQ(items().GetCurrCardMaxLevel(101), 2);   // through the series, not the card
    EXPECT_EQ(items().GetCurrCardMaxLevel(4242), 0);  // not in the table
    EXPECT_THAT(items().GetAllCardsBySeriesID(10), UnorderedElementsAre(std::pair{102, 3}));
    EXPECT_THAT(items().GetAllLevelCards(), ElementsAre(102, 201, 301));
    // Level-0 series do not count; one card per series.
    EXPECT_THAT(items().GetMaxLevelCards(), UnorderedElementsAre(102, 201));
    ASSERT_EQ(items().GetItemByType1(2).size(), 1u);
    EXPECT_EQ(items().GetItemByType1(2)[0].first->ID, 601);
    EXPECT_TRUE(items().GetItemByType2(0).empty());  // 501 has count 0
}

struct UpgradeCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> cards;
    std::vector<std::pair<int32_t, int32_t>> items;
    int32_t card;
    bool expected;
};

TEST_F(OwnedItems, UpgradeCheckOfTheSeriesHighestLevel) {
    const UpgradeCase cases[] = {
        {"same card consumed: two copies leave one", {{101, 2}}, {{501, 5}}, 101, false},
        {"same card consumed: three copies", {{101, 3}}, {{501, 5}}, 101, true},
        {"items short", {{101, 3}}, {{501, 4}}, 101, false},
        {"another card consumed: all its copies count", {{101, 1}, {102, 1}}, {}, 102, true},
        {"asked for a lower card: the highest level decides", {{101, 2}, {102, 1}}, {}, 101, true},
        {"no upgrade from the top level", {{103, 1}, {101, 9}}, {{501, 9}}, 103, false},
        {"no card-level row for the level", {{201, 0}}, {}, 201, false},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        items().Clear();
        msg::PlrCards cards;
        for (auto [id, n] : c.cards) {
            auto* e = cards.add_cards();
            e->set_id(id);
            e->set_count(n);
        }
        msg::Items owned;
        for (auto [id, n] : c.items) {
            auto* e = owned.add_items();
            e->set_id(id);
            e->set_count(n);
        }
        items().ParseCards(cards, false);
        items().ParseItems(owned, false);
        redPoints.calls.clear();
        EXPECT_EQ(items().GetCardIsLevelUp(c.card), c.expected);
        const std::string series = std::to_string(cardTable.dataIdMap().Find(c.card)->SeriesID);
        const std::string id = std::to_string(c.card);
        const std::string base = "HomeMain/Book/CardTab/CardListFunction";
        if (c.expected)
            EXPECT_THAT(
                redPoints.calls,
                ElementsAre("set:" + base + "_" + series + "=1",
                            "set:" + base + "/CardInfoFunction_" + id + "=1",
                            "set:" + base + "/CardInfoFunction/FuncitionTabLvUp_" + id + "=1"));
        else
            EXPECT_THAT(redPoints.calls,
                        ElementsAre("clear:" + base + "_" + series,
                                    "clear:" + base + "/CardInfoFunction_" + id,
                                    "clear:" + base + "/CardInfoFunction/FuncitionTabLvUp_" + id));
    }
    redPoints.calls.clear();
    EXPECT_FALSE(items().GetCardIsLevelUp(4242));  // unknown card: nothing touched
    EXPECT_TRUE(redPoints.calls.empty());
}

TEST_F(OwnedItems, AnItemMessageAloneTurnsTheUpgradePointOnAndReadsAFreshCurrencyModel) {
    items().ParseCards(Cards({{101, 3}}), false);
    redPoints.calls.clear();
    items().ParseItems(Items({{501, 5}}), true);
    EXPECT_THAT(redPoints.calls,
                ElementsAre("item:501:5", "set:HomeMain/Book/CardTab/CardListFunction_10=1",
                            "set:HomeMain/Book/CardTab/CardListFunction/CardInfoFunction_101=1",
                            "set:HomeMain/Book/CardTab/CardListFunction/CardInfoFunction/"
                            "FuncitionTabLvUp_101=1"));

    items().ParseItems(Items({{9901, 30}}), false);
    EXPECT_THAT(viewModels.current->diamondReads, ElementsAre(0, 30));
    // After a return to login the registry hands out a new model: the next message reaches it.
    viewModels.current = std::make_unique<Fixtures::RecordingCurrencyModel>(&items());
    items().ParseItems(Items({}), false);  // also a message without entries
    EXPECT_THAT(viewModels.current->diamondReads, ElementsAre(30));
    EXPECT_EQ(viewModels.fetches, 3);
}

}  // namespace
}  // namespace LogicData
