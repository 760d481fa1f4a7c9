// The guide's lobby and flow actions: the card bag re-orders on a small panel, and, against the
// scripted server, the guided match request from the login state, the server-side guide action
// and the home screen's node switch.
#include "tutorial/action/LobbyActions.h"

#include <gtest/gtest.h>

#include "lobby/cards/CardBagModel.h"
#include "lobby/core/HomeState.h"
#include "shell/login/LoginState.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "testing/LobbyFixture.h"
#include "tutorial/action/CardBagAccess.h"
#include "tutorial/action/CardBagReorders.h"
#include "tutorial/action/GuideRunnerFixture_testutil.h"

namespace Tutorial {
namespace {

using Testing::ActionRow;

// ---- card bag re-orders -------------------------------------------------------------------------

// A card bag panel: "DeckList" with one entry per deck, and "Content" whose second child's second
// child holds the card slots, each named "card_<id>".
class CardBagReorderTest : public Testing::GuideRunnerFixture {
  protected:
    // The model starts with three decks, "c" as the home deck and the refresh flag off, so a
    // re-order has a clear target but must wait until a test turns the flag on.
    void SetUp() override {
        GuideRunnerFixture::SetUp();
        Framework::Core::ViewModelManager::Instance().Initialize();
        // The re-orders read the panel through these two callbacks: the first collects the deck
        // entries and the card content root, the second turns a slot into a card id or into
        // nothing.
        CardBagAccess::Install(
            "CardBagPanel",
            [](Platform::Transform& panel) -> std::optional<CardBagPanelParts> {
                CardBagPanelParts parts;
                // Entries are collected in child order, which matches the order in which the decks
                // enter the model: a, b, c.
                for (Platform::Transform* d : panel.Find("DeckList")->children())
                    parts.deckItems.push_back(d);
                parts.cardListContentParent = panel.Find("Content");
                return parts;
            },
            [](Platform::Transform& slot) -> std::optional<int32_t> {
                const std::string& name = slot.gameObject()->name();
                // Searching backwards from position 0 can only match at the start, so this is a
                // prefix test: "empty" gives no id, while "card_510102" loses five characters and
                // gives 510102.
                if (name.rfind("card_", 0) != 0) return std::nullopt;
                return std::stoi(name.substr(5));
            });
        bag = Framework::Core::ViewModelManager::Instance().GetViewModel<Lobby::CardBagModel>();
        msg::Decks decks;
        for (auto [id, name] : {std::pair{1, "a"}, {2, "b"}, {3, "c"}}) {
            msg::Deck* d = decks.add_decks();
            d->set_deckid(id);
            d->set_name(name);
        }
        bag->DecksFromS2CDecks(decks);
        // The home deck is the last of the three, so moving it to the front shifts both other
        // entries and the change shows in the names.
        bag->SetCurrHomeDeckName("c");
        bag->DeckIsRefresh = false;
    }
    void TearDown() override {
        // The callbacks were installed through a static call and would otherwise outlive this
        // test.
        CardBagAccess::Reset();
        GuideRunnerFixture::TearDown();
    }
    static Platform::Transform* Child(Platform::Transform* parent, const std::string& name) {
        auto* go = Platform::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go->transform();
    }
    Platform::Transform* MakePanel() {
        Platform::Transform* panel = OpenPanel("CardBagPanel")->transform();
        Platform::Transform* decks = Child(panel, "DeckList");
        for (const char* d : {"deck_a", "deck_b", "deck_c"}) Child(decks, d);
        Platform::Transform* content = Child(panel, "Content");
        // "header" and, below, "title" only fill the first places, so that "cards" ends up as the
        // second child of the second child.
        Child(content, "header");
        Platform::Transform* inner = Child(content, "inner");
        Child(inner, "title");
        cards = Child(inner, "cards");
        // One slot has no card id, and 510103 differs from the moved card 510102 by one digit, so
        // a loose match would show up in the resulting order.
        for (const char* c : {"card_100101", "empty", "card_510102", "card_510103"})
            Child(cards, c);
        return panel;
    }
    std::vector<std::string> Names(Platform::Transform* parent) const {
        std::vector<std::string> out;
        for (auto* c : parent->children()) out.push_back(c->gameObject()->name());
        return out;
    }

    std::shared_ptr<Lobby::CardBagModel> bag;
    Platform::Transform* cards = nullptr;
};

// Both re-orders are retried while the flag is off; once it is on, each moves its target to the
// front and renames it, and the other children keep their relative order.
TEST_F(CardBagReorderTest, WaitsForTheRefreshedPanelThenRenamesTheTargets) {
    Actions(ActionRow(1, 204001, 1, "", "", "", 0, "", 0) +
            ActionRow(2, 204002, 1, "", "", "", 0, "", 0));
    Platform::Transform* panel = MakePanel();
    Start();
    runner.AddAction(1);
    runner.AddAction(2);
    // These ticks must stay within the three-second budget, or the retries would end before the
    // flag is set.
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(Names(panel->Find("DeckList")),
              (std::vector<std::string>{"deck_a", "deck_b", "deck_c"}));
    bag->DeckIsRefresh = true;  // the deck list has arrived
    for (int i = 0; i < 4; ++i) Tick();
    // "deck_c" went from index 2 to index 0 under the guide's target name.
    EXPECT_EQ(Names(panel->Find("DeckList")),
              (std::vector<std::string>{kGuideTargetName, "deck_a", "deck_b"}));
    EXPECT_EQ(Names(cards),
              (std::vector<std::string>{kGuideTargetName, "card_100101", "empty", "card_510103"}));
    EXPECT_FALSE(log.Contains("找不到目标点 Book UI"));
    EXPECT_TRUE(runner.IsActionComplete());
}

// The first half lets the retry run out with no panel open; the second calls the re-orders
// directly, without a retry, on data that holds no target.
TEST_F(CardBagReorderTest, NoPanelLogsOnceAfterThreeSecondsAndNoMatchChangesNothing) {
    Actions(ActionRow(1, 204001, 1, "", "", "", 0, "", 0));
    Start();
    runner.AddAction(1);
    // Enough ticks to use up the budget; a count of exactly one shows that failed attempts do not
    // log each frame.
    for (int i = 0; i < 16; ++i) Tick();
    EXPECT_EQ(Count("找不到目标点 Book UI"), 1u);

    Platform::Transform* panel = MakePanel();
    bag->SetCurrHomeDeckName("not a deck");
    TutorialActionSystem::SwapCurrentUsedDeckFromBagUI(panel, *bag);
    EXPECT_EQ(Names(panel->Find("DeckList")),
              (std::vector<std::string>{"deck_a", "deck_b", "deck_c"}));
    // With all four slots showing card 100101, no slot qualifies and the first must keep its name.
    for (auto* c : cards->children()) c->gameObject()->SetName("card_100101");
    TutorialActionSystem::SwapStrategistFromBagUI(panel);
    EXPECT_EQ(Names(cards)[0], "card_100101");
}

// ---- against the scripted server ----------------------------------------------------------------

class LobbyActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lobby.Login());
        lobby.h.root->isRunGuide = true;
        actions = std::make_unique<Config::TutorialActionTemplateManager>();
        actions->ProcessCSV(std::string(Testing::kActionHeader) +
                            ActionRow(1, 206001, 1, "", "", "", 0, "", 0) +
                            ActionRow(2, 3, 1, "777", "", "", 0, "", 0) +
                            ActionRow(3, 200001, 1, "RankPanel|NoSuchNode", "0", "", 0, "", 0) +
                            ActionRow(4, 208001, 1, "2", "", "", 0, "", 0));
        runner.Init(triggers);
    }
    // This also runs when the login assertion in SetUp fails, so Stop can be reached without Init.
    void TearDown() override { runner.Stop(); }

    ::Testing::LobbyFixture lobby;
    std::unique_ptr<Config::TutorialActionTemplateManager> actions;
    TutorialTriggerSystem triggers;
    // Declared after the triggers it was initialized with, so it is destroyed before them.
    TutorialActionSystem runner;
};

TEST_F(LobbyActionTest, MatchFromTheLoginStateAndTheServerSideAction) {
    runner.AddAction(1);
    runner.AddAction(2);
    // Waiting with an assertion guards the index into the recorded bodies on the next line.
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_MATCH, 1));
    EXPECT_EQ(lobby.Bodies(msg::REQ_MATCH)[0].reqmatch().deckid(), 1);
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_GUIDE_ACTION, 1));
    EXPECT_EQ(lobby.Bodies(msg::REQ_GUIDE_ACTION)[0].reqguideaction().actionid(), 777);

    // The login logic's queued entry into the lobby is dropped before the request.
    Login::LoginMain* login = Login::LoginMain::Create();
    login->ApplyLoginOK();
    // Without a queued message here, the later check for an empty queue would prove nothing.
    ASSERT_GT(login->queued(), 0u);
    SendGuideMatch(login, lobby.h.root->connector());
    EXPECT_EQ(login->queued(), 0u);
    // Requests are counted from the start of the test, so the second match request is number 2 and
    // sits at index 1.
    ASSERT_TRUE(lobby.WaitForRequests(msg::REQ_MATCH, 2));
    EXPECT_EQ(lobby.Bodies(msg::REQ_MATCH)[1].reqmatch().deckid(), 1);
    login->Dispose();
}

// The same row runs twice: before the lobby it finds no home screen and logs that, and afterwards
// it hides one node and reports the other as missing.
TEST_F(LobbyActionTest, HomeMainNodesSwitchInTheLobbyAndAreMissingElsewhere) {
    Platform::LogCapture log;
    runner.AddAction(3);  // still in the login state: no home screen
    lobby.Frames(10);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "找不到目标点 HomeMainUI"));
    ASSERT_TRUE(lobby.EnterHome());
    Lobby::HomeManager* home = Lobby::HomeState::instance()->homeManager();
    ASSERT_NE(home, nullptr);
    auto* rank = home->HomeMainUI->transform()->Find("RankPanel");
    ASSERT_NE(rank, nullptr);
    // The panel must start out shown, or finding it hidden later would not be the action's doing.
    ASSERT_TRUE(rank->gameObject()->activeSelf());
    runner.AddAction(3);
    lobby.Frames(10);
    EXPECT_FALSE(rank->gameObject()->activeSelf());
    EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "找不到目标节点 NoSuchNode"));
}

}  // namespace
}  // namespace Tutorial
