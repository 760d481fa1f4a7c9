#pragma once
// Finds a class by its full name among the client's registered classes, for the data-binding
// utilities that turn stored binding paths back into classes. Until Initialize has run nothing
// is known and every lookup logs "没有对应的类".
#include <string_view>
#include <vector>

#include "shell/framework/ClassRegistry.h"
#include "shell/framework/FrameworkSingleton.h"

namespace Framework::Core {

class TypeResolveAssembly {
  public:
    // Takes every class of the registry, in registration order.
    void Load(const ClassRegistry& registry);
    void Clear() { types_.clear(); }
    const std::vector<const ClassInfo*>& types() const { return types_; }

  private:
    std::vector<const ClassInfo*> types_;
};

class TypeResolveManager : public FrameworkSingleton<TypeResolveManager> {
    friend class FrameworkSingleton<TypeResolveManager>;
    TypeResolveManager() = default;

  public:
    // Fills the resolver from the global registry (from `registry` when given).
    void Initialize(const ClassRegistry* registry = nullptr);
    // The class of that full name. None: logs "没有对应的类" at error level. Several: logs
    // "有相同的类名,请注意检查:<name>" and gives the first.
    const ClassInfo* GetType(std::string_view rTypeName) const;
    const TypeResolveAssembly& OutTypeResolveAsssembly() const { return assembly_; }

  private:
    TypeResolveAssembly assembly_;
};

}  // namespace Framework::Core
