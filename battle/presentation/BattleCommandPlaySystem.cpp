/*
 * Plays the battle's queued commands one at a time in a coroutine and asks the message proxy to
 * dispatch only when the queue is empty. RunUpdate starts the loop once, and from then on the loop
 * paces itself by frames. Buffs, skills and small steps go through the presentation ports, after
 * which any zone scores the command carries are applied to the model and redrawn. The isBusy flag
 * it sets is shared with the art swaps, which wait while it is on.
 */
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "battle/presentation/playback/PlaybackState.h"
#include "containers/GLog.h"

namespace Battle::Presentation {

using Data::BattleCommandData;

BattleCommandPlaySystem::BattleCommandPlaySystem() = default;
BattleCommandPlaySystem::~BattleCommandPlaySystem() = default;

void BattleCommandPlaySystem::OnCreate() {
    host_ = std::make_unique<Platform::RoutineHost>();
    playbackState_ = std::make_unique<PlaybackState>();
}

void BattleCommandPlaySystem::OnDestroy() {
    // The routines stop before the playback state goes, so none can resume with it missing.
    StopRunCommand();
    playbackState_.reset();  // nothing is kept into the next battle
}

PlaybackState* BattleCommandPlaySystem::CurrentPlaybackState() {
    auto* system = BattleWorld::GetSys<BattleCommandPlaySystem>();
    return system ? system->playbackState() : nullptr;
}

// Dropping the host also blocks a restart: RunUpdate does nothing without one until OnCreate
// builds the next.
void BattleCommandPlaySystem::StopRunCommand() {
    if (host_) host_->StopAllRoutines();
    host_.reset();
    updateFun_ = {};
    running_ = false;
}

void BattleCommandPlaySystem::RunUpdate() {
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!host_ || running_ || !data || !data->commandManager) return;
    running_ = true;
    updateFun_ = host_->StartRoutine(RunCommand());
}

Platform::Routine BattleCommandPlaySystem::RunCommand() {
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    BattleMsgProxy* connector = BattleModelSource::proxy();
    if (!data) co_return;
    Data::BattleCommandDataManager& commands = *data->commandManager;
    while (true) {
        if (commands.commandQueue.empty()) {
            // One dispatch per idle frame. Commands it queues are picked up on the next frame,
            // before any further message is let through.
            commands.isBusy = false;
            if (connector) connector->DispatchMsg();
            co_await Platform::NextFrame();
            continue;
        }
        commands.isBusy = true;
        // Copied before the pop, which ends the front element's life, because playing may last
        // many frames.
        const BattleCommandData head = commands.commandQueue.front();
        commands.commandQueue.pop_front();
        IPresentationPorts& players = PresentationPorts::Get();
        switch (head.type) {
            case BattleCommandData::Type::BUFF:
                co_await players.PlayBuff(head.handle);
                break;
            case BattleCommandData::Type::SKILL:
                co_await players.PlaySkill(head.handle);
                break;
            case BattleCommandData::Type::TINY_PROCESS: {
                auto& pool = data->tinyProcessManager->dataPool;
                if (!pool.Exists(head.handle)) {
                    Qk::GLog::LogErrorFormat("playback: step record {0} is gone", head.handle);
                    break;
                }
                // The step is played from a copy, and its record leaves the pool only after
                // playback ends.
                const Data::BattleTinyProcessData step = pool.Get(head.handle);
                co_await players.PlayTinyStep(step);
                pool.RemoveItem(head.handle);
                break;
            }
            default:
                break;
        }
        if (head.zoneDataCount >= 1) ProcessWarZoneScore(*data, head);
        co_await Platform::NextFrame();
    }
}

void BattleCommandPlaySystem::ProcessWarZoneScore(Data::BattleDataManager& data,
                                                  const BattleCommandData& command) {
    // Kept between commands (main thread only): a command's scores allocate nothing.
    static Data::ZoneScores scores;
    if (!command.GetZoneInfo(scores)) return;
    data.warZoneDataManager->ApplyZoneScore(scores);
    PresentationPorts::Get().RefreshScore(scores);
}

}  // namespace Battle::Presentation
