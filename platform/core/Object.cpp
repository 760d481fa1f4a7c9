/*
 * Numbers objects from one global counter and clears an object's life token on destruction, which
 * empties its Refs.
 */
#include "platform/core/Object.h"

namespace Platform {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), life_(std::make_shared<detail::LifeToken>()) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace Platform
