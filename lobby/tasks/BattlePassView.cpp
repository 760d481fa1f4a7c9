/*
 * Connects the season pass window to the shared pass model. Opening it requests fresh pass
 * information and hides the lobby's main panel, and closing it shows that panel again. Presses on
 * the ladder either claim through the model or open item information, with the entry's own state
 * deciding between them.
 */
#include "lobby/tasks/BattlePassView.h"

#include "lobby/core/ActivityRequests.h"
#include "lobby/dialogs/RewardPopup.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

Framework::Core::TaskPtr BattlePassView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mBattlePassModel =
        Framework::Core::ViewModelManager::Instance().GetViewModel<BattlePassModel>();
    // Asks for the pass information without a callback, which also drops one registered earlier.
    mBattlePassModel->InitViewOpen();
    SetLobbyMainPanelActive(false);
    return done;
}

void BattlePassView::OnClose() {
    // Undoes the hiding done in OnInitialize; without it the lobby would stay without its main
    // panel.
    SetLobbyMainPanelActive(true);
    ViewController::OnClose();
}

void BattlePassView::OnBPGetReward_Click(int nIndex, const Framework::Core::EventArg&) {
    // The index is not checked here, because GetReward checks both its range and the entry's
    // level.
    if (mBattlePassModel) mBattlePassModel->GetReward(nIndex);
}

void BattlePassView::OnRewardItem_Click(int nIndex, const Framework::Core::EventArg&) {
    if (!mBattlePassModel) return;
    const auto& list = *mBattlePassModel->CurrBPItemList();
    if (nIndex < 0 || nIndex >= list.Count()) return;
    const ItemModelPtr& entry = list[nIndex];
    // An entry that is locked or already taken falls through to its item information.
    if (entry->IsCanUse())
        mBattlePassModel->GetReward(nIndex);
    else
        CommonItemManager::Instance().ShowCommonItemInfo(entry->ItemId(), entry->ItemNum(), true);
}

void BattlePassView::OnBigRewardItem_Click(int nIndex, const Framework::Core::EventArg&) {
    if (!mBattlePassModel) return;
    // The showcase is its own list, so this index is unrelated to a ladder position. A press here
    // never claims.
    const auto& list = *mBattlePassModel->CurrBPBigItem();
    if (nIndex < 0 || nIndex >= list.Count()) return;
    CommonItemManager::Instance().ShowCommonItemInfo(list[nIndex]->ItemId(),
                                                     list[nIndex]->ItemNum(), true);
}

void BattlePassView::OnBPReturn_Click(const Framework::Core::EventArg&) {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<BattlePassUI>();
}

void BattlePassView::OnBPClose_Click(const Framework::Core::EventArg&) {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

CLIENT_CLASS(BattlePassView, "Lobby.BattlePassView", Framework::Core::ViewController) {
    using V = BattlePassView;
    c.Method("OnBPGetReward_Click", &V::OnBPGetReward_Click);
    c.Method("OnRewardItem_Click", &V::OnRewardItem_Click);
    c.Method("OnBigRewardItem_Click", &V::OnBigRewardItem_Click);
    c.Method("OnBPReturn_Click", &V::OnBPReturn_Click);
    c.Method("OnBPClose_Click", &V::OnBPClose_Click);
}
CLIENT_CLASS(BattlePassUI, "Lobby.BattlePassUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<BattlePassUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/BattlePass/BattlePassUI.prefab"});
}

}  // namespace Lobby
