/*
 * Passes server answers and model refresh calls on to the home screen's view models and the
 * match-wait popup. InstallHome registers two stateless adapters: one takes the lobby proxy's
 * answers through HomeReceivers, the other takes the always-on proxy's calls through
 * LobbyModelFeeds. Each call looks its target up afresh and forwards at once, so nothing is queued
 * or cached here.
 */
#include "lobby/screens/HomeInstall.h"

#include <memory>

#include "lobby/cards/CardBagModel.h"
#include "lobby/core/HomeReceivers.h"
#include "lobby/core/LobbyModelFeeds.h"
#include "lobby/dialogs/CurrencyModel.h"
#include "lobby/events/AllActsModel.h"
#include "lobby/screens/HomeMainModel.h"
#include "lobby/screens/MatchWaitUI.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace Lobby {

namespace {

// Looked up at each call rather than stored, so the adapters never hold on to an old model.
// Callers dereference the result unchecked, so each T used here must be obtainable from the
// registry.
template <typename T>
std::shared_ptr<T> Model() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<T>();
}

// The lobby proxy's answers that the home screen family waits for.
class HomeScreenReceivers final : public IHomeReceivers {
  public:
    void OpenMatchWait() override {
        // Without a popup manager the request is dropped, not kept for later.
        if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
            popups->Show<MatchWaitUI>();
    }
    void CloseMatchWait() override {
        if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
            popups->CloseInstance<MatchWaitUI>();
    }
    void DecksFromS2CDecks(const msg::Decks& decks) override {
        Model<CardBagModel>()->DecksFromS2CDecks(decks);
    }
    void SyncCurrBookDeckName() override { Model<CardBagModel>()->SyncCurrBookDeckName(); }
    void BookDeckNameError() override { Model<CardBagModel>()->BookDeckNameError(); }
    void SetActState(const msg::ActState& state) override {
        Model<AllActsModel>()->SetActState(state);
    }
    void SetBoxNewAward(const msg::ActBoxAward& award) override {
        Model<AllActsModel>()->SetBoxNewAward(award);
    }
    void InitCurrencyIcon() override { Model<CurrencyModel>()->InitCurrencyIcon(); }
    // Builds a new vector in bag order, one id per entry; an empty bag gives an empty vector.
    std::vector<int32_t> CardBagCardIds() const override {
        std::vector<int32_t> ids;
        for (const CardInfoItemPtr& card : *Model<CardBagModel>()->CardBagList())
            ids.push_back(card->CardID());
        return ids;
    }
};

// The always-on proxy's calls that the home screen family's models take.
class HomeModelFeed final : public Game::ILobbyModels {
  public:
    void SetActChangeState(const msg::ActChangeState& s) override {
        Model<AllActsModel>()->SetActChangeState(s);
    }
    void SetBoxInfo(const msg::ActBoxInfo& info) override {
        Model<AllActsModel>()->SetBoxInfo(info);
    }
    void SetVipCardInfos(const msg::RspVipCardInfo& info) override {
        Model<AllActsModel>()->SetVipCardInfos(info);
    }
    // This call and the three below carry no data; they only tell the model to refresh itself.
    void RefreshLvAndExp() override { Model<HomeMainModel>()->RefreshLvAndExp(); }
    void RefreshMatchTiers() override { Model<HomeMainModel>()->RefreshMatchTiers(); }
    void RefreshSeason() override { Model<HomeMainModel>()->RefreshSeason(); }
    void CardBagItemFromS2CItem() override { Model<CardBagModel>()->ItemFromS2CItem(); }
};

}  // namespace

void InstallHome() {
    // Function-local statics are built on the first call and live until the program ends, so a
    // repeated call hands over the same two objects.
    static const auto receivers = std::make_shared<HomeScreenReceivers>();
    static const auto feed = std::make_shared<HomeModelFeed>();
    HomeReceivers::Add(receivers);
    LobbyModelFeeds::Install();
    LobbyModelFeeds::Add(feed);
}

}  // namespace Lobby
