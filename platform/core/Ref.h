#pragma once
// Weak references to engine objects. The engine owns every scene object and component; everyone
// else keeps a Ref<T>, which reads as empty (nullptr) from the moment the object is destroyed.
// A Ref never keeps an object alive and never dangles.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Platform {

class Object;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};
}  // namespace detail

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);  // defined in Object.h (needs the complete Object)

    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptr_), life_(other.life_) {}

    // The object, or nullptr once it has been destroyed (or when the Ref was never set).
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    template <typename U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<const detail::LifeToken> life_;
};

}  // namespace Platform
