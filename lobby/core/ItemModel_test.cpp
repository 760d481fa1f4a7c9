// The item cell over a small item table (rows, card items, quality addresses, unknown ids) and
// the currency bar (icons and counts by currency type, one refresh event per currency row).
#include "lobby/core/ItemModel.h"

#include <gtest/gtest.h>

#include "data/player/GameEvents.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/core/CurrencyModel.h"
#include "platform/core/Engine.h"
#include "shell/framework/EventManager.h"

namespace Lobby {
namespace {

// Builds both tables afresh for each test. They are members, so they stay alive for the whole test
// body, where the cells reach the item table through its static instance.
class ItemCellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Framework::Core::ViewModelManager::Instance().Initialize();
        Framework::Core::EventManager::Instance().Initialize();
        language.ProcessCSV("ID\tKey\tText\n1\tn_gold\t金币\n2\td_gold\t通用货币\n");
        // Type1 99 marks the currency rows and Type2 their currency. Rows 2 and 4 deliberately
        // share 9901 so that the order of rows matters, 9999 is a currency the bar does not show,
        // and 5003 is the only card.
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tQuality\tDesc\tIcon\n"
            "1\t99\t9902\tn_gold\t4\td_gold\tgold\n"
            "2\t99\t9901\tn_gem\t5\t\tgem\n"
            "3\t99\t9903\tn_luck\t3\t\tluck\n"
            "5003\t1\t5003\tn_card\t2\t\tcard\n"
            "4\t99\t9901\tn_gem2\t5\t\tgem2\n"
            "6\t99\t9999\tn_other\t1\t\tother\n");
    }
    // Looks the index up because the table text gives only an icon name. The row is dereferenced
    // unchecked, so pass only ids listed in SetUp.
    static int32_t IconOf(int32_t id) {
        return Config::ItemTemplateManager::instance()->dataIdMap().Find(id)->IconResourceIndex;
    }
    Config::ZhCNLanguageTemplate language;
    Config::ItemTemplateManager items;
};

TEST_F(ItemCellTest, ACellReadsItsRowOnEveryRead) {
    struct Case {
        int32_t id;
        int32_t expectedId;
        bool isCard;
        int32_t cardId;
        int32_t quality;
    };
    // The last case uses an id absent from the table: the new cell keeps id 0 and count 0, so
    // quality reads 0, the addresses end in 0 and the icon is -1.
    for (const Case c :
         {Case{1, 1, false, 0, 4}, Case{5003, 5003, true, 5003, 2}, Case{999999, 0, false, 0, 0}}) {
        SCOPED_TRACE(c.id);
        ItemModel cell;
        cell.SetItemData(c.id, 5);
        EXPECT_EQ(cell.ItemId(), c.expectedId);
        EXPECT_EQ(cell.ItemNum(), c.expectedId ? 5 : 0);
        EXPECT_EQ(cell.IsCard(), c.isCard);
        EXPECT_EQ(cell.CardID(), c.cardId);
        EXPECT_EQ(cell.QualityImage(),
                  "Atalas/Common/General/Quality_" + std::to_string(c.quality));
        EXPECT_EQ(cell.QualityEffect(),
                  "Effects/CommonEffect/FX/FX_UI_Quality_" + std::to_string(c.quality));
        EXPECT_EQ(cell.IconImage(), c.expectedId ? IconOf(c.expectedId) : -1);
    }
    ItemModel gold;
    msg::Item item;
    item.set_id(1);
    item.set_count(100);
    gold.SetItemFromSer(item);
    EXPECT_EQ(gold.ItemName(), "金币");
    EXPECT_EQ(gold.ItemDesc(), "通用货币");
    EXPECT_EQ(gold.ItemNum(), 100);
    // An unknown identifier leaves a filled cell as it was.
    gold.SetItemData(424242, 1);
    EXPECT_EQ(gold.ItemId(), 1);
    EXPECT_EQ(gold.ItemNum(), 100);
    EXPECT_TRUE(gold.IsCanUse());
    // IsCanUse needs both the lock and the have-use flag clear, so the lock alone turns it off.
    gold.SetIsLock(true);
    EXPECT_FALSE(gold.IsCanUse());
}

TEST_F(ItemCellTest, FillingAnnouncesTheIdentifierThenTheCount) {
    ItemModel cell;
    std::vector<std::string> names;
    (void)cell.AddPropChangedHandler([&](const std::string& n) { names.push_back(n); });
    cell.SetItemData(1, 3);
    cell.SetItemData(999999, 3);
    // Two names, not four: the second call has an unknown id and returns before either setter
    // runs.
    EXPECT_EQ(names, (std::vector<std::string>{"ItemId", "ItemNum"}));
}

TEST_F(ItemCellTest, TheCurrencyBarTakesIconsAndCountsByCurrencyAndRefreshesOncePerRow) {
    // Declared before the data manager is created, so the engine is still alive when the manager's
    // game object is destroyed on the last line.
    Platform::Engine engine;
    LogicData::LogicDataManager* data = LogicData::LogicDataManager::Create();
    msg::Items owned;
    // The two diamond rows get different counts, 30 and 40, so a later reading of 40 shows that
    // the last row won and that they were not summed to 70.
    for (auto [id, count] : {std::pair{1, 250}, {2, 30}, {3, 7}, {4, 40}}) {
        msg::Item* it = owned.add_items();
        it->set_id(id);
        it->set_count(count);
    }
    data->itemDataManager().ParseItems(owned, false);

    auto currency = Framework::Core::ViewModelManager::Instance().GetViewModel<CurrencyModel>();
    int refreshes = 0;
    auto& events = Framework::Core::EventManager::Instance();
    events.Binding(GameEvent::kEventRefreshCurrency,
                   [&](const Framework::Core::EventArg&) { ++refreshes; });
    currency->InitCurrencyData();  // no rows yet: nothing
    EXPECT_EQ(refreshes, 0);

    currency->InitCurrencyIcon();
    EXPECT_EQ(currency->MoneyIcon(), IconOf(1));
    // If both icons had the same index, the next check could not tell which diamond row was used.
    ASSERT_NE(IconOf(2), IconOf(4));
    EXPECT_EQ(currency->DiamondIcon(), IconOf(4));  // the later of two diamond rows
    EXPECT_EQ(currency->LuckyCoinIcon(), IconOf(3));
    // The items arrived first: the icons bring the counts with them.
    EXPECT_EQ(refreshes, 4);  // gold, gem, luck, gem2 (the unknown currency changes nothing)
    EXPECT_EQ(currency->MoneyCount(), 250);
    EXPECT_EQ(currency->DiamondCount(), 40);
    currency->InitCurrencyData();
    // A second pass raises one event for each of the four known currency rows again, 4 + 4 = 8,
    // while the counts are replaced and not added up: money stays 250.
    EXPECT_EQ(refreshes, 8);
    EXPECT_EQ(currency->MoneyCount(), 250);
    EXPECT_EQ(currency->DiamondCount(), 40);
    EXPECT_EQ(currency->LuckyCoinCount(), 7);
    Platform::DestroyImmediate(data->gameObject());
}

}  // namespace
}  // namespace Lobby
