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

IBattlePorts& BattlePorts::Get() {
    static IBattlePorts none;
    auto& installed = Installed();
    return installed ? *installed : none;
}

void BattlePorts::Install(std::shared_ptr<IBattlePorts> ports) {
    Installed() = std::move(ports);
}

void BattlePorts::Reset() {
    Installed().reset();
}

}  // namespace Battle
