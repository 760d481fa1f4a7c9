#pragma once
// How the lobby's instancing components get a pooled instance of a resource key: by default the
// resource pools' own load (PoolResProcessor::LoadNode); tests install a loader of their own.
#include <cstdint>
#include <functional>

#include "platform/routine/Routine.h"

namespace Platform {
class GameObject;
}

namespace Lobby {

class PooledNodeLoader {
  public:
    // The routine ends once the instance (or none) was handed to `receiver`.
    using Loader = std::function<Platform::Routine(
        int32_t key, std::function<void(Platform::GameObject*)> receiver)>;

    static Platform::Routine Load(int32_t key, std::function<void(Platform::GameObject*)> receiver);
    // An empty loader goes back to the pools.
    static void Set(Loader loader);
};

}  // namespace Lobby
