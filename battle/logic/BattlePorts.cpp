/*
 * Keeps the one installed set of ports, and a shared do-nothing set for when none is installed.
 * The routine ports end at once by default, so callers await them alike with or without a
 * presentation.
 */
#include "battle/logic/BattlePorts.h"

namespace Battle {

namespace {

Platform::Routine EndsAtOnce() {
    co_return;
}

std::shared_ptr<IBattlePorts>& Installed() {
    static std::shared_ptr<IBattlePorts> ports;
    return ports;
}

}  // namespace

Platform::Routine IBattlePorts::StartPresentation(const std::vector<int32_t>&) {
    return EndsAtOnce();
}

Platform::Routine IBattlePorts::LoadBackground(int32_t) {
    return EndsAtOnce();
}

Platform::Routine IBattlePorts::StopPresentation() {
    return EndsAtOnce();
}

std::shared_ptr<IBattlePorts> BattlePorts::Shared() {
    static const std::shared_ptr<IBattlePorts> none = std::make_shared<IBattlePorts>();
    const auto& installed = Installed();
    return installed ? installed : none;
}

// Install or Reset may free the set behind this reference, so it must not be kept across frames.
IBattlePorts& BattlePorts::Get() {
    return *Shared();
}

void BattlePorts::Install(std::shared_ptr<IBattlePorts> ports) {
    Installed() = std::move(ports);
}

void BattlePorts::Reset() {
    Installed().reset();
}

}  // namespace Battle
