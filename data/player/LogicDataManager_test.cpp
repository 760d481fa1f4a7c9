// The player-data root: its world and update order, its life across scene loads, the return to
// the login screen, and the position easing.
#include "data/player/LogicDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/player/fixtures/RecordingLobbySeams.h"
#include "platform/core/GameObject.h"

namespace LogicData {
namespace {

using ::testing::ElementsAre;

// The rows are added in the constructor, which gtest runs before SetUp. Their ids 9901, 101 and 1
// are the item, card and task that the restart test owns and then loses.
class Root : public Fixtures::PlayerDataWorld {
  protected:
    Root() {
        texts.items += "9901\t99\t9901\n";
        texts.cards += "101\t10\t1\tc\ta_b\n";
        texts.tasks += "1\t1\n";
    }
};

TEST_F(Root, TheWorldHoldsItsThreeSystemsInUpdateOrder) {
    ASSERT_EQ(LogicDataManager::s_instance, root);
    LogicWorld& world = root->logicWorld();
    ASSERT_EQ(world.systemCount(), 3u);
    // LogicDataSystem has no s_instance of its own, so its place is proved by type, while the
    // other two are compared by address.
    EXPECT_NE(dynamic_cast<LogicDataSystem*>(world.SystemAt(0)), nullptr);
    EXPECT_EQ(world.SystemAt(1), LerpPosManager::s_instance);
    EXPECT_EQ(world.SystemAt(2), GameEventCenterSystem::s_instance);
    EXPECT_EQ(world.SystemAt(2)->sortOrder, LogicSystem::GAME_EVENT_CENTER);
    EXPECT_EQ(root->gameObject()->name(), "logicDataManager");
}

TEST_F(Root, SurvivesSceneLoadsAndIsCreatedOnce) {
    engine.sceneManager().RegisterScene("Home", [](Platform::Scene&) {});
    engine.sceneManager().RegisterScene("Login", [](Platform::Scene&) {});
    // A raw pointer would stay non-null even after the root was destroyed, so survival is asked of
    // the Ref instead.
    Platform::Ref<LogicDataManager> kept(root);
    for (const char* scene : {"Home", "Login"}) {
        (void)engine.sceneManager().LoadScene(scene);
        // Several frames pass after each load, so that a destruction put off to a later frame
        // would be noticed too.
        for (int i = 0; i < 3; ++i) engine.Tick(0.02);
        EXPECT_TRUE(kept) << scene;
    }
    // The second Create stops at its s_instance check and returns before making another game
    // object.
    EXPECT_EQ(LogicDataManager::Create(), root);
    EXPECT_EQ(Platform::GameObject::Find("logicDataManager"), root->gameObject());
}

TEST_F(Root, TheReturnToLoginKeepsTheInstancesWithEmptiedData) {
    PlayerData& player = root->mainPlayer();
    player.nickName = "Wanderer";
    player.isInitData = true;
    player.statInfo.mmr = 1200;
    player.ornamentInfo.headId = 601;
    player.lastChangeNameTime = 1700000000;
    msg::Items owned;
    auto* item = owned.add_items();
    item->set_id(9901);
    item->set_count(5);
    // The false marks a full sync instead of an update.
    root->itemDataManager().ParseItems(owned, false);
    msg::PlrCards cards;
    auto* card = cards.add_cards();
    card->set_id(101);
    card->set_count(1);
    root->itemDataManager().ParseCards(cards, false);
    // Derived from the cards just parsed, so it has to follow ParseCards. One owned card in one
    // series makes it non-zero, which gives the later check for 0 something to prove.
    UpdateUnlockCardNum(player, root->itemDataManager());
    msg::RspTaskInfo list;
    list.add_tasks()->set_taskid(1);
    root->taskItemManager().OnTaskItemsReceive(list);

    // The addresses are taken before the reset, so the comparisons below show that the managers
    // were emptied and not replaced.
    ItemDataManager* items = &root->itemDataManager();
    TaskItemDataManager* tasks = &root->taskItemManager();
    GameEventCenterSystem* centre = GameEventCenterSystem::s_instance;
    root->ResetForRestart();

    EXPECT_EQ(LogicDataManager::s_instance, root);
    EXPECT_EQ(&root->itemDataManager(), items);
    EXPECT_EQ(&root->taskItemManager(), tasks);
    EXPECT_EQ(GameEventCenterSystem::s_instance, centre);
    EXPECT_EQ(&root->mainPlayer(), &player);
    EXPECT_EQ(player.nickName, "");
    EXPECT_FALSE(player.isInitData);
    EXPECT_EQ(player.statInfo.mmr, 0);
    EXPECT_EQ(player.statInfo.unlockCardNum, 0);
    EXPECT_EQ(player.ornamentInfo.headId, 0);
    EXPECT_EQ(player.lastChangeNameTime, 0);
    EXPECT_EQ(items->itemDataArray().Count(), 0);
    EXPECT_EQ(items->cardDataArray().Count(), 0);
    EXPECT_EQ(items->GetItemCount(9901), 0);
    EXPECT_EQ(tasks->currentTaskList().Count(), 0);
    // Looking up a task id that is no longer listed throws; it does not hand back an empty result.
    EXPECT_THROW((void)tasks->GetTaskItemById(1), std::out_of_range);

    // The next login's syncs fill the same managers again.
    root->itemDataManager().ParseItems(owned, false);
    EXPECT_EQ(items->GetItemCount(9901), 5);
}

// Position easing, one record or several, through the world's frames.
class Easing : public Fixtures::PlayerDataWorld {
  protected:
    Platform::Transform* Object(glm::vec3 at) {
        Platform::Transform* t = Platform::GameObject::Create("eased")->transform();
        t->SetPosition(at);
        return t;
    }
    LerpPosManager& lerp() { return *LerpPosManager::s_instance; }
};

// From 8 the frames give 4, 2 and 1; the fourth step would leave 0.5, which counts as arrived, so
// the object is put exactly on 0. From 0.9 the first step leaves 0.45 and from 1.0 exactly 0.5, so
// both arrive in one frame and the limit itself is included.
TEST_F(Easing, HalfTheRemainingWayEachFrameAndExactlyOntoTheTarget) {
    struct Case {
        float start;
        std::vector<float> distances;  // after each frame; 0 means arrived and removed
    };
    for (const Case& c : {Case{8.0f, {4.0f, 2.0f, 1.0f, 0.0f}}, Case{0.9f, {0.0f}},
                          Case{1.0f, {0.0f}}}) {  // 0.5 left after a step ends the easing
        SCOPED_TRACE(c.start);
        Platform::Transform* t = Object({c.start, 0, 0});
        lerp().PushLerp(t, {0, 0, 0});
        for (float expected : c.distances) {
            engine.Tick(0.02);
            EXPECT_FLOAT_EQ(t->position().x, expected);
        }
        EXPECT_TRUE(lerp().lerpNodes().empty());
    }
}

// The first step leaves A at 0.3, so its record is removed and the last one, C, takes index 0. The
// pass has to visit that index again or C would lose a frame, and it must not reach B twice, which
// would show 2 instead of 4. The list ends as C, B.
TEST_F(Easing, AnArrivingRecordIsReplacedByTheLastWhichMovesInTheSamePass) {
    Platform::Transform* a = Object({0.6f, 0, 0});
    Platform::Transform* b = Object({8, 0, 0});
    Platform::Transform* c = Object({0, 8, 0});
    lerp().PushLerp(a, {0, 0, 0});
    lerp().PushLerp(b, {0, 0, 0});
    lerp().PushLerp(c, {0, 0, 0});
    engine.Tick(0.02);
    EXPECT_FLOAT_EQ(a->position().x, 0.0f);
    EXPECT_FLOAT_EQ(b->position().x, 4.0f);  // once, not twice
    EXPECT_FLOAT_EQ(c->position().y, 4.0f);  // moved into A's place and eased in the same pass
    ASSERT_EQ(lerp().lerpNodes().size(), 2u);
    EXPECT_EQ(lerp().lerpNodes()[0].node.get(), c);

    // Two records of one object both move it; replace and remove act on the first match only.
    lerp().PushLerp(b, {8, 0, 0});
    // The list goes from C, B, B to C, A, B here, and the removal of C then leaves B, A. Indices
    // are therefore not stable across a removal.
    lerp().ReplaceLerp(b, a);  // the first record of b (index 1) now eases a
    EXPECT_EQ(lerp().lerpNodes()[1].node.get(), a);
    EXPECT_EQ(lerp().lerpNodes()[2].node.get(), b);
    lerp().RemoveLerp(c);  // the last record moves into place 0
    EXPECT_EQ(lerp().lerpNodes()[0].node.get(), b);
    lerp().RemoveLerp(c);  // nothing left to match: nothing changes
    EXPECT_EQ(lerp().lerpNodes().size(), 2u);
}

// The dead record sits at index 0, ahead of the live one. Reaching 4 from 8 in this single frame
// shows that dropping a record costs the one that takes its place no step.
TEST_F(Easing, ADestroyedObjectsRecordIsDroppedWithoutTouchingIt) {
    Platform::Transform* gone = Object({8, 0, 0});
    Platform::Transform* stays = Object({0, 0, 8});
    lerp().PushLerp(gone, {0, 0, 0});
    lerp().PushLerp(stays, {0, 0, 0});
    Platform::DestroyImmediate(gone->gameObject());
    engine.Tick(0.02);
    ASSERT_EQ(lerp().lerpNodes().size(), 1u);
    EXPECT_FLOAT_EQ(stays->position().z, 4.0f);
}

}  // namespace
}  // namespace LogicData
