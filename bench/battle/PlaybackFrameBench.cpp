// Allocations and time per frame of the battle world (its eight systems) while the playback loop
// cycles a recorded round from memory: zone powers, card reveals, snap scores and a zone refresh,
// each message decoded once and released again and again, each command played by a step player
// that takes a frame. Run with the routine frame pool on and off. Once warm nothing allocates with
// the pool on (the connector's handler snapshot, the commands' zone scores and the two queues
// keep their room); with it off the routine frames do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "bench/battle/RecordedRound.h"
#include "bench/common/CountingNew.h"
#include "platform/core/Engine.h"
#include "platform/routine/FramePool.h"
#include "shell/net/GameConnector.h"

namespace {

using namespace Battle;
using Platform::detail::FramePool;

constexpr int kWarmFrames = 500;
constexpr double kDt = 1.0 / 60.0;

// Every step takes one frame, as a short animation would.
struct OneFrameSteps : Presentation::IPresentationPorts {
    static Platform::Routine OneFrame() { co_await Platform::NextFrame(); }
    Platform::Routine PlayTinyStep(const Data::BattleTinyProcessData&) override {
        return OneFrame();
    }
    Platform::Routine PlaySkill(uint64_t) override { return OneFrame(); }
    Platform::Routine PlayBuff(uint64_t) override { return OneFrame(); }
};

using Bench::BattleRound::Reveal;

msg::CSRspBody Powers(int round) {
    return Bench::BattleRound::Powers(round, Battle::Testing::kOwnId, Battle::Testing::kOtherId);
}

struct RunningBattle {
    Platform::Engine engine;
    Battle::Testing::BattleTables tables;
    BattleMainLogic* logic = nullptr;
    Data::BattleDataManager* data = nullptr;
    Net::GameConnector connector;
    BattleMsgProxy proxy;
    std::vector<Net::MsgNode> round;  // decoded once

    RunningBattle() {
        Presentation::PresentationPorts::Install(std::make_shared<OneFrameSteps>());
        logic = BattleMainLogic::Create();
        logic->Init("room", 1);
        data = logic->dataManager();
        Battle::Testing::StartGame(*data);
        // 24 zone cards (four per side and zone) and 8 in the own hand.
        int32_t guid = 500;
        for (int z = 0; z < 3; ++z)
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < 4; ++i)
                    (void)data->PushCardToWarZone(1001, ++guid, 2, 1, z, side, nullptr, 0,
                                                  Data::CardRoleData::ProcessSource::SYNC_CARD);
        for (int i = 0; i < 8; ++i)
            (void)data->AddHandCard(1002, ++guid, 4, 3, 0, 0, Data::ProcessOwnerType::CARD,
                                    Data::CardRoleData::ProcessSource::ROUND_START);
        data->commandManager->commandQueue.clear();
        proxy.UseDataRoot(data);
        proxy.OnInit(&connector);
        Presentation::BattleModelSource::dataRootOverride = data;
        Presentation::BattleModelSource::proxyOverride = &proxy;
        for (int i = 0; i < 4; ++i) {
            round.push_back(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_CMD, Reveal(501 + i * 4)));
            round.push_back(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_WAR_ZONE_POWER, Powers(i)));
            round.push_back(Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_NEXT_SNAP_SCORE));
        }
        for (int i = 0; i < kWarmFrames; ++i) Frame();
    }
    ~RunningBattle() {
        logic->Destroy();
        proxy.OnDispose();
        Presentation::BattleModelSource::dataRootOverride = nullptr;
        Presentation::BattleModelSource::proxyOverride = nullptr;
        Presentation::PresentationPorts::Reset();
    }
    // One frame; the recorded round is held again whenever the last one has been released.
    void Frame() {
        if (proxy.heldCount() == 0 && data->commandManager->commandQueue.empty())
            for (const Net::MsgNode& node : round) proxy.OnProcessMsg(node);
        engine.Tick(kDt);
    }
};

double g_perFrame[2] = {0, 0};  // pooled, plain

void PlaybackFrame(benchmark::State& state, bool pooled) {
    FramePool::SetEnabled(pooled);
    {
        RunningBattle battle;
        const size_t before = Bench::Allocations();
        size_t frames = 0;
        for (auto _ : state) {
            battle.Frame();
            ++frames;
        }
        g_perFrame[pooled ? 0 : 1] =
            double(Bench::Allocations() - before) / double(frames ? frames : 1);
        state.counters["allocations/frame"] = g_perFrame[pooled ? 0 : 1];
    }
    FramePool::SetEnabled(true);
}
BENCHMARK_CAPTURE(PlaybackFrame, pooled, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlaybackFrame, plain, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("battle playback allocations per warm frame: pooled %.2f, plain %.2f\n",
                g_perFrame[0], g_perFrame[1]);
    benchmark::Shutdown();
    return 0;
}
