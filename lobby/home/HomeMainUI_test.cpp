// The home screen in the client's own lobby scene, over small tables: the header at entry and
// after pushes, the lock states of the nine button groups, the check-in request of each scene
// load, the lobby deck and its picker, the match request and the wait popup, the daily box
// widget, the back key.
#include "lobby/home/HomeMainUI.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/player/ItemDataManager.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/activities/AllActsModel.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/core/HomeReceivers.h"
#include "lobby/home/MatchWaitUI.h"
#include "platform/input/InputDevice.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Image.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using ::Testing::LobbyFixture;

constexpr const char* kUI = "HomeCanvas/HomeMainUI";

struct RecordingSdk : Game::SDKInterface {
    int exits = 0;
    void Exit(const std::vector<std::string>&) override { ++exits; }
};

class HomeMainUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        language.ProcessCSV(
            "ID\tKey\tText\n1\trank_a\t青铜\n2\trank_b\t白银\n3\tseason_1\tS1\n"
            "4\tsys_deck_1\t卡组{0}\n");
        levels.ProcessCSV("ID\tLevel\tLevelExp\n1\t3\t100\n2\t8\t400\n");
        ranks.ProcessCSV(
            "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\tIcon\n"
            "1\t1\t0\t300\trank_a\tIII\ti\n2\t2\t300\t600\trank_b\tII\ti\n");
        seasons.ProcessCSV("ID\tName\n1\tseason_1\n");
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tIcon\n1\t99\t9901\tn\tgem\n2\t99\t9902\tn\tgold\n");
        unlocks.ProcessCSV(
            "ID\tFunctionID\tUnlockType\tUnlockPara\tUnlockLevel\tLockType\tCommonTipID\n"
            "1\t20301\t1\t2\t2\t2\t0\n2\t20302\t0\t0\t0\t2\t0\n3\t20803\t1\t8\t8\t2\t0\n"
            "4\t20901\t0\t0\t0\t1\t10004\n5\t20901\t1\t5\t5\t2\t0\n");
        boxes.ProcessCSV("ID\tNeedItemID\tNeedItemCount\tAwardBoxIcon\n1\t9905\t20\tb\n");
        auto sdk = std::make_unique<RecordingSdk>();
        this->sdk = sdk.get();
        Game::SDKManager::SetInstance(std::move(sdk));
    }
    void TearDown() override { Game::SDKManager::SetInstance(nullptr); }
    bool Enter(::Testing::CannedPlayer player = {}) {
        return lobby->Login(player) && lobby->EnterHome() && HomeMainUI::Current();
    }
    // The player's diamonds (item 1) and gold (item 2), as the item list brings them.
    void Own(int32_t diamonds, int32_t gold) {
        msg::Items owned;
        for (auto [id, count] : {std::pair{1, diamonds}, {2, gold}}) {
            auto* item = owned.add_items();
            item->set_id(id);
            item->set_count(count);
        }
        lobby->data->itemDataManager().ParseItems(owned, false);
    }
    static std::string At(const std::string& path) { return std::string(kUI) + "/" + path; }
    void Decks(std::vector<std::pair<int64_t, std::string>> decks) {
        msg::CSRspBody body;
        for (auto& [id, name] : decks) {
            auto* d = body.mutable_rspdecks()->add_decks();
            d->set_deckid(id);
            d->set_name(name);
        }
        lobby->Answer(msg::RSP_DECKS, body);
    }

    // Made anew for each case of a table (two engines never live at once).
    std::optional<LobbyFixture> lobby{std::in_place};
    RecordingSdk* sdk = nullptr;
    Config::ZhCNLanguageTemplate language;
    Config::RoleLevelTemplateManager levels;
    Config::RankTemplateManager ranks;
    Config::SeasonTemplateManager seasons;
    Config::ItemTemplateManager items;
    Config::FunctionUnlockManager unlocks;
    Config::ActivityDailyBoxManager boxes;
};

TEST_F(HomeMainUITest, TheHeaderShowsThePlayerAndFollowsThePushes) {
    ASSERT_TRUE(Enter());
    EXPECT_EQ(LobbyFixture::Text(At("Header/role_Text")), "Tester");
    EXPECT_EQ(LobbyFixture::Text(At("Header/LevelBadge/PlayerLv")), "3");
    HomeMainUI* ui = HomeMainUI::Current();
    // 40 of 100: z = 0.4 x -360 + 200.
    EXPECT_NEAR(ui->ExpLight->localEulerAngles().z, 56.0f, 0.01f);
    EXPECT_FLOAT_EQ(ui->SliExp->value(), 0.4f);
    EXPECT_EQ(LobbyFixture::Text(At("RankPanel/RankName")), "青铜");
    EXPECT_EQ(LobbyFixture::Text(At("RankPanel/RankScore")), "120");
    EXPECT_EQ(LobbyFixture::Text(At("SeasonPanel/SeasonId")), "1");
    EXPECT_EQ(LobbyFixture::Text(At("SeasonPanel/SeasonName")), "S1");

    // The item sync reaches the currency bar through its event.
    Own(20, 100);
    EXPECT_EQ(LobbyFixture::Text(At("Header/Diamond/DiamondText")), "20");
    EXPECT_EQ(LobbyFixture::Text(At("Header/Money/MoneyText")), "100");

    // An MMR push into the next tier: its texts change; a push within the tier keeps them.
    msg::CSRspBody mmr;
    mmr.mutable_rspmmr()->set_mmr(450);
    lobby->Answer(msg::RSP_SYNC_MMR, mmr);
    EXPECT_EQ(LobbyFixture::Text(At("RankPanel/RankName")), "白银");
    EXPECT_EQ(LobbyFixture::Text(At("RankPanel/RankScore")), "450");
    mmr.mutable_rspmmr()->set_mmr(500);
    lobby->Answer(msg::RSP_SYNC_MMR, mmr);
    EXPECT_EQ(LobbyFixture::Text(At("RankPanel/RankScore")), "450");
}

// The items come with the login, before the lobby knows the currency rows: the bar still shows
// what the player owns, and the rename popup starts from the nickname.
TEST_F(HomeMainUITest, TheCurrencyBarAndTheRenameFieldStartFromThePlayerRecord) {
    ASSERT_TRUE(lobby->Login());
    Own(100, 1000);
    ASSERT_TRUE(lobby->EnterHome());
    ASSERT_NE(HomeMainUI::Current(), nullptr);
    EXPECT_EQ(LobbyFixture::Text(At("Header/Diamond/DiamondText")), "100");
    EXPECT_EQ(LobbyFixture::Text(At("Header/Money/MoneyText")), "1000");
    EXPECT_EQ(LobbyFixture::Bound<std::string>("Lobby.RoleNameEditModel", "NameChange"), "Tester");
}

TEST_F(HomeMainUITest, TheNineGroupsFollowTheirLockStates) {
    struct Case {
        int32_t level;
        const char* shop[3];  // button, lock mark, open mark: "1" shown, "0" hidden
        bool task, cardOpen;
    };
    for (const Case c :
         {Case{1, {"1", "1", "0"}, false, false}, Case{8, {"1", "0", "1"}, true, true}}) {
        SCOPED_TRACE(c.level);
        lobby.reset();
        lobby.emplace();
        LobbyFixture& fresh = *lobby;
        ::Testing::CannedPlayer player;
        player.level = c.level;
        player.userId = "u" + std::to_string(c.level);  // its own stored function record
        ASSERT_TRUE(fresh.Login(player));
        ASSERT_TRUE(fresh.EnterHome());
        const std::string shop = At("ShopGroup/");
        EXPECT_EQ(LobbyFixture::Shown(shop + "Shop"), c.shop[0][0] == '1');
        EXPECT_EQ(LobbyFixture::Shown(shop + "ShopLock"), c.shop[1][0] == '1');
        EXPECT_EQ(LobbyFixture::Shown(shop + "ShopOpen"), c.shop[2][0] == '1');
        EXPECT_EQ(LobbyFixture::Shown(At("TaskGroup/Task")), c.task);
        EXPECT_EQ(LobbyFixture::Shown(At("CardOpenGroup/CardOpen")), c.cardOpen);
        EXPECT_TRUE(LobbyFixture::Shown(At("CollectionGroup/Collection")));
        EXPECT_FALSE(LobbyFixture::Shown(At("MailGroup/Mail")));  // no row: hidden
        EXPECT_FALSE(LobbyFixture::Shown(At("MailGroup/MailLock")));
    }
}

TEST_F(HomeMainUITest, EachSceneLoadAsksForTheCheckInOnce) {
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(lobby->Settle());
    EXPECT_EQ(lobby->server.requestCount(msg::REQ_CHECK_IN_DATA), 1u);
    ASSERT_TRUE(lobby->Enter(Game::StateType::BATTLE));
    ASSERT_TRUE(lobby->EnterHome());
    ASSERT_TRUE(lobby->Settle());
    EXPECT_EQ(lobby->server.requestCount(msg::REQ_CHECK_IN_DATA), 2u);
}

TEST_F(HomeMainUITest, ThePickerBuildsOnceAndStoresThePickAsAFloat) {
    ASSERT_TRUE(Enter());
    auto bag = Framework::Core::ViewModelManager::Instance().GetViewModel<CardBagModel>();
    EXPECT_EQ(bag->CurrHomeDeckID, 1);  // nothing stored: deck 1
    Decks({{1, "first"}, {6, "sixth"}});
    EXPECT_EQ(LobbyFixture::Text(At("DeckPanel/deckName_Text")), "first");
    EXPECT_TRUE(LobbyFixture::Shown(At("DeckPanel/CurrDeck_Error")));  // not full

    HomeMainUI* ui = HomeMainUI::Current();
    ASSERT_TRUE(lobby->Click(At("DeckPanel/DeckSelectBtn")));
    ui->OpenDeckSelect();  // already open: nothing more
    ASSERT_EQ(ui->deckItems().size(), 2u);
    EXPECT_EQ(ui->DecksContent->childCount(), 2);
    // Each item shows its own deck (the items once wrote the hidden template's name and mark,
    // so every item read "卡组").
    for (size_t i = 0; i < 2; ++i) {
        HomeCreatDeckList* item = ui->deckItems()[i].get();
        Platform::Transform* name = item->transform()->Find("DeckText");
        Platform::Transform* mark = item->transform()->Find("Full_Error");
        ASSERT_TRUE(name && mark);
        EXPECT_EQ(name->gameObject()->GetComponent<Platform::Text>()->text(),
                  i == 0 ? "first" : "sixth");
        EXPECT_TRUE(mark->gameObject()->activeInHierarchy());
    }

    ui->deckItems()[1]->button()->onClick.Invoke();
    EXPECT_EQ(Platform::PlayerPrefs::GetFloat("ZEMB_CurrSelectDeck_10001", 0), 6.0f);
    EXPECT_EQ(LobbyFixture::Text(At("DeckPanel/deckName_Text")), "sixth");
    EXPECT_FALSE(LobbyFixture::Shown(At("DeckSelect")));
    EXPECT_TRUE(ui->deckItems().empty());
    EXPECT_EQ(ui->DecksContent->childCount(), 0);  // every item back in the pool

    // The Battle button sends the lobby deck.
    ASSERT_TRUE(lobby->Click(At("MatchBtn")));
    ASSERT_TRUE(lobby->WaitForRequests(msg::REQ_MATCH, 1));
    EXPECT_EQ(lobby->Bodies(msg::REQ_MATCH)[0].reqmatch().deckid(), 6);
}

// On a small screen the canvas scales its tree: the picker's cells must still be the template's
// size within it (a cell carried through the scene's top picked up the canvas scale twice).
// Each deck of the picker shows its king (picture and name) and its card count, and the home
// deck is marked (the cells showed a blank square and the name only).
TEST_F(HomeMainUITest, ThePickerShowsEachDecksKingAndCountAndMarksTheHomeDeck) {
    Config::KingTemplateManager kings;
    kings.ProcessCSV("ID\tType\tName\tArtResource\n201\t1\tking_a\tking_art_a\n");
    language.ProcessCSV("ID\tKey\tText\n1\tking_a\t炉火少女\n");
    ASSERT_TRUE(Enter());
    msg::CSRspBody body;
    for (int64_t id : {1, 6}) {
        auto* d = body.mutable_rspdecks()->add_decks();
        d->set_deckid(id);
        d->set_name("deck" + std::to_string(id));
        if (id == 1) d->set_king(201);
    }
    lobby->Answer(msg::RSP_DECKS, body);
    ASSERT_TRUE(lobby->Click(At("DeckPanel/DeckSelectBtn")));
    HomeMainUI* ui = HomeMainUI::Current();
    ASSERT_EQ(ui->deckItems().size(), 2u);
    const auto child = [](HomeCreatDeckList* item, const char* name) {
        Platform::Transform* t = item->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    };
    struct Want {
        const char* info;
        const char* art;
        bool current;
    };
    const Want want[] = {{"炉火少女  0/12", "Art/Kings/king_art_a", true},
                         {"未选君主  0/12", "", false}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        HomeCreatDeckList* item = ui->deckItems()[i].get();
        Platform::GameObject* info = child(item, "DeckInfo");
        Platform::GameObject* mark = child(item, "Current");
        Platform::GameObject* art = child(item, "DeckImage");
        ASSERT_TRUE(info && mark && art);
        EXPECT_EQ(info->GetComponent<Platform::Text>()->text(), want[i].info);
        EXPECT_EQ(mark->activeInHierarchy(), want[i].current);
        EXPECT_EQ(art->GetComponent<Framework::UI::ImageReplace>()->SpriteName(), want[i].art);
        const Platform::Color tint = art->GetComponent<Platform::Image>()->color();
        EXPECT_EQ(tint.r + tint.g + tint.b < 2.0f, !*want[i].art) << "no king: no white block";
    }
    ui->CloseDeckSelect();
}

TEST_F(HomeMainUITest, ThePickersCellsKeepTheTemplatesSizeOnAScaledCanvas) {
    Platform::Screen::SetResolution(540, 960);
    struct ScreenBack {
        ~ScreenBack() { Platform::Screen::SetResolution(1080, 1920); }
    } back;
    ASSERT_TRUE(Enter());
    Decks({{1, "first"}, {2, "second"}});
    HomeMainUI* ui = HomeMainUI::Current();
    for (int round = 0; round < 2; ++round) {  // fresh cells, then cells back from the pool
        SCOPED_TRACE(round);
        ASSERT_TRUE(lobby->Click(At("DeckPanel/DeckSelectBtn")));
        lobby->Frames(2);
        ASSERT_EQ(ui->deckItems().size(), 2u);
        const glm::vec3 content = ui->DecksContent->lossyScale();
        ASSERT_LT(content.x, 0.9f);  // the canvas does scale
        for (const auto& item : ui->deckItems()) {
            Platform::RectTransform* rect = item->gameObject()->rectTransform();
            EXPECT_EQ(item->transform()->localScale(), glm::vec3(1.0f));
            EXPECT_EQ(rect->sizeDelta(),
                      ui->DeckItemTemplate->gameObject()->rectTransform()->sizeDelta());
            // The text in design pixels: its size times its scale within the canvas.
            const float design = static_cast<float>(item->DeckText->fontSize()) *
                                 item->DeckText->transform()->lossyScale().y / content.y;
            EXPECT_GE(design, 26.0f);
        }
        ui->CloseDeckSelect();
    }
}

TEST_F(HomeMainUITest, TheWaitPopupOffersCancelAboveMmrOneAndClosesOnAnAcceptedCancel) {
    struct Case {
        int32_t mmr;
        bool cancel;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.mmr);
        lobby.reset();
        lobby.emplace();
        LobbyFixture& fresh = *lobby;
        ::Testing::CannedPlayer player;
        player.mmr = c.mmr;
        ASSERT_TRUE(fresh.Login(player));
        ASSERT_TRUE(fresh.EnterHome());
        fresh.Answer(msg::RSP_MATCH, LobbyFixture::WithCode(msg::MATCH_DECK));
        fresh.Frames(10);
        EXPECT_FALSE(LobbyFixture::PopupShown(MatchWaitUI::kWindowName));
        fresh.Answer(msg::RSP_MATCH);
        ASSERT_TRUE(
            fresh.h.TickUntil([] { return LobbyFixture::PopupShown(MatchWaitUI::kWindowName); }));
        fresh.Frames(5);
        auto* popup = UI::PopupUIManager::Instance()->GetUI<MatchWaitUI>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ClearMatchBtn->activeSelf(), c.cancel);
        if (!c.cancel) continue;
        popup->ClearMatchBtn->GetComponent<Platform::Button>()->onClick.Invoke();
        popup->ClearMatchBtn->GetComponent<Platform::Button>()->onClick.Invoke();
        ASSERT_TRUE(fresh.WaitForRequests(msg::REQ_MATCH_CANCEL, 2));
        fresh.Answer(msg::RSP_MATCH_CANCEL, LobbyFixture::WithCode(1));  // refused: stays
        fresh.Frames(10);
        EXPECT_TRUE(LobbyFixture::PopupShown(MatchWaitUI::kWindowName));
        fresh.Answer(msg::RSP_MATCH_CANCEL);
        fresh.Frames(20);
        EXPECT_FALSE(LobbyFixture::PopupShown(MatchWaitUI::kWindowName));
        // The battle closes it by its window name.
        fresh.Answer(msg::RSP_MATCH);
        ASSERT_TRUE(
            fresh.h.TickUntil([] { return LobbyFixture::PopupShown(MatchWaitUI::kWindowName); }));
        UI::PopupUIManager::Instance()->CloseType(MatchWaitUI::kWindowName);
        fresh.Frames(20);
        EXPECT_FALSE(LobbyFixture::PopupShown(MatchWaitUI::kWindowName));
    }
}

TEST_F(HomeMainUITest, AMatchFoundLeavesThePopupOpenUntilTheBattleClosesIt) {
    ASSERT_TRUE(Enter());
    lobby->Answer(msg::RSP_MATCH);
    ASSERT_TRUE(
        lobby->h.TickUntil([] { return LobbyFixture::PopupShown(MatchWaitUI::kWindowName); }));
    lobby->Answer(msg::RSP_MATCH_SUCCESS);
    EXPECT_TRUE(LobbyFixture::PopupShown(MatchWaitUI::kWindowName));  // not closed by the lobby
    ASSERT_TRUE(lobby->h.TickUntil(
        [&] { return lobby->h.root->currentStateType() == Game::StateType::BATTLE; }));
    // The battle state here shows no loading popup: nothing covers the change yet, so it stays.
    lobby->Frames(20);
    EXPECT_TRUE(LobbyFixture::PopupShown(MatchWaitUI::kWindowName));
    // The battle closes it by window name once its loading popup shows.
    UI::PopupUIManager::Instance()->CloseType(MatchWaitUI::kWindowName);
    lobby->Frames(20);
    EXPECT_FALSE(LobbyFixture::PopupShown(MatchWaitUI::kWindowName));
}

TEST_F(HomeMainUITest, TheDailyBoxShowsItsCountsAndMarks) {
    ASSERT_TRUE(Enter());
    auto acts = Framework::Core::ViewModelManager::Instance().GetViewModel<AllActsModel>();
    msg::ActBoxInfo info;
    (*info.mutable_items())[9905] = 25;  // above the need
    acts->SetBoxInfo(info);
    HomeMainUI* ui = HomeMainUI::Current();
    EXPECT_EQ(LobbyFixture::Text(At("DailyBoxPanel/BoxCount")), "20");
    EXPECT_EQ(LobbyFixture::Text(At("DailyBoxPanel/BoxNeed")), "20");
    EXPECT_FLOAT_EQ(ui->BoxSlider->value(), 1.0f);  // the slider clamps 1.25 itself
    EXPECT_TRUE(LobbyFixture::Shown(At("DailyBoxPanel/BoxCanGet")));
    EXPECT_FALSE(LobbyFixture::Shown(At("DailyBoxPanel/BoxGot")));
    info.add_recv(1);
    acts->SetBoxInfo(info);
    EXPECT_TRUE(LobbyFixture::Shown(At("DailyBoxPanel/BoxGot")));
    EXPECT_FALSE(LobbyFixture::Shown(At("DailyBoxPanel/BoxCanGet")));
}

TEST_F(HomeMainUITest, TheBackKeyAsksTheSdkToExitOnlyWhileTheScreenIsShown) {
    ASSERT_TRUE(Enter());
    Platform::InputDevice::Current().PressKey(Platform::KeyCode::Escape);
    lobby->Frames(1);
    Platform::InputDevice::Current().ReleaseKey(Platform::KeyCode::Escape);
    lobby->Frames(1);
    EXPECT_EQ(sdk->exits, 1);
    HomeMainUI::Current()->gameObject()->SetActive(false);  // another screen hides it
    Platform::InputDevice::Current().PressKey(Platform::KeyCode::Escape);
    lobby->Frames(2);
    EXPECT_EQ(sdk->exits, 1);
}

}  // namespace
}  // namespace Lobby

namespace Lobby {
namespace {

TEST(HomePreloadTest, ThirtyBagCardsLoadSixteenViewsUnderThePreCardParentAndAnEmptyBagNone) {
    for (const int count : {30, 0}) {
        SCOPED_TRACE(count);
        LobbyFixture lobby;
        Config::CardTemplateManager cards;
        std::string csv = "ID\tSeriesID\tType\tLevel\tArtResource\n";
        for (int id = 1; id <= count; ++id)
            csv += std::to_string(id) + "\t" + std::to_string(id) + "\t1\t1\tc_" +
                   std::to_string(id) + "\n";
        cards.ProcessCSV(csv);
        int loads = 0;
        HomeManager::SetNodeLoader(
            [&](int32_t, std::function<void(Platform::GameObject*)> give) -> Platform::Routine {
                ++loads;
                give(Platform::GameObject::Create("card"));
                co_return;
            });
        ASSERT_TRUE(lobby.Login());
        ASSERT_TRUE(lobby.EnterHome());
        Framework::Core::ViewModelManager::Instance()
            .GetViewModel<CardBagModel>()
            ->ItemFromS2CItem();
        EXPECT_EQ(HomeReceivers::get().CardBagCardIds().size(), size_t(count));
        HomeManager* manager = HomeState::instance()->homeManager();
        ASSERT_NE(manager, nullptr);
        manager->CreatPreCard();
        lobby.Frames(40);
        EXPECT_EQ(loads, count ? 16 : 0);
        ASSERT_TRUE(manager->PreCardParent);
        EXPECT_EQ(manager->PreCardParent->childCount(), count ? 16 : 0);
        HomeManager::SetNodeLoader(nullptr);
    }
}

}  // namespace
}  // namespace Lobby
