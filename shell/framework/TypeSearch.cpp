/*
 * Builds and caches, for a base class, the list of registered classes derived from it. Searches
 * queue their base and exclusion test through Declare; the core's constructor works through that
 * queue, and Ensure adds bases that came later. Lookups by a search class go another way: they
 * climb its base chain to the class directly below TypeSearchBase and call the list getters stored
 * in its mark.
 */
#include "shell/framework/TypeSearch.h"

#include <mutex>

namespace Framework::Core {

namespace {
struct Declared {
    std::type_index base;
    TypeSearchCore::Excluded excluded;
};
// A function-local static is constructed on first use, so Declare may run from static initialisers
// in any order.
std::vector<Declared>& DeclaredSearches() {
    static std::vector<Declared> list;
    return list;
}
std::mutex& DeclaredMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

bool TypeSearchCore::Declare(std::type_index base, Excluded excluded) {
    std::lock_guard lock(DeclaredMutex());
    DeclaredSearches().push_back({base, excluded});
    return true;
}

TypeSearchCore::TypeSearchCore() {
    std::vector<Declared> copy;
    {
        // The lock covers just the copy. Build calls exclusion tests and the registry, and a
        // Declare reached from there would deadlock on this non-recursive mutex.
        std::lock_guard lock(DeclaredMutex());
        copy = DeclaredSearches();
    }
    for (auto& d : copy) Build(d.base, d.excluded);
}

void TypeSearchCore::Build(std::type_index base, Excluded excluded) {
    if (searchTypes_.count(base)) return;
    // The entry is created before the base is looked up, so an unregistered base keeps an empty
    // list and at() in Ensure cannot throw. References to it survive later insertions, as
    // unordered_map does not move its elements.
    auto& list = searchTypes_[base];
    const auto& registry = ClassRegistry::Global();
    const ClassInfo* baseInfo = registry.Find(base);
    if (!baseInfo) return;
    for (const ClassInfo* c : registry.classes())
        if (c->IsA(*baseInfo) && !excluded(*c)) list.push_back(c);
}

const TypeSearchCore::ClassList& TypeSearchCore::Ensure(std::type_index base, Excluded excluded) {
    Build(base, excluded);
    return searchTypes_.at(base);
}

const TypeSearchCore::ClassList* TypeSearchCore::Find(std::type_index type) const {
    auto it = searchTypes_.find(type);
    return it == searchTypes_.end() ? nullptr : &it->second;
}

TypeSearchCore::ClassList TypeSearchCore::GetSubClasses(std::type_index type) const {
    auto* list = Find(type);
    return list ? *list : ClassList{};
}

TypeSearchCore::ClassList TypeSearchCore::GetSubClasses(const ClassInfo& type) const {
    return GetSubClasses(type.type());
}

CLIENT_CLASS(TypeSearchBase, "Framework.Core.TypeSearchBase", void) {}

namespace {
const TypeSearchLists* ListsOf(const ClassInfo& type) {
    const ClassInfo* base = ClassRegistry::Global().Find<TypeSearchBase>();
    // A named search derived from a closed one carries no lists itself; this step leads from it to
    // the closed search that does.
    const ClassInfo* search = TypeExpand::SearchBaseTo(&type, base);
    return search ? search->FindMark<TypeSearchLists>(false) : nullptr;
}
// Shared empty lists give the getters below something lasting to return by reference.
const TypeSearchBase::ClassList kNoClasses;
const TypeSearchBase::NameList kNoNames;
}  // namespace

const TypeSearchBase::ClassList& TypeSearchBase::GetTypes(const ClassInfo& type) {
    const TypeSearchLists* lists = ListsOf(type);
    return lists ? lists->types() : kNoClasses;
}

const TypeSearchBase::NameList& TypeSearchBase::GetTypeFullNames(const ClassInfo& type) {
    const TypeSearchLists* lists = ListsOf(type);
    return lists ? lists->typeFullNames() : kNoNames;
}

const TypeSearchBase::NameList& TypeSearchBase::GetTypeNames(const ClassInfo& type) {
    const TypeSearchLists* lists = ListsOf(type);
    return lists ? lists->typeNames() : kNoNames;
}

const std::vector<std::string>& TypeSearchAttribute::TypeFullNames() const {
    const ClassInfo* cls = ClassRegistry::Global().Find(TypeSearchType);
    return cls ? TypeSearchBase::GetTypeFullNames(*cls) : kNoNames;
}

namespace TypeExpand {
const ClassInfo* SearchBaseTo(const ClassInfo* type, const ClassInfo* baseType) {
    const ClassInfo* current = type;
    while (current && current->base() && current->base() != baseType) current = current->base();
    // The chain may also end without meeting baseType. The last test covers a null baseType, which
    // would otherwise equal the missing base of a root class and return that root.
    return current && current->base() == baseType && baseType ? current : nullptr;
}
}  // namespace TypeExpand

}  // namespace Framework::Core
