/*
 * Setters store a value and announce it by property name, while the card's row, cost, power and
 * series are looked up again on each read, so no derived value is kept that could go stale. The
 * binding block at the end makes this work for views by declaring which property depends on which.
 */
#include "lobby/cards/CardInfoItem.h"

#include "data/tables/CardTemplateManager.h"

namespace Lobby {

void CardInfoItem::SetCardID(int32_t v) {
    cardId_ = v;
    PropChanged("CardID");
}
void CardInfoItem::SetCardInLibrary(bool v) {
    cardInLibrary_ = v;
    PropChanged("CardInLibrary");
}
void CardInfoItem::SetIsHave(bool v) {
    isHave_ = v;
    PropChanged("IsHave");
}

// Null when there is no table instance or no row for the id; the readers below turn that into 0.
const Config::CardConfig* CardInfoItem::CardConfig() const {
    const auto* table = Config::CardTemplateManager::instance();
    return table ? table->dataIdMap().Find(cardId_) : nullptr;
}
int32_t CardInfoItem::CardCost() const {
    const Config::CardConfig* row = CardConfig();
    return row ? row->Cost : 0;
}
int32_t CardInfoItem::CardPower() const {
    const Config::CardConfig* row = CardConfig();
    return row ? row->Power : 0;
}
int32_t CardInfoItem::CardSeriesID() const {
    const Config::CardConfig* row = CardConfig();
    return row ? row->SeriesID : 0;
}

CLIENT_CLASS(CardInfoItem, "Lobby.CardInfoItem", Framework::Core::ViewModel) {
    using M = CardInfoItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("CardID", &M::CardID, &M::SetCardID).Mark(DataBindingAttribute{});
    c.Property("CardInLibrary", &M::CardInLibrary, &M::SetCardInLibrary)
        .Mark(DataBindingAttribute{});
    c.Property("IsHave", &M::IsHave, &M::SetIsHave).Mark(DataBindingAttribute{});
    // The related marks form a chain: CardID leads to CardConfig, and CardConfig to cost, power
    // and series, so SetCardID needs to announce one name only.
    c.Property("CardConfig", &M::CardConfig)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CardID"});
    c.Property("CardCost", &M::CardCost)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CardConfig"});
    c.Property("CardPower", &M::CardPower)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CardConfig"});
    c.Property("CardSeriesID", &M::CardSeriesID)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CardConfig"});
}

}  // namespace Lobby
