/*
 * Copies a registry's class pointers and resolves full names by a linear scan over that copy, so a
 * class registered after Initialize is not found until Initialize runs again.
 */
#include "shell/framework/TypeResolveManager.h"

#include "containers/GLog.h"

namespace Framework::Core {

void TypeResolveAssembly::Load(const ClassRegistry& registry) {
    types_ = registry.classes();
}

void TypeResolveManager::Initialize(const ClassRegistry* registry) {
    assembly_.Clear();
    assembly_.Load(registry ? *registry : ClassRegistry::Global());
}

const ClassInfo* TypeResolveManager::GetType(std::string_view rTypeName) const {
    const ClassInfo* first = nullptr;
    int count = 0;
    for (const ClassInfo* c : assembly_.types()) {
        // A class without a full name is skipped first, so an empty rTypeName matches nothing.
        if (c->fullName().empty() || c->fullName() != rTypeName) continue;
        if (!first) first = c;
        // Counting goes on past the first match to detect duplicates.
        ++count;
    }
    if (count == 0) {
        Qk::GLog::LogError("没有对应的类");
        return nullptr;
    }
    if (count > 1) Qk::GLog::LogFormat("有相同的类名,请注意检查:{0}", rTypeName);
    return first;
}

}  // namespace Framework::Core
