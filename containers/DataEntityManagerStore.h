#pragma once
// A small entity store: an entity is a set of component types whose data lie back to back in one
// unmanaged buffer; its archetype lists, per component, the type hash and the byte offset. Entities
// are kept in a NativeArrayHash; a registry maps type hashes to component sizes.
//
// Component types are plain records derived from IDataEntityComponentData. They enter the registry
// that Create fills by declaring themselves next to their definition with
// QK_DATA_ENTITY_COMPONENT(Type), or later through RegisterType<M>(). A type that is not registered
// has size 0 and gets no room.
//
// DataEntityManager is the process-wide holder of one store, released when the program unloads.
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "containers/Memory.h"
#include "containers/NativeArrayHash.h"
#include "containers/NativeExceptions.h"
#include "containers/TypeHash.h"

namespace UtilitySet {

// Marks a component data type.
struct IDataEntityComponentData {};

// Component types declared with QK_DATA_ENTITY_COMPONENT, gathered at start-up.
class DataEntityComponentTypes {
  public:
    struct Entry {
        int32_t typeHash;
        int32_t size;
    };
    template <typename M>
    static bool Declare() {
        static_assert(std::is_base_of_v<IDataEntityComponentData, M>,
                      "a component derives from IDataEntityComponentData");
        static_assert(std::is_trivially_copyable_v<M>, "a component is a plain record");
        Add({Qk::TypeHash::Of<M>(), static_cast<int32_t>(sizeof(M))});
        return true;
    }
    static void Add(Entry entry);
    static std::vector<Entry> All();
};

class DataEntityManagerStore {
  public:
    struct ArcheType {
        struct Node {
            int32_t typeHashCode;
            int32_t offset;
        };
        Node* nodes;
        int32_t nodesLength;
    };

    struct DataEntity {
        ArcheType archeType;
        void* pBuffer;
        int32_t length;  // bytes in pBuffer
    };

    struct TypeData {
        int32_t size;
    };

    // Creates the entity pool and the registry and fills the registry with the declared types.
    void Create();
    bool isCreated() const { return created_; }

    // Adds or replaces the registry entry of M.
    template <typename M>
    void RegisterType() {
        static_assert(std::is_trivially_copyable_v<M>, "a component is a plain record");
        typeMap_[Qk::TypeHash::Of<M>()] = TypeData{static_cast<int32_t>(sizeof(M))};
    }

    // The registry entry of a type hash; size 0 for one that is not registered.
    [[nodiscard]] TypeData GetTypeData(int32_t typeId) const;
    template <typename M>
    [[nodiscard]] TypeData GetTypeData() const {
        return GetTypeData(Qk::TypeHash::Of<M>());
    }

    // Lays out and stores a new entity with the components in the given order, packed without gaps
    // (alignment 4; typed access copies, so no component is read misaligned).
    uint64_t CreateEntity(std::span<const int32_t> types);
    template <typename... Ms>
    uint64_t CreateEntity() {
        const int32_t types[sizeof...(Ms) + 1] = {Qk::TypeHash::Of<Ms>()..., 0};
        return CreateEntity(std::span<const int32_t>(types, sizeof...(Ms)));
    }

    // Position of the type in the entity's node list, -1 when absent.
    [[nodiscard]] static int32_t FindIndex(int32_t typeId, const DataEntity& dataEntity);

    bool Exists(uint64_t handle) const { return entityPool_.Exists(handle); }
    // The entity of a live handle; InvalidOperationException for a dead one.
    [[nodiscard]] const DataEntity& GetEntity(uint64_t handle) const;

    // Frees a live entity's node array, buffer and slot; a dead or stale handle does nothing and
    // gives false (so nothing is freed twice).
    bool DestroyEntity(uint64_t handle);

    // Typed access to one component, by copy. False (Try/Set) or InvalidOperationException (Get)
    // when the entity is dead or has no room for M.
    template <typename M>
    [[nodiscard]] bool TryGetComponentData(uint64_t handle, M& out) const {
        const void* at = ComponentAt(handle, Qk::TypeHash::Of<M>(), sizeof(M));
        if (!at) return false;
        std::memcpy(&out, at, sizeof(M));
        return true;
    }
    template <typename M>
    [[nodiscard]] M GetComponentData(uint64_t handle) const {
        M out{};
        if (!TryGetComponentData(handle, out))
            throw Qk::InvalidOperationException("The entity has no component of this type.");
        return out;
    }
    template <typename M>
    bool SetComponentData(uint64_t handle, const M& data) {
        void* at = const_cast<void*>(ComponentAt(handle, Qk::TypeHash::Of<M>(), sizeof(M)));
        if (!at) return false;
        std::memcpy(at, &data, sizeof(M));
        return true;
    }

    // Frees every live entity, the pool and the registry. A second Destroy throws
    // NullReferenceException before freeing anything.
    void Destroy();

    const Qk::NativeArrayHash<DataEntity>& entityPool() const { return entityPool_; }

  private:
    // Frees an entity's node array and buffer only.
    static void DestroyEntity(const DataEntity& dataEntity);
    const void* ComponentAt(uint64_t handle, int32_t typeId, size_t size) const;

    Qk::NativeArrayHash<DataEntity> entityPool_;
    std::unordered_map<int32_t, TypeData> typeMap_;
    bool created_ = false;
};

class DataEntityManager {
  public:
    DataEntityManager() = default;
    ~DataEntityManager();
    DataEntityManager(const DataEntityManager&) = delete;
    DataEntityManager& operator=(const DataEntityManager&) = delete;

    // The manager that is set up, or null.
    static DataEntityManager* s_Instance() { return s_instance_; }

    // Sets up the store, listens for the program's unload notification and publishes the manager.
    void Init();
    // Handler of the unload notification: stops listening, then Destroy.
    void OnDomainUnload();
    // Destroys the store (once) and clears s_Instance. Safe to call again, also from the unload
    // notification after an explicit Destroy.
    void Destroy();

    DataEntityManagerStore& entityManager() { return entityManager_; }

  private:
    static inline DataEntityManager* s_instance_ = nullptr;
    DataEntityManagerStore entityManager_;
    uint64_t unloadListener_ = 0;
};

}  // namespace UtilitySet

#define QK_DETAIL_CAT2(a, b) a##b
#define QK_DETAIL_CAT(a, b) QK_DETAIL_CAT2(a, b)
// Declares a component type for the entity store's registry (at namespace scope, after the type).
#define QK_DATA_ENTITY_COMPONENT(Type)                                               \
    namespace {                                                                      \
    [[maybe_unused]] const bool QK_DETAIL_CAT(qkDataEntityComponent_, __COUNTER__) = \
        ::UtilitySet::DataEntityComponentTypes::Declare<Type>();                     \
    }
