// The lobby's card panel in the client: its template opened as a fixed window with a pooled
// detail card from the content, the sorting order above the panel, the tilt, the skill texts,
// linked cards, the window button by opener, the reward popup's card path; the king panel
// without a view.
#include <gtest/gtest.h>

#include "lobby/redpoint/RedPointBinding.h"
#include "lobby/redpoint/RedPointManager.h"

#include "battle/presentation/views/CardPreviewLobby.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "data/player/GameEvents.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/SkillTemplateManager.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/CardInfoView.h"
#include "lobby/cards/CardPanelsInstall.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/cards/KingInfoPanels.h"
#include "lobby/cards/KingPanel_testutil.h"
#include "lobby/dialogs/RewardPopup.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/events/PointerEventData.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SingleModeUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "shell/utility/GameUtility.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Battle::Presentation::CardInfoUI;
using Framework::Core::EventManager;
using Framework::Core::ViewModelManager;

// Each test runs against a logged-in client in the home scene, with small tables written by hand.
class CardPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 1041 tilts (a sprite plane), 1011 does not; 1141 links to 1151; 5003 is a reward card.
        cards.ProcessCSV(
            "ID\tSeriesID\tLevel\tType\tQuality\tSkillID_1\tSkillID_2\tName\tArtResource\n"
            "1041\t104\t1\t1\t1\t0\t5002\tn_a\tcard_tide_scout_01\n"
            "1011\t101\t1\t1\t1\t5001\t5002\tn_b\tcard_ember_spark_01\n"
            "1141\t114\t1\t1151\t4\t5001\t0\tn_c\tcard_grove_twin_01\n"
            "1151\t115\t1\t2\t4\t0\t0\tn_d\tcard_grove_twin_spirit\n"
            "5003\t503\t1\t1\t2\t0\t0\tn_e\tcard_tide_mage_01\n");
        // Descriptions are language keys: skill 5002 leads to skill_b and so to "[B]". The short
        // bracketed texts make the order of joined skills easy to read.
        skills.ProcessCSV("ID\tDesc\n5001\tskill_a\n5002\tskill_b\n");
        language.ProcessCSV("ID\tKey\tText\n1\tskill_a\t[A]\n2\tskill_b\t[B]\n");
        // Item 5003 names card 5003 in Type2, which lets the reward test hand out a card next to
        // plain gold.
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tQuality\n1\t99\t9902\tn_gold\t4\n2\t99\t9901\tn_gem\t5\n"
            "5003\t1\t5003\tn_card\t2\n");
        // King 201 has no first skill and art for which no view arrives; king 202 has both skills
        // and a view.
        kings.ProcessCSV(
            "ID\tType\tSkillID_1\tSkillID_2\tArtResource\n201\t1\t0\t5002\tk_none\n"
            "202\t1\t5001\t5002\tking_arsa_ember\n");
        // The tables above are filled before this, so the rows exist for whatever login and home
        // read. A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
        // The tilt lives for the process: a panel an earlier test left open may have started it.
        UtilitySet::GameUtility::RotateDisable();
        model = ViewModelManager::Instance().GetViewModel<CardInfoModel>();
    }
    void TearDown() override {
        // This flag and the tilt are static state that outlives the fixture, so they are put back
        // even when a test stops halfway.
        HomeCardInfoUI::s_IsCheckWindow = 0;
        UtilitySet::GameUtility::RotateDisable();
    }

    // Points into the table and is null for an id without a row.
    const Config::CardConfig* Row(int32_t id) const { return cards.dataIdMap().Find(id); }
    // Opens the panel as the card bag does (or with `mode` as another opener) and lets the card
    // view arrive.
    HomeCardInfoUI* Open(int32_t id, CardInfoFrom from = CardInfoFrom::Book) {
        // The card and its opener go into the model before the window is shown, so the panel can
        // read them as it opens.
        model->SetShowCardID(id);
        model->cardInfoFrom = from;
        UI::FixedUIManager::Instance()->AddCurrentShow(HomeCardInfoUI::kWindowName,
                                                       CardInfoUI::Parameter{Row(id)});
        // The window and its card view come in over several frames, so the panel is looked up
        // after them.
        client.Frames(12);
        return Panel();
    }
    static HomeCardInfoUI* Panel() {
        // Null both when no such window exists and when it is of another class.
        return dynamic_cast<HomeCardInfoUI*>(UI::UIRoot::FindWindow(HomeCardInfoUI::kWindowName));
    }
    static bool PanelShown() {
        HomeCardInfoUI* panel = Panel();
        // Finding the window is not enough: a closed panel can still exist, and the tests go on
        // reading it after the close.
        return panel && panel->gameObject()->activeInHierarchy();
    }
    static CardInfoView* View(HomeCardInfoUI* panel) {
        return dynamic_cast<CardInfoView*>(panel->viewController());
    }
    static int32_t ShownCard(HomeCardInfoUI* panel) {
        // Zero stands for no panel or no card; no row in the tables uses it as an id.
        return panel && panel->cardConfig() ? panel->cardConfig()->ID : 0;
    }

    // The tables are declared before the client, so they are destroyed after it and their rows
    // outlast the panels that point at them.
    Config::CardTemplateManager cards;
    Config::SkillTemplateManager skills;
    Config::ZhCNLanguageTemplate language;
    Config::ItemTemplateManager items;
    Config::KingTemplateManager kings;
    Testing::LobbyFixture client{Testing::LobbyFixture::BareHomeScene};
    std::shared_ptr<CardInfoModel> model;
};

TEST_F(CardPanelTest, TheDetailCardSitsAboveThePanelTiltsWithinTenDegreesAndShowsItsSkills) {
    HomeCardInfoUI* panel = Open(1041);
    ASSERT_NE(panel, nullptr);
    auto* card = panel->attachCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(panel->isRotate());
    const auto* canvas = panel->GetComponent<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const auto* group = card->GetComponent<Platform::SortingGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(panel->mUIPanel.get(), nullptr);
    // One step above the panel's canvas puts the card in front of the panel's own graphics. A king
    // view takes the canvas order itself, as a later test checks.
    EXPECT_EQ(group->sortingOrder(), canvas->sortingOrder() + 1);
    EXPECT_EQ(card->gameObject()->layer(), panel->gameObject()->layer());
    // Skill 1 is 0: only skill 2's text.
    EXPECT_EQ(panel->uiSkillDesc->text(), "[B]");

    Platform::PointerEventData drag;
    // A hundred units of drag make one degree. The vertical 200 turns the card 2 degrees about x,
    // and the horizontal 300 turns it -3 about y, with the sign reversed.
    drag.delta = {300.0f, 200.0f};
    panel->OnDrag(drag);
    glm::vec3 e = card->transform()->localEulerAngles();
    // Euler angles may come back as 357 for -3, so they are brought to a signed value before the
    // comparison.
    EXPECT_NEAR(UtilitySet::GameUtility::ConvertAngle(e.x), 2.0f, 1e-3f);
    EXPECT_NEAR(UtilitySet::GameUtility::ConvertAngle(e.y), -3.0f, 1e-3f);
    // At the same rate this would be 50 degrees on both axes, so both must stop at the limit of
    // 10.
    drag.delta = {-5000.0f, 5000.0f};
    panel->OnDrag(drag);
    e = card->transform()->localEulerAngles();
    EXPECT_NEAR(UtilitySet::GameUtility::ConvertAngle(e.x), 10.0f, 1e-3f);
    EXPECT_NEAR(UtilitySet::GameUtility::ConvertAngle(e.y), 10.0f, 1e-3f);

    // Closing takes some frames. Afterwards the panel object can still be read, but it has let go
    // of its card and the tilt has ended.
    View(panel)->OnCloseBtn_Click({});
    client.Frames(12);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(panel->attachCard(), nullptr);
    EXPECT_FALSE(UtilitySet::GameUtility::RotateIsInit());
}

TEST_F(CardPanelTest, ACardWithoutASpritePlaneDoesNotTilt) {
    HomeCardInfoUI* panel = Open(1011);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->attachCard(), nullptr);
    EXPECT_FALSE(panel->isRotate());
    EXPECT_FALSE(UtilitySet::GameUtility::RotateIsInit());
    // A copy taken before the drag. The later comparison is exact because nothing may write to the
    // rotation.
    const glm::vec3 before = panel->attachCard()->transform()->localEulerAngles();
    Platform::PointerEventData drag;
    drag.delta = {300.0f, 200.0f};
    panel->OnDrag(drag);
    EXPECT_EQ(panel->attachCard()->transform()->localEulerAngles(), before);
    // Both skills are set on this card, so their texts are joined in column order with nothing
    // between them.
    EXPECT_EQ(panel->uiSkillDesc->text(), "[A][B]");
}

TEST_F(CardPanelTest, BackSwitchesToTheLinkedCardsParentThenCloses) {
    HomeCardInfoUI* panel = Open(1141);
    ASSERT_NE(panel, nullptr);
    CardInfoView* view = View(panel);
    ASSERT_NE(view, nullptr);
    // The row of 1141 holds 1151 in its Type column, which is the link followed here. The same
    // panel changes its card, so the pointers taken above stay in use.
    view->OnHyperlinkText_Click({});
    client.Frames(12);
    EXPECT_EQ(ShownCard(panel), 1151);
    EXPECT_TRUE(panel->GetIsDependCard());
    // The sheet closes first.
    model->SetIsShowCardFuncPop(true);
    // Back undoes one layer per press: first the open sheet, then the linked card, then the panel.
    // No frame runs before the next two checks, so the sheet must close within the click and leave
    // card 1151 showing.
    view->OnBackBtn_Click({});
    EXPECT_FALSE(model->IsShowCardFuncPop());
    EXPECT_EQ(ShownCard(panel), 1151);
    view->OnBackBtn_Click({});
    client.Frames(12);
    EXPECT_EQ(ShownCard(panel), 1141);
    EXPECT_FALSE(panel->GetIsDependCard());
    EXPECT_TRUE(PanelShown());
    // Card 1141 was opened directly and has no parent to return to, so this press closes the
    // panel.
    view->OnBackBtn_Click({});
    client.Frames(12);
    EXPECT_FALSE(PanelShown());
}

TEST_F(CardPanelTest, TheFunctionSheetsTabsSwitchBetweenTheCardsLevelAndItsUpgrade) {
    HomeCardInfoUI* panel = Open(1041);
    ASSERT_NE(panel, nullptr);
    // Path prefix shared by the clicks and visibility checks on the sheet's children.
    const std::string sheet = "#" + std::string(HomeCardInfoUI::kWindowName) + "/FuncPop/";
    ASSERT_TRUE(client.Click("#" + std::string(HomeCardInfoUI::kWindowName) + "/BtnFunc"));
    ASSERT_TRUE(model->IsShowCardFuncPop());
    EXPECT_TRUE(model->IsShowCardFunc_LvUp());  // the sheet opens on the level-up page
    // The model flag and the objects are checked separately: a broken binding could leave the flag
    // right and the wrong page on screen.
    EXPECT_TRUE(Testing::LobbyFixture::Shown(sheet + "LvUp"));
    EXPECT_FALSE(Testing::LobbyFixture::Shown(sheet + "Info"));
    ASSERT_TRUE(client.Click(sheet + "FuncTabs/TabInfo"));
    EXPECT_TRUE(model->IsShowCardFunc_Info());
    EXPECT_TRUE(Testing::LobbyFixture::Shown(sheet + "Info"));
    EXPECT_FALSE(Testing::LobbyFixture::Shown(sheet + "LvUp"));
    // Going back to the first tab shows that both pages switch in both directions.
    ASSERT_TRUE(client.Click(sheet + "FuncTabs/TabLvUp"));
    EXPECT_TRUE(model->IsShowCardFunc_LvUp());
    EXPECT_FALSE(Testing::LobbyFixture::Shown(sheet + "Info"));
    EXPECT_TRUE(Testing::LobbyFixture::Shown(sheet + "LvUp"));
}

TEST_F(CardPanelTest, TheShownCardsUpgradePointsSitOnTheFunctionButtonAndTheLevelUpTab) {
    const std::string w = "#" + std::string(HomeCardInfoUI::kWindowName) + "/";
    const auto dotOn = [&](const std::string& path) -> RedPoint::RedPointTemplate* {
        Platform::GameObject* go = Testing::LobbyFixture::Find(w + path);
        // Null means either a missing object or an object without a dot. The final check for no
        // dot therefore relies on the earlier one, which found a dot at the same path.
        return go ? go->GetComponentInChildren<RedPoint::RedPointTemplate>() : nullptr;
    };
    const std::string function = "HomeMain/Book/CardTab/CardListFunction/CardInfoFunction";
    auto& tree = RedPoint::RedPointManager::Instance();
    // Counts are filed under a node path and a card id, and they are set before the panel opens,
    // so the dots must come from existing counts and not just from a change.
    tree.UpdateCount(function, "1041", 1);
    tree.UpdateCount(function + "/FuncitionTabLvUp", "1041", 1);
    tree.UpdateCount(function, "1011", 1);  // another card's: not on this panel
    ASSERT_NE(Open(1041), nullptr);
    EXPECT_NE(dotOn("BtnFunc"), nullptr);
    ASSERT_TRUE(client.Click(w + "BtnFunc"));
    client.Frames(6);
    EXPECT_NE(dotOn("FuncPop/FuncTabs/TabLvUp"), nullptr);
    // Only the button's own entry drops to zero. The tab's entry stays at 1, which is why just the
    // button is checked next.
    tree.UpdateCount(function, "1041", 0);
    client.Frames(2);
    EXPECT_EQ(dotOn("BtnFunc"), nullptr);
    // The tree is shared by the whole process. Clearing at this ancestor covers both nodes used
    // above, so no counts reach later tests.
    tree.ClearCount("HomeMain/Book");
}

TEST_F(CardPanelTest, TheWindowButtonFollowsTheOpener) {
    // From the bag, unowned: no button, a black silhouette.
    HomeCardInfoUI::s_IsCheckWindow = HomeCardInfoUI::kCheckOwned;
    // Like the line before it, this is set ahead of Open because the panel decides about ownership
    // while opening.
    HomeCardInfoUI::s_IsHave = 0;
    HomeCardInfoUI* panel = Open(1041);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->btnWindow->activeSelf());
    EXPECT_FALSE(panel->isHave());
    auto* plane =
        panel->attachCard()->GetComponentInChildren<Battle::Presentation::SpritePlane>(true);
    ASSERT_NE(plane, nullptr);
    // Black at full alpha hides the art but keeps the outline of the card.
    EXPECT_EQ(plane->color, Platform::Color(0, 0, 0, 1));
    View(panel)->CardInfoClose();
    client.Frames(12);
    // The next opening from elsewhere shows the button and the card's own colours.
    panel = Open(1041);
    // The test has not touched the static flags since the first opening, so this also shows that
    // the ownership check applies to a single opening.
    EXPECT_TRUE(panel->btnWindow->activeSelf());
    EXPECT_TRUE(panel->isHave());
    // White leaves the art's colours unchanged. The black tint of the first showing must not
    // survive into the second.
    EXPECT_EQ(
        panel->attachCard()->GetComponentInChildren<Battle::Presentation::SpritePlane>(true)->color,
        Platform::Color(1.0f));
    View(panel)->CardInfoClose();
    client.Frames(12);
}

TEST_F(CardPanelTest, FromARewardTheButtonsAreOffTheMmrGateHoldsAndClosingRaises20007) {
    int raised = 0;
    EventManager::Instance().Binding(GameEvent::kEventGetItemUIClose,
                                     [&raised](const Framework::Core::EventArg&) { ++raised; });
    // The player's MMR (0) is below the template's 1000.
    GetItemsOpenManager::Instance().Open(std::vector<msg::Item>{[] {
                                                                    // Each item is built in a lambda called on the spot,
                                                                    // because its fields are filled through setters
                                                                    // while the list needs finished values.
                                                                    msg::Item i;
                                                                    i.set_id(1);
                                                                    i.set_count(100);
                                                                    return i;
                                                                }(),
                                                                [] {
                                                                    msg::Item i;
                                                                    i.set_id(5003);
                                                                    i.set_count(1);
                                                                    return i;
                                                                }()});
    client.Frames(12);
    // The test never opens the panel itself; the reward popup did. The card comes up first
    // although the gold stands before it in the list.
    HomeCardInfoUI* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(ShownCard(panel), 5003);
    EXPECT_FALSE(panel->btnWindow->activeSelf());
    EXPECT_FALSE(model->ButtonIsActive());
    EXPECT_TRUE(model->CardFromGetItem());
    View(panel)->OnCloseBtn_Click({});
    // Checked before any further frame, so the event must be raised within the click. At least one
    // is enough, as the exact number is not fixed here.
    EXPECT_GE(raised, 1);
    client.Frames(12);
    EXPECT_FALSE(PanelShown());
    // The popup goes on with the gold.
    auto rewards = ViewModelManager::Instance().GetViewModel<CommonGetItemsModel>();
    // The card has left the queue once it was shown, and the gold alone remains.
    ASSERT_EQ(rewards->CurrItem.Count(), 1);
    EXPECT_EQ(rewards->CurrItem[0]->ItemId(), 1);
    EXPECT_EQ(rewards->CurrItem[0]->ItemNum(), 100);
}

TEST_F(CardPanelTest, ARewardCardWithoutARowOpensNothing) {
    // No table has a row for 7777. The result tells the caller that no panel is coming, and the
    // frames that follow make sure none turns up late.
    EXPECT_FALSE(OpenRewardCardInfo(7777));
    client.Frames(4);
    EXPECT_FALSE(PanelShown());
}

TEST_F(CardPanelTest, AKingWhoseViewNeverLoadsStillShowsItsSkillText) {
    // The text comes from the king's row and does not wait for the view. Skill 1 is 0 and is
    // skipped, which leaves "[B]".
    HomeKingInfoUI* panel = ShowHomeKingInfo(client, kings.dataIdMap().Find(201));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->attachCard(), nullptr);
    EXPECT_EQ(panel->uiSkillDesc->text(), "[B]");
    EXPECT_FALSE(UtilitySet::GameUtility::RotateIsInit());
}

TEST_F(CardPanelTest, AKingViewSitsAtThePanelsOrderAndTilts) {
    HomeKingInfoUI* panel = ShowHomeKingInfo(client, kings.dataIdMap().Find(202));
    ASSERT_NE(panel, nullptr);
    auto* king = panel->attachCard();
    ASSERT_NE(king, nullptr);
    const auto* group = king->GetComponent<Platform::SortingGroup>();
    ASSERT_NE(group, nullptr);
    // Equal to the canvas order, without the extra step a card gets.
    EXPECT_EQ(group->sortingOrder(), panel->GetComponent<Platform::Canvas>()->sortingOrder());
    EXPECT_EQ(king->transform()->parent(), panel->roleAttach.get());
    EXPECT_EQ(panel->uiSkillDesc->text(), "[A][B]");
    Platform::PointerEventData drag;
    // A vertical drag alone: 5000 units would be 50 degrees about x and must stop at 10.
    drag.delta = {0.0f, 5000.0f};
    panel->OnDrag(drag);
    EXPECT_NEAR(UtilitySet::GameUtility::ConvertAngle(king->transform()->localEulerAngles().x),
                10.0f, 1e-3f);
    UI::FixedUIManager::Instance()->ClearCurrentShow(HomeKingInfoUI::kWindowName);
    client.Frames(12);
    EXPECT_EQ(panel->attachCard(), nullptr);
    // The king object can still be read after the close, so the panel detaches its view and does
    // not destroy it along with itself.
    EXPECT_EQ(king->transform()->parent(), nullptr);
}

TEST_F(CardPanelTest, OutsideABattleThePanelResetsTheCameraInABattleItIsLeftAlone) {
    // About 17 degrees around x, so a reset to no rotation is easy to tell from an untouched
    // camera.
    const glm::quat tilted = glm::angleAxis(0.3f, glm::vec3(1, 0, 0));
    // A main camera in the scene of the state entered (a scene change takes its objects).
    auto mainCamera = [&] {
        auto* go = Platform::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Platform::Camera>();
        go->transform()->SetRotation(tilted);
        // Returned as a Ref, which the test can check for a live object before using it after the
        // calls.
        return Platform::Ref<Platform::GameObject>(go);
    };
    ASSERT_TRUE(client.Enter(Game::StateType::BATTLE));
    auto inBattle = mainCamera();
    // Both values of the flag are tried in battle, and neither may move the camera.
    Battle::Presentation::ApplyInfoPanelCamera(true);
    Battle::Presentation::ApplyInfoPanelCamera(false);
    ASSERT_TRUE(inBattle);
    EXPECT_EQ(inBattle->transform()->rotation(), tilted);
    ASSERT_TRUE(client.EnterHome());
    // The battle camera belonged to the scene just left, so the lobby needs one of its own.
    auto inLobby = mainCamera();
    Battle::Presentation::ApplyInfoPanelCamera(false);
    ASSERT_TRUE(inLobby);
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(inLobby->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace Lobby

namespace Lobby {
namespace {

TEST_F(CardPanelTest, AWarZoneCopyOpensNothingAndItsListsFillTheFrameAfterTheAnswer) {
    std::vector<int32_t> asked;
    // The store's request callback only notes the id, so no server is involved and the test picks
    // the moment of the answer.
    Battle::Data::BattleAttributeInfoDataManager store(
        [&asked](int32_t guid) { asked.push_back(guid); });
    WarZoneInfoUI::breakdownSource = [&store] { return &store; };
    auto* zone = Platform::GameObject::Create("Zone2");
    auto* info = zone->AddComponent<Battle::Presentation::WarZoneInfoTemplate>();
    // This index is the id the panel asks the store about, and the reply below must carry the same
    // one.
    info->index = 2;
    UI::SingleModeUIManager::Instance()->SetCurrentShow(
        UI::WindowTypes::Named(WarZoneInfoUI::kWindowName),
        std::any(Platform::Ref<Platform::GameObject>(zone)));
    client.Frames(12);
    auto* panel = dynamic_cast<WarZoneInfoUI*>(UI::UIRoot::FindWindow(WarZoneInfoUI::kWindowName));
    ASSERT_NE(panel, nullptr);
    Platform::GameObject* copy = panel->warZoneInstance();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, zone);
    // The copy in the panel must not react to clicks, or it could open the panel again. The
    // original zone stays clickable.
    EXPECT_FALSE(copy->GetComponent<Battle::Presentation::WarZoneInfoTemplate>()->isPointerClick);
    EXPECT_TRUE(info->isPointerClick);
    EXPECT_EQ(copy->transform()->parent(), panel->instanceAttach.get());
    // Exactly one request, for zone 2. The lists stay empty until it is answered.
    EXPECT_EQ(asked, std::vector<int32_t>{2});
    EXPECT_EQ(panel->downItemAttachParent->childCount(), 0);

    msg::AttrDatas reply;
    reply.set_guid(2);
    auto* own = reply.add_selfdatas();
    // A plain value reads as an addition, so 3 becomes "+3". The opposing entry sets multi, so its
    // 2 becomes "x2".
    own->set_value(3);
    auto* opposing = reply.add_enemydatas();
    opposing->set_value(2);
    opposing->set_multi(true);
    store.RefreshCurrentCard(reply);
    // The reply goes to the store and not to the panel, which picks it up in the next frame.
    client.Frames(1);
    // The player's own entries fill the lower list and the opposing ones the upper list.
    ASSERT_EQ(panel->downItemAttachParent->childCount(), 1);
    ASSERT_EQ(panel->upItemAttachParent->childCount(), 1);
    auto amount = [](Platform::Transform* list) {
        // Reaches the amount by child position: first row, its second child, then that one's
        // second child. Reordering the row template breaks this lookup.
        return list->GetChild(0)
            ->GetChild(1)
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Platform::Text>()
            ->text();
    };
    EXPECT_EQ(amount(panel->downItemAttachParent.get()), "+3");
    EXPECT_EQ(amount(panel->upItemAttachParent.get()), "x2");
    EXPECT_EQ(panel->index(), -1);
    panel->OnClickClose();
    client.Frames(12);
    EXPECT_EQ(panel->warZoneInstance(), nullptr);
    // The source refers to the local store, so it must be cleared before the store goes out of
    // scope.
    WarZoneInfoUI::breakdownSource = nullptr;
}

}  // namespace
}  // namespace Lobby
