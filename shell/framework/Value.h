#pragma once
// Untyped values of the framework: a std::any holding a value of its exact type. Reads check the
// type exactly (an int is not read as a float) and report a mismatch as InvalidCastError.
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Framework::Core {

using Value = std::any;

// A value read as a type it does not hold.
class InvalidCastError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A value type read from an empty value.
class NullReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An operation that the object's state or class does not allow.
class InvalidOperationError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A property, method or constructor looked up by name or signature that the class lacks.
class MissingMemberError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Readable name of a type: the usual names of the built-in types ("Int32", "Single", "String",
// "Object" for Value, …), else the demangled C++ name.
std::string TypeNameOf(std::type_index type);
template <typename T>
std::string TypeNameOf() {
    return TypeNameOf(std::type_index(typeid(T)));
}

// A value of the argument's decayed type; texts given as character pointers become std::string
// (a null pointer becomes a null value), so that they read back as String.
inline Value TextValue(const char* p) {
    return p ? Value(std::string(p)) : Value(nullptr);
}
template <typename V>
Value MakeValue(V&& v) {
    using D = std::decay_t<V>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return TextValue(v);
    } else if constexpr (std::is_same_v<D, Value>) {
        return Value(std::forward<V>(v));
    } else {
        return Value(D(std::forward<V>(v)));
    }
}

namespace detail {
[[noreturn]] void ThrowCast(const std::type_info& held, const std::type_info& wanted);
}

// Types that have a "null": pointers, texts, shared pointers and callbacks. An empty value (or a
// held nullptr) reads as their empty value.
template <typename T>
struct IsNullable : std::bool_constant<std::is_pointer_v<T> || std::is_null_pointer_v<T>> {};
template <>
struct IsNullable<std::string> : std::true_type {};
template <typename T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsNullable<std::function<T>> : std::true_type {};

inline bool IsNull(const Value& v) {
    return !v.has_value() || v.type() == typeid(std::nullptr_t);
}

// The value as exactly T. A null value gives the empty T for nullable types and
// NullReferenceError for other types; another type gives InvalidCastError (also between numeric
// types). A value holding std::reference_wrapper<T> (or <const T>) reads as the referred T.
template <typename T>
T ValueAs(const Value& v) {
    if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else {
        if (const T* p = std::any_cast<T>(&v)) return *p;
        if (auto* r = std::any_cast<std::reference_wrapper<T>>(&v)) return r->get();
        if constexpr (!std::is_const_v<T>) {
            if (auto* r = std::any_cast<std::reference_wrapper<const T>>(&v)) return r->get();
        }
        if (IsNull(v)) {
            if constexpr (IsNullable<T>::value) {
                return T{};
            } else {
                throw NullReferenceError(std::string("null value read as ") + TypeNameOf<T>());
            }
        }
        detail::ThrowCast(v.type(), typeid(T));
    }
}

// Pointer to the T held (or referred to) by the value, or null when it holds another type.
template <typename T>
const T* ValuePtr(const Value& v) {
    if (const T* p = std::any_cast<T>(&v)) return p;
    if (auto* r = std::any_cast<std::reference_wrapper<T>>(&v)) return &r->get();
    if (auto* r = std::any_cast<std::reference_wrapper<const T>>(&v)) return &r->get();
    return nullptr;
}

template <typename T>
T* MutableValuePtr(Value& v) {
    if (T* p = std::any_cast<T>(&v)) return p;
    if (auto* r = std::any_cast<std::reference_wrapper<T>>(&v)) return &r->get();
    return nullptr;
}

}  // namespace Framework::Core
