/*
 * Keeps one process-wide record of which name holds which type hash; registering and looking up
 * share a mutex, so threads may do both at once.
 */
#include "containers/TypeHash.h"

#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Qk {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<uint32_t, std::string> names;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

int32_t TypeHash::Register(std::string_view name) {
    uint32_t hash = Fnv1a32(name);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // An existing entry is left untouched, so the first name stays and a repeat differs from a
    // collision only by its name.
    auto [it, added] = registry.names.try_emplace(hash, name);
    if (!added && it->second != name)
        throw std::logic_error("Type hash collision: " + it->second + " and " + std::string(name));
    return int32_t(hash);
}

std::string TypeHash::NameOf(int32_t hash) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.names.find(uint32_t(hash));
    return it == registry.names.end() ? std::string() : it->second;
}

}  // namespace Qk
