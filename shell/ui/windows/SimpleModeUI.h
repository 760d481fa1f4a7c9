#pragma once
// The base of every window, and the two operations the window managers call: OnShow(parameter)
// and OnLeave() each return a routine that the manager runs to its end before it serves the next
// request of the same queue. The base routines wait one frame and end. Panels override both.
//
// A window type is a class registered in the class registry (derived from SimpleModeUI) that
// carries UIResConfigAttribute, the address of its object template; a subclass without its own
// attribute uses its base's. Window instances are named after that address.
#include <any>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "shell/framework/ClassRegistry.h"

namespace UI {

class SimpleModeUI : public Platform::Component {
  public:
    virtual Platform::Routine OnShow(std::any paramter);
    virtual Platform::Routine OnLeave();
};

// Class mark: the address of the window's object template (with the template suffix).
struct UIResConfigAttribute {
    std::string path;
};

// Names a type; no window carries it and no manager reads it.
struct ResPathAttribute {
    ResPathAttribute() = default;
    explicit ResPathAttribute(std::type_index t) : type(t) {}
    std::type_index type = typeid(void);
};

namespace WindowTypes {
// The registered class of T, or null (with an error logged) when T is not registered.
const Framework::Core::ClassInfo* Of(std::type_index type);
template <typename T>
const Framework::Core::ClassInfo* Of() {
    return Of(std::type_index(typeid(T)));
}
// The registered class of that full name, or null (with an error logged).
const Framework::Core::ClassInfo* Named(std::string_view fullName);
// The registered class of a window's own runtime type, or null.
const Framework::Core::ClassInfo* OfInstance(const SimpleModeUI* ui);
// The template address of a window class (inherited attribute included), or null.
const std::string* TemplatePath(const Framework::Core::ClassInfo& cls);
}  // namespace WindowTypes

}  // namespace UI
