/*
 * Turns JSON members into typed values and writes them to an object's registered properties.
 * ApplyFields finds the property for a member, Convert picks a converter from one table keyed by
 * C++ type, and the property's setter stores the result. Record and array converters come back
 * through ApplyFields and Convert for their parts, while reference converters use Resolve to map
 * template ids to live objects. The built-in converters are entered on the first Register or Find,
 * so callers need no set-up call.
 */
#include "shell/ui/templates/FieldTypes.h"

#include <cmath>
#include <limits>
#include <mutex>

#include <glm/glm.hpp>

#include "platform/core/RectTransform.h"

namespace UI {

using json = nlohmann::json;
using Framework::Core::Value;

namespace {

// Built on first use, because other files register converters from static initialisers whose order
// across files is not fixed.
std::unordered_map<std::type_index, FieldTypes::Converter>& Table() {
    static std::unordered_map<std::type_index, FieldTypes::Converter> table;
    return table;
}

// Stores exactly a T in the Value, since std::any gives its content back only under the exact
// type.
template <typename T>
bool Integer(const json& in, Value& value, std::string& problem) {
    // 3.0 is a floating-point number in JSON and is refused.
    if (!in.is_number_integer()) {
        problem = "an integer is needed";
        return false;
    }
    // The parser keeps non-negative integers as unsigned, so they are compared unsigned; read as
    // long long, a huge one could wrap to a negative number and pass. For int, 3000000000 exceeds
    // 2147483647 and fails here, while -5 takes the signed branch.
    if (in.is_number_unsigned() ? in.get<unsigned long long>() >
                                      static_cast<unsigned long long>(std::numeric_limits<T>::max())
                                : (in.get<long long>() < std::numeric_limits<T>::min() ||
                                   in.get<long long>() > std::numeric_limits<T>::max())) {
        problem = "the integer is out of range";
        return false;
    }
    value = static_cast<T>(in.get<long long>());
    return true;
}

// Accepts JSON integers as well as fractions.
template <typename T>
bool Real(const json& in, Value& value, std::string& problem) {
    if (!in.is_number()) {
        problem = "a number is needed";
        return false;
    }
    const double d = in.get<double>();
    // Tested after the cast to T: 1e39 is finite as a double but becomes infinity as a float, so a
    // float field refuses it and a double field takes it.
    if (!std::isfinite(static_cast<T>(d))) {
        problem = "the number is out of range";
        return false;
    }
    value = static_cast<T>(d);
    return true;
}

template <int N>
bool Vector(const json& in, Value& value, std::string& problem) {
    if (!in.is_array() || in.size() != N) {
        problem = "an array of " + std::to_string(N) + " numbers is needed";
        return false;
    }
    // Filled apart from value, so a bad element never leaves a half-read vector there. With glm's
    // default precision this is the same type as the vec2, vec3 or vec4 key.
    glm::vec<N, float> v{};
    for (int i = 0; i < N; ++i) {
        if (!in[i].is_number()) {
            problem = "an array of " + std::to_string(N) + " numbers is needed";
            return false;
        }
        v[i] = in[i].get<float>();
    }
    value = v;
    return true;
}

// Keys are exact types: a short or unsigned property does not fall back to the int converter and
// needs its own entry.
void RegisterBuiltIns() {
    auto& t = Table();
    // 0 and 1 are refused; they are numbers in JSON.
    t[typeid(bool)] = [](const json& in, Value& value, const TemplateIds&, std::string& problem) {
        if (!in.is_boolean()) {
            problem = "true or false is needed";
            return false;
        }
        value = in.get<bool>();
        return true;
    };
    t[typeid(int)] = [](const json& in, Value& v, const TemplateIds&, std::string& p) {
        return Integer<int>(in, v, p);
    };
    t[typeid(long long)] = [](const json& in, Value& v, const TemplateIds&, std::string& p) {
        return Integer<long long>(in, v, p);
    };
    t[typeid(float)] = [](const json& in, Value& v, const TemplateIds&, std::string& p) {
        return Real<float>(in, v, p);
    };
    t[typeid(double)] = [](const json& in, Value& v, const TemplateIds&, std::string& p) {
        return Real<double>(in, v, p);
    };
    t[typeid(std::string)] = [](const json& in, Value& value, const TemplateIds&,
                                std::string& problem) {
        if (!in.is_string()) {
            problem = "a text is needed";
            return false;
        }
        value = in.get<std::string>();
        return true;
    };
    t[typeid(glm::vec2)] = [](const json& in, Value& v, const TemplateIds&, std::string& p) {
        return Vector<2>(in, v, p);
    };
    t[typeid(glm::vec3)] = [](const json& in, Value& v, const TemplateIds&, std::string& p) {
        return Vector<3>(in, v, p);
    };
    t[typeid(glm::vec4)] = [](const json& in, Value& v, const TemplateIds&, std::string& p) {
        return Vector<4>(in, v, p);
    };
}

std::once_flag& BuiltInsOnce() {
    static std::once_flag once;
    return once;
}

// True while the built-ins are being entered, so that EnsureBuiltIns can tell a nested call from a
// first one.
bool g_registeringBuiltIns = false;

void EnsureBuiltIns() {
    // RegisterReference and RegisterArray call Register, which calls this again; entering
    // call_once anew on the same flag from inside it would deadlock.
    if (g_registeringBuiltIns) return;  // the built-ins' own registrations below
    std::call_once(BuiltInsOnce(), [] {
        g_registeringBuiltIns = true;
        RegisterBuiltIns();
        // References and arrays of the engine's own types.
        FieldTypes::RegisterReference<Platform::GameObject>();
        FieldTypes::RegisterReference<Platform::Transform>();
        FieldTypes::RegisterReference<Platform::RectTransform>();
        FieldTypes::RegisterReference<Platform::Component>();
        // The element converter is looked up at conversion time, so arrays may be registered
        // before their element type.
        FieldTypes::RegisterArray<int>();
        FieldTypes::RegisterArray<float>();
        FieldTypes::RegisterArray<std::string>();
        FieldTypes::RegisterArray<Platform::Ref<Platform::GameObject>>();
        g_registeringBuiltIns = false;
    });
}

}  // namespace

// The built-ins go in first, so a caller's converter for a built-in type replaces it and is not
// overwritten later. The last registration of a type wins; an empty converter is ignored.
void FieldTypes::Register(std::type_index type, Converter converter) {
    EnsureBuiltIns();
    if (converter) Table()[type] = std::move(converter);
}

// The pointer stays valid as the table grows: unordered_map does not move its elements, and
// nothing here erases them.
const FieldTypes::Converter* FieldTypes::Find(std::type_index type) {
    EnsureBuiltIns();
    auto it = Table().find(type);
    return it == Table().end() ? nullptr : &it->second;
}

bool FieldTypes::Convert(std::type_index type, const json& in, Value& value, const TemplateIds& ids,
                         std::string& problem) {
    const Converter* c = Find(type);
    if (!c) {
        problem = "fields of type " + Framework::Core::TypeNameOf(type) + " are not serializable";
        return false;
    }
    return (*c)(in, value, ids, problem);
}

// Has three outcomes: null input gives nullptr with isNull set and no problem, a failure gives
// nullptr with problem set, and otherwise the object is returned. Callers must therefore test
// isNull before the result.
Platform::Object* FieldTypes::Resolve(
    const json& in, const TemplateIds& ids, std::type_index want, bool& isNull,
    std::string& problem, const std::function<Platform::Object*(Platform::Object*)>& pick) {
    isNull = in.is_null();
    if (isNull) return nullptr;
    if (!in.is_object() || !in.contains("$ref") || !in["$ref"].is_number_integer()) {
        problem = "a reference needs {\"$ref\": id}";
        return nullptr;
    }
    const long long id = in["$ref"].get<long long>();
    Platform::Object* target = nullptr;
    // Components are searched first, so an id present in both maps means the component.
    if (auto it = ids.components.find(id); it != ids.components.end()) target = it->second;
    if (!target)
        if (auto it = ids.objects.find(id); it != ids.objects.end()) target = it->second;
    if (!target) {
        problem = "reference " + std::to_string(id) + " names nothing in the template";
        return nullptr;
    }
    // pick adapts the target to the wanted type: for a RectTransform reference, an object id
    // yields that object's RectTransform, and for a GameObject reference a component id yields its
    // owner.
    Platform::Object* found = pick(target);
    if (!found)
        problem =
            "reference " + std::to_string(id) + " is not a " + Framework::Core::TypeNameOf(want);
    return found;
}

// Keeps going after a failure: a bad member is noted and the others are still applied. fields must
// be a JSON object, as key() throws on array elements.
void FieldTypes::ApplyFields(const json& fields, void* self, const Framework::Core::ClassInfo& cls,
                             const TemplateIds& ids, const std::string& prefix,
                             std::vector<std::string>& unresolved, const char* skipMember) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (skipMember && it.key() == skipMember) continue;
        if (it.key() == "$id") continue;  // a template id, not a field
        // With prefix "Slider", a text given for value is reported as "Slider.value (a number is
        // needed)".
        const std::string where = prefix.empty() ? it.key() : prefix + "." + it.key();
        const Framework::Core::PropertyInfo* prop = cls.FindProperty(it.key());
        if (!prop || !prop->canWrite()) {
            unresolved.push_back(where + " (no such writable property)");
            continue;
        }
        // self is untyped, so the compiler cannot adjust it for a property declared in a base
        // class; the setter needs the pointer to that base part.
        void* owner = cls.Upcast(self, *prop->owner);
        Value value;
        // Record converters start from this value, which is how members left out of the JSON
        // survive. Without a getter they start from a default record.
        if (prop->canRead()) value = prop->getter(owner);
        std::string problem;
        // After a failure value is unspecified, so the setter is skipped and the field keeps what
        // it had.
        if (!Convert(prop->type, it.value(), value, ids, problem)) {
            unresolved.push_back(where + " (" + problem + ")");
            continue;
        }
        // A setter that throws a standard exception costs its own member, not the rest of the
        // template.
        try {
            prop->setter(owner, value);
        } catch (const std::exception& e) {
            unresolved.push_back(where + " (" + e.what() + ")");
        }
    }
}

}  // namespace UI
