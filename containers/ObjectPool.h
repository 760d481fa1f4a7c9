#pragma once
// Process-wide pools of free objects, so per-frame code can borrow working objects (temporary
// lists, property blocks, outgoing command messages) without allocating.
//
// ObjectPool<T> keeps free objects of exactly T; RuntimeClassPool<T> keeps free objects of classes
// derived from T, one stack per concrete class, so an object given back under the base type is
// handed out again only to a request for its own class.
//
// Objects move by unique_ptr: the borrower owns what it took until it gives it back, so nothing can
// be handed out twice. Neither pool resets an object: the borrower empties or overwrites what it
// takes. Main thread only.
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Qk {

template <typename T>
class ObjectPool {
  public:
    // The single pool of T, created on first use.
    static ObjectPool& s_instance() {
        static ObjectPool pool;
        return pool;
    }

    // The most recently given-back object, or a new T when the pool is empty.
    std::unique_ptr<T> Allocate() {
        CheckAlive();
        if (pool_.empty()) return std::make_unique<T>();
        std::unique_ptr<T> item = std::move(pool_.back());
        pool_.pop_back();
        return item;
    }

    // Keeps `item` for a later Allocate. An empty pointer is ignored, so a later Allocate never
    // hands out nothing.
    void Free(std::unique_ptr<T> item) {
        CheckAlive();
        if (item) pool_.push_back(std::move(item));
    }

    // Drops every kept object; the pool refuses further use.
    void Dispose() {
        pool_.clear();
        pool_.shrink_to_fit();
        disposed_ = true;
    }

    size_t count() const { return pool_.size(); }

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

  private:
    void CheckAlive() const {
        if (disposed_) throw std::logic_error("Object pool is disposed");
    }
    std::vector<std::unique_ptr<T>> pool_;
    bool disposed_ = false;
};

template <typename T>
class RuntimeClassPool {
  public:
    static RuntimeClassPool& s_instance() {
        static RuntimeClassPool pool;
        return pool;
    }

    // The most recently given-back object of exactly class B, or a new B.
    template <typename B>
    requires std::is_base_of_v<T, B> std::unique_ptr<B> Allocate() {
        static_assert(std::is_same_v<T, B> || std::has_virtual_destructor_v<T>,
                      "objects kept under a base class need a virtual destructor");
        CheckAlive();
        std::vector<std::unique_ptr<T>>& stack = pool_[std::type_index(typeid(B))];
        if (stack.empty()) return std::make_unique<B>();
        std::unique_ptr<T> item = std::move(stack.back());
        stack.pop_back();
        // Only objects whose dynamic class is B are kept on this stack.
        return std::unique_ptr<B>(static_cast<B*>(item.release()));
    }

    // Keeps `item` on the stack of its own concrete class. An empty pointer is ignored.
    void Free(std::unique_ptr<T> item) {
        CheckAlive();
        if (!item) return;
        const T& ref = *item;
        pool_[std::type_index(typeid(ref))].push_back(std::move(item));
    }

    void Dispose() {
        pool_.clear();
        disposed_ = true;
    }

    // Number of kept objects of class B.
    template <typename B>
    size_t count() const {
        auto it = pool_.find(std::type_index(typeid(B)));
        return it == pool_.end() ? 0 : it->second.size();
    }

    RuntimeClassPool() = default;
    RuntimeClassPool(const RuntimeClassPool&) = delete;
    RuntimeClassPool& operator=(const RuntimeClassPool&) = delete;

  private:
    void CheckAlive() const {
        if (disposed_) throw std::logic_error("Object pool is disposed");
    }
    std::unordered_map<std::type_index, std::vector<std::unique_ptr<T>>> pool_;
    bool disposed_ = false;
};

}  // namespace Qk
