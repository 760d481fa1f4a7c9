// The card bag screen's controller over the connector: each opening asks for the decks, a deck
// opened and left is saved, the close button saves and closes every fixed window, the delete
// tip's buttons, the king tab's red points; and the card cells' pooled views.
#include "lobby/cards/CardBagScreen.h"

#include <gtest/gtest.h>

#include "battle/presentation/views/CardPreviewLobby.h"
#include "data/tables/CardTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/CardInfoView.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/redpoint/RedPointManager.h"
#include "lobby/redpoint/RedPointPath.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/UIRoot.h"
#include "testing/CountUpdateBodies.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using Framework::Core::ViewModelManager;
using RedPoint::RedPointManager;

class CardBagScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cards.ProcessCSV(
            "ID\tSeriesID\tLevel\tType\tCost\tArtResource\n"
            "1041\t104\t1\t1\t1\tcard_tide_scout_01\n1051\t105\t1\t1\t2\tcard_tide_mage_01\n");
        RedPointManager::Instance().ClearAll();
        ASSERT_TRUE(client.Login());
        ASSERT_TRUE(client.EnterHome());
        bag = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    }
    void TearDown() override { RedPointManager::Instance().ClearAll(); }

    // The controller as the window's opening initialises it.
    std::unique_ptr<CardBagView> OpenView() {
        auto view = std::make_unique<CardBagView>();
        (void)view->Initialize();
        return view;
    }
    void AnswerDecks(std::vector<std::pair<int64_t, std::vector<int32_t>>> decks) {
        msg::CSRspBody body;
        for (auto& [id, series] : decks) {
            msg::Deck* d = body.mutable_rspdecks()->add_decks();
            d->set_deckid(id);
            d->set_name("d" + std::to_string(id));
            for (int32_t s : series) d->add_cardtypes(s);
        }
        client.Answer(msg::RSP_DECKS, body);
    }

    Config::CardTemplateManager cards;
    Testing::LobbyFixture client{Testing::LobbyFixture::BareHomeScene};
    std::shared_ptr<CardBagModel> bag;
};

TEST_F(CardBagScreenTest, EachOpeningAsksForTheDecksAndBackSavesTheOpenedDeck) {
    auto view = OpenView();
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_GET_DECKS, 1));
    EXPECT_TRUE(bag->CardListActive());
    bag->DeckIsRefresh = false;
    AnswerDecks({{1, {104}}, {2, {}}});
    EXPECT_TRUE(bag->DeckIsRefresh);
    auto again = OpenView();
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_GET_DECKS, 2));

    // Open deck 2, add a card through the card panel's button, back: saved, list shown.
    view->OnDeckListBtn_Click(1, {});
    ASSERT_TRUE(bag->IsOpenDeckDetail());
    auto info = ViewModelManager::Instance().GetViewModel<CardInfoModel>();
    info->SetShowCardID(1051);
    info->SetIsInLibrary(false);
    CardInfoView cardView;
    (void)cardView.Initialize();
    cardView.OnCardAddBtn_Click({});
    view->OnBackBtn_Click({});
    EXPECT_FALSE(bag->IsOpenDeckDetail());
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_SET_DECK, 1));
    const auto saved = client.Bodies(msg::REQ_SET_DECK).back().reqsetdeck();
    EXPECT_EQ(saved.deckid(), 2);
    ASSERT_EQ(saved.deckinfo().cardtypes_size(), 1);
    EXPECT_EQ(saved.deckinfo().cardtypes(0), 105);
}

TEST_F(CardBagScreenTest, TheDeleteTipsFirstButtonChangesNothingTheSecondDeletes) {
    auto view = OpenView();
    AnswerDecks({{1, {104}}, {2, {}}});
    view->OnDeckListBtn_Click(1, {});
    view->OnDelDeckBtn_Click({});
    ASSERT_FALSE(client.h.tips->opened.empty());
    const auto& tip = client.h.tips->opened.back();
    EXPECT_EQ(tip.id, CardBagView::kDeleteDeckTip);
    ASSERT_EQ(tip.actions.size(), 2u);
    tip.actions[0]();
    EXPECT_EQ(bag->DeckInfoList()->Count(), 2);
    bag->SetDeckEditActive(true);
    tip.actions[1]();
    EXPECT_FALSE(bag->DeckEditActive());
    EXPECT_EQ(bag->DeckInfoList()->Count(), 1);
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_DEL_DECK, 1));
    EXPECT_EQ(client.Bodies(msg::REQ_DEL_DECK)[0].reqdeldeck().deckid(), 2);
}

TEST_F(CardBagScreenTest, CloseSavesTheOpenedDeckAndTheKingTabClearsItsRedPoint) {
    auto view = OpenView();
    AnswerDecks({{1, {104}}});
    view->OnDeckListBtn_Click(0, {});
    const std::string kingTab = RedPoint::RedPointPathDefine::HomeMain().Book.KingTab.ToString();
    RedPointManager::Instance().UpdateCount(kingTab, 2);
    view->OnKingToggleBtn_Click(Framework::Core::EventArg(true));
    EXPECT_TRUE(bag->KingListActive());
    EXPECT_EQ(RedPointManager::Instance().GetCount(kingTab), 0);
    // Another fixed window open over the bag: the close button closes it too.
    UI::FixedUIManager::Instance()->AddCurrentShow(
        HomeCardInfoUI::kWindowName,
        Battle::Presentation::CardInfoUI::Parameter{cards.dataIdMap().Find(1041)});
    client.Frames(12);
    ASSERT_NE(UI::UIRoot::FindWindow(HomeCardInfoUI::kWindowName), nullptr);
    ASSERT_TRUE(UI::UIRoot::FindWindow(HomeCardInfoUI::kWindowName)->gameObject()->activeSelf());
    view->OnCloseBtn_Click({});
    client.Frames(12);
    auto* left = UI::UIRoot::FindWindow(HomeCardInfoUI::kWindowName);
    EXPECT_TRUE(left == nullptr || !left->gameObject()->activeInHierarchy());
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_SET_DECK, 1));
    EXPECT_EQ(client.Bodies(msg::REQ_SET_DECK).back().reqsetdeck().deckid(), 1);
    EXPECT_FALSE(bag->IsOpenDeckDetail());
    EXPECT_FALSE(bag->KingListActive());
    EXPECT_TRUE(bag->CardListActive());
}

TEST_F(CardBagScreenTest, ACellRestartsOnANewIdKeepsAShownOneAndBlackensALateView) {
    auto* cell = Platform::GameObject::CreateUI("Cell");
    auto* card = cell->AddComponent<CreatUICard>();
    card->SetIsHave(false);  // before any view exists
    card->SetCardID(1041);
    card->SetCardID(1051);  // the first creation is stopped
    client.Frames(12);
    ASSERT_NE(card->CardPre(), nullptr);
    EXPECT_EQ(card->CardObjID, 1051);
    Platform::GameObject* shown = card->CardObj();
    ASSERT_NE(card->CardPre()->roleImage(), nullptr);
    EXPECT_EQ(card->CardPre()->roleImage()->color(), Platform::Color(0, 0, 0, 1));
    card->SetCardID(1051);
    client.Frames(4);
    EXPECT_EQ(card->CardObj(), shown);
    // An id the table lacks keeps the view.
    card->SetCardID(9999);
    client.Frames(4);
    EXPECT_EQ(card->CardObj(), shown);
    // The look already applied: the dimming routine does nothing.
    card->SetIsNeedGray(false);
    client.Frames(2);
    EXPECT_FALSE(card->isGray);
    card->SetIsNeedGray(true);
    client.Frames(2);
    EXPECT_TRUE(card->isGray);
    EXPECT_TRUE(card->CardPre()->isGray());
}

TEST_F(CardBagScreenTest, TheWindowOpensFromItsTemplateOnTheCardTab) {
    bag->DeckIsRefresh = true;
    UI::FixedUIManager::Instance()->AddCurrentShow(CardBagUI::kWindowName);
    client.Frames(12);
    auto* panel = dynamic_cast<CardBagUI*>(UI::UIRoot::FindWindow(CardBagUI::kWindowName));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_FALSE(bag->DeckIsRefresh);
    ASSERT_NE(panel->uiCardListContentParent(), nullptr);
    EXPECT_EQ(panel->uiCardListContentParent()->gameObject()->name(), "Content");
    // At the list's top: the show routine's (0, 0.8), which the scroll view's bound may clamp
    // by that fraction of a pixel.
    EXPECT_EQ(panel->uiCardListContentParent()->anchoredPosition().x, 0.0f);
    EXPECT_NEAR(panel->uiCardListContentParent()->anchoredPosition().y, 0.8f, 1.0f);
    ASSERT_NE(panel->MCardToggle.get(), nullptr);
    EXPECT_TRUE(panel->MCardToggle->isOn());
    EXPECT_TRUE(bag->CardListActive());
    ASSERT_TRUE(client.WaitForRequests(msg::REQ_GET_DECKS, 1));
    client.Answer(msg::RSP_SYNC_CARDS, Testing::CardsBody({{1041, 1}}));
    bag->ItemFromS2CItem();
    AnswerDecks({{1, {104}}});
    EXPECT_TRUE(bag->DeckIsRefresh);
    auto* view = dynamic_cast<CardBagView*>(panel->viewController());
    ASSERT_NE(view, nullptr);
    client.Frames(2);
    EXPECT_TRUE(client.Shown("#Lobby.CardBagUI/Body/DeckList/Item1"));
    EXPECT_EQ(client.Text("#Lobby.CardBagUI/Body/DeckList/Item1/Name"), "d1");
    // The opened deck's cells show their cards.
    view->OnDeckListBtn_Click(0, {});
    client.Frames(12);
    ASSERT_TRUE(client.Shown("#Lobby.CardBagUI/Body/LibraryList/Item1"));
    auto* cell = Testing::LobbyFixture::Find("#Lobby.CardBagUI/Body/LibraryList/Item1")
                     ->GetComponent<CreatUICard>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->CardID(), 1041);
    ASSERT_NE(cell->CardPre(), nullptr);
    // Its face fits the list's cell (full-size faces overflowed theirs: they overlapped and the
    // right column left the screen), and the deck's name shows over its cards.
    Platform::GameObject* list = Testing::LobbyFixture::Find("#Lobby.CardBagUI/Body/LibraryList");
    const auto* grid = list->GetComponent<Platform::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    const auto face = cell->CardPre()->gameObject()->rectTransform()->GetWorldCorners();
    const float scale = list->transform()->lossyScale().x;
    EXPECT_LE(face[2].x - face[0].x, grid->cellSize().x * scale + 0.5f);
    EXPECT_LE(face[2].y - face[0].y, grid->cellSize().y * scale + 0.5f);
    EXPECT_EQ(client.Text("#Lobby.CardBagUI/Body/DeckName/Label"), "d1");
    view->OnBackBtn_Click({});  // from the deck: saved, back to the list
    EXPECT_FALSE(bag->IsOpenDeckDetail());
    view->OnBackBtn_Click({});  // from the deck list: the window closes
    client.Frames(12);
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace Lobby
