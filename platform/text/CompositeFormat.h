#pragma once
// Composite formatting with indexed placeholders: "{0} of {1}". Tolerant by design, because the
// format texts come from data tables: it never throws. "{{" and "}}" are literal braces; a
// placeholder whose index has no argument, or that does not parse, is kept as written. A
// placeholder is "{", decimal digits, any spaces, then "}" or a suffix starting with "," or ":"
// ("{0:D2}", "{1,5}") that is accepted and ignored, except D<n> which zero-pads integers.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform {

[[nodiscard]] std::string FormatComposite(std::string_view format,
                                          std::span<const std::string> args);

// The placeholder that opens at format[open] (a "{" that is not part of "{{").
struct Placeholder {
    size_t index = 0;    // the argument it names
    size_t zeroPad = 0;  // digits of a D<n> suffix, 0 without one
    size_t end = 0;      // one past its "}"
};
// Nothing when the text at `open` is no placeholder (no digits, another character after them, no
// closing brace); the formatter keeps such a text as written.
[[nodiscard]] std::optional<Placeholder> ParsePlaceholder(std::string_view format, size_t open);

// True when the formatter fills every placeholder of `format` from `argc` arguments: each one
// parses and names an argument, and every other brace is doubled.
[[nodiscard]] bool FitsComposite(std::string_view format, size_t argc);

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
[[nodiscard]] std::string Format(std::string_view format, const Args&... args) {
    const std::string texts[sizeof...(Args) + 1] = {ToText(args)..., std::string()};
    return FormatComposite(format, std::span<const std::string>(texts, sizeof...(Args)));
}

}  // namespace Platform
