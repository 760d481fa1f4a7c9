#pragma once
// Sends one event to the handlers of an object. Only components enabled on an object active in
// the hierarchy take events. An exception from a handler is logged and the other handlers still
// run.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/events/EventHandlers.h"

namespace Platform {

class ExecuteEvents {
  public:
    // Calls `fn` on every handler of type H on `target`; true when there was one.
    template <typename H, typename Data>
    static bool Execute(GameObject* target, Data& data, void (H::*fn)(Data&)) {
        if (!target || !target->alive()) return false;
        // Handlers may add or remove components: collect first (on the stack for the usual few),
        // call after.
        constexpr size_t kInline = 8;
        H* inlineHandlers[kInline];
        std::vector<H*> more;
        size_t count = 0;
        for (const auto& c : target->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) {
                if (count < kInline)
                    inlineHandlers[count] = h;
                else
                    more.push_back(h);
                ++count;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            H* h = i < kInline ? inlineHandlers[i] : more[i - kInline];
            try {
                (h->*fn)(data);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
        return count > 0;
    }
    // Sends to the first object from `root` up through its ancestors that handles H; returns it.
    template <typename H, typename Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (H::*fn)(Data&)) {
        GameObject* handler = GetEventHandler<H>(root);
        if (handler) Execute(handler, data, fn);
        return handler;
    }
    template <typename H>
    static bool CanHandle(const GameObject* go) {
        if (!go) return false;
        for (const auto& c : go->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }
    // `root` or its nearest ancestor that handles H; null when none does.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
};

}  // namespace Platform
