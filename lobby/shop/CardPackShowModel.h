#pragma once
// The pack reveal's models: the drawn cards face down in pack order, turned one by one; the cards
// of a pack's second random group are held back and join only once every normal card is turned.
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/Messages.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

class CardPackShowCardItem : public Framework::Core::ViewModel {
  public:
    int32_t CardID() const { return cardId_; }
    void SetCardID(int32_t v);
    bool IsCardShow() const { return shown_; }
    void SetIsCardShow(bool v);

  private:
    int32_t cardId_ = 0;
    bool shown_ = false;
};

using CardPackShowCardItemPtr = std::shared_ptr<CardPackShowCardItem>;
using CardPackShowCardList = Framework::Core::ObservableList<CardPackShowCardItemPtr>;

class CardPackShowModel : public Framework::Core::ViewModel {
  public:
    const std::shared_ptr<CardPackShowCardList>& ShowCardList() const { return list_; }
    const std::vector<CardPackShowCardItemPtr>& ExtraShowCardList() const { return extras_; }
    bool CardIsShowAll() const { return showAll_; }
    void SetCardIsShowAll(bool v);
    bool IsShowNextBtn() const { return showNext_; }
    void SetIsShowNextBtn(bool v);
    bool isShowedExCard() const { return showedExtras_; }

    // Fills the reveal from a draw answer's awards (the first random group of each pack; the
    // second is held back as extras).
    void ShowCardResult(const google::protobuf::RepeatedPtrField<msg::CardPackageAward>& awards);
    // Turns card `nIndex` and, once every card in the view is turned, adds the extras or marks
    // the reveal done.
    void ShowCardIndex(int nIndex);
    void ClearShowCard();
    // The first face-down card's position; 0 when every card is turned.
    [[nodiscard]] int GetFirstNotShownCardIndex() const;

  private:
    std::shared_ptr<CardPackShowCardList> list_ = std::make_shared<CardPackShowCardList>();
    std::vector<CardPackShowCardItemPtr> extras_;
    bool showAll_ = false, showNext_ = false, showedExtras_ = false;
};

}  // namespace Lobby
