// The guide's card bag re-orders on the lobby's real card bag window, read through the readers
// the tutorial installs: the lobby deck's cell and the guide's card move first as "Cardroot404".
#include "tutorial/action/CardBagAccess.h"

#include <gtest/gtest.h>

#include "data/tables/CardTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardBagScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/LobbyFixture.h"
#include "tutorial/TutorialActionSystem.h"
#include "tutorial/TutorialInstall.h"
#include "tutorial/action/CardBagReorders.h"
#include "tutorial/action/NodeSwitches.h"

namespace Tutorial {
namespace {

constexpr const char* kDecks = "#Lobby.CardBagUI/Body/DeckList";
constexpr const char* kFirstGroup = "#Lobby.CardBagUI/Body/CardList/Content/Item1/Cards";

class CardBagWindowReorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two cards are needed so that the guide's card can stand second and has a place to move
        // up from.
        cards.ProcessCSV(
            "ID\tSeriesID\tRace\tClass\tLevel\tType\tCost\tArtResource\n"
            "1041\t104\t1\t1\t1\t1\t1\tcard_tide_scout_01\n"
            "51011\t5101\t1\t2\t1\t1\t3\tcard_ember_spark_01\n");
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
        // Installs the real readers, so the re-orders below go through the same path as in the
        // game.
        InstallCardBagReaders();
        bag = Framework::Core::ViewModelManager::Instance().GetViewModel<Lobby::CardBagModel>();
        // The window is opened before the owned cards and decks are answered, and the frames after
        // each step let it build its cells.
        UI::FixedUIManager::Instance()->AddCurrentShow(Lobby::CardBagUI::kWindowName);
        client.Frames(12);
        client.AnswerOwnedCards({1041, 51011});
        bag->ItemFromS2CItem();
        msg::CSRspBody decks;
        // Three decks, with the lobby deck "b" in the middle: a move to the front then changes the
        // order, and the other two show whether theirs is kept.
        for (auto [id, name] : {std::pair{1, "a"}, {2, "b"}, {3, "c"}}) {
            msg::Deck* d = decks.mutable_rspdecks()->add_decks();
            d->set_deckid(id);
            d->set_name(name);
        }
        client.Answer(msg::RSP_DECKS, decks);
        bag->SetCurrHomeDeckName("b");
        client.Frames(12);
    }
    // The readers are static and would otherwise stay installed for whichever test runs next.
    void TearDown() override { CardBagAccess::Reset(); }

    static std::vector<std::string> Names(const std::string& path) {
        std::vector<std::string> out;
        if (Platform::GameObject* go = Testing::LobbyFixture::Find(path))
            for (Platform::Transform* c : go->transform()->children())
                if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->name());
        return out;
    }

    Config::CardTemplateManager cards;
    Testing::LobbyFixture client{Testing::LobbyFixture::BareHomeScene};
    std::shared_ptr<Lobby::CardBagModel> bag;
};

// The readers' name for the panel is the open window's object name with or without the install
// (the two once named different folders).
TEST_F(CardBagWindowReorderTest, TheDefaultPanelNameIsTheOpenWindowsName) {
    auto* window = UI::UIRoot::FindWindow(Lobby::CardBagUI::kWindowName);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->gameObject()->name(), CardBagAccess::panelName());
    // After the reset the name comes from kDefaultPanelName alone, so both sources have to agree
    // with the window.
    CardBagAccess::Reset();
    EXPECT_EQ(window->gameObject()->name(), CardBagAccess::panelName());
}

TEST_F(CardBagWindowReorderTest, TheLobbyDeckAndTheGuideCardMoveFirstOnTheRealWindow) {
    auto* window = UI::UIRoot::FindWindow(Lobby::CardBagUI::kWindowName);
    ASSERT_NE(window, nullptr);
    Platform::GameObject* panel = window->gameObject();
    EXPECT_EQ(panel->name(), CardBagAccess::panelName());
    ASSERT_NE(panel->GetComponent<Lobby::CardBagUI>(), nullptr);
    // The order before the change. Without it, the later comparison could not show that anything
    // moved.
    ASSERT_EQ(Names(kDecks), (std::vector<std::string>{"Item1", "Item2", "Item3"}));
    ASSERT_EQ(Names(kFirstGroup), (std::vector<std::string>{"Item1", "Item2"}));

    TutorialActionSystem::SwapCurrentUsedDeckFromBagUI(panel->transform(), *bag);
    // The second cell has been renamed and moved to the front, while the first and third keep
    // their order.
    EXPECT_EQ(Names(kDecks), (std::vector<std::string>{kGuideTargetName, "Item1", "Item3"}));
    // The name on the cell shows that deck "b" itself moved, and not that another cell merely took
    // the guide's name.
    EXPECT_EQ(client.Text(std::string(kDecks) + "/" + kGuideTargetName + "/Name"), "b");

    TutorialActionSystem::SwapStrategistFromBagUI(panel->transform());
    // The same change on the cards: the former Item2 leads and Item1 comes after it.
    EXPECT_EQ(Names(kFirstGroup), (std::vector<std::string>{kGuideTargetName, "Item1"}));
    auto* guideCard =
        Testing::LobbyFixture::Find(std::string(kFirstGroup) + "/" + kGuideTargetName);
    ASSERT_NE(guideCard, nullptr);
    // The id belongs to the second card of the table, which rules out that the first card was only
    // renamed.
    EXPECT_EQ(guideCard->GetComponent<Lobby::CreatUICard>()->CardID(), 51011);
}

// The guide looks windows up by their address name: the open bag sits under the interface root's
// fixed layer, and it is still found once lifted above the guide overlay.
TEST_F(CardBagWindowReorderTest, TheGuideFindsTheOpenBagByItsAddressNameOnTheFixedLayer) {
    auto* window = UI::UIRoot::FindWindow(Lobby::CardBagUI::kWindowName);
    ASSERT_NE(window, nullptr);
    Platform::GameObject* panel = window->gameObject();
    EXPECT_EQ(panel->transform()->parent(), UI::UIRoot::Layer(UI::UIRoot::kFixedLayer));
    EXPECT_EQ(TutorialActionSystem::FindUIWithName("UI/Home/Card/CardBagUI.prefab"), panel);
    // A name that no open window has gives null, so the match above is not just any window on the
    // layer.
    EXPECT_EQ(TutorialActionSystem::FindUIWithName("UI/Home/Card/Nothing.prefab"), nullptr);

    EnsureGuideCanvas();
    // The lift gives the window a new parent, from the fixed layer to the guide layer. The lookup
    // by name therefore cannot stop at the fixed layer, which the last check confirms.
    ASSERT_TRUE(LiftToGuideTop(panel));
    EXPECT_EQ(panel->transform()->parent(), UI::UIRoot::Layer(UI::UIRoot::kGuideLayer));
    EXPECT_EQ(TutorialActionSystem::FindUIWithName("UI/Home/Card/CardBagUI.prefab"), panel);
}

}  // namespace
}  // namespace Tutorial
