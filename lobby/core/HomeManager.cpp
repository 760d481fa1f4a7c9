#include "lobby/core/HomeManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Lobby {

void HomeManager::SetHomeMainActive(bool active) {
    if (Platform::GameObject* panel = HomeMainUI.get()) panel->SetActive(active);
}

void HomeManager::ClearPreCard() {
    Platform::Transform* parent = PreCardParent.get();
    if (!parent) return;
    for (int i = parent->childCount() - 1; i >= 0; --i)
        if (Platform::Transform* child = parent->GetChild(i))
            Platform::Destroy(child->gameObject());
}

}  // namespace Lobby
