// The demo server's inventory: the pack draw hands out card items of the sample tables, the card
// upgrade spends what the level table asks (the essence too), every count sent is the count
// after the change, and a draw or an upgrade beyond what is held is refused.
#include <gtest/gtest.h>

#include <map>

#include "data/tables/ItemTemplateManager.h"
#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoTables_testutil.h"

namespace Testing::Demo {
namespace {

msg::Item Consume(int32_t id, int32_t count) {
    msg::Item item;
    item.set_id(id);
    item.set_count(count);
    return item;
}

TEST(DemoPackDraw, APackGivesThreeCardsOfTheTablesAndTheCountsAfterTheDraw) {
    const SampleTables tables;
    const auto* items = Config::ItemTemplateManager::instance();
    ASSERT_NE(items, nullptr);

    const auto inventory = DemoInventory::NewAccount();
    ASSERT_EQ(inventory->Item(30101), 1);  // the new account's one basic pack
    const int32_t before = inventory->Card(1041);
    int32_t draws = 0;
    const std::vector<ServerReply> replies = DrawPacks(*inventory, Consume(30101, 1), draws);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].id, msg::RSP_UPDATE_ITEMS);
    ASSERT_EQ(replies[0].body.rspitems().items_size(), 1);
    EXPECT_EQ(replies[0].body.rspitems().items(0).count(), 0);  // none left
    EXPECT_EQ(replies[1].id, msg::RSP_UPDATE_CARDS);
    ASSERT_EQ(replies[2].id, msg::RSP_DRAW_CARD_PACKAGE);
    EXPECT_EQ(replies[2].body.errcode(), msg::SUCCESS);
    const auto& awards = replies[2].body.drawcardpackage().awards();
    ASSERT_EQ(awards.size(), 1);
    ASSERT_EQ(awards[0].randomawards_size(), 1);
    ASSERT_EQ(awards[0].randomawards(0).awards_size(), 3);
    for (const msg::Item& card : awards[0].randomawards(0).awards()) {
        const Config::ItemConfig* row = items->dataIdMap().Find(card.id());
        ASSERT_NE(row, nullptr) << card.id();
        EXPECT_EQ(row->Type1, 1) << card.id();  // a card item: the reveal shows it
    }
    // The first card drawn is 1041: its new count is the starter's and the drawn copy.
    bool counted = false;
    for (const msg::PlrCard& card : replies[1].body.rspcards().cards())
        if (card.id() == 1041) counted = card.count() == before + 1;
    EXPECT_TRUE(counted);
    EXPECT_EQ(inventory->Card(1041), before + 1);

    // No pack left: refused, nothing changes.
    const std::vector<ServerReply> refused = DrawPacks(*inventory, Consume(30101, 1), draws);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].body.errcode(), msg::USE_ITEM_NUM);
    EXPECT_EQ(inventory->Item(30101), 0);
}

TEST(DemoPackDraw, FiveElitePacksEachAddAnExtraGroupAndBoughtPacksCount) {
    const auto inventory = DemoInventory::NewAccount();
    EXPECT_EQ(inventory->AddItem(30102, 5), 5);  // as a purchase counts them
    int32_t draws = 0;
    const std::vector<ServerReply> replies = DrawPacks(*inventory, Consume(30102, 5), draws);
    ASSERT_EQ(replies.size(), 3u);
    const auto& awards = replies[2].body.drawcardpackage().awards();
    ASSERT_EQ(awards.size(), 5);
    for (const msg::CardPackageAward& pack : awards) {
        ASSERT_EQ(pack.randomawards_size(), 2);
        EXPECT_EQ(pack.randomawards(0).awards_size(), 3);
        EXPECT_EQ(pack.randomawards(1).awards_size(), 1);
    }
    EXPECT_EQ(draws, 20);
    EXPECT_EQ(inventory->Item(30102), 0);
    EXPECT_EQ(DrawPacks(*inventory, Consume(30102, 0), draws)[0].body.errcode(), msg::USE_ITEM_NUM);
}

// The starter's three copies of 1011 pay for one level-up to 1012 (two copies, 200 gold, 5
// essence), not for a second one (four copies of 1011 are needed then).
TEST(DemoCardUpgrade, SpendsTheLevelTablesCostsAndSendsWhatIsLeft) {
    const auto inventory = DemoInventory::NewAccount();
    const int32_t gold = inventory->Item(9902), essence = inventory->Item(3001);
    ASSERT_EQ(inventory->Card(1011), 3);
    const std::vector<ServerReply> replies = UpgradeCard(*inventory, 101011);
    ASSERT_EQ(replies.size(), 3u);
    ASSERT_EQ(replies[0].id, msg::RSP_UPDATE_CARDS);
    std::map<int32_t, int32_t> cards, items;
    for (const msg::PlrCard& c : replies[0].body.rspcards().cards()) cards[c.id()] = c.count();
    EXPECT_EQ(cards, (std::map<int32_t, int32_t>{{1011, 1}, {1012, 1}}));
    ASSERT_EQ(replies[1].id, msg::RSP_UPDATE_ITEMS);
    for (const msg::Item& i : replies[1].body.rspitems().items()) items[i.id()] = i.count();
    EXPECT_EQ(items, (std::map<int32_t, int32_t>{{9902, gold - 200}, {3001, essence - 5}}));
    ASSERT_EQ(replies[2].id, msg::RSP_UPGRADE_CARD);
    EXPECT_EQ(replies[2].body.errcode(), msg::SUCCESS);
    EXPECT_EQ(replies[2].body.upgradecard().item().id(), 101011);

    const std::vector<ServerReply> refused = UpgradeCard(*inventory, 101012);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].body.errcode(), msg::CARD_UPGRADE_CONSUME_LIMIT);
    EXPECT_EQ(inventory->Card(1011), 1);
    EXPECT_EQ(inventory->Card(1012), 1);
    EXPECT_EQ(inventory->Item(9902), gold - 200);
    // Too few copies (1021: two held, the kept one and one spare), or the top level: refused.
    EXPECT_EQ(UpgradeCard(*inventory, 101021)[0].body.errcode(), msg::CARD_UPGRADE_CONSUME_LIMIT);
    EXPECT_EQ(UpgradeCard(*inventory, 101013)[0].body.errcode(), msg::CARD_UPGRADE_CONSUME_LIMIT);
}

}  // namespace
}  // namespace Testing::Demo
