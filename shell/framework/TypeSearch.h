#pragma once
// Type search: "which registered classes derive from this base", answered once per process and
// cached per search. A search names its base T and an ignore mark TIgnore: it lists T and every
// class derived from T, directly or not, in registration order, except classes that carry a
// TIgnore mark (inherited marks counting as their own rule allows). With the standard marks:
// TSIgnoreAttribute excludes the marked class only; TSIgnoreInheritedAttribute excludes the
// marked class and everything derived from it.
//
//   using ViewModelTypes = TypeSearchDefault<ViewModel>;
//   for (const ClassInfo* c : ViewModelTypes::Types()) ...
//
// Every search used anywhere in the program is known to TypeSearchCore from static
// initialisation on, so GetSubClasses(T) answers for it even before its own Types() was read.
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "shell/framework/ClassRegistry.h"
#include "shell/framework/FrameworkSingleton.h"

namespace Framework::Core {

// Excludes the marked class itself from type searches (subclasses are still found).
struct TSIgnoreAttribute {
    static constexpr bool kInherited = false;
};
// Excludes the marked class and every class derived from it.
struct TSIgnoreInheritedAttribute : TSIgnoreAttribute {
    using MarkBase = TSIgnoreAttribute;
    static constexpr bool kInherited = true;
};

class TypeSearchBase {
  public:
    virtual ~TypeSearchBase() = default;

    using ClassList = std::vector<const ClassInfo*>;
    using NameList = std::vector<std::string>;
    // The three lists of a type-search class given at run time: the class in `type`'s base chain
    // whose direct base is TypeSearchBase (a closed TypeSearchFull) is found and its lists read.
    // Empty lists when `type` is no type-search class.
    static const ClassList& GetTypes(const ClassInfo& type);
    static const NameList& GetTypeFullNames(const ClassInfo& type);
    static const NameList& GetTypeNames(const ClassInfo& type);
};

// Class mark of each closed TypeSearchFull: its three static lists, reached by class.
struct TypeSearchLists {
    static constexpr bool kInherited = false;
    const std::vector<const ClassInfo*>& (*types)() = nullptr;
    const std::vector<std::string>& (*typeFullNames)() = nullptr;
    const std::vector<std::string>& (*typeNames)() = nullptr;
};

// Property mark: the property offers the full names of a type search's classes as its choices
// while authoring (no property of the client carries it).
struct TypeSearchAttribute {
    std::type_index TypeSearchType = typeid(void);  // a type-search class
    // TypeSearchBase::GetTypeFullNames of TypeSearchType; empty when that class is unregistered.
    [[nodiscard]] const std::vector<std::string>& TypeFullNames() const;
};

class TypeSearchCore : public FrameworkSingleton<TypeSearchCore> {
    friend class FrameworkSingleton<TypeSearchCore>;
    TypeSearchCore();

  public:
    using ClassList = std::vector<const ClassInfo*>;
    using Excluded = bool (*)(const ClassInfo&);

    // The list for a searched base; an empty list (not stored) for any other class.
    ClassList GetSubClasses(const ClassInfo& type) const;
    ClassList GetSubClasses(std::type_index type) const;
    // The stored list of a searched base (null for others). Stable for the process's life.
    const ClassList* Find(std::type_index type) const;

    // Called by each search during static initialisation; searches declared after the core was
    // built are added on their first read.
    static bool Declare(std::type_index base, Excluded excluded);
    const ClassList& Ensure(std::type_index base, Excluded excluded);

  private:
    void Build(std::type_index base, Excluded excluded);
    std::unordered_map<std::type_index, ClassList> searchTypes_;
};

template <typename T, typename TIgnore>
class TypeSearchFull : public TypeSearchBase {
  public:
    static const std::vector<const ClassInfo*>& Types() {
        (void)declared_;
        (void)registered_;
        static const auto& types = TypeSearchCore::Instance().Ensure(typeid(T), &Excluded);
        return types;
    }
    // Full names ("Namespace.Name") and short names of Types(), in the same order.
    static const std::vector<std::string>& TypeFullNames() {
        static const std::vector<std::string> names =
            Collect([](const ClassInfo& c) { return c.fullName(); });
        return names;
    }
    static const std::vector<std::string>& TypeNames() {
        static const std::vector<std::string> names =
            Collect([](const ClassInfo& c) { return c.name(); });
        return names;
    }

  private:
    static bool Excluded(const ClassInfo& c) { return c.HasMark<TIgnore>(true); }
    template <typename F>
    static std::vector<std::string> Collect(F f) {
        std::vector<std::string> out;
        for (auto* c : Types()) out.push_back(f(*c));
        return out;
    }
    static inline const bool declared_ = TypeSearchCore::Declare(typeid(T), &Excluded);
    // The closed search is a registered class (base TypeSearchBase) whose lists are found by
    // class through TypeSearchBase::GetTypes and its siblings.
    static inline const bool registered_ = [] {
        std::string name = std::string("Framework.Core.TypeSearchFull[") + typeid(T).name() + "," +
                           typeid(TIgnore).name() + "]";
        ClassRegistry::Global().Enqueue(
            name, typeid(TypeSearchFull).name(), [name](ClassRegistry& r) {
                r.Register<TypeSearchFull, TypeSearchBase>(name).Mark(
                    TypeSearchLists{&Types, &TypeFullNames, &TypeNames});
            });
        return true;
    }();
};

template <typename T>
using TypeSearchDefault = TypeSearchFull<T, TSIgnoreAttribute>;

// The list of every view-model class. ViewModel is the view-model base of the UI framework
// (Framework::Core::ViewModel, marked TSIgnoreAttribute); the list is read where it is complete.
class ViewModel;
using ViewModelTypes = TypeSearchDefault<ViewModel>;

// Class relations and marks through the registry.
namespace TypeExpand {
// The class in `type`'s base chain whose direct base is `baseType` (`type` itself included), or
// null when `baseType` is not in the chain.
const ClassInfo* SearchBaseTo(const ClassInfo* type, const ClassInfo* baseType);
}  // namespace TypeExpand

// Marks of classes and members by type (M or a mark counting as M).
namespace ICustomAttributeProviderExpand {
// With bInherit, a class's inheritable marks of its bases count.
template <typename M>
bool IsApplyAttr(const ClassInfo& c, bool bInherit = true) {
    return c.HasMark<M>(bInherit);
}
template <typename M>
const M* GetCustomAttribute(const ClassInfo& c, bool bInherit = true) {
    return c.FindMark<M>(bInherit);
}
template <typename M>
std::vector<const M*> GetCustomAttributes(const ClassInfo& c, bool bInherit = true) {
    return c.FindMarks<M>(bInherit);
}
// Marks of a property or a method.
template <typename M, typename Member>
requires std::is_same_v<Member, PropertyInfo> || std::is_same_v<Member, MethodInfo>
bool IsApplyAttr(const Member& m) {
    return m.marks.template Has<M>();
}
template <typename M, typename Member>
requires std::is_same_v<Member, PropertyInfo> || std::is_same_v<Member, MethodInfo>
const M* GetCustomAttribute(const Member& m) {
    return m.marks.template Find<M>();
}
}  // namespace ICustomAttributeProviderExpand

// An optional redirection of classes (none by default).
struct ITypeRedirect {
    static inline std::function<const ClassInfo*(const ClassInfo*)> GetRedirectTypeHandler;
    static const ClassInfo* GetRedirectType(const ClassInfo* srcType) {
        return GetRedirectTypeHandler ? GetRedirectTypeHandler(srcType) : srcType;
    }
};

}  // namespace Framework::Core
