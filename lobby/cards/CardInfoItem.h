#pragma once
// One card entry, in a deck or in the card bag list: a card id (one level of one card series)
// with two flags; the cost, power and series come from the card table on every read.
#include <cstdint>
#include <memory>

#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct CardConfig;
}

namespace Lobby {

class CardInfoItem : public Framework::Core::ViewModel {
  public:
    CardInfoItem() = default;
    explicit CardInfoItem(int32_t cardId) : cardId_(cardId) {}

    int32_t CardID() const { return cardId_; }
    void SetCardID(int32_t v);
    // Card bag entries: the deck opened in the card bag holds this card id.
    bool CardInLibrary() const { return cardInLibrary_; }
    void SetCardInLibrary(bool v);
    // Card bag entries: a card of this series is owned.
    bool IsHave() const { return isHave_; }
    void SetIsHave(bool v);

    // The card table row of CardID, or none.
    const Config::CardConfig* CardConfig() const;
    int32_t CardCost() const;
    int32_t CardPower() const;
    int32_t CardSeriesID() const;

  private:
    int32_t cardId_ = 0;
    bool cardInLibrary_ = false;
    bool isHave_ = false;
};

using CardInfoItemPtr = std::shared_ptr<CardInfoItem>;
using CardInfoList = Framework::Core::ObservableList<CardInfoItemPtr>;

}  // namespace Lobby
