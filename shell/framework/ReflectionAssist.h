#pragma once
// Reflection utilities over the class registry: construction through a registered constructor,
// member reads, writes and calls by name, and text-to-value conversion.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shell/framework/ClassRegistry.h"

namespace Framework::Core {

// Member-lookup flags. The registry records the visibility of constructors only, so the flags
// choose between public and any constructor; members are found whatever their visibility.
enum BindingFlags : unsigned {
    Instance = 1u << 0,
    Static = 1u << 1,
    Public = 1u << 2,
    NonPublic = 1u << 3,
    GetField = 1u << 4,
    SetField = 1u << 5,
    GetProperty = 1u << 6,
    SetProperty = 1u << 7,
    InvokeMethod = 1u << 8,
};

class ReflectionAssist {
  public:
    static constexpr unsigned flags_common =
        Instance | GetField | SetField | GetProperty | SetProperty;
    static constexpr unsigned flags_public = flags_common | Public;
    static constexpr unsigned flags_nonpublic = flags_common | NonPublic;
    static constexpr unsigned flags_all = flags_common | Public | NonPublic;
    static constexpr unsigned flags_method = InvokeMethod | Public | NonPublic;
    static constexpr unsigned flags_method_inst = flags_method | Instance;
    static constexpr unsigned flags_method_static = flags_method | Static;
    static inline const std::vector<std::type_index> empty_types{};

    // A new object through the parameterless constructor of any visibility; MissingMemberError
    // when the class has none. The object is deleted as its own class.
    static std::shared_ptr<void> Construct(const ClassInfo& type);
    template <typename M>
    static std::shared_ptr<M> TConstruct(const ClassInfo& type) {
        return type.CreateShared<M>();
    }
    // Through the public constructor whose parameters are exactly the values' run-time types.
    static std::shared_ptr<void> Construct(const ClassInfo& type, std::span<Value> params);
    // Through the constructor (any visibility) with exactly these parameter types.
    static std::shared_ptr<void> Construct(const ClassInfo& type,
                                           std::span<const std::type_index> types,
                                           std::span<Value> params);
    // Through the parameterless constructor the flags select (NonPublic: any visibility).
    static std::shared_ptr<void> CreateInstance(const ClassInfo& type, unsigned bindFlags);
    static const ConstructorInfo* GetConstructorInfo(unsigned bindFlags, const ClassInfo& type,
                                                     std::span<const std::type_index> types);

    // The property's value, or empty for an empty object; MissingMemberError for a member the
    // class lacks.
    static Value GetAttrMember(const InstanceRef& obj, std::string_view memberName,
                               unsigned bindFlags = flags_all);
    // Writes the property with the one value, or calls the method of that name with the values.
    static void SetAttrMember(const InstanceRef& obj, std::string_view memberName,
                              unsigned bindFlags, std::span<Value> params);
    // Calls the method; empty for an empty object.
    static Value MethodMember(const InstanceRef& obj, std::string_view memberName,
                              unsigned bindFlags, std::span<Value> params);
    // Calls a static method of the class.
    static Value MethodMember(const ClassInfo& type, std::string_view memberName,
                              unsigned bindFlags, std::span<Value> params);

    // The text as a value of the type: Boolean ("True"/"False", any case), the integer types,
    // Single, Double (invariant form) and String. InvalidCastError for a text that does not
    // convert or a type without conversion.
    static Value TypeConvert(std::type_index type, std::string_view valueStr);
};

}  // namespace Framework::Core
