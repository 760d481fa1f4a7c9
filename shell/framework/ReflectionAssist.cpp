/*
 * Creates objects, reaches members by name and parses text, using the metadata in ClassInfo. Each
 * construction path ends in Own, which turns the raw object into a shared pointer that knows how
 * to delete it. Calls on an object go through InstanceRef and do nothing for an empty one, while
 * static calls search the class chain here. Of the binding flags only NonPublic has an effect, and
 * only when a constructor is chosen.
 */
#include "shell/framework/ReflectionAssist.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace Framework::Core {

namespace {
// The void pointer no longer knows its class, so the deleter goes back to the ClassInfo. It
// captures that by reference: the ClassInfo must outlive every pointer returned from here.
std::shared_ptr<void> Own(const ClassInfo& type, void* raw) {
    return std::shared_ptr<void>(raw, [&type](void* p) { type.DeleteRaw(p); });
}

// Searches from the class up to its bases, so a derived method wins over a base method with the
// same name and parameter count. Parameter types are not compared: among overloads of equal arity
// in one class, the first listed is taken. With wantStatic, instance methods are passed over and
// the search continues.
const MethodInfo* FindMethodFor(const ClassInfo& cls, std::string_view name, size_t arity,
                                bool wantStatic) {
    for (auto* c = &cls; c; c = c->base())
        for (auto& m : c->ownMethods())
            if (m.name == name && m.arity() == arity && (!wantStatic || m.isStatic)) return &m;
    return nullptr;
}

template <typename T>
Value ParseNumber(std::string_view text) {
    // std::from_chars accepts neither leading white space nor a plus sign, so both are removed
    // first: " +42 " is parsed as "42".
    std::string_view t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    T value{};
    auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used and the number must fit T. "12x" stops at the x and "300"
    // overflows an 8-bit type, so both throw, as does blank text. The message quotes the text as
    // it was given.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        throw InvalidCastError("\"" + std::string(text) + "\" is not a " + TypeNameOf<T>());
    return Value(value);
}
}  // namespace

std::shared_ptr<void> ReflectionAssist::Construct(const ClassInfo& type) {
    return Own(type, type.NewRaw());
}

std::shared_ptr<void> ReflectionAssist::Construct(const ClassInfo& type, std::span<Value> params) {
    return Own(type, type.NewRaw(params, true));
}

std::shared_ptr<void> ReflectionAssist::Construct(const ClassInfo& type,
                                                  std::span<const std::type_index> types,
                                                  std::span<Value> params) {
    // Only `types` selects the constructor, so `params` must hold values of those types in the
    // same order. Passing false admits non-public constructors.
    auto* c = type.FindConstructor(types, false);
    if (!c)
        throw MissingMemberError(type.fullName() +
                                 " has no constructor with these parameter types");
    return Own(type, c->make(params));
}

const ConstructorInfo* ReflectionAssist::GetConstructorInfo(
    unsigned bindFlags, const ClassInfo& type, std::span<const std::type_index> types) {
    // flags_public lacks the NonPublic bit and finds public constructors only; flags_all has it
    // and finds either kind. The Public bit is not tested.
    return type.FindConstructor(types, (bindFlags & NonPublic) == 0);
}

std::shared_ptr<void> ReflectionAssist::CreateInstance(const ClassInfo& type, unsigned bindFlags) {
    auto* c = GetConstructorInfo(bindFlags, type, empty_types);
    if (!c)
        throw MissingMemberError(type.fullName() +
                                 " has no parameterless constructor for these flags");
    return Own(type, c->make({}));
}

Value ReflectionAssist::GetAttrMember(const InstanceRef& obj, std::string_view memberName,
                                      unsigned) {
    if (!obj) return Value();
    return obj.Get(memberName);
}

void ReflectionAssist::SetAttrMember(const InstanceRef& obj, std::string_view memberName, unsigned,
                                     std::span<Value> params) {
    if (!obj) return;
    // One value and a property of that name means a write. Two values, or a name that is no
    // property, become a method call whose result is dropped.
    if (params.size() == 1 && obj.classInfo()->FindProperty(memberName)) {
        obj.Set(memberName, params[0]);
        return;
    }
    obj.InvokeArgs(memberName, params);
}

Value ReflectionAssist::MethodMember(const InstanceRef& obj, std::string_view memberName, unsigned,
                                     std::span<Value> params) {
    if (!obj) return Value();
    return obj.InvokeArgs(memberName, params);
}

Value ReflectionAssist::MethodMember(const ClassInfo& type, std::string_view memberName, unsigned,
                                     std::span<Value> params) {
    auto* m = FindMethodFor(type, memberName, params.size(), true);
    if (!m)
        throw MissingMemberError(type.fullName() + " has no static method " +
                                 std::string(memberName));
    // A static method has no object, hence the null instance.
    return m->invoke(nullptr, params);
}

// The type must match one of those listed exactly. Strings are returned unchanged, surrounding
// spaces included.
Value ReflectionAssist::TypeConvert(std::type_index type, std::string_view valueStr) {
    if (type == typeid(std::string)) return Value(std::string(valueStr));
    if (type == typeid(bool)) {
        std::string t;
        // " True " becomes "true" before the comparison; "1" or "yes" is refused.
        for (char ch : valueStr)
            if (!std::isspace(static_cast<unsigned char>(ch)))
                t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (t == "true") return Value(true);
        if (t == "false") return Value(false);
        throw InvalidCastError("\"" + std::string(valueStr) + "\" is not a Boolean");
    }
    if (type == typeid(std::int8_t)) return ParseNumber<std::int8_t>(valueStr);
    if (type == typeid(std::uint8_t)) return ParseNumber<std::uint8_t>(valueStr);
    if (type == typeid(std::int16_t)) return ParseNumber<std::int16_t>(valueStr);
    if (type == typeid(std::uint16_t)) return ParseNumber<std::uint16_t>(valueStr);
    if (type == typeid(std::int32_t)) return ParseNumber<std::int32_t>(valueStr);
    if (type == typeid(std::uint32_t)) return ParseNumber<std::uint32_t>(valueStr);
    if (type == typeid(std::int64_t)) return ParseNumber<std::int64_t>(valueStr);
    if (type == typeid(std::uint64_t)) return ParseNumber<std::uint64_t>(valueStr);
    if (type == typeid(float)) return ParseNumber<float>(valueStr);
    if (type == typeid(double)) return ParseNumber<double>(valueStr);
    throw InvalidCastError("no conversion from text to " + TypeNameOf(type));
}

}  // namespace Framework::Core
