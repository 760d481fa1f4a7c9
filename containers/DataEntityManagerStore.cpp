/*
 * Declared component types gather in one mutex-guarded list, and Create copies their sizes into
 * the store's type map. CreateEntity turns those sizes into offsets and gives each entity two
 * blocks, a node array and a data buffer, that its pool entry owns and that are freed by hand
 * before the entry goes. Component access runs from handle to pool entry to node to a
 * bounds-checked address. The manager ties one store to the unload listener and the shared
 * instance pointer.
 */
#include "containers/DataEntityManagerStore.h"

#include <mutex>

#include "platform/app/Application.h"

namespace UtilitySet {

namespace {

// A function-local static is built on first use, so declarations running in static initializers of
// other source files find it ready in whatever order they run.
std::mutex& DeclaredMutex() {
    static std::mutex m;
    return m;
}
std::vector<DataEntityComponentTypes::Entry>& Declared() {
    static std::vector<DataEntityComponentTypes::Entry> entries;
    return entries;
}

}  // namespace

void DataEntityComponentTypes::Add(Entry entry) {
    std::lock_guard lock(DeclaredMutex());
    for (Entry& e : Declared()) {
        // One entry per hash: the macro may run for the same type in several source files, and the
        // last size wins.
        if (e.typeHash == entry.typeHash) {
            e = entry;
            return;
        }
    }
    Declared().push_back(entry);
}

// The copy is made while the lock is held, so the caller can iterate without it.
std::vector<DataEntityComponentTypes::Entry> DataEntityComponentTypes::All() {
    std::lock_guard lock(DeclaredMutex());
    return Declared();
}

void DataEntityManagerStore::Create() {
    entityPool_ = Qk::NativeArrayHash<DataEntity>(Qk::Allocator::Persistent, 1024);
    typeMap_.clear();
    typeMap_.reserve(64);
    // The list is read once here; a type declared later stays unknown to this store until
    // RegisterType or another Create.
    for (const DataEntityComponentTypes::Entry& e : DataEntityComponentTypes::All())
        typeMap_[e.typeHash] = TypeData{e.size};
    created_ = true;
}

DataEntityManagerStore::TypeData DataEntityManagerStore::GetTypeData(int32_t typeId) const {
    auto it = typeMap_.find(typeId);
    // find rather than operator[], so asking for an unknown type adds no entry.
    return it == typeMap_.end() ? TypeData{0} : it->second;
}

uint64_t DataEntityManagerStore::CreateEntity(std::span<const int32_t> types) {
    // Fails on a store that is not created before anything is allocated.
    (void)entityPool_.count();
    DataEntity entity{};
    const auto n = static_cast<int32_t>(types.size());
    entity.archeType.nodesLength = n;
    entity.archeType.nodes = static_cast<ArcheType::Node*>(
        Qk::Memory::Malloc(sizeof(ArcheType::Node) * static_cast<size_t>(n),
                           alignof(ArcheType::Node), Qk::Allocator::Persistent));
    // Running offset: sizes 12, 4 and 8 give offsets 0, 12 and 16 and a length of 24. An
    // unregistered type adds 0 and so shares its offset with the next component.
    int32_t size = 0;
    for (int32_t i = 0; i < n; ++i) {
        entity.archeType.nodes[i] = ArcheType::Node{types[i], size};
        size += GetTypeData(types[i]).size;
    }
    try {
        entity.pBuffer =
            Qk::Memory::Malloc(static_cast<size_t>(size), 4, Qk::Allocator::Persistent);
        entity.length = size;
        return entityPool_.AddItem(entity);
    } catch (...) {
        // The entity never reached the pool, so no handle could free its blocks later; pBuffer is
        // still null if its own allocation threw.
        DestroyEntity(entity);
        throw;
    }
}

// A linear scan; if a type was listed twice, the first position is found.
int32_t DataEntityManagerStore::FindIndex(int32_t typeId, const DataEntity& dataEntity) {
    for (int32_t i = 0; i < dataEntity.archeType.nodesLength; ++i)
        if (dataEntity.archeType.nodes[i].typeHashCode == typeId) return i;
    return -1;
}

const DataEntityManagerStore::DataEntity& DataEntityManagerStore::GetEntity(uint64_t handle) const {
    if (!entityPool_.Exists(handle))
        throw Qk::InvalidOperationException("The entity does not exist.");
    return entityPool_[handle];
}

const void* DataEntityManagerStore::ComponentAt(uint64_t handle, int32_t typeId,
                                                size_t size) const {
    if (!entityPool_.Exists(handle)) return nullptr;
    const DataEntity& entity = entityPool_[handle];
    const int32_t index = FindIndex(typeId, entity);
    if (index < 0) return nullptr;
    // The component's room runs to the next component's offset (or the buffer's end).
    const int32_t offset = entity.archeType.nodes[index].offset;
    const int32_t end = index + 1 < entity.archeType.nodesLength
                            ? entity.archeType.nodes[index + 1].offset
                            : entity.length;
    // The layout keeps the sizes known at creation, so a size registered later cannot widen the
    // room. With offset 12 and end 16, 4 bytes pass and 8 give null. The 64-bit sum cannot
    // overflow.
    if (static_cast<int64_t>(offset) + static_cast<int64_t>(size) > end) return nullptr;
    return static_cast<const char*>(entity.pBuffer) + offset;
}

void DataEntityManagerStore::DestroyEntity(const DataEntity& dataEntity) {
    Qk::Memory::Free(dataEntity.archeType.nodes, Qk::Allocator::Persistent);
    Qk::Memory::Free(dataEntity.pBuffer, Qk::Allocator::Persistent);
}

bool DataEntityManagerStore::DestroyEntity(uint64_t handle) {
    if (!entityPool_.Exists(handle)) return false;
    // The blocks go first, while the entry still holds their pointers.
    DestroyEntity(entityPool_[handle]);
    return entityPool_.RemoveItem(handle, false);
}

void DataEntityManagerStore::Destroy() {
    auto e = entityPool_.GetEnumerator();
    while (e.MoveNext()) DestroyEntity(e.CurrentData());
    entityPool_.Dispose();
    typeMap_.clear();
    created_ = false;
}

DataEntityManager::~DataEntityManager() {
    // The listener captured a raw this, so it must not outlive the manager.
    if (unloadListener_) Platform::Application::RemoveListener(unloadListener_);
    if (s_instance_ == this) s_instance_ = nullptr;
}

void DataEntityManager::Init() {
    if (entityManager_.isCreated()) entityManager_.Destroy();
    entityManager_ = DataEntityManagerStore();
    entityManager_.Create();
    // A repeated Init keeps the existing listener, so one unload calls the handler once.
    if (!unloadListener_)
        unloadListener_ = Platform::Application::AddUnloadingListener([this] { OnDomainUnload(); });
    s_instance_ = this;
}

void DataEntityManager::OnDomainUnload() {
    if (unloadListener_) Platform::Application::RemoveListener(unloadListener_);
    unloadListener_ = 0;
    Destroy();
}

void DataEntityManager::Destroy() {
    if (unloadListener_) Platform::Application::RemoveListener(unloadListener_);
    unloadListener_ = 0;
    if (entityManager_.isCreated()) entityManager_.Destroy();
    // Another manager may have published itself since; its pointer stays.
    if (s_instance_ == this) s_instance_ = nullptr;
}

}  // namespace UtilitySet
