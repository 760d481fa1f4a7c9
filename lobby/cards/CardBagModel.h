#pragma once
// The card bag's view model and the lobby's one source of the player's cards as a collection:
// one entry per card series at the highest owned level, grouped by race or mechanism; the decks
// with the deck opened in the card bag and the lobby deck (the one matches are played with); the
// king pages. One instance from the view-model registry ("Lobby.CardBagModel").
//
// Sections: decks - card bag list and groups - king pages - bindable switches
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lobby/cards/CardDeckModel.h"
#include "lobby/cards/CardTypeList.h"
#include "lobby/cards/KingModel.h"

namespace LogicData {
class ItemDataManager;
}

namespace Lobby {

class CardBagModel : public Framework::Core::ViewModel {
  public:
    static constexpr int kMaxDecks = 100;

    CardBagModel();

    // ---- decks --------------------------------------------------------------------------------
    const std::shared_ptr<CardDeckList>& DeckInfoList() const { return deckInfoList_; }
    int64_t CurrBookSelectDeckID() const { return currBookSelectDeckId_; }
    void SetCurrBookSelectDeckID(int64_t v);
    const std::string& CurrBookSelectDeckName() const { return currBookSelectDeckName_; }
    void SetCurrBookSelectDeckName(std::string v);
    // The opened deck's name as it was when editing began (announces nothing).
    std::string tempDeckName;
    const CardDeckModelPtr& CurrBookSelectDeck() const { return currBookSelectDeck_; }
    const std::shared_ptr<CardInfoList>& DeckCardList() const { return deckCardList_; }
    int32_t CurrDeckKingID() const { return currDeckKingId_; }
    void SetCurrDeckKingID(int32_t v);
    bool IsOpenDeckDetail() const { return isOpenDeckDetail_; }
    void SetIsOpenDeckDetail(bool v);
    bool DeckEditActive() const { return deckEditActive_; }
    void SetDeckEditActive(bool v);
    // A deck list was applied since the card bag panel last cleared it (announces nothing).
    bool DeckIsRefresh = false;
    // The lobby deck's id (announces nothing).
    int64_t CurrHomeDeckID = 0;
    const std::string& CurrHomeDeckName() const { return currHomeDeckName_; }
    void SetCurrHomeDeckName(std::string v);
    [[nodiscard]] CardDeckModelPtr CurrHomeDeck() const;
    bool CurrHomeDeckIsFull() const;
    bool CurrBookSelectDeckIsFull() const;

    void InitializeData();
    void DecksFromS2CDecks(const msg::Decks& decks);
    void SetCurrBookSelectDeckInfoByIndex(int index, const std::string& name, bool isOpen);
    void SetCurrBookSelectDeckInfoByID(int64_t id, const std::string& name, bool isOpen);
    void RefreshCurrDeck();
    void RefreshCurrCardList();
    void AddCard2Deck(int32_t cardId);
    void RemoveCardInDeck(int32_t cardId);
    void AddDeck();
    void DelDeck();
    // Saves the opened deck with the edited name (CurrBookSelectDeckName).
    void SendDeck2Ser();
    void DelDeck2Ser();
    // Name editing begins: the shown name is kept to restore a refused one.
    void BeginDeckNameEdit();
    // The server accepted a save: the opened deck takes the edited name.
    void SyncCurrBookDeckName();
    // The server refused the name: the edited name goes back to the one kept.
    void BookDeckNameError();
    // The home screen's picker: the deck at `index` becomes the lobby deck and is stored.
    void SetCurrHomeDeckID(int index);
    // Names the lobby deck (falling back to the first deck) and raises 20003.
    void SetCurrHomeDeckName();
    // A deck is opened and holds more than 11 cards (what the card information panel shows).
    [[nodiscard]] bool CheckCurrBookSelectDeckIsFull() const;
    void RefreshDeckInfoListMaxLevel();
    // The text of the default deck name with its 1-based number.
    [[nodiscard]] static std::string DefaultDeckName(int number);

    // ---- card bag list and groups -------------------------------------------------------------
    const std::shared_ptr<CardInfoList>& CardBagList() const { return cardBagList_; }
    const std::shared_ptr<Framework::Core::ObservableList<CardTypeListPtr>>& CurrCardBagList()
        const {
        return currCardBagList_;
    }
    int32_t CardFilterType() const { return cardFilterType_; }
    void SetCardFilterType(int32_t v);
    bool IsShowNoHave() const { return mIsShowNoHave; }
    // Stores the switch, regroups, then announces it.
    void SetIsShowNoHave(bool v);

    void ItemFromS2CItem();
    void CardFromTable();
    void CardScreenOutByRace(int32_t type);
    void CardScreenOutByRace(CardScreenType type) {
        CardScreenOutByRace(static_cast<int32_t>(type));
    }
    void CardScreen();
    [[nodiscard]] static int CompareTwoCardByType(const CardInfoItemPtr& a,
                                                  const CardInfoItemPtr& b, CardSortType sortType);
    [[nodiscard]] static int CompareTwoHeroByRace(const CardInfoItemPtr& a,
                                                  const CardInfoItemPtr& b);
    [[nodiscard]] static int CompareTwoHeroByCost(const CardInfoItemPtr& a,
                                                  const CardInfoItemPtr& b);

    // ---- king pages ---------------------------------------------------------------------------
    const std::shared_ptr<Framework::Core::ObservableList<KingModelPtr>>& Kinglist() const {
        return kinglist_;
    }
    // The page the king pager shows (announces nothing).
    std::optional<KingPage> CurrKingPage;
    int32_t CurrPageKingID() const { return currPageKingId_; }
    void SetCurrPageKingID(int32_t v);
    const std::string& CurrKingDesc() const { return currKingDesc_; }
    void SetCurrKingDesc(std::string v);
    bool IsKingNoAdd() const { return isKingNoAdd_; }
    void SetIsKingNoAdd(bool v);
    bool IsFirstKing() const { return isFirstKing_; }
    void SetIsFirstKing(bool v);
    bool IsEndKing() const { return isEndKing_; }
    void SetIsEndKing(bool v);
    bool CurrKingHave() const;
    bool IsKingAddDeck() const { return isOpenDeckDetail_ && CurrKingHave(); }

    void InitKingList(const std::vector<KingPage>& pages);
    void SetKingPage(const KingPage& page);
    void UpdateKingPageElement();
    void AddKing2Deck();
    void KingFromS2CItem();

    // ---- bindable switches --------------------------------------------------------------------
    int32_t SelectCardID() const { return selectCardId_; }
    void SetSelectCardID(int32_t v);
    bool IsOpenCardInfo() const { return isOpenCardInfo_; }
    void SetIsOpenCardInfo(bool v);
    bool KingListActive() const { return kingListActive_; }
    void SetKingListActive(bool v);
    bool CardListActive() const { return cardListActive_; }
    void SetCardListActive(bool v);
    bool FilterOpen() const { return filterOpen_; }
    void SetFilterOpen(bool v);

    // The owned items, cards and kings (none before the player-data root exists).
    [[nodiscard]] static LogicData::ItemDataManager* itemData();

  private:
    [[nodiscard]] CardDeckModelPtr FindDeck(int64_t id) const;

    std::shared_ptr<CardDeckList> deckInfoList_;
    int64_t currBookSelectDeckId_ = -1;
    std::string currBookSelectDeckName_;
    CardDeckModelPtr currBookSelectDeck_;
    std::shared_ptr<CardInfoList> deckCardList_;
    int32_t currDeckKingId_ = 0;
    bool isOpenDeckDetail_ = false, deckEditActive_ = false;
    std::string currHomeDeckName_;

    std::shared_ptr<CardInfoList> cardBagList_;
    std::shared_ptr<Framework::Core::ObservableList<CardTypeListPtr>> currCardBagList_;
    int32_t cardFilterType_ = 0;
    bool mIsShowNoHave = false;

    std::shared_ptr<Framework::Core::ObservableList<KingModelPtr>> kinglist_;
    int32_t currPageKingId_ = 0;
    std::string currKingDesc_;
    bool isKingNoAdd_ = false, isFirstKing_ = false, isEndKing_ = false;

    int32_t selectCardId_ = 0;
    bool isOpenCardInfo_ = false, kingListActive_ = false, cardListActive_ = false,
         filterOpen_ = false;
};

}  // namespace Lobby
