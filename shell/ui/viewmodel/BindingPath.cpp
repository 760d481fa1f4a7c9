/*
 * Splits the binding texts stored in templates into a class name and a member name. Property and
 * member paths share Make, which handles the list marker and rejects empty parts; method paths are
 * built directly, without either step. A text that cannot be split yields nullopt, which callers
 * must test for.
 */
#include "shell/ui/viewmodel/BindingPath.h"

namespace Framework::Core {

namespace {
constexpr std::string_view kListTemplate = "ListTemplate@";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Splits at the first two '/'-separated parts (a third part, if any, is ignored as a split does).
bool Split(std::string_view path, std::string_view& first, std::string_view& second) {
    // "A/B/C" gives first "A" and second "B".
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) return false;
    first = path.substr(0, slash);
    second = path.substr(slash + 1);
    if (size_t next = second.find('/'); next != std::string_view::npos)
        second = second.substr(0, next);
    return true;
}

std::optional<BindingPath> Make(std::string_view cls, std::string_view member) {
    BindingPath p;
    cls = Trim(cls);
    if (cls.starts_with(kListTemplate)) {
        p.listTemplate = true;
        // Trimmed again because blanks may follow the marker, as in "ListTemplate@ A.B".
        cls = Trim(cls.substr(kListTemplate.size()));
    }
    if (cls.empty() || member.empty()) return std::nullopt;
    p.className = std::string(cls);
    p.member = std::string(member);
    return p;
}
}  // namespace

std::optional<BindingPath> ParsePropertyPath(std::string_view path) {
    std::string_view cls, rest;
    if (!Split(path, cls, rest)) return std::nullopt;
    // "A.B/Text : string" leaves "Text " here, and the trim below removes the blank.
    if (size_t colon = rest.find(':'); colon != std::string_view::npos)
        rest = rest.substr(0, colon);
    return Make(cls, Trim(rest));
}

std::optional<BindingPath> ParseMemberPath(std::string_view path) {
    std::string_view cls, rest;
    if (!Split(path, cls, rest)) return std::nullopt;
    return Make(cls, Trim(rest));
}

std::optional<BindingPath> ParseMethodPath(std::string_view path) {
    // The class part is informative only: the method is looked up on the controller.
    std::string_view cls, method;
    // Only the method is required: "/OnClick" parses, with an empty class name.
    if (!Split(path, cls, method) || method.empty()) return std::nullopt;
    BindingPath p;
    p.className = std::string(Trim(cls));
    p.member = std::string(method);
    return p;
}

}  // namespace Framework::Core
