#pragma once
// Test support for pointer-driven tests: an engine, a scripted input device, an event system
// with the standalone input module, and a 1080 x 1920 root whose rect raycaster hits the boxes
// made with Box(). Frames are driven by hand.
#include "platform/core/Engine.h"
#include "platform/input/InputDevice.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/InputModule.h"
#include "platform/ui/events/RectTargetRaycaster.h"

namespace Platform {

struct PointerTestScene {
    PointerTestScene() {
        GameObject* es = GameObject::Create("EventSystem");
        system = es->AddComponent<EventSystem>();
        module = es->AddComponent<StandaloneInputModule>();
        root = GameObject::CreateUI("Root");
        Place(root->rectTransform(), {0, 0}, {1080, 1920});
        root->AddComponent<RectTargetRaycaster>();
        Frame();
    }
    // Lower-left anchored and pivoted at `at` in the parent's rect.
    static void Place(RectTransform* rt, glm::vec2 at, glm::vec2 size) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
    }
    // A hit-testable rect at `at` within its parent (lower-left corners, pixels).
    GameObject* Box(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
        GameObject* go = GameObject::CreateUI(name);
        go->transform()->SetParent(parent->transform(), false);
        Place(go->rectTransform(), at, size);
        go->AddComponent<RectTarget>();
        return go;
    }
    void Frame(double dt = 0.016) { engine.Tick(dt); }
    void Tap(glm::vec2 p) {
        input.MoveMouse(p);
        input.PressMouse();
        Frame();
        input.ReleaseMouse();
        Frame();
    }
    // Press at `from`, move to `to` in `steps` frames, release unless told not to.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4, bool release = true) {
        input.MoveMouse(from);
        input.PressMouse();
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input.MoveMouse(from + (to - from) * (float(i) / float(steps)));
            Frame();
        }
        if (release) {
            input.ReleaseMouse();
            Frame();
        }
    }

    Engine engine;
    InputDevice input;
    EventSystem* system = nullptr;
    StandaloneInputModule* module = nullptr;
    GameObject* root = nullptr;
};

}  // namespace Platform
