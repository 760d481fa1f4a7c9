// The stored markers' points on screen: the collection's close, the card book's close and the king
// tab clear them, and a red point bound on the element they show (the home screen, the king list)
// shows no dot afterwards, also when the element comes back into view as its screen clears it.
#include <gtest/gtest.h>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardBagScreen.h"
#include "lobby/core/HomeState.h"
#include "lobby/redpoint/RedPointBinding.h"
#include "lobby/redpoint/RedPointDataManager.h"
#include "lobby/redpoint/RedPointManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "testing/LobbyFixture.h"

namespace RedPoint {
namespace {

class RedPointScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        items.ProcessCSV("ID\tType1\tType2\n3001\t2\t0\n");
        cards.ProcessCSV("ID\tSeriesID\tLevel\tType\n1041\t104\t1\t1\n");
        kings.ProcessCSV("ID\tType\n201\t1\n");
        RedPointManager::Instance().ResetForTests();
        // A dot arrives a frame after it is asked for, as a pooled template does.
        RedPointBinding::SetTemplateSource(
            [](std::string, std::function<void(Platform::GameObject*)> give) -> Platform::Routine {
                co_await Platform::NextFrame();
                Platform::GameObject* dot = Platform::GameObject::CreateUI("Dot");
                dot->AddComponent<RedPointSimple>();
                give(dot);
            });
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
        // The home screen's panel, which the lobby screens hide while they are open.
        home = Platform::GameObject::CreateUI("HomeMainUI");
        Lobby::HomeState::instance()->homeManager()->HomeMainUI = home;
    }
    void TearDown() override {
        RedPointBinding::SetTemplateSource(nullptr);
        RedPointManager::Instance().ResetForTests();
    }
    // A red point on a new element under `parent` watching `path`.
    RedPointBinding* Bind(Platform::GameObject* parent, const std::string& path) {
        Platform::GameObject* element = Platform::GameObject::CreateUI("Element");
        element->transform()->SetParent(parent->transform(), false);
        auto* binding = element->AddComponent<RedPointBinding>();
        binding->RedPointPosition = element->transform();
        binding->SetDynamicTemplateType("Simple");
        binding->SetRedPointPath(path);
        return binding;
    }
    std::unique_ptr<Lobby::CardBagView> OpenCardBag() {
        auto view = std::make_unique<Lobby::CardBagView>();
        (void)view->Initialize();
        return view;
    }

    Config::ItemTemplateManager items;
    Config::CardTemplateManager cards;
    Config::KingTemplateManager kings;
    Testing::LobbyFixture client{Testing::LobbyFixture::BareHomeScene};
    Platform::GameObject* home = nullptr;
};

TEST_F(RedPointScreensTest, ClosingTheCollectionLeavesNoDotOnTheHomeScreen) {
    RedPointBinding* dot = Bind(home, "HomeMain/Collection");
    RedPointDataManager::Instance().UpdateItemBaseRedPoint(*items.dataIdMap().Find(3001), 5);
    client.Frames(3);
    ASSERT_NE(dot->shownTemplate(), nullptr);
    auto view = Framework::Core::CreateViewController("Lobby.CollectionView");
    (void)view->Initialize();
    EXPECT_FALSE(home->activeSelf());
    view->Closing();
    client.Frames(3);
    EXPECT_TRUE(home->activeSelf());
    EXPECT_EQ(RedPointManager::Instance().GetCount("HomeMain/Collection"), 0);
    EXPECT_EQ(dot->shownTemplate(), nullptr);
}

TEST_F(RedPointScreensTest, ClosingTheCardBookLeavesNoDotOnTheHomeScreenItShowsAgain) {
    RedPointBinding* dot = Bind(home, "HomeMain/Book");
    RedPointDataManager::Instance().UpdatCardRedPoint(*cards.dataIdMap().Find(1041), 1);
    client.Frames(3);
    ASSERT_NE(dot->shownTemplate(), nullptr);
    auto view = OpenCardBag();
    ASSERT_FALSE(home->activeSelf());
    view->OnBackBtn_Click({});  // from the deck list: the book closes
    client.Frames(3);
    EXPECT_TRUE(home->activeSelf());
    EXPECT_EQ(RedPointManager::Instance().GetCount("HomeMain/Book"), 0);
    EXPECT_EQ(dot->shownTemplate(), nullptr);
    EXPECT_FALSE(dot->isLoading());
}

TEST_F(RedPointScreensTest, TheKingTabLeavesNoDotOnTheKingListItShows) {
    // The king list is shown while the model's king list is active (as the window binds it).
    Platform::GameObject* kingList = Platform::GameObject::CreateUI("KingList");
    kingList->SetActive(false);
    RedPointBinding* dot = Bind(kingList, "HomeMain/Book/KingTab");
    auto bag = Framework::Core::ViewModelManager::Instance().GetViewModel<Lobby::CardBagModel>();
    const auto shown = bag->AddPropertyWatcher("KingListActive",
                                               [&] { kingList->SetActive(bag->KingListActive()); });
    RedPointDataManager::Instance().UpdatKingRedPoint(*kings.dataIdMap().Find(201), 1);
    auto view = OpenCardBag();
    view->OnKingToggleBtn_Click(Framework::Core::EventArg(true));
    client.Frames(3);
    EXPECT_TRUE(kingList->activeSelf());
    EXPECT_EQ(RedPointManager::Instance().GetCount("HomeMain/Book/KingTab"), 0);
    EXPECT_EQ(dot->shownTemplate(), nullptr);
    bag->RemoveHandler(shown);
}

}  // namespace
}  // namespace RedPoint
