#pragma once
// Base of the engine-owned objects (scene objects and components): a process-unique instance id and
// the life token that Ref<T> reads.
#include <memory>

#include "platform/core/Ref.h"

namespace Platform {

class Object {
  public:
    virtual ~Object();

    // Unique among every object created in the process; never reused.
    int GetInstanceID() const { return instanceId_; }
    // False once the engine has destroyed the object (only observable through a raw pointer held
    // during the destruction callbacks; everyone else holds a Ref).
    bool alive() const { return life_->alive; }

    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return life_; }

  protected:
    Object();
    // A copy is a new object: own id, own life token.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }

    void MarkDead() { life_->alive = false; }

  private:
    int instanceId_;
    std::shared_ptr<detail::LifeToken> life_;
};

template <typename T>
Ref<T>::Ref(T* object) : ptr_(object) {
    if (object) life_ = static_cast<const Object*>(object)->lifeToken();
}

}  // namespace Platform
