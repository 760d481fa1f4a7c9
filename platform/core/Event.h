#pragma once
// A list of listeners for one notification. Add returns a token that Remove takes; listeners run in
// the order they were added. Adding or removing during a notification is safe: a listener removed
// meanwhile is not called, one added meanwhile waits for the next notification.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

using ListenerToken = std::uint64_t;

template <typename... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    ListenerToken Add(Listener listener) {
        if (!listener) return 0;
        const ListenerToken token = ++lastToken_;
        listeners_.push_back({token, std::move(listener)});
        return token;
    }

    // Removes the listener of `token`; unknown tokens (and 0) are ignored.
    void Remove(ListenerToken token) {
        for (auto& entry : listeners_) {
            if (entry.token == token && token != 0) {
                entry.token = 0;
                entry.listener = nullptr;
                dirty_ = true;
            }
        }
        if (depth_ == 0) Compact();
    }

    void Invoke(Args... args) {
        const size_t count = listeners_.size();
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].token == 0) continue;
            auto listener = listeners_[i].listener;  // copy: the listener may remove itself
            listener(args...);
        }
        --depth_;
        if (depth_ == 0) Compact();
    }

    size_t size() const {
        size_t n = 0;
        for (const auto& e : listeners_) n += e.token != 0;
        return n;
    }
    bool empty() const { return size() == 0; }
    void Clear() {
        for (auto& e : listeners_) {
            e.token = 0;
            e.listener = nullptr;
        }
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

  private:
    struct Entry {
        ListenerToken token;
        Listener listener;
    };
    void Compact() {
        if (!dirty_) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
        dirty_ = false;
    }

    std::vector<Entry> listeners_;
    ListenerToken lastToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace Platform
