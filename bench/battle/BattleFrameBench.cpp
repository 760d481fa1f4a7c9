// One engine frame of a whole battle: the battle world's eight systems, the HUD and the scene's
// components (zone views, card views, the hand arc, the effect system), with 24 zone cards, 8
// cards in each hand, six kept effects on zone cards, and the playback loop cycling a recorded
// round held in memory (each message decoded once, released again and again) through the real
// step players. After 500 warm-up frames it times 2,000 frames one by one and prints the median,
// the 99th percentile and the heap allocations per frame (every operator new of the program is
// counted). Run pinned to a core:
//   taskset -c 3 build/release/bench/battle/battle_frame_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/effects/EffectPreview.h"
#include "battle/presentation/playback/PlaybackPorts.h"
#include "bench/battle/RecordedRound.h"
#include "bench/common/CountingNew.h"
#include "data/tables/SkillTemplateManager.h"
#include "platform/routine/Routine.h"
#include "shell/net/GameConnector.h"
#include "testing/battle/BattleBoard.h"

namespace {

using namespace Battle;

constexpr int kWarmFrames = 500;
constexpr int kTimedFrames = 2000;
constexpr double kDt = 1.0 / 60.0;
constexpr const char* kKeptEffect = "TimeLine/fx_buff_power_glow.prefab";

using Bench::BattleRound::Reveal;

msg::CSRspBody Powers(int round) {
    return Bench::BattleRound::Powers(round, "me", "them");
}

class RunningBattle {
  public:
    bool Start() {
        if (!board_.Load()) return false;
        board_.FillModel();
        Data::BattleDataManager& data = board_.data();
        proxy_.UseDataRoot(&data);
        proxy_.OnInit(&connector_);
        Presentation::BattleModelSource::proxyOverride = &proxy_;
        // The HUD, as the battle's ports make it.
        Platform::RoutineHost host;
        Presentation::PlaybackPorts ports;
        auto hud = host.StartRoutine(ports.InitSceneAndHud());
        for (int i = 0; i < 50 && hud.isRunning(); ++i) board_.Tick(kDt);
        if (!board_.scene() || !board_.scene()->mainUI) {
            std::fprintf(stderr, "battle frame bench: the HUD did not start\n");
            return false;
        }
        // Six kept effects, each of a card skill's record and following its zone card.
        skills_.ProcessCSV("ID\tCardOpenDisplay\n301\t0\n");
        auto* effects = BattleWorld::GetSys<Presentation::BattleEffectSystem>();
        const auto& zones = data.warZoneDataManager->zoneDataArray;
        std::vector<Platform::RoutineHandle> placing;
        for (int z = 0; z < 3; ++z)
            for (int side = 0; side < 2; ++side) {
                const uint64_t card = zones[size_t(z)].cardPositionArray[size_t(side)][0];
                const int32_t skillGuid = 900 + z * 2 + side;
                msg::CSRspBody body;
                auto* s = body.mutable_rspsyncskillinfo();
                s->set_skillguid(skillGuid);
                s->set_skillid(301);
                s->set_type(msg::INIT_CARD);
                s->set_guid(data.FindCard(card)->instanceId);
                proxy_.OnSyncSkillInit(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_SKILL_INIT, body));
                const uint64_t skill = data.skillManager->GetHandleByInstanceId(skillGuid);
                placing.push_back(host.StartRoutine(effects->ApplyShowTargetsEffectInfo(
                    Battle::Testing::KeyOf(kKeptEffect), true, skill, 0,
                    Presentation::EffectInfoLogic::BUFF_OR_SKILL_TARGET,
                    Data::ProcessOwnerType::CARD, card,
                    {Presentation::EffectPreviewAttachNode::CreateFromCard(skill, 0, card)})));
            }
        data.commandManager->commandQueue.clear();
        for (int i = 0; i < 100 && effects->keepEffects().size() < 6; ++i) board_.Tick(kDt);
        if (effects->keepEffects().size() != 6) {
            std::fprintf(stderr, "battle frame bench: %zu kept effects, not 6\n",
                         effects->keepEffects().size());
            return false;
        }
        // The recorded round: four reveals, each followed by zone powers and a snap score.
        for (int i = 0; i < 4; ++i) {
            const uint64_t card = zones[size_t(i % 3)].cardPositionArray[size_t(i % 2)][1];
            round_.push_back(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_CMD,
                                                         Reveal(data.FindCard(card)->instanceId)));
            round_.push_back(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_WAR_ZONE_POWER, Powers(i)));
            round_.push_back(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_NEXT_SNAP_SCORE));
        }
        return true;
    }
    ~RunningBattle() {
        proxy_.OnDispose();
        Presentation::BattleModelSource::proxyOverride = nullptr;
    }
    // One frame; the recorded round is held again whenever the last one has been played.
    void Frame() {
        Data::BattleDataManager& data = board_.data();
        if (proxy_.heldCount() == 0 && data.commandManager->commandQueue.empty() &&
            !data.commandManager->isBusy) {
            for (const Net::MsgNode& node : round_) proxy_.OnProcessMsg(node);
            ++rounds_;
        }
        board_.Tick(kDt);
    }
    int rounds() const { return rounds_; }

  private:
    Battle::Testing::BattleBoard board_{{CLIENT_CONTENT_DIR, {}, true}};
    Config::SkillTemplateManager skills_;
    Net::GameConnector connector_;
    BattleMsgProxy proxy_;
    std::vector<Net::MsgNode> round_;  // decoded once
    int rounds_ = 0;
};

}  // namespace

int main() {
    RunningBattle battle;
    if (!battle.Start()) return 1;
    for (int i = 0; i < kWarmFrames; ++i) battle.Frame();
    const int roundsBefore = battle.rounds();
    std::vector<double> ms(kTimedFrames);
    const size_t allocationsBefore = Bench::Allocations();
    for (int i = 0; i < kTimedFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        battle.Frame();
        ms[size_t(i)] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    const size_t allocations = Bench::Allocations() - allocationsBefore;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[size_t(double(ms.size()) * 0.99)];
    std::printf(
        "battle frame: median %.4f ms, p99 %.4f ms, %.3f allocations/frame "
        "(%zu in %d frames, %d recorded rounds played)\n",
        median, p99, double(allocations) / kTimedFrames, allocations, kTimedFrames,
        battle.rounds() - roundsBefore);
    std::printf("goal: median <= 0.25 ms and 0 allocations/frame: %s\n",
                median <= 0.25 && allocations == 0 ? "met" : "not met");
    return 0;
}
