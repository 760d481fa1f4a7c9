#pragma once
// Stable 32-bit type hashes: FNV-1a of a type's registered name. A type names itself with
// QK_TYPE_NAME(Type, "Namespace.Type") at global scope next to its definition; a type without a
// registered name uses the compiler's spelling of it (stable for one build of the program). The
// first use of a hash records its name; two names with one hash throw, so two types kept in one
// pool can never share a hash.
#include <cstdint>
#include <string>
#include <string_view>

namespace Qk {

constexpr uint32_t Fnv1a32(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

namespace TypeHashDetail {
template <typename T>
constexpr std::string_view CompilerName() {
    std::string_view f = __PRETTY_FUNCTION__;
    // gcc: "... [with T = Name; ...]" or "... [with T = Name]"; clang: "... [T = Name]"
    size_t begin = f.find("T = ");
    if (begin == std::string_view::npos) return f;
    begin += 4;
    size_t end = f.find_first_of(";]", begin);
    return f.substr(begin, end - begin);
}
}  // namespace TypeHashDetail

template <typename T>
struct TypeName {
    static constexpr std::string_view value = TypeHashDetail::CompilerName<T>();
};

class TypeHash {
  public:
    // The hash of `name`, recorded; throws std::logic_error("Type hash collision: <a> and <b>")
    // when another name already holds the same hash.
    static int32_t Register(std::string_view name);

    template <typename T>
    static int32_t Of() {
        static const int32_t hash = Register(TypeName<T>::value);
        return hash;
    }

    // The name recorded for a hash, empty when none.
    static std::string NameOf(int32_t hash);
};

}  // namespace Qk

#define QK_TYPE_NAME(Type, Name)                        \
    template <>                                         \
    struct Qk::TypeName<Type> {                         \
        static constexpr std::string_view value = Name; \
    }
