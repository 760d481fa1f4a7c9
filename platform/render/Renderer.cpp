#include "platform/render/Renderer.h"

#include <algorithm>

namespace Platform {

namespace {
std::vector<Renderer*>& EnabledList() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

const std::vector<Renderer*>& Renderer::Enabled() {
    return EnabledList();
}

void Renderer::OnEnable() {
    auto& list = EnabledList();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Renderer::OnDisable() {
    auto& list = EnabledList();
    // Order matters (ties in the draw order keep it), so erase rather than swap.
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
}

}  // namespace Platform
