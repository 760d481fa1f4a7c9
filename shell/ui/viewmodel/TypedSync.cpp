// Fast path: see TypedSync.h (BM_ChangeSeenBy100/1).
#include "shell/ui/viewmodel/TypedSync.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace Framework::Core {

namespace {
using Scalars = std::tuple<int32_t, uint32_t, int64_t, uint64_t, float, double, bool, std::string>;

// The raw pointers are usable only while both owners are alive, so each copy checks Alive() right
// before using them.
struct Ends {
    BindingOwner fromOwner, toOwner;
    void* from = nullptr;  // the owners as the properties' declaring classes
    void* to = nullptr;
    bool Alive() const { return fromOwner.self() && toOwner.self(); }
};

// T is the getter's type and R the type the setter takes. The pointer form of any_cast gives null
// on a type mismatch, so a wrong guess yields an empty function and the caller tries the next
// pair. The returned closure holds its own copies of the accessors.
template <typename T, typename R>
std::function<void()> Make(const Ends& ends, const PropertyInfo& src, const MethodInfo* conv,
                           const PropertyInfo& dst) {
    auto* get = std::any_cast<std::function<T(void*)>>(&src.typedGetter);
    auto* set = std::any_cast<std::function<void(void*, R)>>(&dst.typedSetter);
    if (!get || !set) return {};
    if (!conv) {
        // Without a converter only identical types are paired, so no implicit numeric conversion
        // can slip in.
        if constexpr (std::is_same_v<T, R>) {
            return [ends, get = *get, set = *set] {
                if (ends.Alive()) set(ends.to, get(ends.from));
            };
        } else {
            return {};
        }
    } else {
        auto* typed = conv->Typed<R, T>();
        if (!typed) return {};
        return [ends, get = *get, set = *set, convert = *typed] {
            // The null object argument is acceptable because MakeTypedSync turns away converters
            // that are not static.
            if (ends.Alive()) set(ends.to, convert(nullptr, get(ends.from)));
        };
    }
}

// Tries each R in order and keeps the first match. The tuple pointer only carries the type list
// and is null, so it must not be dereferenced.
template <typename T, typename... Rs>
std::function<void()> ForResults(const Ends& e, const PropertyInfo& s, const MethodInfo* c,
                                 const PropertyInfo& d, std::tuple<Rs...>*) {
    std::function<void()> out;
    ((out ? void() : void(out = Make<T, Rs>(e, s, c, d))), ...);
    return out;
}

// Tries each source type in the same way. For an int32_t property through IntToLvString, T matches
// at the first type and R at the last, std::string. The search runs once, when the copy is made,
// and not on each update.
template <typename... Ts>
std::function<void()> ForSources(const Ends& e, const PropertyInfo& s, const MethodInfo* c,
                                 const PropertyInfo& d, std::tuple<Ts...>*) {
    std::function<void()> out;
    ((out ? void() : void(out = ForResults<Ts>(e, s, c, d, static_cast<Scalars*>(nullptr)))), ...);
    return out;
}
}  // namespace

std::function<void()> MakeTypedSync(const DataBindingProperty& from,
                                    const DataBindingProperty& to) {
    if (!from.Property || !to.Property || !from.PropertyOwner || !to.PropertyOwner) return {};
    if (from.ConvertMethod && !from.ConvertMethod->isStatic) return {};
    Ends ends{from.PropertyOwner, to.PropertyOwner};
    // The accessors take a void* to the class that declares the property, which may lie at another
    // address than the owner object itself, hence the upcast on both ends.
    ends.from =
        from.PropertyOwner.classInfo()->Upcast(from.PropertyOwner.self(), *from.Property->owner);
    ends.to = to.PropertyOwner.classInfo()->Upcast(to.PropertyOwner.self(), *to.Property->owner);
    if (!ends.from || !ends.to) return {};
    return ForSources(ends, *from.Property, from.ConvertMethod, *to.Property,
                      static_cast<Scalars*>(nullptr));
}

}  // namespace Framework::Core
