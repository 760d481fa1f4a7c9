/*
 * Keeps a list of the enabled event systems and lets the newest one drive its input module from
 * the input-phase hook. The hook calls Process, which runs the module; the module comes back here
 * through RaycastAll for hits and SetSelectedGameObject for selection changes. OnEnable and
 * OnDisable must stay paired, since one undoes the other's list entry and hook.
 */
#include "platform/ui/events/EventSystem.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/events/InputModule.h"
#include "platform/ui/events/Raycaster.h"

namespace Platform {
namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}
}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Systems();
    return list.empty() ? nullptr : list.back();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
    if (Engine* engine = Engine::TryCurrent())
        hook_ = engine->AddPhaseHook(FramePhase::Input, [this] {
            // Enabled systems all have a hook, so this test keeps input from being handled twice
            // in a frame. When the newest is disabled, the one enabled before it takes over.
            if (current() == this) Process();
        });
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    if (Engine* engine = Engine::TryCurrent(); engine && hook_) engine->RemovePhaseHook(hook_);
    hook_ = 0;
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* eventData) {
    if (selecting_) {
        Debug::LogError("Attempting to select " + (go ? go->name() : std::string("null")) +
                        " while already selecting an object.");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    BaseEventData fallback(this);
    BaseEventData& data = eventData ? *eventData : fallback;
    // The old object is still the current selection while its deselect handlers run; the new one
    // is in place before its select handlers do.
    ExecuteEvents::Execute(selected_.get(), data, &IDeselectHandler::OnDeselect);
    selected_ = go;
    ExecuteEvents::Execute(go, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* caster : BaseRaycaster::All()) {
        if (!caster->isActiveAndEnabled()) continue;
        caster->Raycast(eventData, results);
    }
    // Insertion sort: stable, in place (no buffer per frame), and the hits are few.
    for (size_t i = 1; i < results.size(); ++i) {
        // Swapping needs a strict "comes before", so equal hits keep the order their raycasters
        // reported them in.
        for (size_t j = i; j > 0 && RaycastComparer(results[j], results[j - 1]); --j)
            std::swap(results[j], results[j - 1]);
    }
}

BaseInputModule* EventSystem::currentInputModule() const {
    for (const auto& c : gameObject()->components()) {
        auto* m = dynamic_cast<BaseInputModule*>(c.get());
        if (m && m->isActiveAndEnabled()) return m;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* module = currentInputModule();
    return module && module->IsPointerOverGameObject(pointerId);
}

void EventSystem::Process() {
    if (BaseInputModule* module = currentInputModule()) {
        try {
            module->Process();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

}  // namespace Platform
