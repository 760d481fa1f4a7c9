#pragma once
// Widget events as the binding machinery finds them by name. A widget class registers each of its
// events (a Platform::Event<A...> member) as a class mark:
//
//   CLIENT_CLASS(Button, "Platform.UI.Button", Selectable) {
//       c.Mark(WidgetEventAttribute::Of("onClick", &Button::onClick));
//   }
//
// Binding to an event adds a listener that wraps the event's arguments, in order, in an EventArg.
#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "platform/core/Event.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/framework/EventManager.h"

namespace Framework::Core {

struct WidgetEventAttribute {
    using Action = std::function<void(const EventArg&)>;

    std::string name;
    int arity = 0;
    std::type_index declaringType = typeid(void);
    // Adds a listener to the event of `self` (an object of the declaring class); gives its token.
    std::function<Platform::ListenerToken(void* self, Action action)> add;
    std::function<void(void* self, Platform::ListenerToken)> remove;

    // An event with more than four arguments cannot be bound.
    template <typename C, typename... A>
    static WidgetEventAttribute Of(std::string name, Platform::Event<A...> C::*member) {
        if constexpr (sizeof...(A) > 4) {
            throw InvalidOperationError("Cannot bind event with more than 5 arguments");
        } else {
            WidgetEventAttribute e;
            e.name = std::move(name);
            e.arity = static_cast<int>(sizeof...(A));
            e.declaringType = typeid(C);
            e.add = [member](void* self, Action action) {
                return (static_cast<C*>(self)->*member).Add([action = std::move(action)](A... a) {
                    if constexpr (sizeof...(A) == 0) {
                        action(EventArg());
                    } else {
                        action(EventArg(a...));
                    }
                });
            };
            e.remove = [member](void* self, Platform::ListenerToken token) {
                (static_cast<C*>(self)->*member).Remove(token);
            };
            return e;
        }
    }
};

}  // namespace Framework::Core
