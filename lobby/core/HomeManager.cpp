#include "lobby/core/HomeManager.h"

#include "data/tables/CardTemplateManager.h"
#include "lobby/core/HomeReceivers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Lobby {

namespace {

HomeManager::NodeLoader& nodeLoader() {
    static HomeManager::NodeLoader loader;
    return loader;
}

Platform::Routine LoadPooled(int32_t key, std::function<void(Platform::GameObject*)> receiver) {
    co_await UI::PoolResProcessor::LoadNode(
        key, [receiver](UI::PoolGameNode node) { receiver(node.get()); });
}

}  // namespace

void HomeManager::SetNodeLoader(NodeLoader loader) {
    nodeLoader() = std::move(loader);
}

void HomeManager::CreatPreCard() {
    StartRoutine(Run());
}

Platform::Routine HomeManager::Run() {
    const std::vector<int32_t> cards = HomeReceivers::get().CardBagCardIds();
    const auto* table = Config::CardTemplateManager::instance();
    for (size_t i = 0; i < cards.size() && static_cast<int32_t>(i) < PreCardCount; ++i) {
        if (!PreCardParent) co_return;
        const Config::CardConfig* row = table ? table->dataIdMap().Find(cards[i]) : nullptr;
        if (!row) continue;  // a card without a row has no view to load
        auto receiver = [this](Platform::GameObject* card) {
            if (card && PreCardParent) card->transform()->SetParent(PreCardParent.get(), false);
        };
        if (nodeLoader())
            co_await nodeLoader()(row->uiResourceIndex, receiver);
        else
            co_await LoadPooled(row->uiResourceIndex, receiver);
    }
}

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
