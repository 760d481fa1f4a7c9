/*
 * Loads card views ahead of use in a routine that walks the owned card ids, finds each card's
 * resource key in the card table and waits for one load before starting the next. Finished views
 * become children of the parking parent, whose child count tells a later run where to go on.
 * Clearing stops the routine before destroying that parent.
 */
#include "lobby/core/HomeManager.h"

#include "data/tables/CardTemplateManager.h"
#include "lobby/core/HomeReceivers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

namespace {

// Shared by all managers and built on first use, so it is ready whenever a loader is set. Left
// empty, it means the resource pools are used.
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
    // Two runs side by side would start from the same child count and load the same cards twice.
    StopRoutine(mCoroutine);
    mCoroutine = StartRoutine(Run());
}

Platform::Routine HomeManager::Run() {
    // A copy kept for the whole run, so changes to the owned cards during a load do not disturb
    // the loop.
    const std::vector<int32_t> cards = HomeReceivers::get().CardBagCardIds();
    const auto* table = Config::CardTemplateManager::instance();
    // A run started again goes on after the views already parked, so the limit holds.
    const size_t parked = PreCardParent ? static_cast<size_t>(PreCardParent->childCount()) : 0;
    // The limit is on the index: with 5 views parked and a limit of 16, the run covers indices 5
    // to 15.
    for (size_t i = parked; i < cards.size() && static_cast<int32_t>(i) < PreCardCount; ++i) {
        // Tested on each pass, since the parent may have been destroyed while the previous load
        // was awaited.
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
    // Leaving the lobby empties the pools next: a pre-load left running would refill them.
    StopRoutine(mCoroutine);
    mCoroutine = {};
    if (Platform::Transform* parent = PreCardParent.get()) Platform::Destroy(parent->gameObject());
}

}  // namespace Lobby

namespace Lobby {

// Made by class name in the lobby scene's file.
CLIENT_CLASS(HomeManager, "Lobby.HomeManager", void) {
    c.Mark(UI::ComponentClass::Of<HomeManager>());
    c.Property(
        "HomeMainUI", [](const HomeManager& m) { return m.HomeMainUI; },
        [](HomeManager& m, Platform::Ref<Platform::GameObject> v) { m.HomeMainUI = v; });
    c.Property(
        "PreCardParent", [](const HomeManager& m) { return m.PreCardParent; },
        [](HomeManager& m, Platform::Ref<Platform::Transform> v) { m.PreCardParent = v; });
    c.Property(
        "PreCardCount", [](const HomeManager& m) { return m.PreCardCount; },
        [](HomeManager& m, int32_t v) { m.PreCardCount = v; });
}

}  // namespace Lobby
