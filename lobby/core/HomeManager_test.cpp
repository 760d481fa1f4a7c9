// The lobby scene's card-view pre-load: the first owned cards only, at most PreCardCount, one at
// a time, parked under PreCardParent.
#include "lobby/core/HomeManager.h"

#include <gtest/gtest.h>

#include "data/tables/CardTemplateManager.h"
#include "lobby/core/HomeReceivers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Lobby {
namespace {

struct OwnedCards : IHomeReceivers {
    std::vector<int32_t> ids;
    std::vector<int32_t> CardBagCardIds() const override { return ids; }
};

TEST(HomeManagerPreload, LoadsTheFirstOwnedCardsUpToTheLimitOneAtATime) {
    Platform::Engine engine;
    Config::CardTemplateManager cards;
    std::string csv = "ID\tArtResource\n";
    for (int id = 1; id <= 30; ++id)
        csv += std::to_string(id) + "\tart" + std::to_string(id) + "\n";
    cards.ProcessCSV(csv);
    std::vector<int32_t> loadedKeys;
    HomeManager::SetNodeLoader(
        [&](int32_t key, std::function<void(Platform::GameObject*)> give) -> Platform::Routine {
            loadedKeys.push_back(key);
            return [](std::function<void(Platform::GameObject*)> g) -> Platform::Routine {
                co_await Platform::NextFrame();
                g(Platform::GameObject::Create("card"));
            }(std::move(give));
        });
    auto owned = std::make_shared<OwnedCards>();
    HomeReceivers::Set(owned);

    for (const int count : {30, 0}) {
        SCOPED_TRACE(count);
        loadedKeys.clear();
        owned->ids.clear();
        for (int id = 1; id <= count; ++id) owned->ids.push_back(id);
        Platform::GameObject* object = Platform::GameObject::Create("HomeManager");
        Platform::GameObject* parent = Platform::GameObject::Create("PreCards");
        auto* manager = object->AddComponent<HomeManager>();
        manager->PreCardParent = parent->transform();
        manager->CreatPreCard();
        for (int i = 0; i < 40; ++i) engine.Tick(0.1);
        const int expected = count ? HomeManager::kDefaultPreCardCount : 0;
        ASSERT_EQ(static_cast<int>(loadedKeys.size()), expected);
        for (int i = 0; i < expected; ++i)
            EXPECT_EQ(loadedKeys[i], cards.dataIdMap().Find(i + 1)->uiResourceIndex);
        EXPECT_EQ(parent->transform()->childCount(), expected);
        manager->ClearPreCard();
        Platform::DestroyImmediate(object);
        Platform::DestroyImmediate(parent);
    }
    HomeReceivers::Set(nullptr);
    HomeManager::SetNodeLoader(nullptr);
}

}  // namespace
}  // namespace Lobby
