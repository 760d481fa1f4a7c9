/*
 * Keeps the one installed IPresentationPorts and supplies the default step players. Callers go
 * through Get(), which falls back to a plain IPresentationPorts when nothing is installed, so
 * there is always an object to call.
 */
#include "battle/presentation/PresentationPorts.h"

#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/playback/BattleTargetProcessors.h"
#include "battle/presentation/playback/BattleTinyProcessor.h"

namespace Battle::Presentation {

namespace {

Platform::Routine EndsAtOnce() {
    co_return;
}

std::shared_ptr<IPresentationPorts>& Installed() {
    static std::shared_ptr<IPresentationPorts> ports;
    return ports;
}

}  // namespace

// The step players: the tiny-step, skill and buff processors over the battle being played.
Platform::Routine IPresentationPorts::PlayTinyStep(const Data::BattleTinyProcessData& step) {
    // Static because the returned routine can run on after this call has ended, and the processor
    // has to outlast it.
    static BattleTinyProcessor processor;
    return processor.Process(step);
}
Platform::Routine IPresentationPorts::PlaySkill(uint64_t handle) {
    static BattleSkillProcessor processor;
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    // Without battle data the caller gets a routine that finishes at once, so a wait on it does
    // not hang.
    if (!data || !data->skillManager) return EndsAtOnce();
    return processor.Process(handle, *data->skillManager);
}
Platform::Routine IPresentationPorts::PlayBuff(uint64_t handle) {
    static BattleBuffProcessor processor;
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data || !data->buffManager) return EndsAtOnce();
    return processor.Process(handle, *data->buffManager);
}
Platform::Routine IPresentationPorts::InitSceneAndHud() {
    return EndsAtOnce();
}

IPresentationPorts& PresentationPorts::Get() {
    static IPresentationPorts none;
    // The reference does not keep the ports alive; fetch it again after Install or Reset.
    return Installed() ? *Installed() : none;
}

void PresentationPorts::Install(std::shared_ptr<IPresentationPorts> ports) {
    Installed() = std::move(ports);
}

void PresentationPorts::Reset() {
    Installed().reset();
}

}  // namespace Battle::Presentation
