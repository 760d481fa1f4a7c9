#pragma once
// One deck: the server's id, a name, one king and at most twelve distinct cards kept in deck
// order (cost, then card id). Saves and deletions go through the lobby proxy current at the time
// of the call, so a deck kept across a match still reaches the server.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/cards/CardInfoItem.h"
#include "protocol/Messages.h"

namespace Config {
struct KingConfig;
}

namespace Lobby {

class CardDeckModel : public Framework::Core::ViewModel {
  public:
    static constexpr int kMaxCards = 12;

    CardDeckModel();
    CardDeckModel(int64_t deckId, std::string name);

    int64_t DeckID() const { return deckId_; }
    void SetDeckID(int64_t v);
    const std::string& DeckName() const { return deckName_; }
    void SetDeckName(std::string v);
    int32_t KingID() const { return kingId_; }
    void SetKingID(int32_t v);
    // The deck's cards (the card bag shares this list object while the deck is opened).
    const std::shared_ptr<CardInfoList>& DeckCardList() const { return deckCardList_; }
    bool CardIsFull() const { return cardIsFull_; }
    void SetCardIsFull(bool v);
    bool KingIsFull() const { return kingIsFull_; }
    void SetKingIsFull(bool v);
    // The king's row when KingID names one, else none.
    const Config::KingConfig* KingConfig() const;
    // Twelve cards make a full deck; the king is not needed.
    bool DeckIsFull() const { return cardIsFull_; }

    // A card of the card table, refused past twelve cards or when its id is already there (each
    // refusal logged); the list is sorted in deck order afterwards.
    void AddCard2Deck(int32_t cardId);
    void RemoveCardInDeck(int32_t cardId);
    // A king of the king table; an unknown id leaves the king as it was.
    void AddKingDeck(int32_t kingId);
    [[nodiscard]] CardInfoItemPtr GetCardIsInDeck(int32_t cardId) const;
    // Deck order as -1, 0 or 1: cost ascending, equal costs by card id.
    [[nodiscard]] static int CompareTwoCardByCost(const CardInfoItemPtr& a,
                                                  const CardInfoItemPtr& b);

    // The deck as a save sends it: series ids in deck order, the king and `name`; Deck.DeckId 0.
    [[nodiscard]] msg::Deck ToDeck(const std::string& name) const;
    // Sends REQ_SET_DECK with the deck's own name, or with `name` (the edited name of the deck
    // opened in the card bag, which becomes DeckName once the server accepts it).
    void SendDeck2Server();
    void SendDeck2Server(const std::string& name);
    void DelDeck2Server();
    void InitializeData() {}

  private:
    int64_t deckId_ = 0;
    std::string deckName_;
    int32_t kingId_ = 0;
    std::shared_ptr<CardInfoList> deckCardList_;
    bool cardIsFull_ = false;
    bool kingIsFull_ = false;
};

using CardDeckModelPtr = std::shared_ptr<CardDeckModel>;
using CardDeckList = Framework::Core::ObservableList<CardDeckModelPtr>;

}  // namespace Lobby
