// Decks and the card bag model over small tables: the deck rules (limit, duplicates, order), the
// server's deck list, adding, saving and deleting decks through the lobby proxy current at the
// time, name editing, the lobby deck and its stored preference, and the card bag list with its
// groups, orders and king pages.
#include "lobby/cards/CardBagModel.h"

#include <gtest/gtest.h>

#include "data/player/ItemDataManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/framework/EventManager.h"
#include "shell/utility/PlayerPrefsKey.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// Cards: series 1..4 (race 1 or 2, class 10 or 20) with a level-3 card of series 1, a type-2
// card, and cards 10, 20, 30 whose costs are 3, 1, 3 for the order case; series 5..20 for the
// 12-card limit.
std::string CardTable() {
    std::string csv = "ID\tSeriesID\tRace\tClass\tType\tQuality\tLevel\tCost\tPower\tArtResource\n";
    csv += "101\t1\t2\t20\t1\t3\t1\t2\t5\tc_a\n";
    csv += "103\t1\t2\t20\t1\t3\t3\t2\t9\tc_a\n";
    csv += "201\t2\t1\t10\t1\t2\t1\t4\t4\tc_a\n";
    csv += "301\t3\t1\t20\t1\t1\t1\t1\t4\tc_a\n";
    csv += "401\t4\t2\t10\t2\t1\t1\t1\t1\tc_a\n";  // type 2: never in the bag
    // These three share a race, class and quality, so cost and then id decide their order: 20
    // first with cost 1, then 10 before 30 at cost 3.
    csv += "10\t50\t1\t10\t1\t1\t1\t3\t1\tc_a\n";
    csv += "20\t51\t1\t10\t1\t1\t1\t1\t1\tc_a\n";
    csv += "30\t52\t1\t10\t1\t1\t1\t3\t1\tc_a\n";
    // Sixteen series, 60 to 75, with one level-1 card each whose id is series * 10 + 1: 601 up to
    // 751. That is four more than a deck takes.
    for (int s = 60; s < 76; ++s)
        csv +=
            std::to_string(s * 10 + 1) + "\t" + std::to_string(s) + "\t3\t30\t1\t1\t1\t1\t1\tc_a\n";
    return csv;
}

class CardBagTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Framework::Core::ViewModelManager::Instance().Initialize();
        Framework::Core::EventManager::Instance().Initialize();
        language.ProcessCSV(
            "ID\tKey\tText\n1\tsys_deck_1\t卡组{0}\n2\tglobal_race_name_1\t人族\n"
            "3\tglobal_race_name_2\t兽族\n4\tskill_a\t冲锋\n5\tskill_b\t守护\n");
        cards.ProcessCSV(CardTable());
        skills.ProcessCSV("ID\tDesc\n1\tskill_a\n2\tskill_b\n");
        // King 7 has both skills, 8 the second and 9 the first; a skill id of 0 means that slot
        // adds no text.
        kings.ProcessCSV(
            "ID\tSkillID_1\tSkillID_2\tArtResource\n7\t1\t2\tk_a\n8\t0\t2\tk_a\n9\t1\t0\tk_a\n");
    }
    // The numbers given are series ids, not card ids: series 1 becomes card 101 or 103, depending
    // on the bag's entry for it.
    static msg::Deck Deck(int64_t id, const std::string& name, std::vector<int32_t> series = {},
                          int32_t king = 0) {
        msg::Deck d;
        d.set_deckid(id);
        d.set_name(name);
        for (int32_t s : series) d.add_cardtypes(s);
        d.set_king(king);
        return d;
    }
    static msg::Decks Decks(std::vector<msg::Deck> list) {
        msg::Decks out;
        for (auto& d : list) *out.add_decks() = d;
        return out;
    }
    static std::vector<int32_t> Ids(const CardInfoList& list) {
        std::vector<int32_t> ids;
        for (const auto& c : list) ids.push_back(c->CardID());
        return ids;
    }
    Config::ZhCNLanguageTemplate language;
    Config::CardTemplateManager cards;
    Config::SkillTemplateManager skills;
    Config::KingTemplateManager kings;
};

TEST_F(CardBagTest, ADeckRefusesAThirteenthCardAndDuplicatesAndKeepsDeckOrder) {
    CardDeckModel deck(1, "d");
    LogCapture log;
    for (int s = 60; s < 72; ++s) deck.AddCard2Deck(s * 10 + 1);
    EXPECT_TRUE(deck.CardIsFull());
    EXPECT_TRUE(deck.DeckIsFull());  // no king needed
    EXPECT_FALSE(deck.KingIsFull());
    deck.AddCard2Deck(721);
    EXPECT_TRUE(log.Has(LogLevel::Error, "超过卡组数量了"));
    EXPECT_EQ(deck.DeckCardList()->Count(), 12);
    deck.RemoveCardInDeck(601);
    EXPECT_FALSE(deck.CardIsFull());
    deck.AddCard2Deck(721);
    EXPECT_EQ(deck.DeckCardList()->Count(), 12);

    CardDeckModel order(2, "o");
    // Added with the highest id first, so the expected 20, 10, 30 can't come from insertion order;
    // 10 and 30 tie on cost and quality and fall back to id.
    for (int32_t id : {30, 20, 10}) order.AddCard2Deck(id);  // costs 3, 1, 3
    EXPECT_EQ(Ids(*order.DeckCardList()), (std::vector<int32_t>{20, 10, 30}));
    order.AddCard2Deck(20);
    EXPECT_TRUE(log.Has(LogLevel::Error, "卡牌重复添加了20"));
    order.AddCard2Deck(99999);  // not in the table: nothing, no line
    EXPECT_EQ(Ids(*order.DeckCardList()), (std::vector<int32_t>{20, 10, 30}));
    order.AddKingDeck(12345);  // no such king: unchanged
    EXPECT_EQ(order.KingID(), 0);
    order.AddKingDeck(7);
    EXPECT_TRUE(order.KingIsFull());
    // ToDeck writes series ids, which don't depend on the card level: cards 20, 10, 30 become 51,
    // 50, 52.
    const msg::Deck saved = order.ToDeck("name");
    EXPECT_EQ(std::vector<int32_t>(saved.cardtypes().begin(), saved.cardtypes().end()),
              (std::vector<int32_t>{51, 50, 52}));  // series ids in deck order
    // The inner message leaves its id at 0; the id of a saved deck travels in the enclosing
    // SetDeck, as the AddDeck test checks with deckid 8.
    EXPECT_EQ(saved.deckid(), 0);
    EXPECT_EQ(saved.king(), 7);
}

TEST_F(CardBagTest, TheServerListIsSortedNamedAndResolvedThroughTheBag) {
    CardBagModel bag;
    // The bag list has to exist before the decks arrive, because their series ids are looked up in
    // it. Nothing is owned here, so series 1 and 2 resolve to their level-1 cards 101 and 201.
    bag.ItemFromS2CItem();
    LogCapture log;
    std::vector<int32_t> many;
    for (int s = 60; s < 76; ++s) many.push_back(s);
    // Sent as 5, 2, 9 and expected as 2, 5, 9. Deck 2 has no name and gets number 1, its place
    // after sorting, though it arrived second. Series 999 has no bag entry: it is logged and left
    // out while 1 and 2 are kept.
    bag.DecksFromS2CDecks(
        Decks({Deck(5, "five", {1, 2, 999}), Deck(2, "", many), Deck(9, "nine")}));
    ASSERT_EQ(bag.DeckInfoList()->Count(), 3);
    EXPECT_EQ((*bag.DeckInfoList())[0]->DeckID(), 2);
    EXPECT_EQ((*bag.DeckInfoList())[1]->DeckID(), 5);
    EXPECT_EQ((*bag.DeckInfoList())[2]->DeckID(), 9);
    EXPECT_EQ((*bag.DeckInfoList())[0]->DeckName(), "卡组1");          // empty name, first position
    EXPECT_EQ((*bag.DeckInfoList())[0]->DeckCardList()->Count(), 12);  // the first 12 of 16
    EXPECT_TRUE(log.Has(LogLevel::Error, "超过卡组数量了"));
    EXPECT_EQ(Ids(*(*bag.DeckInfoList())[1]->DeckCardList()), (std::vector<int32_t>{101, 201}));
    EXPECT_TRUE(log.Has(LogLevel::Error, "牌组里存在未获取的卡牌"));
    EXPECT_TRUE(bag.DeckIsRefresh);

    // An empty second name gets the default with 2.
    bag.DecksFromS2CDecks(Decks({Deck(5, ""), Deck(2, "two")}));
    EXPECT_EQ((*bag.DeckInfoList())[1]->DeckName(), "卡组2");
}

TEST_F(CardBagTest, TheLobbyDeckFallsBackToTheFirstDeckWithoutRewritingThePreference) {
    CardBagModel bag;
    int names = 0;
    Framework::Core::EventManager::Instance().Binding(
        GameEvent::kEventSetHomeDeckName, [&](const Framework::Core::EventArg&) { ++names; });
    bag.CurrHomeDeckID = 1;
    bag.SetCurrHomeDeckName();  // no decks: nothing changes, still announced
    EXPECT_EQ(bag.CurrHomeDeckName(), "");
    EXPECT_FALSE(bag.CurrHomeDeckIsFull());
    EXPECT_EQ(names, 1);

    Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
    UtilitySet::PlayerPrefsKey::ResetForTests();
    const std::string key = UtilitySet::PlayerPrefsKey::CurrSelectDeck();
    Platform::PlayerPrefs::SetFloat(key, 42.0f);
    bag.CurrHomeDeckID = 42;  // a stored id no deck has
    bag.DecksFromS2CDecks(Decks({Deck(3, "a"), Deck(4, "b")}));
    EXPECT_EQ(bag.CurrHomeDeckID, 3);
    EXPECT_EQ(bag.CurrHomeDeckName(), "a");
    // The fallback changes the model and leaves the stored 42 alone; the picker call below is what
    // writes a new value.
    EXPECT_EQ(Platform::PlayerPrefs::GetFloat(key, 0), 42.0f);

    bag.SetCurrHomeDeckID(1);  // the picker stores the pick as a float
    EXPECT_EQ(bag.CurrHomeDeckID, 4);
    EXPECT_EQ(Platform::PlayerPrefs::GetFloat(key, 0), 4.0f);
    bag.SetCurrHomeDeckID(2);  // beyond the list: nothing
    EXPECT_EQ(bag.CurrHomeDeckID, 4);
    Platform::PlayerPrefs::SetStore(nullptr);
}

TEST_F(CardBagTest, TheBagShowsEachSeriesAtItsHighestOwnedLevelInRaceGroups) {
    Platform::Engine engine;
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::Create();
    CardBagModel bag;
    bag.ItemFromS2CItem();  // nothing owned: every level-1 card of a type other than 2
    // 22 is 101, 201, 301, 10, 20 and 30 plus the sixteen of series 60 to 75. Card 103 is level 3
    // and 401 is type 2, so neither counts.
    EXPECT_EQ(bag.CardBagList()->Count(), 22);
    EXPECT_EQ(bag.CurrCardBagList()->Count(), 0);  // unowned hidden

    msg::PlrCards owned;
    // Series 1 is owned at two levels, series 2 has an entry with a count of 0, and series 3 is
    // owned once. These are the cases the bag has to tell apart.
    for (auto [id, count] : {std::pair{101, 1}, {103, 2}, {201, 0}, {301, 1}}) {
        auto* c = owned.add_cards();
        c->set_id(id);
        c->set_count(count);
    }
    root->itemDataManager().ParseCards(owned, false);
    bag.ItemFromS2CItem();
    auto entryOf = [&](int32_t series) {
        return *bag.CardBagList()->Find(
            [series](const CardInfoItemPtr& c) { return c->CardSeriesID() == series; });
    };
    EXPECT_EQ(entryOf(1)->CardID(), 103);
    EXPECT_TRUE(entryOf(1)->IsHave());
    EXPECT_FALSE(entryOf(2)->IsHave());  // its only card has a count of 0
    // Race groups in ascending race: race 1 (card 301 shown; 2 unowned + 3 owned... of 5) then 2.
    ASSERT_EQ(bag.CurrCardBagList()->Count(), 2);
    // Race 3 has sixteen cards but none owned, so it has no group at all, which is why the count
    // above is 2.
    const CardTypeListPtr race1 = (*bag.CurrCardBagList())[0];
    EXPECT_EQ(race1->TypeID(), 1);
    EXPECT_EQ(race1->ScreenName(), "人族");
    EXPECT_EQ(race1->ScreenNum(), 1);
    EXPECT_EQ(race1->ScreenTotal(), 5);  // 201, 301, 10, 20, 30: owned or not
    EXPECT_TRUE(entryOf(3)->IsHaveNestList);

    // The setter regroups by itself, so the unowned 201, 10, 20 and 30 join 301 without a further
    // call and the shown number goes from 1 to 5.
    bag.SetIsShowNoHave(true);
    EXPECT_EQ((*bag.CurrCardBagList())[0]->ScreenNum(), 5);
    bag.CardScreenOutByRace(1);  // by mechanism, in the order of the first card in race order
    EXPECT_EQ((*bag.CurrCardBagList())[0]->TypeID(), 10);
    EXPECT_EQ((*bag.CurrCardBagList())[0]->ScreenType(), 1);
    bag.CardScreenOutByRace(7);  // any other value: no group, still stored
    EXPECT_EQ(bag.CurrCardBagList()->Count(), 0);
    EXPECT_EQ(bag.CardFilterType(), 7);
}

TEST_F(CardBagTest, CardOrdersFallBackToCostQualityAndId) {
    auto card = [](int32_t id) { return std::make_shared<CardInfoItem>(id); };
    struct Case {
        int32_t a, b;
        CardSortType sort;
        int expected;
    };
    // A result of -1 puts a first. By power, 301 and 201 are equal at 4, so cost 1 against 4
    // decides. By race, 101 is race 2 and goes behind 201 of race 1, while by table id the bare
    // ids decide: 201 after 101.
    for (const Case c :
         {Case{201, 301, CardSortType::Skill, 1},   // cost 4 after cost 1
          Case{301, 201, CardSortType::Power, -1},  // equal power: cost
          Case{10, 30, CardSortType::Cost, -1},     // equal cost and quality: id
          Case{101, 201, CardSortType::Race, 1}, Case{201, 101, CardSortType::TableID, 1}}) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(CardBagModel::CompareTwoCardByType(card(c.a), card(c.b), c.sort), c.expected);
    }
    EXPECT_EQ(CardBagModel::CompareTwoCardByType(nullptr, card(10), CardSortType::Cost), 0);
}

TEST_F(CardBagTest, KingPagesShowSkillTextsAndTheirEnds) {
    Platform::Engine engine;
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::Create();
    msg::SyncKing owned;
    auto* k = owned.add_kings();
    k->set_kingid(7);
    k->set_count(1);
    root->itemDataManager().ParseKings(owned, false);
    CardBagModel bag;
    // A page holds the king id and then its index: index 0 is the first page, and index 2 is the
    // last of these three.
    const std::vector<KingPage> pages = {{{}, 7, 0}, {{}, 8, 1}, {{}, 9, 2}};
    bag.InitKingList(pages);
    EXPECT_TRUE((*bag.Kinglist())[0]->KingHave());
    EXPECT_FALSE((*bag.Kinglist())[1]->KingHave());

    bag.SetKingPage(pages[0]);
    EXPECT_EQ(bag.CurrKingDesc(), "冲锋守护");  // both skills run together
    EXPECT_TRUE(bag.IsFirstKing());
    EXPECT_FALSE(bag.IsKingNoAdd());  // deck detail closed
    bag.SetKingPage(pages[1]);
    EXPECT_EQ(bag.CurrKingDesc(), "守护");  // first skill id 0
    // The index is applied even though the king is unknown: 2 is the last of three pages, so the
    // end flag turns on.
    bag.SetKingPage({{}, 555, 2});          // no row: the text stays
    EXPECT_EQ(bag.CurrKingDesc(), "守护");
    EXPECT_TRUE(bag.IsEndKing());

    // With a single page, index 0 is both the first and the last, so both flags hold.
    bag.InitKingList({pages[0]});
    bag.SetKingPage(pages[0]);
    EXPECT_TRUE(bag.IsFirstKing());
    EXPECT_TRUE(bag.IsEndKing());
}

// ---- through the lobby proxy --------------------------------------------------------------------

class DeckRequestTest : public CardBagTest {
  protected:
    // The bag comes from the registry, not from the test, because server answers reach that shared
    // instance; filling its card list lets later decks resolve their series.
    void SetUp() override {
        CardBagTest::SetUp();
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        bag = Framework::Core::ViewModelManager::Instance().GetViewModel<CardBagModel>();
        bag->ItemFromS2CItem();
    }
    // Waits for count saves, then returns those recorded so far from the start of the test, so a
    // caller picks a fixed index or the last entry. EXPECT is used because ASSERT can't return
    // from a function with a value.
    std::vector<msg::SetDeck> Saves(size_t count) {
        EXPECT_TRUE(lobby.WaitForRequests(msg::REQ_SET_DECK, count));
        std::vector<msg::SetDeck> out;
        for (const auto& b : lobby.Bodies(msg::REQ_SET_DECK)) out.push_back(b.reqsetdeck());
        return out;
    }
    ::Testing::LobbyFixture lobby;
    std::shared_ptr<CardBagModel> bag;
};

TEST_F(DeckRequestTest, AddDeckMakesTheNextIdAndSavesItAtOnce) {
    bag->AddDeck();  // none yet: id 1 named with 1
    EXPECT_EQ((*bag->DeckInfoList())[0]->DeckID(), 1);
    EXPECT_EQ((*bag->DeckInfoList())[0]->DeckName(), "卡组1");

    // The new id is one above the highest, 7 + 1 = 8, while the default name counts decks: the
    // fourth gets 卡组4. Id and number therefore differ as soon as ids have gaps.
    bag->DecksFromS2CDecks(Decks({Deck(2, "a"), Deck(3, "b"), Deck(7, "c")}));
    bag->AddDeck();
    ASSERT_EQ(bag->DeckInfoList()->Count(), 4);
    EXPECT_EQ((*bag->DeckInfoList())[3]->DeckID(), 8);
    EXPECT_EQ((*bag->DeckInfoList())[3]->DeckName(), "卡组4");
    EXPECT_EQ(bag->CurrBookSelectDeckID(), 8);
    EXPECT_TRUE(bag->IsOpenDeckDetail());
    const auto saves = Saves(2);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].deckid(), 8);
    EXPECT_EQ(saves[1].deckinfo().name(), "卡组4");
    EXPECT_EQ(saves[1].deckinfo().cardtypes_size(), 0);
    EXPECT_EQ(saves[1].deckinfo().king(), 0);
    EXPECT_EQ(saves[1].deckinfo().deckid(), 0);

    // One hundred decks is kMaxDecks, so the next AddDeck leaves the list as it is.
    std::vector<msg::Deck> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(Deck(i, "x"));
    bag->DecksFromS2CDecks(Decks(hundred));
    bag->AddDeck();
    EXPECT_EQ(bag->DeckInfoList()->Count(), 100);
}

TEST_F(DeckRequestTest, ARenameTravelsWithTheSaveAndARefusedNameIsRestored) {
    bag->DecksFromS2CDecks(Decks({Deck(4, "old", {1, 3})}));
    bag->SetCurrBookSelectDeckInfoByIndex(0, "", true);
    bag->RefreshCurrDeck();
    EXPECT_TRUE(bag->CardBagList()
                    ->Find([](const CardInfoItemPtr& c) { return c->CardID() == 101; })
                    ->get()
                    ->CardInLibrary());
    bag->BeginDeckNameEdit();
    bag->SetCurrBookSelectDeckName("new");
    bag->SendDeck2Ser();
    auto saves = Saves(1);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].deckinfo().name(), "new");
    EXPECT_EQ(std::vector<int32_t>(saves[0].deckinfo().cardtypes().begin(),
                                   saves[0].deckinfo().cardtypes().end()),
              (std::vector<int32_t>{3, 1}));  // series ids in deck order (cost 1, then 2)
    EXPECT_EQ((*bag->DeckInfoList())[0]->DeckName(), "old");  // not yet accepted

    // The refusal puts back the name kept by BeginDeckNameEdit; the deck in the list never took
    // the new one.
    lobby.Answer(msg::RSP_SET_DECK, ::Testing::LobbyFixture::WithCode(msg::DECK_NAME));
    EXPECT_EQ(lobby.h.tips->opened.back().id, 10012);
    EXPECT_EQ(bag->CurrBookSelectDeckName(), "old");
    EXPECT_EQ((*bag->DeckInfoList())[0]->DeckName(), "old");

    bag->SetCurrBookSelectDeckName("newer");
    bag->SendDeck2Ser();
    // An answer without an error code accepts the save, and that is the moment the deck in the
    // list takes the edited name.
    lobby.Answer(msg::RSP_SET_DECK);
    EXPECT_EQ((*bag->DeckInfoList())[0]->DeckName(), "newer");
    EXPECT_EQ(Saves(2).back().deckinfo().name(), "newer");
}

TEST_F(DeckRequestTest, ADeckKeptAcrossAMatchIsSavedThroughTheNewLobbyProxy) {
    bag->DecksFromS2CDecks(Decks({Deck(4, "d", {1})}));
    bag->SetCurrBookSelectDeckInfoByID(4, "", true);
    bag->RefreshCurrDeck();
    // Going through a battle and back replaces the lobby proxy while the bag and its opened deck
    // live on. The save must go out through the proxy that is current at the call.
    ASSERT_TRUE(lobby.Enter(Game::StateType::BATTLE));
    ASSERT_TRUE(lobby.EnterHome());
    bag->SendDeck2Ser();
    EXPECT_EQ(Saves(1).size(), 1u);

    // Deleting the lobby deck when it is not the first makes the first one the lobby deck.
    bag->DecksFromS2CDecks(Decks({Deck(1, "a"), Deck(4, "d")}));
    // Deck 4 is both the lobby deck and the opened one, and second in the list, so its deletion
    // has to move the lobby deck to 1, clear the selection to -1 and send the request with id 4.
    bag->CurrHomeDeckID = 4;
    bag->SetCurrBookSelectDeckInfoByID(4, "", true);
    bag->RefreshCurrDeck();
    bag->DelDeck();
    EXPECT_EQ(bag->CurrHomeDeckID, 1);
    EXPECT_EQ(bag->DeckInfoList()->Count(), 1);
    EXPECT_EQ(bag->CurrBookSelectDeckID(), -1);
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_DEL_DECK, 1));
    EXPECT_EQ(lobby.Bodies(msg::REQ_DEL_DECK)[0].reqdeldeck().deckid(), 4);
}

}  // namespace
}  // namespace Lobby
