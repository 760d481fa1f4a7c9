#pragma once
// The client's synchronous event bus: integer event codes to lists of callbacks. Raising a code
// calls every callback bound to it at once, in binding order, on the raiser's thread. A callback
// is bound at most once per code; callbacks are compared by identity (same method on the same
// object, same free function, or copies of one EventCallback made from a callable).
//
// During a raise, a callback bound to the raised code is called in the same raise; a callback
// unbound during the raise is not called any more, and every other callback still is (the walk
// never skips a neighbour of a removed entry). A callback that throws ends the raise and the
// error reaches the raiser; the bindings stay as they were.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/framework/FrameworkSingleton.h"
#include "shell/framework/Value.h"

namespace Framework::Core {

// The arguments of one raise: untyped values of their exact types, in order.
class EventArg {
  public:
    EventArg() = default;
    template <typename... A>
    requires(sizeof...(A) > 0 &&
             !(sizeof...(A) == 1 &&
               (std::is_same_v<std::decay_t<A>, EventArg> && ...))) explicit EventArg(A&&... args) {
        Args.reserve(sizeof...(A));
        (Args.push_back(MakeValue(std::forward<A>(args))), ...);
    }

    // The value at the index as exactly T. A missing index (negative or past the end) gives T's
    // default (false, 0, 0.0, the zero vector, an empty text, null); a null value gives the
    // empty value of a nullable T (text, pointer, Value) and NullReferenceError for other
    // types; a value of another type gives InvalidCastError.
    template <typename T>
    T Get(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= Args.size()) return T{};
        return ValueAs<T>(Args[static_cast<size_t>(index)]);
    }
    int count() const { return static_cast<int>(Args.size()); }

    std::vector<Value> Args;
};

// A callback of the bus with its identity.
class EventCallback {
  public:
    using Fn = std::function<void(const EventArg&)>;

    EventCallback() = default;
    // A free function: its identity is the function.
    EventCallback(void (*fn)(const EventArg&))
        : fn_(fn), object_(reinterpret_cast<const void*>(fn)) {}  // NOLINT
    // A method of an object: its identity is (object, method).
    template <typename C>
    EventCallback(C* obj, void (C::*method)(const EventArg&))
        : fn_([obj, method](const EventArg& a) { (obj->*method)(a); }),
          object_(obj),
          method_(Bytes(method)) {}
    // Any other callable: a new identity, shared by copies of this EventCallback.
    template <typename F>
    requires(std::is_invocable_v<F&, const EventArg&> &&
             !std::is_convertible_v<F, void (*)(const EventArg&)> &&
             !std::is_same_v<std::decay_t<F>, EventCallback>) EventCallback(F f)  // NOLINT
        : fn_(std::move(f)), token_(std::make_shared<char>()) {
        object_ = token_.get();
    }
    // A callable with an identity given by the caller (object and a key of its choosing).
    static EventCallback WithIdentity(Fn fn, const void* object, const void* key) {
        EventCallback cb;
        cb.fn_ = std::move(fn);
        cb.object_ = object;
        cb.method_.assign(reinterpret_cast<const char*>(&key), sizeof key);
        return cb;
    }

    void operator()(const EventArg& arg) const {
        if (fn_) fn_(arg);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const EventCallback& o) const {
        return object_ == o.object_ && method_ == o.method_;
    }

  private:
    template <typename M>
    static std::string Bytes(M m) {
        return std::string(reinterpret_cast<const char*>(&m), sizeof m);
    }

    Fn fn_;
    const void* object_ = nullptr;
    std::string method_;
    std::shared_ptr<char> token_;
};

// Marks a method of a framework object, void(const EventArg&), as the handler of one code.
struct EventAttribute {
    std::uint16_t MsgCode;
};

class EventManager : public FrameworkSingleton<EventManager> {
    friend class FrameworkSingleton<EventManager>;
    EventManager() = default;

  public:
    struct Event {
        int MsgCode = 0;
        std::vector<EventCallback> Callbacks;  // unbound entries are emptied during a raise
        int raising = 0;                       // nesting depth of raises of this code
        bool holes = false;
    };

    // Drops every binding.
    void Initialize();
    void Binding(int nMsgCode, EventCallback rEventCallback);
    void Unbinding(int nMsgCode, const EventCallback& rEventCallback);
    // Whether the code ever had a binding since Initialize (also after its last unbinding).
    bool Contains(int nMsgCode) const;
    template <typename... A>
    void Distribute(int nMsgCode, A&&... args) {
        if constexpr (sizeof...(A) == 0) {
            DistributeArg(nMsgCode, EventArg());
        } else {
            DistributeArg(nMsgCode, EventArg(std::forward<A>(args)...));
        }
    }
    void DistributeArg(int nMsgCode, const EventArg& rEventArg);

  private:
    std::unordered_map<int, std::shared_ptr<Event>> events_;
};

}  // namespace Framework::Core
