#pragma once
// Composite formatting with indexed placeholders: "{0} of {1}". Tolerant by design, because the
// format texts come from data tables: it never throws. "{{" and "}}" are literal braces; a
// placeholder whose index has no argument, or that does not parse, is kept as written. A format
// suffix ("{0:D2}", "{1,5}") is accepted and ignored, except D<n> which zero-pads integers.
#include <charconv>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

std::string FormatComposite(std::string_view format, std::span<const std::string> args);

// Locale-independent text of a value, as the composite formatter and the log show it.
inline std::string ToText(std::string_view s) {
    return std::string(s);
}
inline std::string ToText(const std::string& s) {
    return s;
}
inline std::string ToText(const char* s) {
    return s ? std::string(s) : std::string();
}
inline std::string ToText(bool b) {
    return b ? "True" : "False";
}
inline std::string ToText(char c) {
    return std::string(1, c);
}
std::string ToText(double v);
inline std::string ToText(float v) {
    return ToText(static_cast<double>(v));
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) std::string ToText(T v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
template <typename T>
requires std::is_enum_v<T> std::string ToText(T v) {
    return ToText(static_cast<std::underlying_type_t<T>>(v));
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::string texts[sizeof...(Args) + 1] = {ToText(args)..., std::string()};
    return FormatComposite(format, std::span<const std::string>(texts, sizeof...(Args)));
}

}  // namespace Platform
