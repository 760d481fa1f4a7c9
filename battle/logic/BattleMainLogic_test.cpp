// The logic root: its world creates the battle systems in update order before the data root
// exists, updates them once per frame, and is destroyed after the data root is disposed.
#include "battle/logic/BattleMainLogic.h"

#include <gtest/gtest.h>

#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "containers/LeakChecked_testutil.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Battle {
namespace {

// What the two probe systems saw; they act only while a test watches (every world of this test
// program creates them).
struct Probe {
    static inline bool watching = false;
    static inline BattleMainLogic* logic = nullptr;
    static inline Battle::Testing::Log log;
    static void Note(const std::string& name, const std::string& what) {
        if (!watching) return;
        std::string entry = what + ":" + name;
        // Create and destroy entries also carry the state of the data root at that moment (none,
        // live or disposed), which is how the test sees the order of the two. An update entry is
        // just "update:first".
        if (what != "update") {
            Data::BattleDataManager* data = logic->dataManager();
            entry += data ? (data->attributeInfoDataManager->isDisposed() ? ":disposed" : ":data")
                          : ":none";
        }
        log.push_back(entry);
    }
};

class ProbeLast : public BattleSystem {
    void OnCreate() override { Probe::Note("last", "create"); }
    void OnDestroy() override { Probe::Note("last", "destroy"); }
    void RunUpdate() override { Probe::Note("last", "update"); }
};
class ProbeFirst : public BattleSystem {
    void OnCreate() override { Probe::Note("first", "create"); }
    void OnDestroy() override { Probe::Note("first", "destroy"); }
    void RunUpdate() override { Probe::Note("first", "update"); }
};

}  // namespace
}  // namespace Battle

// ProbeLast is declared and registered before ProbeFirst but has the later update order, so a log
// that starts with "first" shows that the order value decides, not the place in the file.
QK_UPDATE_ORDER(Battle::ProbeLast, int32_t(Battle::BattleSystem::Order::PLAY_TIME_CONTROL));
QK_UPDATE_ORDER(Battle::ProbeFirst, int32_t(Battle::BattleSystem::Order::LOGIC));

namespace Battle {
namespace {

class MainLogicTest : public Qk::LeakCheckedTest {
  protected:
    void TearDown() override {
        // Off before anything else is torn down: Note reads the data root through Probe::logic,
        // which may point to a logic root that is already gone.
        Probe::watching = false;
        Probe::log.clear();
        LeakCheckedTest::TearDown();
    }
    Platform::Engine engine;
    Battle::Testing::BattleTables tables;
};

TEST_F(MainLogicTest, WorldInOrderBeforeTheDataRootAndDestroyedAfterItsDisposal) {
    BattleMainLogic* logic = BattleMainLogic::Create();
    Platform::Ref<BattleMainLogic> ref(logic);
    Probe::logic = logic;
    Probe::watching = true;
    logic->Init("room", 1);
    // ":none" in both entries, because Init assigns the data root only after the world's own Init
    // has returned.
    EXPECT_EQ(Probe::log, (Battle::Testing::Log{"create:first:none", "create:last:none"}));
    ASSERT_NE(logic->GetSystem<ProbeLast>(), nullptr);
    EXPECT_EQ(BattleWorld::instance(), logic->battleWorld());
    EXPECT_EQ(logic->dataManager()->roomId, "room");

    Probe::log.clear();
    engine.Tick(0.1);
    engine.Tick(0.1);
    // Two ticks give each system two updates, in the same order within each frame.
    EXPECT_EQ(Probe::log,
              (Battle::Testing::Log{"update:first", "update:last", "update:first", "update:last"}));
    Probe::log.clear();
    logic->Destroy();
    // ":disposed" and not ":none": the data root's pointer is reset only after the world was
    // destroyed, so a system's OnDestroy can still follow it.
    EXPECT_EQ(Probe::log,
              (Battle::Testing::Log{"destroy:first:disposed", "destroy:last:disposed"}));
    EXPECT_EQ(logic->dataManager(), nullptr);
    EXPECT_EQ(logic->GetSystem<ProbeLast>(), nullptr);
    EXPECT_EQ(BattleWorld::instance(), nullptr);
    // One more frame lets the engine finish destroying the object before the ref and the lookup by
    // name are checked.
    engine.Tick(0.1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Platform::GameObject::Find("BattleMainLogic"), nullptr);
}

}  // namespace
}  // namespace Battle
