#include "platform/imgui/ImmediateGUI.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace Platform {

namespace {

// The pass of one engine: the enabled behaviours, the frame's pointer and the drawn items.
struct Pass {
    // Alive while the engine keeps the hook (a new engine, even at the same address, has none).
    std::weak_ptr<int> hookAlive;
    std::vector<GUIBehaviour*> behaviours;
    std::vector<GUIItem> items;
    glm::vec2 pointer{};  // top-left origin
    glm::vec2 pressedAt{-1.0f, -1.0f};
    bool released = false;
    glm::vec2 offset{};
    int windowId = -1;
};

Pass& pass() {
    static Pass p;
    return p;
}

glm::vec2 TopLeft(glm::vec2 screen) {
    return {screen.x, static_cast<float>(Screen::height()) - screen.y};
}

bool Inside(const Rect& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void RunPass() {
    Pass& p = pass();
    p.items.clear();
    p.pointer = TopLeft(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) p.pressedAt = p.pointer;
    p.released = Input::GetMouseButtonUp(0);
    // A behaviour may disable itself or another while drawing: walk a copy of live ones.
    const std::vector<GUIBehaviour*> current = p.behaviours;
    for (GUIBehaviour* b : current) {
        if (std::find(p.behaviours.begin(), p.behaviours.end(), b) == p.behaviours.end()) continue;
        p.offset = {};
        p.windowId = -1;
        b->OnGUI();
    }
    if (p.released) p.pressedAt = {-1.0f, -1.0f};
}

void EnsureHook() {
    Pass& p = pass();
    Engine* engine = Engine::TryCurrent();
    if (!engine || !p.hookAlive.expired()) return;
    auto alive = std::make_shared<int>(0);
    p.hookAlive = alive;
    engine->AddPhaseHook(FramePhase::Render, [alive] { RunPass(); });
}

}  // namespace

const GUISkin& GUI::skin() {
    static const GUISkin s;
    return s;
}

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style) {
    Pass& p = pass();
    const Rect screen{rect.x + p.offset.x, rect.y + p.offset.y, rect.width, rect.height};
    p.items.push_back({GUIItem::Kind::Button, p.windowId, screen, text, style});
    return p.released && Inside(screen, p.pointer) && Inside(screen, p.pressedAt);
}

Rect GUI::Window(int id, const Rect& rect, const std::function<void(int)>& content,
                 const std::string& title, const GUIStyle& style) {
    Pass& p = pass();
    const Rect screen{rect.x + p.offset.x, rect.y + p.offset.y, rect.width, rect.height};
    p.items.push_back({GUIItem::Kind::Window, id, screen, title, style});
    const glm::vec2 savedOffset = p.offset;
    const int savedId = p.windowId;
    p.offset = {screen.x, screen.y};
    p.windowId = id;
    if (content) content(id);
    p.offset = savedOffset;
    p.windowId = savedId;
    return rect;
}

const std::vector<GUIItem>& GUI::items() {
    Pass& p = pass();
    // The last pass of an engine that has gone draws nothing over the next engine's frames.
    if (p.hookAlive.expired()) p.items.clear();
    return p.items;
}

void GUIBehaviour::OnEnable() {
    EnsureHook();
    auto& list = pass().behaviours;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void GUIBehaviour::OnDisable() {
    auto& list = pass().behaviours;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace Platform
