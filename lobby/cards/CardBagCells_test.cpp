// The card bag window's card tab through its template: the grouped card list (a group cell per
// race or mechanism with its title, counts and card cells), the grouping toggles switched on
// and the show-unowned switch.
#include <gtest/gtest.h>

#include "lobby/redpoint/RedPointBinding.h"

#include <glm/glm.hpp>

#include "battle/presentation/views/CardPreviewLobby.h"
#include "data/player/LobbySeams.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardBagScreen.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/KingInfoPanels.h"
#include "lobby/redpoint/RedPointManager.h"
#include "lobby/redpoint/RedPointPath.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/GraphicTint.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/CountUpdateBodies.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Framework::Core::ViewModelManager;

constexpr const char* kGroups = "#Lobby.CardBagUI/Body/CardList/Content";
constexpr const char* kFilter = "#Lobby.CardBagUI/Body/Filter";

// A group title as the model makes it from the language tables.
std::string Race(int id) {
    return Config::GameUtility::GetLanguageByKey("global_race_name_" + std::to_string(id));
}
std::string Mechanism(int id) {
    return Config::GameUtility::GetLanguageByKey("global_mechanism_name_" + std::to_string(id));
}

class CardBagCellsTest : public ::testing::Test {
  protected:
    static constexpr const char* kCards =
        "ID\tSeriesID\tRace\tClass\tLevel\tType\tCost\tArtResource\n"
        "1041\t104\t2\t1\t1\t1\t1\tcard_tide_scout_01\n"
        "1051\t105\t2\t2\t1\t1\t2\tcard_tide_mage_01\n"
        "51011\t5101\t1\t2\t1\t1\t3\tcard_ember_spark_01\n";
    // Race 1: 51011 (mechanism 2); race 2: 1041 (mechanism 1), 1051 (mechanism 2); 1041 and
    // 51011 owned.
    virtual std::string Table() const { return kCards; }
    virtual std::vector<int32_t> Owned() const { return {1041, 51011}; }

    void SetUp() override {
        cards.ProcessCSV(Table());
        RedPoint::RedPointManager::Instance().ClearAll();
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
        bag = ViewModelManager::Instance().GetViewModel<CardBagModel>();
        UI::FixedUIManager::Instance()->AddCurrentShow(CardBagUI::kWindowName);
        client.Frames(12);
        client.AnswerOwnedCards(Owned());
        bag->ItemFromS2CItem();
        client.Frames(12);
    }
    // A toggle of the template switched on, as its tap does.
    static void SwitchOn(const std::string& path) {
        Platform::GameObject* go = Testing::LobbyFixture::Find(path);
        ASSERT_NE(go, nullptr);
        go->GetComponent<Platform::Toggle>()->SetIsOn(true);
    }
    void TearDown() override { RedPoint::RedPointManager::Instance().ClearAll(); }

    // The shown groups: title and the card ids of its shown cells, in cell order.
    struct Group {
        std::string title;
        std::vector<int32_t> cards;
        bool operator==(const Group&) const = default;
    };
    static std::vector<Group> Groups() {
        std::vector<Group> out;
        Platform::GameObject* content = Testing::LobbyFixture::Find(kGroups);
        if (!content) return out;
        for (Platform::Transform* cell : content->transform()->children()) {
            if (!cell->gameObject()->activeSelf()) continue;
            Group g{Testing::LobbyFixture::Text(std::string(kGroups) + "/" +
                                                cell->gameObject()->name() + "/Title"),
                    {}};
            for (Platform::Transform* slot : cell->Find("Cards")->children())
                if (slot->gameObject()->activeSelf())
                    g.cards.push_back(slot->gameObject()->GetComponent<CreatUICard>()->CardID());
            out.push_back(std::move(g));
        }
        return out;
    }

    Config::CardTemplateManager cards;
    Testing::LobbyFixture client{Testing::LobbyFixture::BareHomeScene};
    std::shared_ptr<CardBagModel> bag;
};

TEST_F(CardBagCellsTest, TheCardTabShowsTheOwnedCardsGroupedByRace) {
    EXPECT_EQ(Groups(), (std::vector<Group>{{Race(1), {51011}}, {Race(2), {1041}}}));
    // Shown of all: the race's second card is hidden while unowned.
    EXPECT_EQ(client.Text(std::string(kGroups) + "/Item2/Title/Count"), "1");
    EXPECT_EQ(client.Text(std::string(kGroups) + "/Item2/Title/Total"), "2");
    // The first group is the content's second child (its template comes first), and each card
    // cell has its pooled view, an owned one in its own colours.
    Platform::Transform* content = Testing::LobbyFixture::Find(kGroups)->transform();
    ASSERT_GT(content->childCount(), 1);
    EXPECT_EQ(content->GetChild(1)->gameObject()->name(), "Item1");
    auto* cell = Testing::LobbyFixture::Find(std::string(kGroups) + "/Item1/Cards/Item1")
                     ->GetComponent<CreatUICard>();
    ASSERT_NE(cell->CardPre(), nullptr);
    EXPECT_TRUE(cell->IsHave());
}

TEST_F(CardBagCellsTest, TheTogglesRegroupByMechanismAndShowTheUnownedCards) {
    bag->SetIsShowNoHave(true);
    client.Frames(4);
    EXPECT_EQ(Groups(), (std::vector<Group>{{Race(1), {51011}}, {Race(2), {1041, 1051}}}));
    EXPECT_EQ(client.Text(std::string(kGroups) + "/Item2/Title/Count"), "2");
    auto* unowned = Testing::LobbyFixture::Find(std::string(kGroups) + "/Item2/Cards/Item2")
                        ->GetComponent<CreatUICard>();
    EXPECT_FALSE(unowned->IsHave());

    bag->SetFilterOpen(true);  // the grouping choices are folded until opened
    client.Frames(1);
    SwitchOn(std::string(kFilter) + "/ClassToggle");
    client.Frames(4);
    EXPECT_EQ(bag->CardFilterType(), 1);
    // Mechanism groups in the order of their first card in race order.
    EXPECT_EQ(Groups(),
              (std::vector<Group>{{Mechanism(2), {51011, 1051}}, {Mechanism(1), {1041}}}));

    bag->SetIsShowNoHave(false);
    SwitchOn(std::string(kFilter) + "/RaceToggle");
    client.Frames(4);
    EXPECT_EQ(bag->CardFilterType(), 0);
    EXPECT_EQ(Groups(), (std::vector<Group>{{Race(1), {51011}}, {Race(2), {1041}}}));
}

TEST_F(CardBagCellsTest, TheTabsShowTheDotsOfTheirBranches) {
    const auto dotOn = [&](const char* tab) -> RedPoint::RedPointTemplate* {
        Platform::GameObject* go =
            Testing::LobbyFixture::Find(std::string("#Lobby.CardBagUI/Body/Tabs/") + tab);
        return go ? go->GetComponentInChildren<RedPoint::RedPointTemplate>() : nullptr;
    };
    EXPECT_EQ(dotOn("KingTab"), nullptr);
    auto& tree = RedPoint::RedPointManager::Instance();
    tree.UpdateCount("HomeMain/Book/KingTab", 1);
    tree.UpdateCount("HomeMain/Book/CardTab/CardListNew_104", 1);
    client.Frames(6);
    ASSERT_NE(dotOn("KingTab"), nullptr);
    ASSERT_NE(dotOn("CardTab"), nullptr);
    tree.UpdateCount("HomeMain/Book/KingTab", 0);
    client.Frames(2);
    EXPECT_EQ(dotOn("KingTab"), nullptr);
    EXPECT_NE(dotOn("CardTab"), nullptr);
}

// A card cell shows the red points of its series: it can be upgraded, or it is new (both leaves
// joined with the series id); they sit in front of the card's face, which goes under the cell's
// first child.
TEST_F(CardBagCellsTest, ACardCellShowsTheUpgradeAndNewPointsOfItsSeries) {
    const auto dotOn = [](const std::string& cell) {
        Platform::GameObject* go = Testing::LobbyFixture::Find(std::string(kGroups) + cell);
        return go && go->GetComponentInChildren<RedPoint::RedPointTemplate>();
    };
    const std::string ember = "/Item1/Cards/Item1", tide = "/Item2/Cards/Item1";  // 51011, 1041
    EXPECT_FALSE(dotOn(ember));
    const auto& cardTab = RedPoint::RedPointPathDefine::HomeMain().Book.CardTab;
    cardTab.CardListFunction.UpdateCount("5101", 1);
    client.Frames(6);
    EXPECT_TRUE(dotOn(ember));
    EXPECT_FALSE(dotOn(tide));
    cardTab.CardListNew.UpdateCount("104", 1);
    cardTab.CardListFunction.ClearCount("5101");
    client.Frames(6);
    EXPECT_FALSE(dotOn(ember));
    EXPECT_TRUE(dotOn(tide));
    Platform::GameObject* cell = Testing::LobbyFixture::Find(std::string(kGroups) + tide);
    Platform::GameObject* face = cell->GetComponent<CreatUICard>()->CardObj();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->transform()->parent(), cell->transform()->GetChild(0));
}

// The card bag opened after home's 卡组 button has shown its dot (the dot's template is pooled
// then, and arrives at once): its card tab shows the same upgrade points, placed on the tab.
TEST(CardBookRedPoints, TheCardTabShowsTheUpgradePointsThatHomesCardBookButtonShows) {
    auto& tree = RedPoint::RedPointManager::Instance();
    tree.ResetForTests();
    Testing::LobbyFixture client;  // with the shipped home scene and its bindings
    ASSERT_TRUE(client.Login());
    ASSERT_TRUE(client.EnterHome());
    // The leaves the game data's upgrade check writes for an upgradable card 1041 (series 104).
    auto& store = LogicData::LobbySeams::redPoints();
    store.UpdateCount(LogicData::RedPointPathDefine::CardListFunction, "104", 1);
    store.UpdateCount(LogicData::RedPointPathDefine::CardInfoFunction, "1041", 1);
    store.UpdateCount(LogicData::RedPointPathDefine::FuncitionTabLvUp, "1041", 1);
    client.Frames(10);
    Platform::GameObject* book = Testing::LobbyFixture::Find("HomeCanvas/HomeMainUI/CardBagBtn");
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->GetComponentInChildren<RedPoint::RedPointTemplate>(), nullptr);
    UI::FixedUIManager::Instance()->AddCurrentShow(CardBagUI::kWindowName);
    client.Frames(12);
    Platform::GameObject* tab = Testing::LobbyFixture::Find("#Lobby.CardBagUI/Body/Tabs/CardTab");
    ASSERT_NE(tab, nullptr);
    EXPECT_NE(tab->GetComponentInChildren<RedPoint::RedPointTemplate>(), nullptr);
    Platform::GameObject* kings = Testing::LobbyFixture::Find("#Lobby.CardBagUI/Body/Tabs/KingTab");
    EXPECT_EQ(kings->GetComponentInChildren<RedPoint::RedPointTemplate>(), nullptr);
    tree.ResetForTests();
}

TEST_F(CardBagCellsTest, ACardCellOpensTheCardPanelOverTheBag) {
    Testing::LobbyFixture::Find(std::string(kGroups) + "/Item2/Cards/Item1")
        ->GetComponent<Platform::Button>()
        ->onClick.Invoke();
    client.Frames(6);
    EXPECT_TRUE(bag->IsOpenCardInfo());
    EXPECT_EQ(ViewModelManager::Instance().GetViewModel<CardInfoModel>()->ShowCardID(), 1041);
}

// The player's taps, by pointer through the event system: the grouping toggle, a card cell and
// the king tab of the window opened from its template.
TEST_F(CardBagCellsTest, TapsOnTheTogglesTheCellsAndTheKingTabReachThem) {
    // The player's decks fill the deck list beside the card list.
    msg::CSRspBody decks;
    for (int64_t id : {1, 2, 3, 4, 5, 6, 7, 8}) {
        msg::Deck* d = decks.mutable_rspdecks()->add_decks();
        d->set_deckid(id);
        d->set_name("d" + std::to_string(id));
        d->add_cardtypes(104);
    }
    client.Answer(msg::RSP_DECKS, decks);
    client.Frames(6);

    // The grouping choices are folded until 筛选 opens them.
    EXPECT_FALSE(Testing::LobbyFixture::Shown(std::string(kFilter) + "/ClassToggle"));
    ASSERT_TRUE(client.Click(std::string(kFilter) + "/OpenFilterBtn"));
    client.Frames(2);
    EXPECT_TRUE(bag->FilterOpen());
    EXPECT_FALSE(Testing::LobbyFixture::Shown(std::string(kFilter) + "/OpenFilterBtn"));
    ASSERT_TRUE(client.Click(std::string(kFilter) + "/ClassToggle"));
    client.Frames(4);
    EXPECT_EQ(bag->CardFilterType(), 1);
    EXPECT_EQ(Groups(), (std::vector<Group>{{Mechanism(2), {51011}}, {Mechanism(1), {1041}}}));
    ASSERT_TRUE(client.Click(std::string(kFilter) + "/RaceToggle"));
    client.Frames(4);
    EXPECT_EQ(bag->CardFilterType(), 0);
    EXPECT_EQ(Groups(), (std::vector<Group>{{Race(1), {51011}}, {Race(2), {1041}}}));

    // The show-unowned switch, two-way bound: its tap shows the unowned card, a second hides it.
    ASSERT_TRUE(client.Click(std::string(kFilter) + "/ShowNoHave"));
    client.Frames(4);
    EXPECT_TRUE(bag->IsShowNoHave());
    EXPECT_EQ(Groups(), (std::vector<Group>{{Race(1), {51011}}, {Race(2), {1041, 1051}}}));
    ASSERT_TRUE(client.Click(std::string(kFilter) + "/ShowNoHave"));
    client.Frames(4);
    EXPECT_FALSE(bag->IsShowNoHave());
    EXPECT_EQ(Groups(), (std::vector<Group>{{Race(1), {51011}}, {Race(2), {1041}}}));
    // 收起 folds them again.
    ASSERT_TRUE(client.Click(std::string(kFilter) + "/CloseFilterBtn"));
    client.Frames(2);
    EXPECT_FALSE(bag->FilterOpen());
    EXPECT_FALSE(Testing::LobbyFixture::Shown(std::string(kFilter) + "/ShowNoHave"));
    EXPECT_TRUE(Testing::LobbyFixture::Shown(std::string(kFilter) + "/OpenFilterBtn"));

    // A card cell in the list's first column (where the deck list once lay over it).
    const auto tapCard = [&] {
        ASSERT_TRUE(client.Click(std::string(kGroups) + "/Item2/Cards/Item1"));
        client.Frames(12);
        EXPECT_TRUE(bag->IsOpenCardInfo());
        EXPECT_EQ(ViewModelManager::Instance().GetViewModel<CardInfoModel>()->ShowCardID(), 1041);
        ASSERT_NE(UI::UIRoot::FindWindow("Lobby.HomeCardInfoUI"), nullptr);
        ASSERT_TRUE(client.Click("#Lobby.HomeCardInfoUI/BtnClose"));
        client.Frames(12);
        EXPECT_EQ(UI::UIRoot::FindWindow("Lobby.HomeCardInfoUI"), nullptr);
    };
    tapCard();
    // A deck cell opens the deck: its cards take the deck list's place, the card list still
    // takes taps.
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/DeckList/Item2"));
    client.Frames(4);
    EXPECT_TRUE(bag->IsOpenDeckDetail());
    EXPECT_EQ(bag->CurrBookSelectDeckID(), 2);
    EXPECT_FALSE(client.Shown("#Lobby.CardBagUI/Body/DeckList"));
    EXPECT_TRUE(client.Shown("#Lobby.CardBagUI/Body/LibraryList/Item1"));
    tapCard();

    const std::string kingTab = RedPoint::RedPointPathDefine::HomeMain().Book.KingTab.ToString();
    ASSERT_EQ(kingTab, "HomeMain/Book/KingTab");
    RedPoint::RedPointManager::Instance().UpdateCount(kingTab, 2);
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/Tabs/KingTab"));
    client.Frames(4);
    EXPECT_TRUE(bag->KingListActive());
    EXPECT_EQ(RedPoint::RedPointManager::Instance().GetCount(kingTab), 0);
}

// The two king buttons, tapped by pointer: the king tab's info button opens the shown page's king,
// the opened deck's king button opens that deck's king.
TEST_F(CardBagCellsTest, TheKingButtonsOpenTheKingPanelByPointer) {
    Config::KingTemplateManager kings;
    kings.ProcessCSV("ID\tType\n201\t1\n202\t1\n");
    const auto kingShown = [&](const std::string& button) {
        UI::FixedUIManager::Instance()->ClearCurrentShow(HomeKingInfoUI::kWindowName);
        client.Frames(6);
        if (!client.Click(button)) return false;
        client.Frames(6);
        return client.Shown(std::string("#") + HomeKingInfoUI::kWindowName);
    };

    msg::CSRspBody decks;
    msg::Deck* d = decks.mutable_rspdecks()->add_decks();
    d->set_deckid(1);
    d->set_name("d1");
    d->set_king(202);
    client.Answer(msg::RSP_DECKS, decks);
    client.Frames(6);
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/DeckList/Item1"));
    client.Frames(4);
    ASSERT_EQ(bag->CurrBookSelectDeckID(), 1);
    ASSERT_EQ(bag->CurrDeckKingID(), 202);
    ASSERT_TRUE(client.Shown("#Lobby.CardBagUI/Body/DeckDetail/BtnDeckKing"));
    EXPECT_TRUE(kingShown("#Lobby.CardBagUI/Body/DeckDetail/BtnDeckKing"));

    UI::FixedUIManager::Instance()->ClearCurrentShow(HomeKingInfoUI::kWindowName);
    client.Frames(6);
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/Header/BtnBack"));  // back to the deck list
    client.Frames(4);
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/Tabs/KingTab"));
    client.Frames(4);
    // The king tab's pager tells the model its first page's king (nothing set by hand).
    ASSERT_EQ(bag->CurrPageKingID(), 201);
    EXPECT_TRUE(kingShown("#Lobby.CardBagUI/Body/KingList/BtnKingInfo"));
}

// The king tab's pager, from the template: a page per king of the king table, the shown one in
// the pager's view; a swipe to the left turns to the next king, a tap on the page opens the king
// it shows.
TEST_F(CardBagCellsTest, TheKingTabTurnsItsPagesBySwipeAndOpensTheShownKingByTap) {
    Config::KingTemplateManager kings;
    kings.ProcessCSV("ID\tType\n201\t1\n202\t1\n203\t1\n204\t1\n");
    constexpr const char* kPager = "#Lobby.CardBagUI/Body/KingList/Pager";
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/Tabs/KingTab"));
    client.Frames(8);
    ASSERT_TRUE(client.Shown(kPager));
    const auto centre = [](Platform::GameObject* go) {
        const auto c = go->rectTransform()->GetWorldCorners();
        return Platform::RectTransformUtility::WorldToScreenPoint(nullptr, (c[0] + c[2]) * 0.5f);
    };
    Platform::GameObject* pager = client.Find(kPager);
    const auto kingAt = [&](int i) {
        return client.Find(std::string(kPager) + "/Strip/King" + std::to_string(i));
    };
    ASSERT_NE(kingAt(3), nullptr);
    EXPECT_EQ(kingAt(4), nullptr);
    EXPECT_EQ(bag->Kinglist()->Count(), 4);
    EXPECT_EQ(bag->CurrPageKingID(), 201);
    EXPECT_LT(glm::distance(centre(kingAt(0)), centre(pager)), 1.0f);
    for (int i = 0; i < 4; ++i) {  // each page shows its king's figure
        auto* art = client.Find(std::string(kPager) + "/Strip/King" + std::to_string(i) + "/Art");
        ASSERT_NE(art, nullptr);
        EXPECT_NE(art->GetComponent<Platform::Image>()->sprite(), nullptr) << i;
    }

    const glm::vec2 middle = centre(pager);
    client.DragOnScreen(middle, middle + glm::vec2(-200.0f, 0.0f));
    client.Frames(6);
    EXPECT_EQ(bag->CurrPageKingID(), 202);
    EXPECT_LT(glm::distance(centre(kingAt(1)), centre(pager)), 1.0f);
    EXPECT_TRUE(client.Shown(std::string(kPager) + "/Prev"));  // neither first nor last
    EXPECT_TRUE(client.Shown(std::string(kPager) + "/Next"));
    EXPECT_TRUE(client.Shown(std::string(kPager) + "/NotOwned"));  // 202 is not owned

    UI::FixedUIManager::Instance()->ClearCurrentShow(HomeKingInfoUI::kWindowName);
    client.Frames(6);
    ASSERT_TRUE(client.Click(kPager));
    client.Frames(6);
    const std::string detail = std::string("#") + HomeKingInfoUI::kWindowName;
    EXPECT_TRUE(client.Shown(detail));
    EXPECT_EQ(bag->CurrPageKingID(), 202);  // a tap turns nothing
    // The detail shows that king's figure alone.
    EXPECT_TRUE(client.Shown(detail + "/Figures/King202"));
    EXPECT_FALSE(client.Shown(detail + "/Figures/King201"));
}

// Four race groups: the fourth lies below the list's view until the list is dragged up.
class CardBagScrollTest : public CardBagCellsTest {
  protected:
    std::string Table() const override {
        return std::string(kCards) +
               "1061\t106\t3\t1\t1\t1\t1\tcard_tide_scout_01\n"
               "1071\t107\t4\t1\t1\t1\t1\tcard_tide_scout_01\n";
    }
    std::vector<int32_t> Owned() const override { return {1041, 51011, 1061, 1071}; }
};

TEST_F(CardBagScrollTest, ACardBelowTheViewIsReachedByDraggingTheListUp) {
    ASSERT_EQ(Groups().size(), 4u);
    const std::string last = std::string(kGroups) + "/Item4/Cards/Item1";
    // Out of view the cell takes no tap (the list's mask clips it).
    ASSERT_TRUE(client.Click(last));
    client.Frames(6);
    EXPECT_FALSE(bag->IsOpenCardInfo());

    const auto middle = [](const std::string& path) {
        const auto c = Testing::LobbyFixture::Find(path)->rectTransform()->GetWorldCorners();
        return Platform::RectTransformUtility::WorldToScreenPoint(nullptr, (c[0] + c[2]) * 0.5f);
    };
    const glm::vec2 from = middle(std::string(kGroups) + "/Item2/Cards/Item1");
    Platform::InputDevice& pointer = Platform::InputDevice::Current();
    pointer.MoveMouse(from);
    client.Frames(1);
    pointer.PressMouse();
    client.Frames(1);
    for (int i = 1; i <= 8; ++i) {
        pointer.MoveMouse(from + glm::vec2(0.f, 100.f * float(i)));
        client.Frames(1);
    }
    pointer.ReleaseMouse();
    client.Frames(20);

    ASSERT_TRUE(client.Click(last));
    client.Frames(12);
    EXPECT_TRUE(bag->IsOpenCardInfo());
    EXPECT_EQ(ViewModelManager::Instance().GetViewModel<CardInfoModel>()->ShowCardID(), 1071);
}

// ---- the lobby card face ------------------------------------------------------------------------

class CardFaceTest : public CardBagCellsTest {
  protected:
    static constexpr const char* kNamedCards =
        "ID\tSeriesID\tRace\tClass\tLevel\tType\tQuality\tCost\tPower\tName\tArtResource\n"
        "1041\t104\t2\t1\t1\t1\t1\t1\t1\tcard_name_104\tcard_tide_scout_01\n"
        "1051\t105\t2\t2\t1\t1\t2\t2\t2\tcard_name_105\tcard_tide_mage_01\n"
        "51011\t5101\t1\t2\t1\t1\t1\t3\t2\tcard_name_101\tcard_ember_spark_01\n"
        "1042\t104\t2\t1\t2\t1\t1\t1\t2\tcard_name_104\tcard_tide_scout_02\n";
    std::string Table() const override { return kNamedCards; }
    static Battle::Presentation::CardPreviewUI* Face(const std::string& cell) {
        auto* card = Testing::LobbyFixture::Find(std::string(kGroups) + "/" + cell)
                         ->GetComponent<CreatUICard>();
        return card ? card->CardPre() : nullptr;
    }
    static Platform::Color FrameOf(Battle::Presentation::CardPreviewUI* face) {
        Platform::Transform* top = face->transform()->Find("Quality")->Find("Top");
        return top->gameObject()->GetComponent<Platform::Image>()->color();
    }
};

// Each cell shows the battle's face of its card: the art picture, its name from the language
// table, cost and power, and a frame in the colour of the card's quality.
TEST_F(CardFaceTest, ACardCellShowsTheCardsArtNameNumbersAndQualityFrame) {
    bag->SetIsShowNoHave(true);
    client.Frames(12);
    auto* scout = Face("Item2/Cards/Item1");
    auto* mage = Face("Item2/Cards/Item2");
    ASSERT_NE(scout, nullptr);
    ASSERT_NE(mage, nullptr);
    EXPECT_EQ(scout->roleName(), Config::GameUtility::GetLanguageByKey("card_name_104"));
    EXPECT_FALSE(scout->roleName().empty());
    ASSERT_NE(scout->roleImage(), nullptr);
    EXPECT_NE(scout->roleImage()->sprite(), nullptr) << "the card's art was not loaded";
    EXPECT_NE(mage->roleImage()->sprite(), scout->roleImage()->sprite());
    EXPECT_NE(scout->cost(), nullptr);
    EXPECT_NE(scout->power(), nullptr);
    EXPECT_NE(FrameOf(scout), FrameOf(mage)) << "quality 1 and 2 share a frame colour";
    // The name is a text of its own, not under the cost or power discs.
    auto* name = scout->transform()->Find("Name")->gameObject()->GetComponent<Platform::Text>();
    ASSERT_NE(name, nullptr);
    EXPECT_GE(name->fontSize(), 26);
}

// The tabs show which list is open: the tapped tab is highlighted, the other not.
TEST_F(CardFaceTest, TheTappedTabIsHighlighted) {
    const auto lit = [](const char* tab) {
        auto* go = Testing::LobbyFixture::Find(std::string("#Lobby.CardBagUI/Body/Tabs/") + tab +
                                               "/Selected");
        auto* tint = go ? go->GetComponent<Platform::GraphicTint>() : nullptr;
        return tint && tint->alpha() > 0.5f;
    };
    EXPECT_TRUE(lit("CardTab"));
    EXPECT_FALSE(lit("KingTab"));
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/Tabs/KingTab"));
    client.Frames(4);
    EXPECT_TRUE(lit("KingTab"));
    EXPECT_FALSE(lit("CardTab"));
    ASSERT_TRUE(client.Click("#Lobby.CardBagUI/Body/Tabs/CardTab"));
    client.Frames(4);
    EXPECT_TRUE(lit("CardTab"));
    EXPECT_FALSE(lit("KingTab"));
}

// The detail shows the tapped card's face; the level-up button is pressable only when the cost is
// covered, and the server's answer shows the next level's card and its stars at once.
TEST_F(CardFaceTest, AnUpgradeByPointerShowsTheNextLevelsCardAndStars) {
    Config::CardLevelManager levels;
    levels.ProcessCSV(
        "ID\tLevel\tConsumeCardLevel\tConsumeCardCount\tConsume_1_ItemID\tConsume_1_ItemCount"
        "\tDesc\n1\t1\t1\t2\t9902\t200\tlv_1\n");
    Config::ItemTemplateManager items;
    items.ProcessCSV("ID\tType1\tType2\n9902\t99\t0\n104011\t1\t1041\n");
    client.Answer(msg::RSP_SYNC_CARDS, Testing::CardsBody({{1041, 3}, {51011, 1}}));
    client.Answer(msg::RSP_SYNC_ITEMS, Testing::ItemsBody({{9902, 500}}));
    bag->ItemFromS2CItem();
    client.Frames(12);

    constexpr const char* kInfo = "#Lobby.HomeCardInfoUI";
    const auto shownCard = [&] {
        auto* face = Testing::LobbyFixture::Find(std::string(kInfo) + "/CardFace");
        auto* card = face ? face->GetComponent<CreatUICard>() : nullptr;
        return card && card->CardPre() ? card->CardObjID : 0;
    };
    const auto stars = [&](const char* row) {
        int shown = 0;
        if (auto* go = Testing::LobbyFixture::Find(std::string(kInfo) + "/FuncPop/LvUp/" + row))
            for (Platform::Transform* t : go->transform()->children())
                shown += t->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    };
    const auto levelUp = [&] {
        return Testing::LobbyFixture::Find(std::string(kInfo) + "/FuncPop/LvUp/BtnLevelUp")
            ->GetComponent<Platform::Button>();
    };
    ASSERT_TRUE(client.Click(std::string(kGroups) + "/Item2/Cards/Item1"));
    client.Frames(12);
    EXPECT_EQ(shownCard(), 1041);
    ASSERT_TRUE(client.Click(std::string(kInfo) + "/BtnFunc"));
    client.Frames(6);
    EXPECT_EQ(stars("NowStars"), 1);
    EXPECT_EQ(stars("NextStars"), 2);
    ASSERT_TRUE(levelUp()->interactable());
    ASSERT_TRUE(client.Click(std::string(kInfo) + "/FuncPop/LvUp/BtnLevelUp"));
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_UPGRADE_CARD, 1));

    client.Answer(msg::RSP_UPDATE_CARDS, Testing::CardsBody({{1041, 1}, {1042, 1}}));
    client.Answer(msg::RSP_UPGRADE_CARD);
    client.Frames(12);
    EXPECT_EQ(shownCard(), 1042);
    EXPECT_EQ(stars("NowStars"), 2);
    EXPECT_EQ(stars("NextStars"), 0);  // the top level: nothing further
    EXPECT_FALSE(levelUp()->interactable());
}

}  // namespace
}  // namespace Lobby
