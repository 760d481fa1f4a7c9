#pragma once
// Tests only: an engine with a 1080 x 1920 screen and helpers to build interface trees.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace Platform::testing {

class UITest : public ::testing::Test {
  protected:
    UITest() {
        Screen::SetResolution(1080, 1920);
        SortingLayer::ResetForTests();
    }
    ~UITest() override { Screen::SetResolution(1080, 1920); }

    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        return GameObject::CreateUI(name)->AddComponent<Canvas>();
    }
    // A child of `parent` with a rect of `size` centred in it.
    static RectTransform* Child(Transform* parent, const std::string& name,
                                glm::vec2 size = glm::vec2(100.0f),
                                glm::vec2 pos = glm::vec2(0.0f)) {
        GameObject* go = GameObject::CreateUI(name);
        go->transform()->SetParent(parent, false);
        RectTransform* rt = go->rectTransform();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // The rect of `child` in its parent's local space.
    static Rect RectInParent(const RectTransform* child) {
        const Rect r = child->rect();
        const glm::vec3 p = child->localPosition();
        return Rect{p.x + r.x, p.y + r.y, r.width, r.height};
    }
    UISystem& ui() { return UISystem::Current(); }
    void Frame() { engine_.Tick(1.0 / 60.0); }

    Engine engine_;
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}

}  // namespace Platform::testing
