/*
 * Handles the card panel's buttons by turning clicks into calls on two shared view models, the
 * card information model and the card bag. OnInitialize fetches both models, works out whether the
 * shown card is in the selected deck, and hands the panel component to the information model. The
 * click handlers then reach the panel through that model and do nothing while the model is not
 * set. Adding, removing and going back from the card itself end in CardInfoClose, which resets the
 * shared flags before the window is taken down.
 */
#include "lobby/cards/CardInfoView.h"

#include "containers/GLog.h"
#include "data/player/GameEvents.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/core/HomeMsgProxy.h"
#include "shell/GameRoot.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

using Framework::Core::ViewModelManager;

// Keeps the base class's task and returns it at the end, so a caller waits on the base
// initialization while the model setup here has already run synchronously.
Framework::Core::TaskPtr CardInfoView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mCardInfoModel = ViewModelManager::Instance().GetViewModel<CardInfoModel>();
    mCardBagModel = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    // Without a selected deck the IsInLibrary flag keeps its previous value. With a deck whose
    // card list is null, it becomes false.
    if (const CardDeckModelPtr& deck = mCardBagModel->CurrBookSelectDeck()) {
        bool inDeck = false;
        if (const auto& cards = deck->DeckCardList())
            for (int i = 0; i < cards->Count(); ++i)
                if ((*cards)[i] && (*cards)[i]->CardID() == mCardInfoModel->ShowCardID())
                    inDeck = true;
        mCardInfoModel->SetIsInLibrary(inDeck);
    }
    // Runs after the deck check, so the flag is already current when the model initializes its
    // data.
    mCardInfoModel->InitializeData();
    Platform::GameObject* panel = UIObj.get();
    // A null object gives a null panel pointer, which is why the handlers test homeCardInfoUI()
    // before using it.
    mCardInfoModel->SetHomeCardInfoUI(panel ? panel->GetComponent<HomeCardInfoUI>() : nullptr);
    return done;
}

// Looks the card bag up again at each call and refreshes the member, so handlers work on the
// instance the manager currently returns rather than the one cached at initialization.
CardBagModel* CardInfoView::cardBag() {
    mCardBagModel = ViewModelManager::Instance().GetViewModel<CardBagModel>();
    return mCardBagModel.get();
}

void CardInfoView::OnCardAddBtn_Click(const EventArg&) {
    if (!mCardInfoModel) return;
    // A card already in the deck is not added a second time; the click then just closes the panel.
    if (!mCardInfoModel->IsInLibrary()) cardBag()->AddCard2Deck(mCardInfoModel->ShowCardID());
    CardInfoClose();
}

void CardInfoView::OnCardRemoveBtn_Click(const EventArg&) {
    if (!mCardInfoModel) return;
    // The mirror of the add handler: only a card flagged as in the deck is removed, and the panel
    // closes either way.
    if (mCardInfoModel->IsInLibrary()) cardBag()->RemoveCardInDeck(mCardInfoModel->ShowCardID());
    CardInfoClose();
}

void CardInfoView::OnCardFuncBtn_Click(const EventArg&) {
    if (mCardInfoModel) mCardInfoModel->ShowCardFuncPop();
}

void CardInfoView::OnCardFuncInfoToggle_ValueChanged(const EventArg& arg) {
    // Argument 0 is the toggle's new state. Only switching on is handled, so the tab being
    // switched off does not call its own page again.
    if (mCardInfoModel && arg.Get<bool>(0)) mCardInfoModel->ShowCardFuncInfo();
}

void CardInfoView::OnCardFuncLvUpToggle_ValueChanged(const EventArg& arg) {
    if (mCardInfoModel && arg.Get<bool>(0)) mCardInfoModel->ShowCardFuncLvUp();
}

void CardInfoView::OnCardLevelUpBtn_Click(const EventArg&) {
    // An id of -1 means there is no upgrade item, so no request goes out.
    if (!mCardInfoModel || mCardInfoModel->CurrentUpGradeCardItemId == -1) return;
    if (HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>())
        proxy->ReqUpGradeCard(mCardInfoModel->CurrentUpGradeCardItemId);
    else
        Qk::GLog::LogWarning("CardInfoView: a card upgrade is asked for outside the lobby");
}

void CardInfoView::OnBackBtn_Click(const EventArg&) {
    if (!mCardInfoModel) return;
    // Read once up front and possibly null; a null panel skips the linked-card step and goes
    // straight to closing.
    HomeCardInfoUI* panel = mCardInfoModel->homeCardInfoUI();
    if (mCardInfoModel->IsShowCardFuncPop())
        mCardInfoModel->HideCardFuncPop();
    else if (panel && panel->GetIsDependCard())
        panel->SwitchCard();
    else
        CardInfoClose();
}

void CardInfoView::OnHyperlinkText_Click(const EventArg&) {
    if (!mCardInfoModel) return;
    // SwitchCard works in both directions, so the same link leads to the linked card and back to
    // its parent.
    if (HomeCardInfoUI* panel = mCardInfoModel->homeCardInfoUI()) panel->SwitchCard();
}

// Closes in a fixed order: model flags first, then the window entry, then the reward event, and
// last the sorting layer of the attached card.
void CardInfoView::CardInfoClose() {
    if (!mCardInfoModel) return;
    mCardInfoModel->SetIsShowCardAddBtn(false);
    mCardInfoModel->SetIsShowCardRemoveBtn(false);
    cardBag()->SetIsOpenCardInfo(false);
    HomeCardInfoUI* panel = mCardInfoModel->homeCardInfoUI();
    // The window manager can be absent, in which case the remaining closing steps still run.
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow(HomeCardInfoUI::kWindowName);
    // Only a panel opened from a reward list raises this event; closing one opened from elsewhere
    // stays silent.
    if (mCardInfoModel->cardInfoFrom == CardInfoFrom::GetItem)
        Framework::Core::EventManager::Instance().Distribute(GameEvent::kEventGetItemUIClose);
    if (panel) panel->OnClose();
}

// Binds each handler to a text name. A name changed here no longer matches a template that refers
// to the old one.
CLIENT_CLASS(CardInfoView, "Lobby.CardInfoView", Framework::Core::ViewController) {
    using V = CardInfoView;
    c.Method("OnCardAddBtn_Click", &V::OnCardAddBtn_Click);
    c.Method("OnCardRemoveBtn_Click", &V::OnCardRemoveBtn_Click);
    c.Method("OnCardFuncBtn_Click", &V::OnCardFuncBtn_Click);
    c.Method("OnCardFuncInfoToggle_ValueChanged", &V::OnCardFuncInfoToggle_ValueChanged);
    c.Method("OnCardFuncLvUpToggle_ValueChanged", &V::OnCardFuncLvUpToggle_ValueChanged);
    c.Method("OnCardLevelUpBtn_Click", &V::OnCardLevelUpBtn_Click);
    c.Method("OnCloseBtn_Click", &V::OnCloseBtn_Click);
    c.Method("OnBackBtn_Click", &V::OnBackBtn_Click);
    c.Method("OnHyperlinkText_Click", &V::OnHyperlinkText_Click);
}

}  // namespace Lobby
