#include "battle/presentation/PresentationPorts.h"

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

Platform::Routine IPresentationPorts::PlayTinyStep(const Data::BattleTinyProcessData&) {
    return EndsAtOnce();
}
Platform::Routine IPresentationPorts::PlaySkill(uint64_t) {
    return EndsAtOnce();
}
Platform::Routine IPresentationPorts::PlayBuff(uint64_t) {
    return EndsAtOnce();
}
Platform::Routine IPresentationPorts::InitSceneAndHud() {
    return EndsAtOnce();
}

IPresentationPorts& PresentationPorts::Get() {
    static IPresentationPorts none;
    return Installed() ? *Installed() : none;
}

void PresentationPorts::Install(std::shared_ptr<IPresentationPorts> ports) {
    Installed() = std::move(ports);
}

void PresentationPorts::Reset() {
    Installed().reset();
}

}  // namespace Battle::Presentation
