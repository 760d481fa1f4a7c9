#pragma once
// One displayed group of the card bag: the shown entries of one race or one mechanism.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/cards/CardInfoItem.h"

namespace Lobby {

enum class CardScreenType : int32_t { Race = 0, Class = 1 };
enum class CardSortType : int32_t {
    Default = 0,
    Race = 1,
    Cost = 2,
    Power = 3,
    Quality = 4,
    Skill = 5,
    TableID = 6
};

class CardTypeList : public Framework::Core::ViewModel {
  public:
    CardTypeList() : cardList_(std::make_shared<CardInfoList>()) {}

    int32_t TypeID() const { return typeId_; }
    void SetTypeID(int32_t v);
    int32_t ScreenType() const { return screenType_; }
    void SetScreenType(int32_t v);
    const std::string& ScreenName() const { return screenName_; }
    void SetScreenName(std::string v);
    // Card bag entries of this race or mechanism, owned or not.
    int32_t ScreenTotal() const { return screenTotal_; }
    void SetScreenTotal(int32_t v);
    // The shown entries (the card bag list's own objects).
    const std::shared_ptr<CardInfoList>& CardList() const { return cardList_; }
    int32_t ScreenNum() const { return cardList_->Count(); }

  private:
    int32_t typeId_ = 0, screenType_ = 0, screenTotal_ = 0;
    std::string screenName_;
    std::shared_ptr<CardInfoList> cardList_;
};

using CardTypeListPtr = std::shared_ptr<CardTypeList>;

}  // namespace Lobby
