#pragma once
// Shorthands for building text; each appends to the builder and returns it. Counts of 0 or less
// append nothing.
#include <string>
#include <string_view>

#include "platform/text/CompositeFormat.h"

namespace Framework::Core::StringBuilderExpand {

template <typename... Args>
std::string& F(std::string& sb, std::string_view format, const Args&... args) {
    return sb += Platform::Format(format, args...);
}
inline std::string& A(std::string& sb, std::string_view text) {
    return sb += text;
}
inline std::string& T(std::string& sb, int nCount) {
    return nCount > 0 ? sb.append(static_cast<size_t>(nCount), '\t') : sb;
}
inline std::string& S(std::string& sb, int nCount) {
    return nCount > 0 ? sb.append(static_cast<size_t>(nCount), ' ') : sb;
}
inline std::string& L(std::string& sb, int nCount) {
    return nCount > 0 ? sb.append(static_cast<size_t>(nCount), '\n') : sb;
}
inline std::string& N(std::string& sb) {
    return sb += '\n';
}

}  // namespace Framework::Core::StringBuilderExpand
