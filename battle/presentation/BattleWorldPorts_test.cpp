// The battle world's ports stay reachable when another layer wraps them: the card views find the
// performer manager of the last start-up however the installed ports forward to the world's.
// On the shipped battle scene they place the main camera, attach the effect cameras for the
// battle and forget them after it, put the background onto the terrain, ask for a card's view to
// be rebuilt and show the HUD's snap effects, labelled.
#include "battle/presentation/BattleWorldPorts.h"

#include <gtest/gtest.h>

#include <iterator>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/BattlePorts.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/playback/PlaybackPorts.h"
#include "battle/presentation/views/CameraEffects.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/Movers.h"
#include "containers/StringMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "testing/battle/BattleBoard.h"

namespace Battle::Presentation {
namespace {

// What the developer console installs: every call forwarded to the ports it wraps.
class ForwardingPorts final : public IBattlePorts {
  public:
    explicit ForwardingPorts(std::shared_ptr<IBattlePorts> inner) : inner_(std::move(inner)) {}
    Platform::Routine StartPresentation(const std::vector<int32_t>& cardIds) override {
        return inner_->StartPresentation(cardIds);
    }

  private:
    std::shared_ptr<IBattlePorts> inner_;
};

TEST(BattleWorldPorts, ThePerformerManagerIsFoundThroughWrappedPortsUntilThePortsGo) {
    auto world = std::make_shared<BattleWorldPorts>();
    BattlePorts::Install(std::make_shared<ForwardingPorts>(world));
    EXPECT_EQ(BattleSceneContext::performer(), nullptr);  // no start-up yet
    {
        Platform::Routine start = BattlePorts::Get().StartPresentation({});
        ASSERT_NE(world->performerManager(), nullptr);
        EXPECT_EQ(BattleSceneContext::performer(), world->performerManager());
    }
    BattlePorts::Reset();
    world.reset();
    EXPECT_EQ(BattleSceneContext::performer(), nullptr);  // gone with its ports
}

// Other parts call four systems of the world directly: the logic root finds them in each fresh
// world and lets go of them with it.
TEST(BattleWorldPorts, TheLogicRootNamesTheSystemsOfEachFreshWorld) {
    Platform::Engine engine;
    InstallBattlePresentation();
    BattleMainLogic* logic = BattleMainLogic::Create();
    logic->Init("room", 1);
    EXPECT_NE(logic->roleResSystem(), nullptr);
    EXPECT_EQ(logic->roleResSystem(), logic->GetSystem<BattleCardRoleSystem>());
    EXPECT_EQ(logic->commandSystem(), logic->GetSystem<BattleCommandPlaySystem>());
    EXPECT_EQ(logic->effectSystem(), logic->GetSystem<BattleEffectSystem>());
    EXPECT_EQ(logic->timeControlSystem(), logic->GetSystem<BattlePlayTimeControlSystem>());
    EXPECT_NE(logic->timeControlSystem(), nullptr);
    logic->Destroy();
    EXPECT_EQ(logic->roleResSystem(), nullptr);
    EXPECT_EQ(logic->timeControlSystem(), nullptr);
    BattlePorts::Reset();
}

// The shipped battle scene with the battle world's ports installed.
class WorldPortsOnTheBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(board.Load());
        board.FillModel();
        board.Tick();
        BattlePorts::Install(ports);
    }
    void TearDown() override { BattlePorts::Reset(); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) board.Tick(dt);
    }
    static SceneCameraSettings* Rig() {
        Platform::Camera* camera = Platform::Camera::main();
        return camera ? camera->GetComponent<SceneCameraSettings>() : nullptr;
    }
    // The HUD layout, given to the scene as a running battle gives it.
    BattleMainUI* Hud() {
        PlaybackPorts hudPorts;
        Platform::RoutineHost host;
        auto start = host.StartRoutine(hudPorts.InitSceneAndHud());
        Frames(10, 0.02);
        return dynamic_cast<BattleMainUI*>(board.scene()->mainUI.get());
    }
    static std::string Label(const Platform::GameObject* go) {
        for (auto* text : go->GetComponentsInChildren<Platform::Text>(true))
            if (!text->text().empty()) return text->text();
        return {};
    }
    Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
    std::shared_ptr<BattleWorldPorts> ports = std::make_shared<BattleWorldPorts>();
};

TEST_F(WorldPortsOnTheBoard, TheRigPlacesTheCameraAndHoldsTheEffectCamerasForTheBattleOnly) {
    SceneCameraSettings* rig = Rig();
    ASSERT_NE(rig, nullptr);
    Platform::Transform* camera = Platform::Camera::main()->transform();
    const glm::vec3 placed = camera->position();
    camera->SetPosition({3, 3, 3});
    BattlePorts::Get().SetCameraSettings();
    EXPECT_LT(glm::distance(camera->position(), placed), 1e-3f);

    BattlePorts::Get().AttachEffectCameras();
    // The dragged card's camera and the guide's (what it lifts above its overlay).
    const char* names[] = {"TopCamera", "GuideSceneCamera"};
    ASSERT_EQ(rig->attachedCameraList.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        Platform::GameObject* effect = Platform::GameObject::Find(names[i]);
        ASSERT_NE(effect, nullptr) << names[i];
        EXPECT_EQ(rig->attachedCameraList[i].get(), effect->GetComponent<Platform::Camera>());
        EXPECT_FLOAT_EQ(effect->GetComponent<Platform::Camera>()->fieldOfView(),
                        rig->FieldOfViewFor(*effect->GetComponent<Platform::Camera>()));
    }
    BattlePorts::Get().ClearAttachedCameras();
    EXPECT_TRUE(rig->attachedCameraList.empty());
}

// The shipped scene camera's grey effect is placed switched off; a lost or escaped match's
// result turns it on (the frame then greys the board), a won one leaves it off.
TEST_F(WorldPortsOnTheBoard, ALostMatchsResultGreysTheBoard) {
    using State = Data::BattleGameData::State;
    auto* grey = Platform::Camera::main()->GetComponent<CameraGrayEffectScr>();
    ASSERT_NE(grey, nullptr) << "the battle scene's camera has no grey effect";
    EXPECT_FALSE(grey->enabled());
    EXPECT_GT(grey->graySize, 0.0f);
    struct Case {
        State state;
        bool escape;
        bool greyed;
    };
    for (const Case& c :
         {Case{State::GAME_WIN, false, false}, Case{State::GAME_DRAW, false, false},
          Case{State::GAME_LOSE, false, true}, Case{State::GAME_LOSE, true, true}}) {
        grey->SetEnabled(false);
        board.scene()->ShowResult(c.state, c.escape);
        EXPECT_EQ(grey->enabled(), c.greyed) << int(c.state) << " " << c.escape;
    }
}

TEST_F(WorldPortsOnTheBoard, TheBackgroundGoesOntoTheTerrainAndOneThatDoesNotLoadKeepsTheBoard) {
    Platform::LogCapture log;
    Platform::GameObject::Create("Pool")->AddComponent<UI::SplitResAutoReleasePool>();
    Platform::SpriteRenderer* terrain = board.scene()->terrainScene.get();
    ASSERT_NE(terrain, nullptr);
    const auto board_picture = terrain->sprite();
    ASSERT_NE(board_picture, nullptr);
    struct Row {
        const char* address;
        bool replaces;
    } rows[] = {{"Battlefield/ash_plain.png", true}, {"Battlefield/no_such_field.png", false}};
    for (const Row& row : rows) {
        const auto before = terrain->sprite();
        Platform::RoutineHost host;
        auto load = host.StartRoutine(
            BattlePorts::Get().LoadBackground(Qk::StringMap::instance().GetKey(row.address)));
        Frames(20, 0.02);
        ASSERT_TRUE(load.isDone()) << row.address;
        ASSERT_NE(terrain->sprite(), nullptr) << row.address;
        EXPECT_EQ(terrain->sprite() != before, row.replaces) << row.address;
    }
    EXPECT_TRUE(log.Contains("does not load; the board keeps its own picture"));
}

TEST_F(WorldPortsOnTheBoard, ACardRebuiltUnderItsGuidGetsItsViewRebuilt) {
    Data::BattleDataManager& data = board.data();
    const uint64_t h = data.warZoneDataManager->zoneDataArray[0].cardPositionArray[1][0];
    Data::CardRoleData* card = data.FindCard(h);
    ASSERT_NE(card, nullptr);
    CardPreview* view = board.ViewOf(h);
    ASSERT_NE(view, nullptr);
    const std::string oldArt = view->gameObject()->name(), oldName = view->roleName();
    // The record under the card's guid is rebuilt as another card (1061), and an effect then
    // puts that card into the hand.
    Data::CardRoleData rebuilt =
        data.CreateCardRoleData(1061, card->instanceId, card->performerHandle);
    rebuilt.warZoneIndex = card->warZoneIndex;
    rebuilt.playerOwner = card->playerOwner;
    *card = rebuilt;
    const uint64_t again = data.PushCardToWarZone(1061, card->instanceId, 5, 4, -1, 0, nullptr, 0,
                                                  Data::CardRoleData::ProcessSource::SYNC_CARD);
    ASSERT_EQ(again, h);
    auto* roles = BattleWorld::GetSys<BattleCardRoleSystem>();
    ASSERT_NE(roles, nullptr);
    EXPECT_NE(
        std::find(roles->manulyRefreshResArray.begin(), roles->manulyRefreshResArray.end(), h),
        roles->manulyRefreshResArray.end());
    Frames(10, 0.05);
    view = board.ViewOf(h);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->gameObject()->name(), oldArt);
    EXPECT_NE(view->roleName(), oldName);
}

TEST_F(WorldPortsOnTheBoard, TheSnapReportsShowTheHudsLabelledEffectsForAMoment) {
    BattleMainUI* hud = Hud();
    ASSERT_NE(hud, nullptr);
    Data::BattleDataManager& data = board.data();
    struct Row {
        void (Data::BattleDataManager::*report)();
        Platform::Ref<Platform::GameObject> BattleMainUI::*effect;
    } rows[] = {{&Data::BattleDataManager::SyncPlayerSnap, &BattleMainUI::playerSnapEffect},
                {&Data::BattleDataManager::SyncDoubleSnap, &BattleMainUI::snapKeepEffect}};
    for (const Row& row : rows) {
        Platform::GameObject* effect = (hud->*row.effect).get();
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->activeSelf());
        (data.*row.report)();
        EXPECT_TRUE(effect->activeSelf());
        EXPECT_FALSE(Label(effect).empty());
        Frames(30);  // three seconds
        EXPECT_FALSE(effect->activeSelf());
    }
    // The next round's score tip says what its number is, in both of its variants.
    ASSERT_TRUE(hud->uiNextRoundTipWindow);
    Platform::Transform* tip = hud->uiNextRoundTipWindow->transform();
    ASSERT_GT(tip->childCount(), 2u);
    EXPECT_FALSE(Label(tip->GetChild(1)->gameObject()).empty());
    EXPECT_FALSE(Label(tip->GetChild(2)->gameObject()).empty());
}

}  // namespace
}  // namespace Battle::Presentation
