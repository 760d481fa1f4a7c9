/*
 * Holds a deck's contents and its full flags, and turns them into save and delete requests. Edits
 * to the cards or the king change the local state first and then recompute the matching flag
 * through its setter, which notifies whatever is bound to it. Sending only reads that state, so an
 * edit reaches the server when one of the send methods is called. The table at the end registers
 * the property names that the setters announce.
 */
#include "lobby/cards/CardDeckModel.h"

#include "containers/GLog.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "lobby/core/HomeMsgProxy.h"
#include "shell/GameRoot.h"

namespace Lobby {

namespace {

bool CardExists(int32_t cardId) {
    const auto* table = Config::CardTemplateManager::instance();
    return table && table->dataIdMap().Find(cardId);
}

const Config::KingConfig* KingRow(int32_t kingId) {
    const auto* table = Config::KingTemplateManager::instance();
    return table && kingId > 0 ? table->dataIdMap().Find(kingId) : nullptr;
}

// Looked up afresh for each request. Without a proxy the request is logged and dropped, not
// queued, and the deck keeps its local state.
HomeMsgProxy* CurrentProxy(const char* what) {
    HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>();
    if (!proxy) Qk::GLog::LogWarningFormat("CardDeckModel: not in the lobby; {0} not sent", what);
    return proxy;
}

}  // namespace

CardDeckModel::CardDeckModel() : deckCardList_(std::make_shared<CardInfoList>()) {}

// Delegates first so that the card list exists; the fields are then set directly, without change
// notifications.
CardDeckModel::CardDeckModel(int64_t deckId, std::string name) : CardDeckModel() {
    deckId_ = deckId;
    deckName_ = std::move(name);
}

// Like the other setters, stores before announcing, so a listener that reads back gets the new
// value. It announces even when the value is unchanged.
void CardDeckModel::SetDeckID(int64_t v) {
    deckId_ = v;
    PropChanged("DeckID");
}
void CardDeckModel::SetDeckName(std::string v) {
    deckName_ = std::move(v);
    PropChanged("DeckName");
}
void CardDeckModel::SetKingID(int32_t v) {
    kingId_ = v;
    PropChanged("KingID");
}
void CardDeckModel::SetCardIsFull(bool v) {
    cardIsFull_ = v;
    PropChanged("CardIsFull");
}
void CardDeckModel::SetKingIsFull(bool v) {
    kingIsFull_ = v;
    PropChanged("KingIsFull");
}

const Config::KingConfig* CardDeckModel::KingConfig() const {
    return KingRow(kingId_);
}

void CardDeckModel::AddCard2Deck(int32_t cardId) {
    // Checked before the duplicate test, so a full deck reports the limit even for a card it
    // already holds. With 11 cards, 11 > 11 is false and a twelfth may enter; the flag below then
    // sees 12 > 11.
    if (deckCardList_->Count() > kMaxCards - 1) {
        Qk::GLog::LogError("超过卡组数量了");
        return;
    }
    if (CardExists(cardId)) {
        if (GetCardIsInDeck(cardId))
            Qk::GLog::LogError("卡牌重复添加了" + std::to_string(cardId));
        else
            deckCardList_->Add(std::make_shared<CardInfoItem>(cardId));
    }
    deckCardList_->Sort(&CardDeckModel::CompareTwoCardByCost);
    SetCardIsFull(deckCardList_->Count() > kMaxCards - 1);
}

void CardDeckModel::RemoveCardInDeck(int32_t cardId) {
    if (CardExists(cardId))
        deckCardList_->RemoveAll(
            [cardId](const CardInfoItemPtr& c) { return c->CardID() == cardId; });
    // Going from 12 cards to 11 clears the flag. No sort is needed, since removal keeps the order
    // of the rest.
    SetCardIsFull(deckCardList_->Count() > kMaxCards - 1);
}

void CardDeckModel::AddKingDeck(int32_t kingId) {
    if (KingRow(kingId)) SetKingID(kingId);
    // Tests the stored king, not the argument: an unknown id leaves the flag true if a king was
    // already set.
    SetKingIsFull(kingId_ != 0);
}

CardInfoItemPtr CardDeckModel::GetCardIsInDeck(int32_t cardId) const {
    const CardInfoItemPtr* found =
        deckCardList_->Find([cardId](const CardInfoItemPtr& c) { return c->CardID() == cardId; });
    return found ? *found : nullptr;
}

int CardDeckModel::CompareTwoCardByCost(const CardInfoItemPtr& a, const CardInfoItemPtr& b) {
    const auto order = [](int32_t x, int32_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // Any non-zero result decides. Cost 2 against cost 1 gives 1, so the dearer card goes later
    // whatever its id.
    if (int byCost = order(a->CardCost(), b->CardCost())) return byCost;
    return order(a->CardID(), b->CardID());
}

msg::Deck CardDeckModel::ToDeck(const std::string& name) const {
    msg::Deck deck;
    // Sends series ids, not card ids: card 1051 of series 105 goes out as 105.
    for (const CardInfoItemPtr& card : *deckCardList_) deck.add_cardtypes(card->CardSeriesID());
    deck.set_king(kingId_);
    deck.set_name(name);
    return deck;
}

void CardDeckModel::SendDeck2Server() {
    SendDeck2Server(deckName_);
}

void CardDeckModel::SendDeck2Server(const std::string& name) {
    if (HomeMsgProxy* proxy = CurrentProxy("the deck save"))
        proxy->ReqSetDecks(deckId_, ToDeck(name));
}

void CardDeckModel::DelDeck2Server() {
    if (HomeMsgProxy* proxy = CurrentProxy("the deck deletion")) proxy->ReqDelDecks(deckId_);
}

// These names must match the strings passed to PropChanged. KingConfig and DeckIsFull have no
// setter, so they name the properties they are related to instead.
CLIENT_CLASS(CardDeckModel, "Lobby.CardDeckModel", Framework::Core::ViewModel) {
    using M = CardDeckModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("DeckID", &M::DeckID, &M::SetDeckID).Mark(DataBindingAttribute{});
    c.Property(
         "DeckName", [](const M& m) { return m.DeckName(); }, &M::SetDeckName)
        .Mark(DataBindingAttribute{});
    c.Property("KingID", &M::KingID, &M::SetKingID).Mark(DataBindingAttribute{});
    c.Property("DeckCardList", [](const M& m) {
         return m.DeckCardList();
     }).Mark(DataBindingAttribute{});
    c.Property("CardIsFull", &M::CardIsFull, &M::SetCardIsFull).Mark(DataBindingAttribute{});
    c.Property("KingIsFull", &M::KingIsFull, &M::SetKingIsFull).Mark(DataBindingAttribute{});
    c.Property("KingConfig", &M::KingConfig)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"KingID"});
    c.Property("DeckIsFull", &M::DeckIsFull)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CardIsFull,KingIsFull"});
}

}  // namespace Lobby
