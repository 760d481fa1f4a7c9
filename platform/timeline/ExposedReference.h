#pragma once
// Exposed references of timeline clips: a clip asset is content and cannot point at objects of a
// scene, so it holds a name instead, and the object that plays it resolves the name through the
// exposed-property table on the director's object (scenes and tests fill the table). A name the
// table lacks resolves to the reference's default value.
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/timeline/Timeline.h"

namespace Platform::Timeline {

class ExposedPropertyTable : public Component {
  public:
    void SetReferenceValue(const std::string& name, Object* value);
    void ClearReferenceValue(const std::string& name);
    // The object stored under `name`; `found` tells an unknown name from a destroyed object.
    [[nodiscard]] Object* GetReferenceValue(const std::string& name, bool* found = nullptr) const;

  private:
    std::unordered_map<std::string, Ref<Object>> values_;
};

template <typename T>
struct ExposedReference {
    std::string exposedName;
    Ref<T> defaultValue;

    // Against the table on the director's object; the default when the table or the name is
    // missing, none when the stored object is not a T or has gone.
    [[nodiscard]] T* Resolve(const PlayableDirector& director) const {
        const auto* table = director.gameObject()
                                ? director.gameObject()->GetComponent<ExposedPropertyTable>()
                                : nullptr;
        bool found = false;
        Object* value =
            table && !exposedName.empty() ? table->GetReferenceValue(exposedName, &found) : nullptr;
        if (!found) return defaultValue.get();
        return dynamic_cast<T*>(value);
    }
};

}  // namespace Platform::Timeline
