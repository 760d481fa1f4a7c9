#pragma once
// The class registry: the client's stand-in for run-time reflection. Every class that is found,
// created, read or called by name registers itself next to its definition:
//
//   struct SavedMark {};  // any copyable struct serves as a mark
//
//   class ShopView : public FrameworkObject {
//       CLIENT_CLASS_FRIEND(ShopView);  // the block below reaches non-public members
//       ShopView() = default;
//
//     public:
//       int tab() const;
//       void setTab(int);
//       void OnCoins(const EventArg&);
//   };
//   CLIENT_CLASS(ShopView, "Home.UI.ShopView", FrameworkObject) {
//       c.Mark(TSIgnoreAttribute{});
//       c.Property("Tab", &ShopView::tab, &ShopView::setTab).Mark(SavedMark{});
//       c.Method("OnCoins", &ShopView::OnCoins).Mark(EventAttribute{20009});
//   }
//
// (FrameworkObject.h, EventManager.h and TypeSearch.h declare the base, EventArg and the marks.)
//
// A registration holds the class's full name ("Namespace.Name", a nested class "Outer+Inner"),
// its one registered base, its marks (any copyable struct; see MarkSet), a factory for each
// declared constructor (the parameterless one is found by itself, public or reachable through
// CLIENT_CLASS_ACCESS), named properties read and written through Value, and named methods
// (instance or static) called with Values or through their typed form.
//
// Order. Lookups that list classes (SubclassesOf, WithMark, classes) give registration order.
// Registrations made by CLIENT_CLASS run during static initialisation, whose order across
// translation units is unspecified, so they are queued and taken in sorted by full name (then by
// C++ type name for equal full names) when the registry is next read; explicit Register calls
// are appended in call order after whatever was queued before them. The order is therefore the
// same in every run of one build. Do not read the registry during static initialisation.
//
// Linking. CLIENT_CLASS defines an inline variable, so it may sit in a header or in the class's
// .cpp. Put it where the class's code is linked: a .cpp that nothing references may be dropped
// from a static library together with its registration.
//
// Sections: Marks; Members; Class; Registry; Registration (CLIENT_CLASS and its helpers); Adapters
// for the subsystems that find members by their marks.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/framework/Value.h"

namespace Framework::Core {

class ClassInfo;
class ClassRegistry;
template <typename C>
class ClassBuilder;

// ---------------------------------------------------------------------------------------------
// Marks

// A mark is any copyable struct. It may declare
//   static constexpr bool kInherited = false;   // subclasses do not see it (default: they do)
//   using MarkBase = OtherMark;                 // it also counts as an OtherMark
template <typename M>
constexpr bool MarkInherited() {
    if constexpr (requires { M::kInherited; }) {
        return M::kInherited;
    } else {
        return true;
    }
}

class MarkSet {
  public:
    struct Entry {
        Value value;
        bool inherited = true;
        // The mark types the entry counts as (its own first), each with the way to view it.
        std::vector<std::pair<std::type_index, const void* (*)(const Value&)>> views;

        const void* ViewAs(std::type_index t) const {
            for (auto& [type, view] : views)
                if (type == t) return view(value);
            return nullptr;
        }
    };

    template <typename M>
    void Add(M mark) {
        Entry e;
        e.value = std::move(mark);
        e.inherited = MarkInherited<M>();
        AddViews<M, M>(e);
        entries_.push_back(std::move(e));
    }

    // First mark that counts as M, or null.
    template <typename M>
    const M* Find(bool inheritedOnly = false) const {
        for (auto& e : entries_) {
            if (inheritedOnly && !e.inherited) continue;
            if (auto* p = e.ViewAs(typeid(M))) return static_cast<const M*>(p);
        }
        return nullptr;
    }
    template <typename M>
    void FindAll(std::vector<const M*>& out, bool inheritedOnly = false) const {
        for (auto& e : entries_) {
            if (inheritedOnly && !e.inherited) continue;
            if (auto* p = e.ViewAs(typeid(M))) out.push_back(static_cast<const M*>(p));
        }
    }
    template <typename M>
    std::vector<const M*> FindAll() const {
        std::vector<const M*> out;
        FindAll(out);
        return out;
    }
    template <typename M>
    bool Has() const {
        return Find<M>() != nullptr;
    }

    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    void Append(const MarkSet& other) {
        entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
    }

  private:
    template <typename Held, typename As>
    static const void* View(const Value& v) {
        return static_cast<const As*>(std::any_cast<Held>(&v));
    }
    template <typename Held, typename As>
    static void AddViews(Entry& e) {
        e.views.emplace_back(std::type_index(typeid(As)), &View<Held, As>);
        if constexpr (requires { typename As::MarkBase; }) {
            static_assert(std::is_base_of_v<typename As::MarkBase, As>,
                          "a mark's MarkBase must be its C++ base");
            AddViews<Held, typename As::MarkBase>(e);
        }
    }

    std::vector<Entry> entries_;
};

// ---------------------------------------------------------------------------------------------
// Members

struct PropertyInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::string typeName;
    const ClassInfo* owner = nullptr;  // the declaring class; `self` below points to it
    std::function<Value(void* self)> getter;
    std::function<void(void* self, const Value&)> setter;  // InvalidCastError for a wrong type
    // The typed forms, for callers that resolve a property once and then read or write it often
    // without boxing: std::function<T(void* self)> and std::function<void(void* self, T)>, T being
    // the property's type; empty when the property cannot be read (written).
    std::any typedGetter;
    std::any typedSetter;
    MarkSet marks;

    bool canRead() const { return static_cast<bool>(getter); }
    bool canWrite() const { return static_cast<bool>(setter); }
};

struct MethodInfo {
    std::string name;
    const ClassInfo* owner = nullptr;  // the declaring class; `self` below points to it
    bool isStatic = false;
    std::type_index signature = typeid(void);  // typeid(R(Args...)) with the declared arguments
    std::type_index result = typeid(void);
    std::vector<std::type_index> params;  // decayed argument types
    // Calls with Values (copies of the arguments, each read as exactly its parameter type).
    std::function<Value(void* self, std::span<Value> args)> invoke;
    std::any typed;  // std::function<R(void* self, Args...)>; self is ignored by static methods
    MarkSet marks;

    size_t arity() const { return params.size(); }
    template <typename Sig>
    bool Is() const {
        return signature == typeid(Sig);
    }
    // The typed form of the method, or null when its signature is not R(Args...).
    template <typename R, typename... Args>
    const std::function<R(void*, Args...)>* Typed() const {
        return std::any_cast<std::function<R(void*, Args...)>>(&typed);
    }
};

struct ConstructorInfo {
    std::vector<std::type_index> params;
    bool isPublic = false;
    std::function<void*(std::span<Value> args)> make;  // a new object of the class, as void*
};

// ---------------------------------------------------------------------------------------------
// Class

class ClassInfo {
  public:
    const std::string& fullName() const { return fullName_; }
    // The name after the last '.' or '+'.
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const ClassInfo* base() const { return base_; }
    bool isAbstract() const { return abstract_; }
    // Position in registration order.
    size_t sequence() const { return sequence_; }

    bool IsSubclassOf(const ClassInfo& other) const;  // strictly derived, directly or not
    bool IsA(const ClassInfo& other) const { return this == &other || IsSubclassOf(other); }

    // Marks on the class itself; with `inherit`, then the inheritable marks of its bases.
    const MarkSet& marks() const { return marks_; }
    template <typename M>
    const M* FindMark(bool inherit = true) const {
        if (auto* m = marks_.Find<M>()) return m;
        if (inherit)
            for (auto* b = base_; b; b = b->base_)
                if (auto* m = b->marks_.Find<M>(true)) return m;
        return nullptr;
    }
    template <typename M>
    bool HasMark(bool inherit = true) const {
        return FindMark<M>(inherit) != nullptr;
    }
    template <typename M>
    std::vector<const M*> FindMarks(bool inherit = true) const {
        std::vector<const M*> out;
        marks_.FindAll(out);
        if (inherit)
            for (auto* b = base_; b; b = b->base_) b->marks_.FindAll(out, true);
        return out;
    }

    // Properties: the class's own in registration order; lookups go on up the bases.
    const std::vector<PropertyInfo>& ownProperties() const { return properties_; }
    const PropertyInfo* FindProperty(std::string_view name) const;
    // Own first, then each base's; a name hidden by a subclass appears once.
    std::vector<const PropertyInfo*> Properties() const;

    // Methods: the class's own in registration order; lookups go on up the bases.
    const std::vector<MethodInfo>& ownMethods() const { return methods_; }
    const MethodInfo* FindMethod(std::string_view name) const;
    template <typename Sig>
    const MethodInfo* FindMethod(std::string_view name) const {
        for (auto* c = this; c; c = c->base_)
            for (auto& m : c->methods_)
                if (m.name == name && m.signature == typeid(Sig)) return &m;
        return nullptr;
    }
    // Every method of the class and its bases, the class's own first, then each base's; a
    // method that a subclass registers again (same name and signature) appears once, at the
    // subclass's place, carrying the marks of both registrations.
    const std::vector<MethodInfo>& Methods() const;

    // Construction.
    const std::vector<ConstructorInfo>& constructors() const { return ctors_; }
    bool canCreate() const { return FindConstructor({}, false) != nullptr; }
    bool hasPublicDefaultConstructor() const { return FindConstructor({}, true) != nullptr; }
    const ConstructorInfo* FindConstructor(std::span<const std::type_index> params,
                                           bool publicOnly) const;
    // A new object through the parameterless constructor of any visibility; MissingMemberError
    // when there is none. The caller owns the result and frees it with DeleteRaw.
    void* NewRaw() const;
    // Through the constructor whose parameters are exactly the values' types.
    void* NewRaw(std::span<Value> args, bool publicOnly) const;
    void DeleteRaw(void* self) const;
    // Shared ownership; the object is deleted as its own class, so T needs no virtual destructor.
    std::shared_ptr<void> CreateShared() const;
    template <typename T>
    std::shared_ptr<T> CreateShared() const {
        auto holder = CreateShared();
        T* p = Cast<T>(holder.get());
        if (!p) throw InvalidCastError(fullName_ + " is not a " + TypeNameOf<T>());
        return std::shared_ptr<T>(holder, p);
    }
    // Sole ownership as T; T is the class itself or a base with a virtual destructor.
    template <typename T>
    std::unique_ptr<T> Create() const {
        CheckCastTarget<T>();
        if constexpr (!std::has_virtual_destructor_v<T>) {
            if (type_ != typeid(T))
                throw InvalidOperationError(TypeNameOf<T>() +
                                            " has no virtual destructor to own a " + fullName_);
        }
        void* raw = NewRaw();
        return std::unique_ptr<T>(Cast<T>(raw));
    }

    // Pointer conversion: `self` points to an object of this class; the result points to the
    // same object as `target` (this class or a registered base), or is null.
    void* Upcast(void* self, const ClassInfo& target) const;
    template <typename T>
    T* Cast(void* self) const {
        for (const ClassInfo* c = this; c; c = c->base_) {
            if (c->type_ == typeid(T)) return static_cast<T*>(Upcast(self, *c));
        }
        return nullptr;
    }

  private:
    friend class ClassRegistry;
    template <typename C>
    friend class ClassBuilder;

    template <typename T>
    void CheckCastTarget() const {
        for (const ClassInfo* c = this; c; c = c->base_)
            if (c->type_ == typeid(T)) return;
        throw InvalidCastError(fullName_ + " is not a " + TypeNameOf<T>());
    }

    std::string fullName_;
    std::string name_;
    std::type_index type_ = typeid(void);
    std::type_index baseType_ = typeid(void);  // typeid(void): no base
    const ClassInfo* base_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    void (*delete_)(void*) = nullptr;
    bool abstract_ = false;
    size_t sequence_ = 0;
    MarkSet marks_;
    std::vector<PropertyInfo> properties_;
    std::vector<MethodInfo> methods_;
    std::vector<ConstructorInfo> ctors_;
    mutable std::once_flag mergedOnce_;
    mutable std::vector<MethodInfo> merged_;
};

// ---------------------------------------------------------------------------------------------
// Registry

class ClassRegistry {
  public:
    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // The process-wide registry that CLIENT_CLASS fills.
    static ClassRegistry& Global();

    // Registers C now (appended after everything queued so far). Base is a registered class
    // (registered before or after C) or void. Registering one C++ type twice is a
    // programming error (InvalidOperationError).
    template <typename C, typename Base = void>
    ClassBuilder<C> Register(std::string fullName);

    // Queues a registration; queued ones are taken in, sorted by full name, on the next read.
    void Enqueue(std::string fullName, std::string typeName,
                 std::function<void(ClassRegistry&)> add);

    // The first class registered under the full name, or null.
    const ClassInfo* Find(std::string_view fullName) const;
    std::vector<const ClassInfo*> FindAll(std::string_view fullName) const;
    const ClassInfo* Find(std::type_index type) const;
    template <typename T>
    const ClassInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // Every class derived from `base`, directly or not (not `base` itself), in registration order.
    std::vector<const ClassInfo*> SubclassesOf(const ClassInfo& base) const;
    template <typename T>
    std::vector<const ClassInfo*> SubclassesOf() const {
        auto* b = Find<T>();
        return b ? SubclassesOf(*b) : std::vector<const ClassInfo*>{};
    }
    // Every class that carries a mark counting as M (with `inherit`, also through its bases).
    template <typename M>
    std::vector<const ClassInfo*> WithMark(bool inherit = true) const {
        std::vector<const ClassInfo*> out;
        for (auto* c : classes())
            if (c->HasMark<M>(inherit)) out.push_back(c);
        return out;
    }
    std::vector<const ClassInfo*> classes() const;
    size_t size() const;

  private:
    ClassInfo& Add(std::unique_ptr<ClassInfo> info);
    void Flush() const;
    void LinkLocked() const;

    mutable std::recursive_mutex mutex_;
    struct Pending {
        std::string fullName;
        std::string typeName;
        std::function<void(ClassRegistry&)> add;
    };
    mutable std::vector<Pending> pending_;
    mutable bool flushing_ = false;
    std::deque<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::unordered_map<std::string, std::vector<ClassInfo*>> byName_;
    mutable bool unlinked_ = false;
};

// A registered object: a pointer to the object as its own class, with that class. Reads, writes
// and calls by name go through the class's registration.
class InstanceRef {
  public:
    InstanceRef() = default;
    InstanceRef(void* self, const ClassInfo* cls) : self_(self), cls_(self ? cls : nullptr) {}

    // The object's own class when its dynamic type is registered (polymorphic T), else T's.
    // A null pointer or an unregistered class gives an empty reference.
    template <typename T>
    static InstanceRef Of(T* obj, const ClassRegistry& registry = ClassRegistry::Global()) {
        if (!obj) return {};
        using U = std::remove_cv_t<T>;
        U* p = const_cast<U*>(obj);
        if constexpr (std::is_polymorphic_v<U>) {
            if (auto* c = registry.Find(std::type_index(typeid(*p))))
                return InstanceRef(dynamic_cast<void*>(p), c);
        }
        if (auto* c = registry.Find<U>()) return InstanceRef(static_cast<void*>(p), c);
        return {};
    }

    explicit operator bool() const { return self_ != nullptr; }
    void* get() const { return self_; }
    const ClassInfo* classInfo() const { return cls_; }

    // The property's value (empty for an empty reference). MissingMemberError for a property
    // the class lacks, InvalidOperationError for one without getter.
    Value Get(std::string_view property) const;
    template <typename T>
    T Get(std::string_view property) const {
        return ValueAs<T>(Get(property));
    }
    // Writes the property (nothing for an empty reference); InvalidCastError for a value of
    // another type, which leaves the property unchanged.
    void Set(std::string_view property, const Value& value) const;
    // Calls the first method of the name and arity with the given arguments (copied into Values;
    // character pointers become std::string).
    template <typename... A>
    Value Invoke(std::string_view method, A&&... args) const {
        Value values[sizeof...(A) + 1] = {MakeValue(std::forward<A>(args))..., Value()};
        return InvokeArgs(method, std::span<Value>(values, sizeof...(A)));
    }
    Value InvokeArgs(std::string_view method, std::span<Value> args) const;

    template <typename T>
    T* As() const {
        return cls_ ? cls_->Cast<T>(self_) : nullptr;
    }

  private:
    void* self_ = nullptr;
    const ClassInfo* cls_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Registration

// The registry's access to non-public constructors and destructors: a class that declares
// CLIENT_CLASS_ACCESS is created and deleted through it.
struct ClassAccess {
    template <typename C, typename... A>
    static constexpr bool CanConstruct() {
        return requires(A && ... a) {
            new C(std::forward<A>(a)...);
        };
    }
    template <typename C>
    static constexpr bool CanDelete() {
        return requires(C * p) {
            delete p;
        };
    }
    template <typename C, typename... A>
    static C* New(A&&... a) {
        return new C(std::forward<A>(a)...);
    }
    template <typename C>
    static void Delete(C* p) {
        delete p;
    }
};

#define CLIENT_CLASS_ACCESS friend struct ::Framework::Core::ClassAccess
// CLIENT_CLASS_ACCESS plus access for the class's CLIENT_CLASS block, so that it can register
// non-public members (handlers, bound methods, properties). Class is the plain class name.
#define CLIENT_CLASS_FRIEND(Class) CLIENT_CLASS_FRIEND_NAMED(Class, Class)
#define CLIENT_CLASS_FRIEND_NAMED(Id, Class)      \
    friend struct ::Framework::Core::ClassAccess; \
    friend void ClientDescribe_##Id(::Framework::Core::ClassBuilder<Class>&)

namespace detail {

template <typename F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
#define CLIENT_FN_TRAITS(QUAL)                       \
    template <typename R, typename K, typename... A> \
    struct FnTraits<R (K::*)(A...) QUAL> {           \
        using Result = R;                            \
        using Class = K;                             \
        using Args = std::tuple<A...>;               \
        static constexpr bool kMember = true;        \
    };
CLIENT_FN_TRAITS()
CLIENT_FN_TRAITS(const)
CLIENT_FN_TRAITS(noexcept)
CLIENT_FN_TRAITS(const noexcept)
CLIENT_FN_TRAITS(&)
CLIENT_FN_TRAITS(const&)
#undef CLIENT_FN_TRAITS
template <typename R, typename... A>
struct FnTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <typename R, typename... A>
struct FnTraits<R(A...)> : FnTraits<R (*)(A...)> {};

template <typename R, typename... A, size_t... I>
Value InvokeTyped(const std::function<R(void*, A...)>& fn, void* self, std::span<Value> args,
                  std::index_sequence<I...>) {
    std::tuple<std::decay_t<A>...> values{ValueAs<std::decay_t<A>>(args[I])...};
    if constexpr (std::is_void_v<R>) {
        fn(self, static_cast<A&&>(std::get<I>(values))...);
        return Value();
    } else {
        return Value(std::decay_t<R>(fn(self, static_cast<A&&>(std::get<I>(values))...)));
    }
}

std::string ShortName(const std::string& fullName);
[[noreturn]] void ThrowArity(const std::string& method, size_t want, size_t got);

template <typename R, typename... A>
void FillMethod(MethodInfo& m, std::function<R(void*, A...)> fn) {
    m.signature = typeid(R(A...));
    m.result = typeid(std::decay_t<R>);
    m.params = {std::type_index(typeid(std::decay_t<A>))...};
    m.invoke = [fn, name = m.name](void* self, std::span<Value> args) -> Value {
        if (args.size() != sizeof...(A)) ThrowArity(name, sizeof...(A), args.size());
        return InvokeTyped<R, A...>(fn, self, args, std::index_sequence_for<A...>{});
    };
    m.typed = std::move(fn);
}

template <typename C, typename F, typename R, typename Tuple>
struct MemberBinder;
template <typename C, typename F, typename R, typename... A>
struct MemberBinder<C, F, R, std::tuple<A...>> {
    static std::function<R(void*, A...)> Bind(F f) {
        return [f](void* self, A... a) -> R {
            return std::invoke(f, *static_cast<C*>(self), static_cast<A&&>(a)...);
        };
    }
};
// A callable whose first parameter is the object (C& or const C&).
template <typename C, typename F, typename R, typename Tuple>
struct FreeBinder;
template <typename C, typename F, typename R, typename Self, typename... A>
struct FreeBinder<C, F, R, std::tuple<Self, A...>> {
    static std::function<R(void*, A...)> Bind(F f) {
        return [f](void* self, A... a) -> R {
            return f(*static_cast<C*>(self), static_cast<A&&>(a)...);
        };
    }
};
template <typename F, typename R, typename Tuple>
struct StaticBinder;
template <typename F, typename R, typename... A>
struct StaticBinder<F, R, std::tuple<A...>> {
    static std::function<R(void*, A...)> Bind(F f) {
        return [f](void*, A... a) -> R { return f(static_cast<A&&>(a)...); };
    }
};

template <typename C, typename... A>
ConstructorInfo MakeConstructor() {
    ConstructorInfo ci;
    ci.params = {std::type_index(typeid(std::decay_t<A>))...};
    ci.isPublic = std::is_constructible_v<C, A...>;
    ci.make = [](std::span<Value> args) -> void* {
        if (args.size() != sizeof...(A)) ThrowArity("constructor", sizeof...(A), args.size());
        return [&]<size_t... I>(std::index_sequence<I...>)->void* {
            std::tuple<std::decay_t<A>...> values{ValueAs<std::decay_t<A>>(args[I])...};
            return static_cast<void*>(
                ClassAccess::New<C>(static_cast<A&&>(std::get<I>(values))...));
        }
        (std::index_sequence_for<A...>{});
    };
    return ci;
}

}  // namespace detail

// Adds marks to the member just registered.
template <typename Info>
class MemberBuilder {
  public:
    MemberBuilder(std::vector<Info>& list, size_t index) : list_(list), index_(index) {}
    template <typename M>
    MemberBuilder& Mark(M mark) {
        list_[index_].marks.Add(std::move(mark));
        return *this;
    }
    Info& info() { return list_[index_]; }

  private:
    std::vector<Info>& list_;
    size_t index_;
};

template <typename C>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}
    ClassInfo& info() { return info_; }

    template <typename M>
    ClassBuilder& Mark(M mark) {
        info_.marks_.Add(std::move(mark));
        return *this;
    }

    // A constructor with these parameters (public or reachable through CLIENT_CLASS_ACCESS).
    template <typename... A>
    ClassBuilder& Constructor() {
        static_assert(sizeof...(A) > 0, "the parameterless constructor is registered by itself");
        static_assert(ClassAccess::CanConstruct<C, A...>(),
                      "no reachable constructor with these parameters");
        info_.ctors_.push_back(detail::MakeConstructor<C, A...>());
        return *this;
    }

    // A data member, read and written.
    template <typename T, typename K>
    requires(std::is_base_of_v<K, C> &&
             !std::is_function_v<T>) MemberBuilder<PropertyInfo> Property(std::string name,
                                                                          T K::*member) {
        PropertyInfo p = Start<T>(std::move(name));
        p.getter = [member](void* self) -> Value { return Value(static_cast<C*>(self)->*member); };
        p.setter = [member](void* self, const Value& v) {
            static_cast<C*>(self)->*member = ValueAs<T>(v);
        };
        p.typedGetter = std::function<T(void*)>(
            [member](void* self) -> T { return static_cast<C*>(self)->*member; });
        p.typedSetter = std::function<void(void*, T)>(
            [member](void* self, T v) { static_cast<C*>(self)->*member = std::move(v); });
        return Push(std::move(p));
    }
    // Read-only: a const member function or a callable taking the object.
    template <typename G>
    requires(!std::is_member_object_pointer_v<G>)
        MemberBuilder<PropertyInfo> Property(std::string name, G getter) {
        using T = std::decay_t<std::invoke_result_t<G, C&>>;
        PropertyInfo p = Start<T>(std::move(name));
        p.getter = [getter](void* self) -> Value {
            return Value(T(std::invoke(getter, *static_cast<C*>(self))));
        };
        p.typedGetter = std::function<T(void*)>(
            [getter](void* self) -> T { return T(std::invoke(getter, *static_cast<C*>(self))); });
        return Push(std::move(p));
    }
    // Read and written through a getter and a setter (member functions or callables taking the
    // object first). The property's type is the getter's result.
    template <typename G, typename S>
    requires(!std::is_member_object_pointer_v<G>)
        MemberBuilder<PropertyInfo> Property(std::string name, G getter, S setter) {
        using T = std::decay_t<std::invoke_result_t<G, C&>>;
        static_assert(std::is_invocable_v<S, C&, T>, "the setter must take the getter's type");
        PropertyInfo p = Start<T>(std::move(name));
        p.getter = [getter](void* self) -> Value {
            return Value(T(std::invoke(getter, *static_cast<C*>(self))));
        };
        p.setter = [setter](void* self, const Value& v) {
            std::invoke(setter, *static_cast<C*>(self), ValueAs<T>(v));
        };
        p.typedGetter = std::function<T(void*)>(
            [getter](void* self) -> T { return T(std::invoke(getter, *static_cast<C*>(self))); });
        p.typedSetter = std::function<void(void*, T)>([setter](void* self, T v) {
            std::invoke(setter, *static_cast<C*>(self), std::move(v));
        });
        return Push(std::move(p));
    }

    // An instance method: a member function of C (or of a base), or a callable taking C& first.
    template <typename F>
    MemberBuilder<MethodInfo> Method(std::string name, F fn) {
        MethodInfo m;
        m.name = std::move(name);
        m.owner = &info_;
        using Tr = detail::FnTraits<F>;
        if constexpr (std::is_member_function_pointer_v<F>) {
            static_assert(std::is_base_of_v<typename Tr::Class, C>, "a method of another class");
            detail::FillMethod(
                m, detail::MemberBinder<C, F, typename Tr::Result, typename Tr::Args>::Bind(fn));
        } else {
            detail::FillMethod(
                m, detail::FreeBinder<C, F, typename Tr::Result, typename Tr::Args>::Bind(fn));
        }
        info_.methods_.push_back(std::move(m));
        return MemberBuilder<MethodInfo>(info_.methods_, info_.methods_.size() - 1);
    }
    // A static method (a free function or a callable); also the form of value converters.
    template <typename F>
    MemberBuilder<MethodInfo> StaticMethod(std::string name, F fn) {
        MethodInfo m;
        m.name = std::move(name);
        m.owner = &info_;
        m.isStatic = true;
        using Tr = detail::FnTraits<std::decay_t<F>>;
        detail::FillMethod(
            m, detail::StaticBinder<std::decay_t<F>, typename Tr::Result, typename Tr::Args>::Bind(
                   fn));
        info_.methods_.push_back(std::move(m));
        return MemberBuilder<MethodInfo>(info_.methods_, info_.methods_.size() - 1);
    }

  private:
    template <typename T>
    PropertyInfo Start(std::string name) {
        PropertyInfo p;
        p.name = std::move(name);
        p.type = typeid(T);
        p.typeName = TypeNameOf<T>();
        p.owner = &info_;
        return p;
    }
    MemberBuilder<PropertyInfo> Push(PropertyInfo p) {
        info_.properties_.push_back(std::move(p));
        return MemberBuilder<PropertyInfo>(info_.properties_, info_.properties_.size() - 1);
    }

    ClassInfo& info_;
};

template <typename C, typename Base>
ClassBuilder<C> ClassRegistry::Register(std::string fullName) {
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, C>,
                  "Base must be a base class of C");
    static_assert(std::is_class_v<C>, "only classes are registered");
    auto info = std::make_unique<ClassInfo>();
    info->fullName_ = std::move(fullName);
    info->name_ = detail::ShortName(info->fullName_);
    info->type_ = typeid(C);
    info->abstract_ = std::is_abstract_v<C>;
    if constexpr (!std::is_void_v<Base>) {
        info->baseType_ = typeid(Base);
        info->toBase_ = [](void* p) -> void* { return static_cast<Base*>(static_cast<C*>(p)); };
    }
    if constexpr (ClassAccess::CanDelete<C>()) {
        info->delete_ = [](void* p) { ClassAccess::Delete(static_cast<C*>(p)); };
    }
    if constexpr (!std::is_abstract_v<C> && ClassAccess::CanConstruct<C>() &&
                  ClassAccess::CanDelete<C>()) {
        ConstructorInfo ci;
        ci.isPublic = std::is_default_constructible_v<C>;
        ci.make = [](std::span<Value> args) -> void* {
            if (!args.empty()) detail::ThrowArity("constructor", 0, args.size());
            return static_cast<void*>(ClassAccess::New<C>());
        };
        info->ctors_.push_back(std::move(ci));
    }
    return ClassBuilder<C>(Add(std::move(info)));
}

// Queues the registration of C in the global registry during static initialisation.
template <typename C, typename Base>
struct ClassRegistrar {
    ClassRegistrar(const char* fullName, void (*describe)(ClassBuilder<C>&)) {
        ClassRegistry::Global().Enqueue(fullName, typeid(C).name(),
                                        [fullName, describe](ClassRegistry& r) {
                                            auto b = r.Register<C, Base>(fullName);
                                            if (describe) describe(b);
                                        });
    }
};

// Registers Class (a plain name in the current namespace, which is the class's own namespace)
// with its full name and its registered base (or void), followed by a block that describes it
// through `c`, a ClassBuilder<Class>. The block sees non-public members of a class that declares
// CLIENT_CLASS_FRIEND(Class).
#define CLIENT_CLASS(Class, FullName, Base) CLIENT_CLASS_NAMED(Class, Class, FullName, Base)
// The same for a class that is not a plain name (a nested class "Outer::Inner", a template
// instance): Id is a plain identifier of the registration, unique in the namespace.
#define CLIENT_CLASS_NAMED(Id, Class, FullName, Base)                                      \
    inline void ClientDescribe_##Id(::Framework::Core::ClassBuilder<Class>&);              \
    inline const ::Framework::Core::ClassRegistrar<Class, Base> clientClassRegistrar_##Id{ \
        FullName, &ClientDescribe_##Id};                                                   \
    inline void ClientDescribe_##Id([[maybe_unused]] ::Framework::Core::ClassBuilder<Class>& c)

// ---------------------------------------------------------------------------------------------
// Adapters for the subsystems that find members by their marks

// Every (mark, method) of the class whose method carries a mark counting as M and has the
// signature R(Args...), in Methods() order and, within a method, mark order. A marked method of
// another signature is skipped with an error line naming it.
void LogMarkedSignatureMismatch(const ClassInfo& cls, const MethodInfo& method);

template <typename M, typename R, typename... Args>
std::vector<std::pair<const M*, const MethodInfo*>> CollectMarkedMethods(const ClassInfo& cls) {
    std::vector<std::pair<const M*, const MethodInfo*>> out;
    for (auto& m : cls.Methods()) {
        auto marks = m.marks.FindAll<M>();
        if (marks.empty()) continue;
        if (m.isStatic || !m.Is<R(Args...)>()) {
            LogMarkedSignatureMismatch(cls, m);
            continue;
        }
        for (auto* mark : marks) out.emplace_back(mark, &m);
    }
    return out;
}

// The method bound to the object: a callable that runs it on `obj`. `method` belongs to the
// object's class or a base, with the signature R(Args...).
template <typename R, typename... Args>
std::function<R(Args...)> BindMethod(const InstanceRef& obj, const MethodInfo& method) {
    auto* typed = method.Typed<R, Args...>();
    if (!typed || !obj) return {};
    void* self = obj.classInfo()->Upcast(obj.get(), *method.owner);
    if (!self) return {};
    return [fn = *typed, self](Args... a) -> R { return fn(self, static_cast<Args&&>(a)...); };
}

// The handler table of an object: (key of each mark, the marked method bound to the object), for
// every method that carries a mark counting as M, e.g. (message identifier, handler) pairs:
//   HandlerTable<MsgCallbackAttribute, void, const MsgNode&>(InstanceRef::Of(proxy),
//       [](const MsgCallbackAttribute& m) { return m.MsgId; });
template <typename M, typename R, typename... Args, typename KeyOf>
auto HandlerTable(const InstanceRef& obj, KeyOf keyOf) {
    using Key = std::decay_t<std::invoke_result_t<KeyOf, const M&>>;
    std::vector<std::pair<Key, std::function<R(Args...)>>> out;
    if (!obj) return out;
    for (auto& [mark, method] : CollectMarkedMethods<M, R, Args...>(*obj.classInfo()))
        out.emplace_back(keyOf(*mark), BindMethod<R, Args...>(obj, *method));
    return out;
}

// A factory of a registered class as an owner of Base.
template <typename Base>
struct ClassFactory {
    const ClassInfo* cls = nullptr;
    std::function<std::unique_ptr<Base>()> create;
};

// Every creatable registered class that is Base or derives from it and carries a mark counting as
// M (inherited marks count), with the mark, in registration order: the discovery of ordered
// systems and other marked classes, e.g. sorting the result by an update-order mark's value.
template <typename Base, typename M>
std::vector<std::pair<const M*, ClassFactory<Base>>> MarkedFactories(
    const ClassRegistry& registry = ClassRegistry::Global()) {
    std::vector<std::pair<const M*, ClassFactory<Base>>> out;
    const ClassInfo* base = registry.Find<Base>();
    if (!base) return out;
    for (const ClassInfo* c : registry.classes()) {
        if (!c->IsA(*base) || c->isAbstract() || !c->canCreate()) continue;
        const M* mark = c->FindMark<M>(true);
        if (!mark) continue;
        out.emplace_back(mark, ClassFactory<Base>{c, [c] { return c->Create<Base>(); }});
    }
    return out;
}

}  // namespace Framework::Core
