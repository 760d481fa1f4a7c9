/*
 * Turns the activity window's toggles and clicks into calls on the shared ActivityModel, which
 * holds the page state and the cells. OnInitialize fetches that model, and the handlers that use
 * it do nothing while it is missing. Purchases go through the model, a collection award is claimed
 * from the task manager, and reward taps open the item info window. Opening the window hides the
 * lobby's main panel, and both ways out show it again. The class registration at the end ties the
 * handlers to the names they are found by.
 */
#include "lobby/activities/ActivityView.h"

#include "data/player/LogicDataManager.h"
#include "data/player/TaskItemDataManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/dialogs/RewardPopup.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

// The base class's task is returned as it is, but the steps after it run at once without waiting
// for it. The model is fetched and initialised here, before any handler can use it.
Framework::Core::TaskPtr ActivityView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    rActivityModel = Framework::Core::ViewModelManager::Instance().GetViewModel<ActivityModel>();
    rActivityModel->Init();
    SetLobbyMainPanelActive(false);
    return done;
}

// The first event value is the toggle's new state. A false one is ignored, so the tab being
// switched off doesn't bring its own page back.
void ActivityView::OnToggleChanged_Gift(const EventArg& arg) {
    if (rActivityModel && arg.Get<bool>(0)) rActivityModel->ShowGiftPage();
}
void ActivityView::OnToggleChanged_VipCard(const EventArg& arg) {
    if (rActivityModel && arg.Get<bool>(0)) rActivityModel->ShowVipCardPage();
}
// The model may stay where it is: with no collection activity open, the page shown before remains.
void ActivityView::OnToggleChanged_Collection(const EventArg& arg) {
    if (rActivityModel && arg.Get<bool>(0)) rActivityModel->ShowCollectionPage();
}
// The index is passed on unchecked; the model ignores one outside its gift list.
void ActivityView::OnGiftItemBuy_Clicked(int index, const EventArg&) {
    if (rActivityModel) rActivityModel->OnClickGiftBuyBtn(index);
}
void ActivityView::OnActivityVipCardBuy_Clicked(int index, const EventArg&) {
    if (rActivityModel) rActivityModel->OnClickVipCardBuyBtn(index);
}
void ActivityView::OnActivityGiftBuy_Clicked(int index, const EventArg&) {
    if (rActivityModel) rActivityModel->OnClickVipCardBuyBtn(index);
}

// The cell arrives as a general view model. If it is null or not an ItemModel, the cast gives null
// and nothing opens.
void ActivityView::OnGiftRewardItem_Clicked(int, ViewModelPtr rViewModel, const EventArg&) {
    if (auto item = std::dynamic_pointer_cast<ItemModel>(rViewModel))
        CommonItemManager::Instance().ShowCommonItemInfo(item, true);
}

// Finds the card by its own flag and not by its place in the list, because places shift when a
// card is absent: with only the second card present, it stands at position 0. Any card number
// other than 1 means the second card.
void ActivityView::ShowVipReward(int card, bool daily, int index) {
    if (!rActivityModel) return;
    for (const ActivityVipCardItemPtr& cell : *rActivityModel->VipCardItems()) {
        if (!(card == 1 ? cell->IsCard_1() : cell->IsCard_2())) continue;
        const auto& list = daily ? *cell->DailyRewardItems() : *cell->BuyRewardItems();
        // The reward lists can be shorter than the table row, since a buy reward with count 0 is
        // left out, so a tap may point past the end.
        if (index < 0 || index >= list.Count()) return;
        CommonItemManager::Instance().ShowCommonItemInfo(list[index]->ItemId(),
                                                         list[index]->ItemNum(), true);
        return;
    }
}

// In these four handlers, RewardItem1 stands for the rewards given on purchase and RewardItem2 for
// the daily ones; the index picks the entry within that list.
void ActivityView::OnVipCard1RewardItem1_Clicked(int index, const EventArg&) {
    ShowVipReward(1, false, index);
}
void ActivityView::OnVipCard1RewardItem2_Clicked(int index, const EventArg&) {
    ShowVipReward(1, true, index);
}
void ActivityView::OnVipCard2RewardItem1_Clicked(int index, const EventArg&) {
    ShowVipReward(2, false, index);
}
void ActivityView::OnVipCard2RewardItem2_Clicked(int index, const EventArg&) {
    ShowVipReward(2, true, index);
}

// Only sends the claim. The page moves to the next task later, when the server's reply has been
// handled, and a task that can't be claimed sends nothing.
void ActivityView::OnGetCollectionAward_Click(const EventArg&) {
    if (!rActivityModel) return;
    const ActivityCollectionItemPtr& current = rActivityModel->CurrentCollectionItem();
    auto* root = LogicData::LogicDataManager::s_instance;
    if (current && current->CanReceive() && root)
        root->taskItemManager().ReqTaskAward(current->handle);
}

// Works whether or not the task can be claimed yet. A task without a reward has item id 0 and
// opens nothing.
void ActivityView::OnCollectionPreviewAward_Click(const EventArg&) {
    if (!rActivityModel) return;
    const ActivityCollectionItemPtr& current = rActivityModel->CurrentCollectionItem();
    const Config::TaskItemConfig* row = current ? current->TaskConfig() : nullptr;
    if (row && row->Reward_1_ItemID > 0)
        CommonItemManager::Instance().ShowCommonItemInfo(row->Reward_1_ItemID,
                                                         row->Reward_1_ItemCount, true);
}

// Closes this window only, whereas going home clears everything the manager shows. The lobby panel
// is shown first, so it comes back even if there is no manager.
void ActivityView::OnBtnReturn_Clicked(const EventArg&) {
    SetLobbyMainPanelActive(true);
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<ActivityUI>();
}

void ActivityView::OnBtnGoHome_Clicked(const EventArg&) {
    SetLobbyMainPanelActive(true);
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

// The strings are the names used to look the handlers up, so they must stay the same when a C++
// method is renamed. ShowVipReward is left out because only the four reward handlers call it.
CLIENT_CLASS(ActivityView, "Lobby.ActivityView", Framework::Core::ViewController) {
    using V = ActivityView;
    c.Method("OnToggleChanged_Gift", &V::OnToggleChanged_Gift);
    c.Method("OnToggleChanged_VipCard", &V::OnToggleChanged_VipCard);
    c.Method("OnToggleChanged_Collection", &V::OnToggleChanged_Collection);
    c.Method("OnGiftItemBuy_Clicked", &V::OnGiftItemBuy_Clicked);
    c.Method("OnActivityVipCardBuy_Clicked", &V::OnActivityVipCardBuy_Clicked);
    c.Method("OnActivityGiftBuy_Clicked", &V::OnActivityGiftBuy_Clicked);
    c.Method("OnGiftRewardItem_Clicked", &V::OnGiftRewardItem_Clicked);
    c.Method("OnVipCard1RewardItem1_Clicked", &V::OnVipCard1RewardItem1_Clicked);
    c.Method("OnVipCard1RewardItem2_Clicked", &V::OnVipCard1RewardItem2_Clicked);
    c.Method("OnVipCard2RewardItem1_Clicked", &V::OnVipCard2RewardItem1_Clicked);
    c.Method("OnVipCard2RewardItem2_Clicked", &V::OnVipCard2RewardItem2_Clicked);
    c.Method("OnGetCollectionAward_Click", &V::OnGetCollectionAward_Click);
    c.Method("OnCollectionPreviewAward_Click", &V::OnCollectionPreviewAward_Click);
    c.Method("OnBtnReturn_Clicked", &V::OnBtnReturn_Clicked);
    c.Method("OnBtnGoHome_Clicked", &V::OnBtnGoHome_Clicked);
}
// Marks the window as a component and gives the address of its prefab.
CLIENT_CLASS(ActivityUI, "Lobby.ActivityUI", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<ActivityUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Activity/ActivityUI.prefab"});
}

}  // namespace Lobby
