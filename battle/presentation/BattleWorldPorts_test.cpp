// The battle world's ports stay reachable when another layer wraps them: the card views find the
// performer manager of the last start-up however the installed ports forward to the world's.
#include "battle/presentation/BattleWorldPorts.h"

#include <gtest/gtest.h>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/BattlePorts.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "platform/core/Engine.h"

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

}  // namespace
}  // namespace Battle::Presentation
