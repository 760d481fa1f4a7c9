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

// Thirty cards with rows; each view arrives a frame after it is asked for.
class HomeManagerPreload : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string csv = "ID\tArtResource\n";
        for (int id = 1; id <= 30; ++id)
            csv += std::to_string(id) + "\tart" + std::to_string(id) + "\n";
        cards.ProcessCSV(csv);
        HomeManager::SetNodeLoader(
            [this](int32_t key, std::function<void(Platform::GameObject*)> give) {
                loadedKeys.push_back(key);
                return [](std::function<void(Platform::GameObject*)> g) -> Platform::Routine {
                    co_await Platform::NextFrame();
                    g(Platform::GameObject::Create("card"));
                }(std::move(give));
            });
        HomeReceivers::Set(owned);
    }
    void TearDown() override {
        HomeReceivers::Set(nullptr);
        HomeManager::SetNodeLoader(nullptr);
    }

    Platform::Engine engine;
    Config::CardTemplateManager cards;
    std::vector<int32_t> loadedKeys;
    std::shared_ptr<OwnedCards> owned = std::make_shared<OwnedCards>();
};

TEST_F(HomeManagerPreload, LoadsTheFirstOwnedCardsUpToTheLimitOneAtATime) {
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
}

// A second start replaces the running pre-load (the limit holds), and clearing stops it and
// removes the parent, so nothing is loaded after the lobby has emptied its pools.
TEST_F(HomeManagerPreload, RestartKeepsTheLimitAndClearStopsTheLoadAndRemovesTheParent) {
    for (int id = 1; id <= 30; ++id) owned->ids.push_back(id);
    Platform::GameObject* object = Platform::GameObject::Create("HomeManager");
    Platform::Ref<Platform::GameObject> parent = Platform::GameObject::Create("PreCards");
    auto* manager = object->AddComponent<HomeManager>();
    manager->PreCardParent = parent->transform();

    manager->CreatPreCard();
    engine.Tick(0.1);
    manager->CreatPreCard();  // while the first is still loading
    for (int i = 0; i < 40; ++i) engine.Tick(0.1);
    EXPECT_EQ(parent->transform()->childCount(), HomeManager::kDefaultPreCardCount);

    Platform::DestroyImmediate(parent.get());

    // Cleared while it runs: no view is asked for afterwards and the parent is gone.
    parent = Platform::GameObject::Create("PreCards");
    manager->PreCardParent = parent->transform();
    manager->CreatPreCard();
    engine.Tick(0.1);
    manager->ClearPreCard();
    const size_t loadsAtClear = loadedKeys.size();
    for (int i = 0; i < 40; ++i) engine.Tick(0.1);
    EXPECT_EQ(loadedKeys.size(), loadsAtClear);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(manager->PreCardParent);

    Platform::DestroyImmediate(object);
}

}  // namespace
}  // namespace Lobby
