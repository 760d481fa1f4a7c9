#include "lobby/core/HomeReceivers.h"

namespace Lobby {

namespace {

std::shared_ptr<IHomeReceivers>& installed() {
    static std::shared_ptr<IHomeReceivers> receivers;
    return receivers;
}

}  // namespace

IHomeReceivers& HomeReceivers::get() {
    static IHomeReceivers fallback;
    return installed() ? *installed() : fallback;
}

void HomeReceivers::Set(std::shared_ptr<IHomeReceivers> receivers) {
    installed() = std::move(receivers);
}

}  // namespace Lobby
