/*
 * Splits the panel's state into announced properties, changed through setters, and plain public
 * fields that announce nothing. An opener fills in cardInfoFrom, the in-library flag and
 * DeckCardIsFull before calling InitializeData, and sets ShowCardID before ShowCardFuncPop, since
 * both calls read what is there at that moment. The lists are handed out for reading and refilled
 * in place by the level-up methods.
 */
#pragma once
// The lobby's card panel model: which card is shown, where the panel was opened from, which
// buttons show, and the function sheet's level-up tab (stars, costs, validity, the request's
// item id) with the upgrade answer that moves the panel to the next level's card.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/presentation/views/CardInfoUI.h"
#include "lobby/cards/CardLevelItems.h"
#include "platform/core/Ref.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

class CardBagModel;
class HomeCardInfoUI;

using Battle::Presentation::CardInfoFrom;

class CardInfoModel : public Framework::Core::ViewModel {
  public:
    // Marks a level row without an item cost, whatever item count stands beside it.
    static constexpr int32_t kNoItem = -404;
    CardInfoModel();

    // ---- display ------------------------------------------------------------------------------
    int32_t ShowCardID() const { return showCardId_; }
    void SetShowCardID(int32_t v);
    // Read by InitializeData; a later change has no effect until that runs again.
    CardInfoFrom cardInfoFrom = CardInfoFrom::Other;
    // For the deck detail opener this chooses between the remove button (true) and the add button
    // (false). The other openers ignore it.
    bool IsInLibrary() const { return isInLibrary_; }
    void SetIsInLibrary(bool v);
    // Looked at for the deck detail opener only, where it hides the add button.
    bool DeckCardIsFull = false;
    bool ButtonIsActive() const { return buttonIsActive_; }
    void SetButtonIsActive(bool v);
    bool CardFromGetItem() const { return cardFromGetItem_; }
    void SetCardFromGetItem(bool v);
    bool IsShowCardAddBtn() const { return isShowCardAddBtn_; }
    void SetIsShowCardAddBtn(bool v);
    bool IsShowCardRemoveBtn() const { return isShowCardRemoveBtn_; }
    void SetIsShowCardRemoveBtn(bool v);
    bool IsShowCardFuncPop() const { return isShowCardFuncPop_; }
    void SetIsShowCardFuncPop(bool v);
    bool IsShowCardFunc_Info() const { return isShowCardFuncInfo_; }
    void SetIsShowCardFunc_Info(bool v);
    bool IsShowCardFunc_LvUp() const { return isShowCardFuncLvUp_; }
    void SetIsShowCardFunc_LvUp(bool v);

    // The lobby panel showing the card (a weak link: the panel may be destroyed).
    HomeCardInfoUI* homeCardInfoUI() const;
    void SetHomeCardInfoUI(HomeCardInfoUI* panel);
    // The last bag model found. cardBag() may replace it on any use, so a copy kept elsewhere can
    // fall behind.
    std::shared_ptr<CardBagModel> mCardBagModel;

    void InitializeData();
    void ShowCardFuncInfo();
    void ShowCardFuncLvUp();
    void HideCardFuncPop();

    // ---- level-up -----------------------------------------------------------------------------
    const std::shared_ptr<StarItemList>& CurrentCardLevel() const { return currentCardLevel_; }
    const std::shared_ptr<StarItemList>& NextCardLevel() const { return nextCardLevel_; }
    // The owned cards of the shown card's series, in card id order.
    const std::shared_ptr<ConsumeItemList>& AllCurrentCardList() const {
        return allCurrentCardList_;
    }
    // The cell for the shown card itself; what the upgrade costs is in ConsumeItems.
    const CardLevelUpConsumeItemPtr& CurrConsumeCard() const { return currConsumeCard_; }
    void SetCurrConsumeCard(CardLevelUpConsumeItemPtr v);
    // Holds at most two cells, the card cost before the item cost; empty at the top level.
    const std::shared_ptr<ConsumeItemList>& ConsumeItems() const { return consumeItems_; }
    const std::string& LevelUpDesc() const { return levelUpDesc_; }
    void SetLevelUpDesc(std::string v);
    bool IsCardLevelUpValid() const { return isCardLevelUpValid_; }
    void SetIsCardLevelUpValid(bool v);
    bool IsShowCardLevelMax() const { return isShowCardLevelMax_; }
    void SetIsShowCardLevelMax(bool v);
    bool CardLevelUpToggleIsOn() const { return cardLevelUpToggleIsOn_; }
    void SetCardLevelUpToggleIsOn(bool v);
    int32_t CurrConsumeCardId() const;
    int32_t CurrConsumeCardCount() const;
    int32_t CurrConsumeCardNeedCount() const;
    bool CurrConsumeCardIsEnough() const;

    // The item id sent with the upgrade request, or -1 when no item matches, in which case nothing
    // is sent.
    int32_t CurrentUpGradeCardItemId = -1;
    // The level and series as of the last SetCardLevelUp; the upgrade answer derives the next card
    // from them.
    int32_t mCurrCardMaxLevel = 0;
    int32_t mCurrCardSeriesID = 0;

    void ShowCardFuncPop();
    void SetAllCurrentCardList();
    // Also run after an accepted upgrade, so it must work while the sheet is already open.
    void SetCardLevelUp();
    // The accepted upgrade answer.
    void OnCardLevelUpSuccess();

  private:
    CardBagModel* cardBag();

    int32_t showCardId_ = 0;
    // Everything starts hidden or inactive until InitializeData sets the opening state.
    bool isInLibrary_ = false, buttonIsActive_ = false, cardFromGetItem_ = false;
    bool isShowCardAddBtn_ = false, isShowCardRemoveBtn_ = false, isShowCardFuncPop_ = false;
    bool isShowCardFuncInfo_ = false, isShowCardFuncLvUp_ = false;
    std::shared_ptr<StarItemList> currentCardLevel_, nextCardLevel_;
    std::shared_ptr<ConsumeItemList> allCurrentCardList_, consumeItems_;
    CardLevelUpConsumeItemPtr currConsumeCard_;
    std::string levelUpDesc_;
    bool isCardLevelUpValid_ = false, isShowCardLevelMax_ = false, cardLevelUpToggleIsOn_ = false;
    // Does not keep the panel alive, so callers have to check homeCardInfoUI() for null on each
    // use.
    Platform::Ref<HomeCardInfoUI> panel_;
};

}  // namespace Lobby
