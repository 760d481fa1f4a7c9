#pragma once
// How serialized fields of object templates become typed property values. A template stores a
// component's fields as JSON members named after the component's registered properties; the
// property's C++ type picks the converter registered here:
//  - numbers, bools, texts (binding paths are texts), vectors of 2-4 floats as arrays;
//  - references to objects of the same template: {"$ref": id}, where id is the "$id" of an object
//    or of a component in the template; they are remapped to the objects made by each
//    instantiation (RegisterReference<T>: a component id gives that component, an object id the
//    object's first T); null clears the reference;
//  - nested records: a JSON object whose members are the registered properties of a registered
//    value class (RegisterRecord<R>), applied over the field's current value;
//  - arrays: a JSON array of any registered element type (RegisterArray<E>, std::vector<E>);
//  - enumerations as their integer values (RegisterEnum<E>).
// A value that does not convert leaves the field unchanged and names the problem.
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shell/framework/ClassRegistry.h"

namespace UI {

// The objects of one instantiation by their template ids.
struct TemplateIds {
    std::unordered_map<long long, Platform::GameObject*> objects;
    std::unordered_map<long long, Platform::Component*> components;
};

class FieldTypes {
  public:
    using Value = Framework::Core::Value;
    // Converts `in` into `value` (which holds the field's current value on entry). False, with
    // `problem` set, when it does not convert; `value` is then unspecified.
    using Converter = std::function<bool(const nlohmann::json& in, Value& value,
                                         const TemplateIds& ids, std::string& problem)>;

    static void Register(std::type_index type, Converter converter);
    static const Converter* Find(std::type_index type);
    // Convenience: converts with the converter of `type`; an unregistered type is a problem.
    static bool Convert(std::type_index type, const nlohmann::json& in, Value& value,
                        const TemplateIds& ids, std::string& problem);

    template <typename T>
    static void RegisterReference();
    template <typename R>
    static void RegisterRecord();
    template <typename E>
    static void RegisterArray();
    // An enumeration stored as its integer value.
    template <typename E>
    static void RegisterEnum();

    // Applies the members of a JSON object to the registered properties of `self` (of class
    // `cls`); every member that does not apply is appended to `unresolved` as "prefix.member
    // (why)".
    static void ApplyFields(const nlohmann::json& fields, void* self,
                            const Framework::Core::ClassInfo& cls, const TemplateIds& ids,
                            const std::string& prefix, std::vector<std::string>& unresolved,
                            const char* skipMember = nullptr);

  private:
    static Platform::Object* Resolve(
        const nlohmann::json& in, const TemplateIds& ids, std::type_index want, bool& isNull,
        std::string& problem, const std::function<Platform::Object*(Platform::Object*)>& pick);
};

// ---- template definitions ---------------------------------------------------------------------

template <typename T>
void FieldTypes::RegisterReference() {
    Register(typeid(Platform::Ref<T>), [](const nlohmann::json& in, Value& value,
                                          const TemplateIds& ids, std::string& problem) {
        bool isNull = false;
        Platform::Object* found = Resolve(
            in, ids, typeid(T), isNull, problem, [](Platform::Object* o) -> Platform::Object* {
                if (dynamic_cast<T*>(o)) return o;
                if constexpr (std::is_base_of_v<Platform::Component, T>) {
                    if (auto* go = dynamic_cast<Platform::GameObject*>(o))
                        return go->template GetComponent<T>();
                } else if constexpr (std::is_same_v<T, Platform::GameObject>) {
                    if (auto* c = dynamic_cast<Platform::Component*>(o)) return c->gameObject();
                }
                return nullptr;
            });
        if (isNull) {
            value = Platform::Ref<T>();
            return true;
        }
        if (!found) return false;
        value = Platform::Ref<T>(dynamic_cast<T*>(found));
        return true;
    });
}

template <typename R>
void FieldTypes::RegisterRecord() {
    Register(typeid(R), [](const nlohmann::json& in, Value& value, const TemplateIds& ids,
                           std::string& problem) {
        if (!in.is_object()) {
            problem = "a record needs a JSON object";
            return false;
        }
        const auto* cls = Framework::Core::ClassRegistry::Global().Find<R>();
        if (!cls) {
            problem = "the record class is not registered";
            return false;
        }
        R record{};
        if (auto* current = std::any_cast<R>(&value)) record = *current;
        std::vector<std::string> inner;
        ApplyFields(in, &record, *cls, ids, "", inner);
        if (!inner.empty()) {
            problem = "members";
            for (auto& s : inner) problem += " " + s;
            return false;
        }
        value = std::move(record);
        return true;
    });
}

template <typename E>
void FieldTypes::RegisterArray() {
    Register(typeid(std::vector<E>), [](const nlohmann::json& in, Value& value,
                                        const TemplateIds& ids, std::string& problem) {
        if (!in.is_array()) {
            problem = "an array field needs a JSON array";
            return false;
        }
        std::vector<E> out;
        out.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            Value element{E{}};
            if (!Convert(typeid(E), in[i], element, ids, problem)) {
                problem = "[" + std::to_string(i) + "] " + problem;
                return false;
            }
            out.push_back(std::any_cast<E>(std::move(element)));
        }
        value = std::move(out);
        return true;
    });
}

template <typename E>
void FieldTypes::RegisterEnum() {
    static_assert(std::is_enum_v<E>);
    Register(typeid(E),
             [](const nlohmann::json& in, Value& value, const TemplateIds&, std::string& problem) {
                 if (!in.is_number_integer()) {
                     problem = "an enumeration needs its integer value";
                     return false;
                 }
                 value = static_cast<E>(in.get<long long>());
                 return true;
             });
}

}  // namespace UI
