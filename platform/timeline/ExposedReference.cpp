/*
 * Keeps scene objects under names so that clips can find them; setting a name again replaces its
 * object.
 */
#include "platform/timeline/ExposedReference.h"

namespace Platform::Timeline {

void ExposedPropertyTable::SetReferenceValue(const std::string& name, Object* value) {
    values_[name] = Ref<Object>(value);
}

void ExposedPropertyTable::ClearReferenceValue(const std::string& name) {
    values_.erase(name);
}

Object* ExposedPropertyTable::GetReferenceValue(const std::string& name, bool* found) const {
    auto it = values_.find(name);
    // A stored object that has gone still counts as found.
    if (found) *found = it != values_.end();
    return it == values_.end() ? nullptr : it->second.get();
}

}  // namespace Platform::Timeline
