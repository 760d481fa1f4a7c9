/*
 * Registers classes at run time and lets callers find, create and use them by name or type.
 * Registrations are queued as callbacks; the first query or direct Add runs them through Flush,
 * and bases are linked once the batch is in. Lookups of members then walk from a class up its
 * base_ links, so the nearest declaration wins. InstanceRef builds on those lookups and shifts the
 * object pointer to the declaring class before calling. Registry methods call one another with
 * mutex_ held, so it has to be a recursive lock.
 */
#include "shell/framework/ClassRegistry.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <map>

#include "containers/GLog.h"

namespace Framework::Core {

// ---------------------------------------------------------------------------------------------
// Value helpers

std::string TypeNameOf(std::type_index type) {
    // Types in this table get fixed names; the rest fall through to the demangled C++ name.
    static const std::unordered_map<std::type_index, std::string> builtins = {
        {typeid(bool), "Boolean"},       {typeid(char), "Char"},
        {typeid(std::int8_t), "SByte"},  {typeid(std::uint8_t), "Byte"},
        {typeid(std::int16_t), "Int16"}, {typeid(std::uint16_t), "UInt16"},
        {typeid(std::int32_t), "Int32"}, {typeid(std::uint32_t), "UInt32"},
        {typeid(std::int64_t), "Int64"}, {typeid(std::uint64_t), "UInt64"},
        {typeid(float), "Single"},       {typeid(double), "Double"},
        {typeid(std::string), "String"}, {typeid(void), "Void"},
        {typeid(Value), "Object"},       {typeid(std::nullptr_t), "Null"},
    };
    if (auto it = builtins.find(type); it != builtins.end()) return it->second;
    int status = 0;
    // The result is allocated with malloc, hence the free below. On failure it is null, which free
    // accepts, and the raw type name is used instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

namespace detail {

void ThrowCast(const std::type_info& held, const std::type_info& wanted) {
    throw InvalidCastError("cannot read a value of type " + TypeNameOf(held) + " as " +
                           TypeNameOf(wanted));
}

// Cuts after the last dot or plus: "A.B+C" gives "C", and a name with neither comes back whole.
std::string ShortName(const std::string& fullName) {
    auto pos = fullName.find_last_of(".+");
    return pos == std::string::npos ? fullName : fullName.substr(pos + 1);
}

void ThrowArity(const std::string& method, size_t want, size_t got) {
    throw InvalidOperationError(method + " takes " + std::to_string(want) + " arguments, " +
                                std::to_string(got) + " given");
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// ClassInfo

bool ClassInfo::IsSubclassOf(const ClassInfo& other) const {
    // Starts at the base, so a class is not a subclass of itself.
    for (auto* b = base_; b; b = b->base_)
        if (b == &other) return true;
    return false;
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view name) const {
    for (auto* c = this; c; c = c->base_)
        for (auto& p : c->properties_)
            if (p.name == name) return &p;
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::Properties() const {
    std::vector<const PropertyInfo*> out;
    for (auto* c = this; c; c = c->base_)
        for (auto& p : c->properties_) {
            // Derived classes are visited first, so a name already in the list hides the base's
            // property. Derived A, B over base B, C gives A, B, C, with B from the derived class.
            bool hidden =
                std::any_of(out.begin(), out.end(), [&](auto* q) { return q->name == p.name; });
            if (!hidden) out.push_back(&p);
        }
    return out;
}

// Matches the name alone, so among overloads in one class the first registered is returned.
// InvokeArgs also compares the argument count.
const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
    for (auto* c = this; c; c = c->base_)
        for (auto& m : c->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

const std::vector<MethodInfo>& ClassInfo::Methods() const {
    // The merged list is built once and then kept, so the base chain must be linked before the
    // first call.
    std::call_once(mergedOnce_, [this] {
        for (auto* c = this; c; c = c->base_)
            for (auto& m : c->methods_) {
                auto same = std::find_if(merged_.begin(), merged_.end(), [&](const MethodInfo& q) {
                    return q.name == m.name && q.signature == m.signature &&
                           q.isStatic == m.isStatic;
                });
                // An override keeps the derived entry and gains the marks of the base entry. A
                // different signature, or static against instance, counts as a separate method.
                if (same == merged_.end())
                    merged_.push_back(m);
                else
                    same->marks.Append(m.marks);
            }
    });
    return merged_;
}

const ConstructorInfo* ClassInfo::FindConstructor(std::span<const std::type_index> params,
                                                  bool publicOnly) const {
    for (auto& c : ctors_) {
        if (publicOnly && !c.isPublic) continue;
        // Types and their number must match exactly, with no conversion: an int argument does not
        // find a double parameter.
        if (std::equal(c.params.begin(), c.params.end(), params.begin(), params.end())) return &c;
    }
    return nullptr;
}

void* ClassInfo::NewRaw() const {
    // Passing false admits non-public constructors too.
    auto* c = FindConstructor({}, false);
    if (!c) throw MissingMemberError(fullName_ + " has no parameterless constructor");
    return c->make({});
}

void* ClassInfo::NewRaw(std::span<Value> args, bool publicOnly) const {
    std::vector<std::type_index> types;
    for (auto& a : args) {
        // Constructors are chosen by the arguments' types, and a null has none to compare.
        if (IsNull(a))
            throw MissingMemberError("a missing argument has no type to choose a constructor of " +
                                     fullName_);
        types.emplace_back(a.type());
    }
    auto* c = FindConstructor(types, publicOnly);
    if (!c) throw MissingMemberError(fullName_ + " has no constructor for these arguments");
    return c->make(args);
}

void ClassInfo::DeleteRaw(void* self) const {
    if (self && delete_) delete_(self);
}

std::shared_ptr<void> ClassInfo::CreateShared() const {
    void* raw = NewRaw();
    // The deleter captures this ClassInfo, which must therefore outlive every object made here.
    return std::shared_ptr<void>(raw, [this](void* p) { DeleteRaw(p); });
}

// Moves up one base at a time because a base part may sit at another address than the whole
// object. For C over B over A, reaching A applies two conversions. Gives null when the target is
// not on the chain.
void* ClassInfo::Upcast(void* self, const ClassInfo& target) const {
    void* p = self;
    for (const ClassInfo* c = this; c; c = c->base_) {
        if (c == &target) return p;
        if (!c->toBase_ || !c->base_) return nullptr;
        p = c->toBase_(p);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// ClassRegistry

ClassRegistry& ClassRegistry::Global() {
    static ClassRegistry* registry = new ClassRegistry();  // never destroyed: used until exit
    return *registry;
}

void ClassRegistry::Enqueue(std::string fullName, std::string typeName,
                            std::function<void(ClassRegistry&)> add) {
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(fullName), std::move(typeName), std::move(add)});
}

ClassInfo& ClassRegistry::Add(std::unique_ptr<ClassInfo> info) {
    std::lock_guard lock(mutex_);
    // Queued classes go in first, so the duplicate check sees them. When a queued callback calls
    // Add, flushing_ is set and this does nothing.
    Flush();
    if (byType_.count(info->type_))
        throw InvalidOperationError("class " + info->fullName_ + " is registered twice");
    // The sequence is the index in classes_: the third class gets 2.
    info->sequence_ = classes_.size();
    ClassInfo& ref = *info;
    byType_[ref.type_] = &ref;
    // Several types may share a full name, but a type may be registered only once. Both maps hold
    // plain pointers; classes_ owns the objects, whose addresses stay put when the vector grows.
    byName_[ref.fullName_].push_back(&ref);
    classes_.push_back(std::move(info));
    if (ref.baseType_ != typeid(void)) unlinked_ = true;
    return ref;
}

void ClassRegistry::Flush() const {
    std::lock_guard lock(mutex_);
    if (!flushing_ && !pending_.empty()) {
        flushing_ = true;
        std::vector<Pending> batch;
        // Taking the batch out first lets a callback enqueue more without disturbing this loop.
        // Those entries wait for the next Flush.
        batch.swap(pending_);
        // Queue order can depend on static initialisation order across source files, so sorting by
        // name keeps the registration order stable.
        std::stable_sort(batch.begin(), batch.end(), [](const Pending& a, const Pending& b) {
            return a.fullName != b.fullName ? a.fullName < b.fullName : a.typeName < b.typeName;
        });
        auto* self = const_cast<ClassRegistry*>(this);
        for (auto& p : batch) {
            // A registration that throws is logged and the remaining ones still run.
            try {
                p.add(*self);
            } catch (const std::exception& e) {
                Qk::GLog::LogError(std::string("class registration failed: ") + e.what());
            }
        }
        flushing_ = false;
    }
    // Linking waits for the whole batch, so a derived class may be added before its base.
    if (unlinked_ && !flushing_) LinkLocked();
}

// Call with mutex_ held. Clears the flag first and sets it again if a base is still absent, so a
// later Flush retries; linked classes are skipped.
void ClassRegistry::LinkLocked() const {
    unlinked_ = false;
    for (auto& c : classes_) {
        if (c->base_ || c->baseType_ == typeid(void)) continue;
        auto it = byType_.find(c->baseType_);
        if (it == byType_.end()) {
            unlinked_ = true;  // the base may still come
            continue;
        }
        c->base_ = it->second;
    }
}

const ClassInfo* ClassRegistry::Find(std::string_view fullName) const {
    std::lock_guard lock(mutex_);
    Flush();
    auto it = byName_.find(std::string(fullName));
    // When types share the name, the first registered is returned; FindAll gives them all.
    return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<const ClassInfo*> ClassRegistry::FindAll(std::string_view fullName) const {
    std::lock_guard lock(mutex_);
    Flush();
    auto it = byName_.find(std::string(fullName));
    if (it == byName_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
    std::lock_guard lock(mutex_);
    Flush();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Includes indirect descendants in registration order, but not the base itself.
std::vector<const ClassInfo*> ClassRegistry::SubclassesOf(const ClassInfo& base) const {
    std::lock_guard lock(mutex_);
    Flush();
    std::vector<const ClassInfo*> out;
    for (auto& c : classes_)
        if (c->IsSubclassOf(base)) out.push_back(c.get());
    return out;
}

std::vector<const ClassInfo*> ClassRegistry::classes() const {
    std::lock_guard lock(mutex_);
    Flush();
    // Returns a copy of the pointers, so the caller can iterate without holding the lock.
    std::vector<const ClassInfo*> out;
    out.reserve(classes_.size());
    for (auto& c : classes_) out.push_back(c.get());
    return out;
}

size_t ClassRegistry::size() const {
    std::lock_guard lock(mutex_);
    Flush();
    return classes_.size();
}

// ---------------------------------------------------------------------------------------------
// InstanceRef

namespace {
const PropertyInfo& RequireProperty(const ClassInfo& cls, std::string_view name) {
    auto* p = cls.FindProperty(name);
    if (!p) throw MissingMemberError(cls.fullName() + " has no property " + std::string(name));
    return *p;
}
}  // namespace

Value InstanceRef::Get(std::string_view property) const {
    // A null reference is checked before the name, so even an unknown property reads as an empty
    // value. Set and InvokeArgs likewise do nothing.
    if (!self_) return Value();
    auto& p = RequireProperty(*cls_, property);
    if (!p.getter) throw InvalidOperationError(cls_->fullName() + "." + p.name + " cannot be read");
    // The getter expects a pointer to the class that declared the property, which may be a base of
    // cls_.
    return p.getter(cls_->Upcast(self_, *p.owner));
}

void InstanceRef::Set(std::string_view property, const Value& value) const {
    if (!self_) return;
    auto& p = RequireProperty(*cls_, property);
    if (!p.setter)
        throw InvalidOperationError(cls_->fullName() + "." + p.name + " cannot be written");
    p.setter(cls_->Upcast(self_, *p.owner), value);
}

Value InstanceRef::InvokeArgs(std::string_view method, std::span<Value> args) const {
    if (!self_) return Value();
    const MethodInfo* found = nullptr;
    // Chooses by name and argument count, not by argument types. If the derived class has only a
    // one-argument version, a call with two arguments goes on to the base.
    for (auto* c = cls_; c && !found; c = c->base())
        for (auto& m : c->ownMethods())
            if (m.name == method && m.arity() == args.size()) {
                found = &m;
                break;
            }
    if (!found)
        throw MissingMemberError(cls_->fullName() + " has no method " + std::string(method));
    // Static methods receive no object, so no pointer conversion is needed.
    return found->invoke(found->isStatic ? nullptr : cls_->Upcast(self_, *found->owner), args);
}

// Logs and returns rather than throwing, leaving the caller free to continue.
void LogMarkedSignatureMismatch(const ClassInfo& cls, const MethodInfo& method) {
    Qk::GLog::LogError(cls.fullName() + "." + method.name +
                       " carries a mark but not the signature it needs");
}

}  // namespace Framework::Core
