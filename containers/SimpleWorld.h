#pragma once
// System worlds: an ordered set of per-frame systems sharing one system base class. A world finds
// its systems in a registry that every system joins next to its definition with its update order:
//
//     class BattleSystem : public Qk::WorldSystemBase<BattleSystem> {};      // a world's base
//     class BattleLogicSystem : public BattleSystem { void RunUpdate() override; };
//     QK_UPDATE_ORDER(BattleLogicSystem, 0);                                  // namespace scope
//
// The mark may stand in a header or a source file (repeated registrations of one class are merged).
// A mark only counts once its file is part of the program: the linker leaves out an object file of
// a static library that nothing refers to, so put the mark in the system's header and include that
// header where the world is set up (or otherwise refer to the system, e.g. with GetSystem).
// SimpleWorld<BattleSystem>::Init creates one instance of every marked concrete class derived from
// BattleSystem, sorts them by ascending order (equal orders by name, so the order is the same in
// every run), calls each one's OnCreate in that order, and Update then ticks them in that order.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "containers/TypeHash.h"

namespace Qk {

class SimpleSystemBase {
  public:
    virtual ~SimpleSystemBase() = default;

    // Called once after every system of the world exists, in update order.
    virtual void OnCreate() {}
    // Called once when the world is destroyed, in update order.
    virtual void OnDestroy() {}
    void OnUpdate() { RunUpdate(); }

    int32_t sortOrder = 0;

  protected:
    // The system's per-frame work.
    virtual void RunUpdate() = 0;
};

// Base of a world's system base: names the world the systems below it belong to.
template <typename Self>
class WorldSystemBase : public SimpleSystemBase {
  public:
    using WorldBase = Self;
};

// The update-order mark of a system class.
struct UpdateOrderAttribute {
    explicit UpdateOrderAttribute(int32_t order) : sortValue(order) {}
    int32_t sortValue;
};

// The marks of one world's systems.
template <typename Base>
class SystemRegistry {
  public:
    struct Entry {
        std::string name;
        UpdateOrderAttribute mark;
        std::unique_ptr<Base> (*create)();
    };

    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }

    static void Add(std::string_view name, int32_t order, std::unique_ptr<Base> (*create)()) {
        for (const Entry& e : Entries()) {
            if (e.name != name) continue;
            if (e.mark.sortValue != order)
                throw std::logic_error("System " + std::string(name) +
                                       " is marked with two update orders");
            return;
        }
        Entries().push_back(Entry{std::string(name), UpdateOrderAttribute(order), create});
    }
};

// The registration behind QK_UPDATE_ORDER. Abstract classes carry the mark without being created.
template <typename System>
bool RegisterSystem(int32_t order) {
    static_assert(std::is_base_of_v<SimpleSystemBase, System>,
                  "a system derives from a world's system base");
    using Base = typename System::WorldBase;
    static_assert(std::is_base_of_v<Base, System>);
    if constexpr (std::is_abstract_v<System>) {
        return false;
    } else {
        static_assert(std::is_default_constructible_v<System>,
                      "a system has a constructor without arguments");
        std::string_view name = TypeName<System>::value;
        TypeHash::Register(name);
        SystemRegistry<Base>::Add(name, order,
                                  [] { return std::unique_ptr<Base>(std::make_unique<System>()); });
        return true;
    }
}

class SimpleSystemHelper {
  public:
    // Creates every marked system of world T, sorts them by update order and calls their OnCreate.
    template <typename T>
    static void CreateSystems(std::vector<std::unique_ptr<T>>& systems) {
        const auto& entries = SystemRegistry<T>::Entries();
        std::vector<const typename SystemRegistry<T>::Entry*> sorted;
        sorted.reserve(entries.size());
        for (const auto& e : entries) sorted.push_back(&e);
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) {
            int32_t x = a->mark.sortValue, y = b->mark.sortValue;
            return x != y ? x < y : a->name < b->name;
        });
        for (const auto* e : sorted) {
            std::unique_ptr<T> system = e->create();
            system->sortOrder = e->mark.sortValue;
            systems.push_back(std::move(system));
        }
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnCreate();
    }
};

template <typename T>
class SimpleWorld {
    static_assert(std::is_same_v<typename T::WorldBase, T>,
                  "a world is made over a world's system base");

  public:
    SimpleWorld() = default;
    ~SimpleWorld() {
        if (s_instance == this) s_instance = nullptr;
    }
    SimpleWorld(const SimpleWorld&) = delete;
    SimpleWorld& operator=(const SimpleWorld&) = delete;

    // Makes this world the static instance of its type and, the first time, creates its systems.
    void Init() {
        if (destroyed_) throw std::logic_error("SimpleWorld: Init after Destroy");
        s_instance = this;
        if (systemList_.empty()) SimpleSystemHelper::CreateSystems<T>(systemList_);
    }

    void Update() {
        size_t count = systemList_.size();
        for (size_t i = 0; i < count; ++i) systemList_[i]->OnUpdate();
    }

    // Tells every system, drops them and clears the static instance; later calls do nothing.
    void Destroy() {
        if (destroyed_) return;
        for (size_t i = 0; i < systemList_.size(); ++i) systemList_[i]->OnDestroy();
        destroyed_ = true;
        systemList_.clear();
        if (s_instance == this) s_instance = nullptr;
    }

    // The first system that is a U; null when there is none or the world is destroyed.
    template <typename U>
    [[nodiscard]] U* GetSystem() const {
        for (const auto& system : systemList_)
            if (auto* u = dynamic_cast<U*>(system.get())) return u;
        return nullptr;
    }

    template <typename U>
    [[nodiscard]] static U* GetSys() {
        return s_instance ? s_instance->template GetSystem<U>() : nullptr;
    }

    static SimpleWorld* instance() { return s_instance; }
    size_t systemCount() const { return systemList_.size(); }
    T* SystemAt(size_t i) const { return systemList_.at(i).get(); }

  private:
    std::vector<std::unique_ptr<T>> systemList_;
    bool destroyed_ = false;
    static inline SimpleWorld* s_instance = nullptr;
};

}  // namespace Qk

#define QK_UPDATE_ORDER_CAT2(a, b) a##b
#define QK_UPDATE_ORDER_CAT(a, b) QK_UPDATE_ORDER_CAT2(a, b)
// Marks `System` (a class derived from a world's system base) with its update order.
#define QK_UPDATE_ORDER(System, order)                                                        \
    [[maybe_unused]] static const bool QK_UPDATE_ORDER_CAT(qkUpdateOrderMark_, __COUNTER__) = \
        ::Qk::RegisterSystem<System>(order)
