/*
 * Sends each load to the one installed loader, or to the resource pools while none is installed.
 */
#include "lobby/dialogs/PooledNodeLoader.h"

#include "shell/ui/pools/PoolResProcessor.h"

namespace Lobby {

namespace {

// A function-local static is built at first use, so the order of static initialisation across
// translation units does not matter.
PooledNodeLoader::Loader& installed() {
    static PooledNodeLoader::Loader loader;
    return loader;
}

Platform::Routine FromPools(int32_t key, std::function<void(Platform::GameObject*)> receiver) {
    co_await UI::PoolResProcessor::LoadNode(
        key, [receiver](UI::PoolGameNode node) { receiver(node.get()); });
}

}  // namespace

Platform::Routine PooledNodeLoader::Load(int32_t key,
                                         std::function<void(Platform::GameObject*)> receiver) {
    if (installed()) return installed()(key, std::move(receiver));
    return FromPools(key, std::move(receiver));
}

void PooledNodeLoader::Set(Loader loader) {
    installed() = std::move(loader);
}

}  // namespace Lobby
