// The card panel's model: the buttons by opener, the level-up tab over the client's own item and
// card records (filled by the server's list messages through the connector), the upgrade request
// and its answer.
#include "lobby/cards/CardInfoModel.h"

#include <gtest/gtest.h>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardInfoView.h"
#include "lobby/redpoint/RedPointManager.h"
#include "lobby/redpoint/RedPointPath.h"
#include "testing/CountUpdateBodies.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Framework::Core::ViewModelManager;
using RedPoint::RedPointManager;

using Testing::CardsBody;
using Testing::ItemsBody;

// Series 101 at levels 1, 2, 3 and 5; series 201 (no upgrade item) at levels 1 and 2.
// Level 1 costs two level-1 copies and 200 of item 9902; level 2 four copies and no item (-404);
// level 3 nothing (the top); there is no level-5 row.
class CardLevelUpTest : public ::testing::Test {
  protected:
    // The model is fetched last, after login and entering home, so that the tests hold the
    // instance the registry uses from then on.
    void SetUp() override {
        // A card id is the series followed by the level: 1012 is series 101 at level 2.
        cards.ProcessCSV(
            "ID\tSeriesID\tLevel\tType\tArtResource\n"
            "1011\t101\t1\t1\tc_1\n1012\t101\t2\t1\tc_2\n1013\t101\t3\t1\tc_3\n"
            "1015\t101\t5\t1\tc_5\n2011\t201\t1\t1\td_1\n2012\t201\t2\t1\td_2\n");
        // Rows 2 and 3 switch the item cost off in different ways: row 2 by the id -404 despite
        // its count of 50, row 3 by a count of 0 despite a real item id.
        levels.ProcessCSV(
            "ID\tLevel\tConsumeCardLevel\tConsumeCardCount\tConsume_1_ItemID\tConsume_1_"
            "ItemCount\tDesc\n"
            "1\t1\t1\t2\t9902\t200\tlv_1\n"
            "2\t2\t1\t4\t-404\t50\tlv_2\n"
            "3\t3\t1\t0\t9902\t0\tlv_3\n");
        // Items 101011 and 101099 both have Type2 1011, so the expected 101011 shows that the
        // first match is used.
        items.ProcessCSV(
            "ID\tType1\tType2\n9902\t99\t0\n101011\t1\t1011\n101012\t1\t1012\n101099\t1\t1011\n");
        // There is no text for lv_1, because the tab shows the next level's description and level
        // 1 is never next.
        language.ProcessCSV("ID\tKey\tText\n1\tlv_2\tTo level two\n2\tlv_3\tTo level three\n");
        // The red point manager is shared by the whole process; clearing it here and in TearDown
        // keeps counts from leaking between tests.
        RedPointManager::Instance().ClearAll();
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
        model = ViewModelManager::Instance().GetViewModel<CardInfoModel>();
    }
    void TearDown() override { RedPointManager::Instance().ClearAll(); }

    // Fills the records through server messages, so the client's own handlers run as well. The
    // gold is item 9902.
    void Own(std::initializer_list<std::pair<int32_t, int32_t>> owned, int32_t gold) {
        client.Answer(msg::RSP_SYNC_CARDS, CardsBody(owned));
        client.Answer(msg::RSP_SYNC_ITEMS, ItemsBody({{9902, gold}}));
    }
    // The sheet as the function button opens it.
    void OpenSheet(int32_t cardId) {
        // The id has to be set first, since the sheet is built from it.
        model->SetShowCardID(cardId);
        model->ShowCardFuncPop();
    }
    // Writes each cell as kind, id, shown count over need, and verdict, for example "card 1011 2/2
    // ok;". One comparison then covers the number and order of the cells too.
    std::string Cells() const {
        std::string out;
        const auto& cells = *model->ConsumeItems();
        for (int i = 0; i < cells.Count(); ++i) {
            const auto& c = *cells[i];
            out += (c.IsCard() ? "card " + std::to_string(c.CardID())
                               : "item " + std::to_string(c.ItemID())) +
                   " " + std::to_string(c.ItemNum()) + "/" + std::to_string(c.NeedItemNum()) +
                   (c.IsEnough() ? " ok" : " short") + ";";
        }
        return out;
    }

    // Members are destroyed in reverse order, so the tables outlive the client and the model
    // declared after them.
    Config::CardTemplateManager cards;
    Config::CardLevelManager levels;
    Config::ItemTemplateManager items;
    Config::ZhCNLanguageTemplate language;
    Testing::LobbyFixture client{Testing::LobbyFixture::BareHomeScene};
    std::shared_ptr<CardInfoModel> model;
};

TEST_F(CardLevelUpTest, TheTabShowsStarsCostsAndValidityFromTheRecords) {
    // For a case with top set, itemId and desc are not compared.
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> owned;
        int32_t gold;
        int32_t shown;
        const char* cells;
        bool valid, top;
        int current, next;
        int32_t itemId;
        const char* desc;
    };
    const Case cases[] = {
        // One copy stays at level 1: 3 owned shows 2 of the 2 needed.
        {"level 1, 3 owned",
         {{1011, 3}},
         500,
         1011,
         "card 1011 2/2 ok;item 9902 200/200 ok;",
         true,
         false,
         1,
         2,
         101011,
         "To level two"},
        {"level 1, 2 owned",
         {{1011, 2}},
         500,
         1011,
         "card 1011 1/2 short;item 9902 200/200 ok;",
         false,
         false,
         1,
         2,
         101011,
         "To level two"},
        {"level 1, gold short",
         {{1011, 3}},
         150,
         1011,
         "card 1011 2/2 ok;item 9902 150/200 short;",
         false,
         false,
         1,
         2,
         101011,
         "To level two"},
        // Level 2: no copy kept, the -404 item adds no cell; 5 owned of 4 shows 4 of 4.
        {"level 2",
         {{1011, 5}, {1012, 1}},
         0,
         1012,
         "card 1011 4/4 ok;",
         true,
         false,
         2,
         3,
         101012,
         "To level three"},
        // Level 3 consumes neither a card nor an item (count 0): the top.
        {"level 3", {{1013, 1}}, 900, 1013, "", false, true, 3, 0, -1, ""},
        // No level-5 row: the top, nothing else set.
        {"no level row", {{1015, 1}}, 900, 1015, "", false, true, 5, 0, -1, ""},
        // No item row for the series' top card: valid, but no request item.
        {"no upgrade item",
         {{2011, 3}},
         500,
         2011,
         "card 2011 2/2 ok;item 9902 200/200 ok;",
         true,
         false,
         1,
         2,
         -1,
         "To level two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty full list clears the cards of the case before. The owned cards then arrive one
        // by one as updates, so both kinds of message are exercised.
        client.Answer(msg::RSP_SYNC_CARDS, CardsBody({}));
        for (auto [id, count] : c.owned)
            client.Answer(msg::RSP_UPDATE_CARDS, CardsBody({{id, count}}));
        client.Answer(msg::RSP_SYNC_ITEMS, ItemsBody({{9902, c.gold}}));
        // Lowers the top-level flag left by the case before. Without this, "no upgrade item" would
        // still count as the top after "no level row" and show 0 next stars instead of 2.
        model->InitializeData();
        OpenSheet(c.shown);
        EXPECT_EQ(Cells(), c.cells);
        EXPECT_EQ(model->IsCardLevelUpValid(), c.valid);
        EXPECT_EQ(model->IsShowCardLevelMax(), c.top);
        EXPECT_EQ(model->CurrentCardLevel()->Count(), c.current);
        EXPECT_EQ(model->NextCardLevel()->Count(), c.next);
        // At the top these may still hold the values of an earlier case: card 1015 has no level
        // row, so neither is written for it.
        if (!c.top) EXPECT_EQ(model->CurrentUpGradeCardItemId, c.itemId);
        if (!c.top) EXPECT_EQ(model->LevelUpDesc(), c.desc);
        EXPECT_TRUE(model->IsShowCardFuncPop());
        // InitializeData selected the info tab just before, so this shows that opening the sheet
        // switches tabs.
        EXPECT_TRUE(model->IsShowCardFunc_LvUp());
        EXPECT_FALSE(model->IsShowCardFunc_Info());
        EXPECT_EQ(model->CurrConsumeCardId(), c.shown);
        // The shown card's own cell needs one copy, whatever the upgrade itself costs.
        EXPECT_EQ(model->CurrConsumeCardNeedCount(), 1);
    }
}

// Works on a bare cell, without the model. Five owned of three needed shows 3, but two of three
// stays 2, so the limit applies only above the need.
TEST_F(CardLevelUpTest, ACostCellNeverShowsMoreThanItsNeed) {
    struct Case {
        int32_t owned, need, shown;
        bool enough;
    };
    for (const Case& c :
         {Case{5, 3, 3, true}, Case{3, 3, 3, true}, Case{2, 3, 2, false}, Case{0, 1, 0, false}}) {
        CardLevelUpConsumeItem cell;
        cell.SetCardID(1011, c.owned);
        cell.SetNeedItemNum(c.need);
        EXPECT_EQ(cell.ItemNum(), c.shown) << c.owned << " of " << c.need;
        EXPECT_EQ(cell.IsEnough(), c.enough) << c.owned << " of " << c.need;
    }
}

// Follows one upgrade from start to end: the press, a refusal, the new records and the accepted
// answer.
TEST_F(CardLevelUpTest, ThePressSendsTheItemAndTheAnswerMovesToTheNextLevel) {
    Own({{1011, 3}}, 500);
    OpenSheet(1011);
    const auto& function = RedPoint::RedPointPathDefine::HomeMain().Book.CardTab.CardListFunction;
    // Each of the three red points gets a count of 1, the list under the series id and the others
    // under the card id, so that clearing can be checked one by one.
    function.UpdateCount("101", 1);
    function.CardInfoFunction.UpdateCount("1011", 1);
    function.CardInfoFunction.FuncitionTabLvUp.UpdateCount("1011", 1);

    CardInfoView view;
    (void)view.Initialize();
    view.OnCardLevelUpBtn_Click({});
    // The request is waited for, as it need not have arrived when the click handler returns.
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_UPGRADE_CARD, 1));
    EXPECT_EQ(client.Bodies(msg::REQ_UPGRADE_CARD)[0].upgradecard().itemid(), 101011);

    // A refused upgrade changes nothing.
    client.Answer(msg::RSP_UPGRADE_CARD, Testing::LobbyFixture::WithCode(3));
    // The card and its red point both stay after a refusal, so the same upgrade can be tried
    // again.
    EXPECT_EQ(model->ShowCardID(), 1011);
    EXPECT_EQ(RedPointManager::Instance().GetCount(function.ToString(), "101"), 1);

    // A deck holding the series.
    auto bag = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    // The bag takes in the owned cards before the deck arrives: the deck names only series 101,
    // and the card to show for it is found among the owned ones.
    bag->ItemFromS2CItem();
    msg::Decks decks;
    msg::Deck* deck = decks.add_decks();
    deck->set_deckid(1);
    deck->add_cardtypes(101);
    bag->DecksFromS2CDecks(decks);
    // The starting point for the check after the upgrade, where the same entry has to be 1012.
    ASSERT_EQ((*(*bag->DeckInfoList())[0]->DeckCardList())[0]->CardID(), 1011);

    // The server's new counts, then the answer.
    client.Answer(msg::RSP_UPDATE_CARDS, CardsBody({{1011, 0}, {1012, 1}}));
    // The counts have to be in first. The answer makes the model read its level from the records,
    // and with the old ones it would still find level 1.
    client.Answer(msg::RSP_UPGRADE_CARD);
    EXPECT_EQ(model->ShowCardID(), 1012);
    EXPECT_EQ((*(*bag->DeckInfoList())[0]->DeckCardList())[0]->CardID(), 1012);
    // Level 2 asks for four copies of 1011 and none is left. No copy is held back at this level,
    // so the count is plain 0.
    EXPECT_EQ(Cells(), "card 1011 0/4 short;");
    EXPECT_EQ(model->CurrentCardLevel()->Count(), 2);
    // The counts set before the press are gone, looked up under the old keys "101" and "1011".
    EXPECT_EQ(RedPointManager::Instance().GetCount(function.ToString(), "101"), 0);
    EXPECT_EQ(RedPointManager::Instance().GetCount(function.CardInfoFunction.ToString(), "1011"),
              0);
    EXPECT_EQ(RedPointManager::Instance().GetCount(
                  function.CardInfoFunction.FuncitionTabLvUp.ToString(), "1011"),
              0);
}

// Both costs of card 2011 are met, but no item has Type2 2011. The request item therefore stays
// -1, and the press must send nothing.
TEST_F(CardLevelUpTest, NoUpgradeItemNoRequest) {
    Own({{2011, 3}}, 500);
    OpenSheet(2011);
    CardInfoView view;
    (void)view.Initialize();
    view.OnCardLevelUpBtn_Click({});
    // Pending work is let through first, so that a request sent by mistake would have had the
    // chance to show up.
    ASSERT_TRUE(client.Settle());
    EXPECT_TRUE(client.Bodies(msg::REQ_UPGRADE_CARD).empty());
}

TEST_F(CardLevelUpTest, TheOpenerDecidesTheButtons) {
    struct Case {
        CardInfoFrom from;
        bool inLibrary, full;
        bool add, remove, active, fromReward;
    };
    // The Battle row sets inLibrary and still expects no remove button, because that flag counts
    // for the deck detail opener only.
    const Case cases[] = {
        {CardInfoFrom::Book, false, false, false, false, true, false},
        {CardInfoFrom::GetItem, false, false, false, false, false, true},
        {CardInfoFrom::DeckDetail, false, false, true, false, true, false},
        {CardInfoFrom::DeckDetail, true, false, false, true, true, false},
        // A full deck's detail: neither add nor remove for a card not in it.
        {CardInfoFrom::DeckDetail, false, true, false, false, true, false},
        {CardInfoFrom::DeckDetail, true, true, false, true, true, false},
        {CardInfoFrom::Battle, true, false, false, false, true, false},
        {CardInfoFrom::Other, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Packs the case into one number: the opener times 100, then one digit for inLibrary and
        // one for full, so an ending of 10 means in the deck and not full.
        SCOPED_TRACE(static_cast<int>(c.from) * 100 + c.inLibrary * 10 + c.full);
        model->cardInfoFrom = c.from;
        model->SetIsInLibrary(c.inLibrary);
        model->DeckCardIsFull = c.full;
        // Raised on purpose, so that the check below proves InitializeData closes the sheet.
        model->SetIsShowCardFuncPop(true);
        // The same model serves all the cases, so a button left over from the case before would be
        // caught here.
        model->InitializeData();
        EXPECT_EQ(model->IsShowCardAddBtn(), c.add);
        EXPECT_EQ(model->IsShowCardRemoveBtn(), c.remove);
        EXPECT_EQ(model->ButtonIsActive(), c.active);
        EXPECT_EQ(model->CardFromGetItem(), c.fromReward);
        EXPECT_FALSE(model->IsShowCardFuncPop());
        EXPECT_TRUE(model->IsShowCardFunc_Info());
    }
}

}  // namespace
}  // namespace Lobby
