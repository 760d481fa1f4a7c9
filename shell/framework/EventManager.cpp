/*
 * Keeps one shared record per event code and calls its callbacks in binding order. Binding and
 * Unbinding edit the record's list while DistributeArg walks it, counting nested raises so that an
 * unbinding during a walk only empties its entry. The outermost raise removes the empty entries
 * when it ends, also when a callback throws.
 */
#include "shell/framework/EventManager.h"

#include <algorithm>

namespace Framework::Core {

void EventManager::Initialize() {
    events_.clear();
}

void EventManager::Binding(int nMsgCode, EventCallback rEventCallback) {
    auto& slot = events_[nMsgCode];
    if (!slot) {
        slot = std::make_shared<Event>();
        slot->MsgCode = nMsgCode;
    }
    auto& list = slot->Callbacks;
    if (std::find(list.begin(), list.end(), rEventCallback) != list.end()) return;
    list.push_back(std::move(rEventCallback));
}

void EventManager::Unbinding(int nMsgCode, const EventCallback& rEventCallback) {
    auto it = events_.find(nMsgCode);
    if (it == events_.end()) return;
    Event& e = *it->second;
    auto pos = std::find(e.Callbacks.begin(), e.Callbacks.end(), rEventCallback);
    if (pos == e.Callbacks.end()) return;
    if (e.raising > 0) {
        // Keep the positions of a running walk: empty the entry, compact when the raise ends.
        *pos = EventCallback();
        e.holes = true;
    } else {
        e.Callbacks.erase(pos);
    }
}

bool EventManager::Contains(int nMsgCode) const {
    return events_.count(nMsgCode) > 0;
}

void EventManager::DistributeArg(int nMsgCode, const EventArg& rEventArg) {
    auto it = events_.find(nMsgCode);
    if (it == events_.end()) return;
    std::shared_ptr<Event> e = it->second;  // survives an Initialize from inside a callback
    struct Depth {
        Event& e;
        explicit Depth(Event& ev) : e(ev) { ++e.raising; }
        ~Depth() {
            // When a raise of the same code is nested in another, the inner one takes the count
            // from 2 to 1 and leaves the holes, since the outer walk still relies on its index.
            if (--e.raising == 0 && e.holes) {
                std::erase_if(e.Callbacks, [](const EventCallback& c) { return !c; });
                e.holes = false;
            }
        }
    } depth(*e);
    // The size is read again on each pass, so a callback bound meanwhile is reached.
    for (size_t i = 0; i < e->Callbacks.size(); ++i) {
        EventCallback cb = e->Callbacks[i];  // a copy: the list may grow while it runs
        if (cb) cb(rEventArg);
    }
}

}  // namespace Framework::Core
