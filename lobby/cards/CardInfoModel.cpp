/*
 * Turns the player's item and card records and the config tables into the bindable state of the
 * card panel. InitializeData sets the flags for the current opener, then ShowCardFuncPop builds
 * the level-up tab through SetAllCurrentCardList and SetCardLevelUp. The latter also leaves the
 * series and level from which OnCardLevelUpSuccess finds the next card. InitializeData has to run
 * before the sheet opens for another card, because SetCardLevelUp raises the top-level flag but
 * does not lower it.
 */
#include "lobby/cards/CardInfoModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/player/ItemDataManager.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardRows.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/redpoint/RedPointPath.h"

namespace Lobby {

namespace {
// Null while there is no player data root; the callers then count every card and item as 0.
LogicData::ItemDataManager* Items() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->itemDataManager() : nullptr;
}
// Null for a level without a row, which SetCardLevelUp relies on to notice that there is no next
// level.
const Config::CardLevelConfig* LevelRow(int32_t level) {
    const auto* table = Config::CardLevelManager::instance();
    return table ? table->dataIdMap().Find(level) : nullptr;
}
int32_t FindCardId(int32_t series, int32_t level) {
    const auto* table = Config::CardTemplateManager::instance();
    return table ? table->FindCardId(series, level) : -1;
}
}  // namespace

// The lists are created once and refilled in place afterwards, so a view can stay bound to the
// same object. The consume cell starts out empty and is replaced on each rebuild.
CardInfoModel::CardInfoModel()
    : currentCardLevel_(std::make_shared<StarItemList>()),
      nextCardLevel_(std::make_shared<StarItemList>()),
      allCurrentCardList_(std::make_shared<ConsumeItemList>()),
      consumeItems_(std::make_shared<ConsumeItemList>()),
      currConsumeCard_(std::make_shared<CardLevelUpConsumeItem>()) {}

// ---- display ----------------------------------------------------------------------------------

#define CARD_INFO_SETTER(Name, field)       \
    void CardInfoModel::Set##Name(bool v) { \
        field = v;                          \
        PropChanged(#Name);                 \
    }
// The first argument is both the setter's suffix and, as a string, the announced property name, so
// it must match the name bound at the end of the file. IsShowCardFunc_Info, for example, writes
// isShowCardFuncInfo_ but announces "IsShowCardFunc_Info". An unchanged value is announced again
// too.
CARD_INFO_SETTER(IsInLibrary, isInLibrary_)
CARD_INFO_SETTER(ButtonIsActive, buttonIsActive_)
CARD_INFO_SETTER(CardFromGetItem, cardFromGetItem_)
CARD_INFO_SETTER(IsShowCardAddBtn, isShowCardAddBtn_)
CARD_INFO_SETTER(IsShowCardRemoveBtn, isShowCardRemoveBtn_)
CARD_INFO_SETTER(IsShowCardFuncPop, isShowCardFuncPop_)
CARD_INFO_SETTER(IsShowCardFunc_Info, isShowCardFuncInfo_)
CARD_INFO_SETTER(IsShowCardFunc_LvUp, isShowCardFuncLvUp_)
CARD_INFO_SETTER(IsCardLevelUpValid, isCardLevelUpValid_)
CARD_INFO_SETTER(IsShowCardLevelMax, isShowCardLevelMax_)
CARD_INFO_SETTER(CardLevelUpToggleIsOn, cardLevelUpToggleIsOn_)
#undef CARD_INFO_SETTER

void CardInfoModel::SetShowCardID(int32_t v) {
    showCardId_ = v;
    PropChanged("ShowCardID");
}
// The four CurrConsumeCard properties bound below are related to this name, so putting in a new
// cell refreshes them all. Fill the cell before passing it in.
void CardInfoModel::SetCurrConsumeCard(CardLevelUpConsumeItemPtr v) {
    currConsumeCard_ = std::move(v);
    PropChanged("CurrConsumeCard");
}
void CardInfoModel::SetLevelUpDesc(std::string v) {
    levelUpDesc_ = std::move(v);
    PropChanged("LevelUpDesc");
}

HomeCardInfoUI* CardInfoModel::homeCardInfoUI() const {
    return panel_.get();
}
void CardInfoModel::SetHomeCardInfoUI(HomeCardInfoUI* panel) {
    panel_ = panel;
}

// The card bag model of the registry at the time of use: a return to login leaves fresh
// instances behind, and the one kept from before would be stale.
CardBagModel* CardInfoModel::cardBag() {
    // A registered model replaces the kept one on each call. If nothing is registered the kept one
    // stays, and GetViewModel is asked only when there is none, or when the registered model has
    // another type and the cast gives null.
    if (auto vm = Framework::Core::ViewModelManager::Instance().Find("Lobby.CardBagModel"))
        mCardBagModel = std::dynamic_pointer_cast<CardBagModel>(vm);
    if (!mCardBagModel)
        mCardBagModel = Framework::Core::ViewModelManager::Instance().GetViewModel<CardBagModel>();
    return mCardBagModel.get();
}

// Sets the defaults first, so that each case below states only its differences. The opener, the
// in-library flag and DeckCardIsFull are read here and must be set before the call.
void CardInfoModel::InitializeData() {
    SetButtonIsActive(true);
    SetIsShowCardAddBtn(false);
    SetIsShowCardRemoveBtn(false);
    SetIsShowCardFuncPop(false);
    SetIsShowCardFunc_Info(true);
    SetIsShowCardFunc_LvUp(false);
    SetIsShowCardLevelMax(false);
    SetCardFromGetItem(false);
    // Called for its side effect: it brings the public mCardBagModel up to date.
    cardBag();
    switch (cardInfoFrom) {
        case CardInfoFrom::Book:
            SetButtonIsActive(true);
            break;
        case CardInfoFrom::GetItem:
            SetButtonIsActive(false);
            SetCardFromGetItem(true);
            break;
        case CardInfoFrom::DeckDetail:
            SetIsShowCardAddBtn(!isInLibrary_);
            SetIsShowCardRemoveBtn(isInLibrary_);
            // A full deck takes away only the add button. A card already in the deck keeps its
            // remove button, so a full deck can still be changed.
            if (DeckCardIsFull) SetIsShowCardAddBtn(false);
            break;
        // These openers keep the defaults: active button, info tab, neither add nor remove.
        case CardInfoFrom::Battle:
        case CardInfoFrom::Other:
            break;
    }
}

void CardInfoModel::ShowCardFuncInfo() {
    SetIsShowCardFunc_Info(true);
    SetIsShowCardFunc_LvUp(false);
}
void CardInfoModel::ShowCardFuncLvUp() {
    SetIsShowCardFunc_Info(false);
    SetIsShowCardFunc_LvUp(true);
}
void CardInfoModel::HideCardFuncPop() {
    SetIsShowCardFuncPop(false);
}

// ---- level-up ---------------------------------------------------------------------------------

int32_t CardInfoModel::CurrConsumeCardId() const {
    return currConsumeCard_ ? currConsumeCard_->CardID() : 0;
}
int32_t CardInfoModel::CurrConsumeCardCount() const {
    return currConsumeCard_ ? currConsumeCard_->ItemNum() : 0;
}
int32_t CardInfoModel::CurrConsumeCardNeedCount() const {
    return currConsumeCard_ ? currConsumeCard_->NeedItemNum() : 0;
}
bool CardInfoModel::CurrConsumeCardIsEnough() const {
    return currConsumeCard_ && currConsumeCard_->IsEnough();
}

// The lists and costs are built before the sheet is made visible. The last call selects the
// level-up tab, overriding the info tab that InitializeData chose.
void CardInfoModel::ShowCardFuncPop() {
    SetAllCurrentCardList();
    SetCardLevelUp();
    SetCardLevelUpToggleIsOn(true);
    SetIsShowCardFuncPop(true);
    ShowCardFuncLvUp();
}

void CardInfoModel::SetAllCurrentCardList() {
    allCurrentCardList_->Clear();
    const Config::CardConfig* row = CardRowOf(showCardId_);
    LogicData::ItemDataManager* items = Items();
    if (row && items) {
        // By card id: the store's own order is a hash order, which would shuffle the cells.
        const auto owned = items->GetAllCardsBySeriesID(row->SeriesID);
        // Pairs compare by their first member, so the card id decides the order and the count does
        // not disturb it.
        std::vector<std::pair<int32_t, int32_t>> cards(owned.begin(), owned.end());
        std::sort(cards.begin(), cards.end());
        for (const auto& [card, count] : cards) {
            auto cell = std::make_shared<CardLevelUpConsumeItem>();
            cell->SetCardID(card, count);
            allCurrentCardList_->Add(cell);
        }
    }
    // Runs for an empty list as well, so that a view drops the cells of the card shown before.
    allCurrentCardList_->Refresh();
}

// Rebuilds the whole tab for ShowCardID. The level is taken from the player's records and not from
// the shown card's own row, so the records must be current before this runs.
void CardInfoModel::SetCardLevelUp() {
    LogicData::ItemDataManager* items = Items();
    const int32_t level = items ? items->GetCurrCardMaxLevel(showCardId_) : 0;
    // Kept for OnCardLevelUpSuccess, which asks for the card one level higher.
    mCurrCardMaxLevel = level;
    currentCardLevel_->Clear();
    nextCardLevel_->Clear();
    consumeItems_->Clear();
    auto current = std::make_shared<CardLevelUpConsumeItem>();
    current->SetCardID(showCardId_, items ? items->CurrCardCount(showCardId_) : 0);
    // With a need of 1, enough means that at least one copy is owned, and the shown count stops at
    // 1: three owned copies show as 1.
    current->SetNeedItemNum(1);
    SetCurrConsumeCard(current);

    const Config::CardLevelConfig* levelRow = LevelRow(level);
    const Config::CardConfig* card = CardRowOf(showCardId_);
    // Without a level row the series, description and request item keep their earlier values; the
    // empty cost list below then marks the top.
    if (levelRow && card) {
        mCurrCardSeriesID = card->SeriesID;
        const Config::CardLevelConfig* nextRow = LevelRow(level + 1);
        // The text describes the level to be reached, so a level 1 card shows the text of row 2.
        // It is empty when there is no next row.
        SetLevelUpDesc(nextRow ? Config::GameUtility::GetLanguageByKey(nextRow->Desc) : "");
        // Becomes false as soon as one listed cost is not met.
        bool valid = true;
        if (levelRow->ConsumeCardCount > 0) {
            // The card consumed belongs to the same series but to the level named in the row,
            // which may be lower than the current one: card 1012 in the tests consumes copies of
            // 1011.
            const int32_t consumed = FindCardId(card->SeriesID, levelRow->ConsumeCardLevel);
            // At level 1 one copy of the card stays: the series would be lost with it.
            const int32_t keep = level == 1 ? 1 : 0;
            auto cell = std::make_shared<CardLevelUpConsumeItem>();
            // At level 1 with a need of 2, three owned copies give 2 of 2 and pass, while two
            // owned give 1 of 2 and fall short.
            cell->SetCardID(consumed, (items ? items->CurrCardCount(consumed) : 0) - keep);
            cell->SetNeedItemNum(levelRow->ConsumeCardCount);
            valid = cell->IsEnough();
            consumeItems_->Add(cell);
        }
        // Either check alone turns the item cost off: the id -404 with a count of 50 adds no cell,
        // nor does a real item with a count of 0.
        if (levelRow->Consume_1_ItemID != kNoItem && levelRow->Consume_1_ItemCount > 0) {
            auto cell = std::make_shared<CardLevelUpConsumeItem>();
            cell->SetItemID(levelRow->Consume_1_ItemID,
                            items ? items->GetItemCount(levelRow->Consume_1_ItemID) : 0);
            cell->SetNeedItemNum(levelRow->Consume_1_ItemCount);
            valid = valid && cell->IsEnough();
            consumeItems_->Add(cell);
        }
        // Reset first, so that a card without an upgrade item does not keep the request item of
        // the card before it.
        CurrentUpGradeCardItemId = -1;
        if (const auto* itemTable = Config::ItemTemplateManager::instance()) {
            // The item to request is the one whose Type2 is the id of the series' card at the
            // current level. When several rows match, the first is taken.
            const auto rows = itemTable->GetItemConfigsByType2(FindCardId(card->SeriesID, level));
            if (!rows.empty()) CurrentUpGradeCardItemId = rows.front()->ID;
        }
        SetIsCardLevelUpValid(valid);
    }
    // No cost cell means the top, whether the row asks for nothing or there is no row. This must
    // come before the stars, which depend on the flag.
    if (consumeItems_->Count() == 0) {
        SetIsShowCardLevelMax(true);
        SetIsCardLevelUpValid(false);
    }
    // One entry is one star: level 2 gives two current and three next stars. At the top the next
    // list stays empty.
    for (int i = 0; i < level; ++i) currentCardLevel_->Add(std::make_shared<CardLevelStarItem>());
    if (!isShowCardLevelMax_)
        for (int i = 0; i < level + 1; ++i)
            nextCardLevel_->Add(std::make_shared<CardLevelStarItem>());
    currentCardLevel_->Refresh();
    nextCardLevel_->Refresh();
    consumeItems_->Refresh();
}

// Uses the series and level left by the last SetCardLevelUp: series 101 at level 1 gives card
// 1012. The new counts must already be in the records, since the rebuild reads the level from
// them.
void CardInfoModel::OnCardLevelUpSuccess() {
    const int32_t oldCard = showCardId_;
    SetShowCardID(FindCardId(mCurrCardSeriesID, mCurrCardMaxLevel + 1));
    SetAllCurrentCardList();
    SetCardLevelUp();
    if (const Config::CardConfig* row = CardRowOf(showCardId_)) {
        Battle::Presentation::CardInfoUI::Parameter parameter;
        parameter.config = row;
        parameter.isUseConfig = true;
        // The panel may be gone by the time the answer arrives; the card bag below is still
        // brought up to date, so that its decks show the new card.
        if (HomeCardInfoUI* panel = homeCardInfoUI()) panel->SwitchNewCard(parameter);
        if (CardBagModel* bag = cardBag()) {
            bag->ItemFromS2CItem();
            bag->RefreshDeckInfoListMaxLevel();
            bag->RefreshCurrDeck();
        }
    }
    // The list's red point is keyed by series id and the two deeper ones by card id. The old
    // card's id is used, as showCardId_ has already moved on.
    const auto& cardTab = RedPoint::RedPointPathDefine::HomeMain().Book.CardTab;
    const std::string oldId = std::to_string(oldCard);
    if (const Config::CardConfig* old = CardRowOf(oldCard))
        cardTab.CardListFunction.ClearCount(std::to_string(old->SeriesID));
    cardTab.CardListFunction.CardInfoFunction.ClearCount(oldId);
    cardTab.CardListFunction.CardInfoFunction.FuncitionTabLvUp.ClearCount(oldId);
}

// The names here must equal those passed to PropChanged.
CLIENT_CLASS(CardInfoModel, "Lobby.CardInfoModel", Framework::Core::ViewModel) {
    using M = CardInfoModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("ShowCardID", &M::ShowCardID, &M::SetShowCardID).Mark(DataBindingAttribute{});
    c.Property("IsInLibrary", &M::IsInLibrary, &M::SetIsInLibrary).Mark(DataBindingAttribute{});
    c.Property("ButtonIsActive", &M::ButtonIsActive, &M::SetButtonIsActive)
        .Mark(DataBindingAttribute{});
    c.Property("CardFromGetItem", &M::CardFromGetItem, &M::SetCardFromGetItem)
        .Mark(DataBindingAttribute{});
    c.Property("IsShowCardAddBtn", &M::IsShowCardAddBtn, &M::SetIsShowCardAddBtn)
        .Mark(DataBindingAttribute{});
    c.Property("IsShowCardRemoveBtn", &M::IsShowCardRemoveBtn, &M::SetIsShowCardRemoveBtn)
        .Mark(DataBindingAttribute{});
    c.Property("IsShowCardFuncPop", &M::IsShowCardFuncPop, &M::SetIsShowCardFuncPop)
        .Mark(DataBindingAttribute{});
    c.Property("IsShowCardFunc_Info", &M::IsShowCardFunc_Info, &M::SetIsShowCardFunc_Info)
        .Mark(DataBindingAttribute{});
    c.Property("IsShowCardFunc_LvUp", &M::IsShowCardFunc_LvUp, &M::SetIsShowCardFunc_LvUp)
        .Mark(DataBindingAttribute{});
    // The lists are bound without a setter, because their content changes in place and is
    // published by Refresh.
    c.Property("CurrentCardLevel", &M::CurrentCardLevel).Mark(DataBindingAttribute{});
    c.Property("NextCardLevel", &M::NextCardLevel).Mark(DataBindingAttribute{});
    c.Property("AllCurrentCardList", &M::AllCurrentCardList).Mark(DataBindingAttribute{});
    c.Property("ConsumeItems", &M::ConsumeItems).Mark(DataBindingAttribute{});
    c.Property("LevelUpDesc", &M::LevelUpDesc, &M::SetLevelUpDesc).Mark(DataBindingAttribute{});
    c.Property("IsCardLevelUpValid", &M::IsCardLevelUpValid, &M::SetIsCardLevelUpValid)
        .Mark(DataBindingAttribute{});
    c.Property("IsShowCardLevelMax", &M::IsShowCardLevelMax, &M::SetIsShowCardLevelMax)
        .Mark(DataBindingAttribute{});
    c.Property("CardLevelUpToggleIsOn", &M::CardLevelUpToggleIsOn, &M::SetCardLevelUpToggleIsOn)
        .Mark(DataBindingAttribute{});
    c.Property("CurrConsumeCardId", &M::CurrConsumeCardId)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrConsumeCard"});
    c.Property("CurrConsumeCardCount", &M::CurrConsumeCardCount)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrConsumeCard"});
    c.Property("CurrConsumeCardNeedCount", &M::CurrConsumeCardNeedCount)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrConsumeCard"});
    c.Property("CurrConsumeCardIsEnough", &M::CurrConsumeCardIsEnough)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrConsumeCard"});
}

}  // namespace Lobby
