#pragma once
// The text paths that object templates store for bindings, parsed once when a panel binds.
//   widget or view-model property  "Class.Full.Name/Property : TypeName"
//                                  (list templates: "ListTemplate@Class.Full.Name/Property : T")
//   converter, widget event        "Class.Full.Name/Member"
//   controller method              "Class/Method" (the method part is taken untrimmed)
#include <optional>
#include <string>
#include <string_view>

namespace Framework::Core {

struct BindingPath {
    std::string className;  // trimmed; without "ListTemplate@"
    std::string member;     // property, event, converter or method name
    bool listTemplate = false;
};

// A property path: the class part trimmed, the member cut at ':' and trimmed. Fewer than two
// '/'-separated parts (or an empty part) is no path.
[[nodiscard]] std::optional<BindingPath> ParsePropertyPath(std::string_view path);
// A converter or widget-event path: both parts trimmed.
[[nodiscard]] std::optional<BindingPath> ParseMemberPath(std::string_view path);
// A controller-method path: the method part after the first '/', untrimmed.
[[nodiscard]] std::optional<BindingPath> ParseMethodPath(std::string_view path);

}  // namespace Framework::Core
