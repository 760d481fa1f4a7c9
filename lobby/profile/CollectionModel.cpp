/*
 * Lists the player's items of two kinds, sorted, and opens the info of a chosen one. The view
 * fetches the model on first use, initializes it when the screen opens and hides the lobby main
 * panel. Closing the screen reverses that and clears the bag's red point, both in the saved
 * preferences and in the live count.
 */
#include "lobby/profile/CollectionModel.h"

#include "data/player/ItemDataManager.h"
#include "data/player/PlayerData.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/RoleRequests.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/redpoint/RedPointManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

void CollectionModel::RefreshData() {
    // The list is rebuilt from scratch, so calling this again adds no duplicates. Without an item
    // manager it stays empty, and IsEmpty becomes true.
    CurrItemList.Clear();
    if (const LogicData::ItemDataManager* items = Profile::Items()) {
        for (int32_t kind : {kKindA, kKindB})
            for (const auto& [row, count] : items->GetItemByType1(kind)) {
                auto cell = std::make_shared<ItemModel>();
                cell->SetItemData(row->ID, count);
                CurrItemList.Add(std::move(cell));
            }
    }
    // isEmpty_ is a plain field, so its change has to be announced by hand.
    isEmpty_ = CurrItemList.Count() == 0;
    PropChanged("IsEmpty");
    // Sorting comes before Refresh, so that the refresh is made on the final order.
    CurrItemList.Sort(&CompareTwoItem);
    CurrItemList.Refresh();
}

// Smaller Type1 first, then higher quality, then smaller id; an item without a table row counts as
// Type1 0 and so comes before positive types. Within one type, id 12 of quality 4 precedes id 9 of
// quality 3, because the id matters only at equal quality.
int CollectionModel::CompareTwoItem(const ItemPtr& a, const ItemPtr& b) {
    const Config::ItemConfig* ra = a->ItemConfig();
    const Config::ItemConfig* rb = b->ItemConfig();
    const int32_t ta = ra ? ra->Type1 : 0, tb = rb ? rb->Type1 : 0;
    if (ta != tb) return ta < tb ? -1 : 1;
    if (a->Quality() != b->Quality()) return a->Quality() > b->Quality() ? -1 : 1;
    if (a->ItemId() != b->ItemId()) return a->ItemId() < b->ItemId() ? -1 : 1;
    return 0;
}

void CollectionModel::OpenItemInfo(int32_t nIndex) {
    // An index outside the list, such as one from before a refresh that shortened it, is ignored.
    if (nIndex < 0 || nIndex >= CurrItemList.Count()) return;
    const ItemPtr& cell = CurrItemList[nIndex];
    CommonItemManager::Instance().ShowCommonItemInfo(cell->ItemId(), cell->ItemNum(), true);
}

// The key ends in the user id, so players sharing a device keep separate records; with no player
// the bare prefix is used. The whole record is replaced by an empty one, not edited entry by
// entry.
void ClearItemRedPoint() {
    const LogicData::PlayerData* player = Profile::MainPlayer();
    const std::string key = "ZEMB_RedPointItems" + (player ? player->userId : std::string());
    Platform::PlayerPrefs::SetString(key, R"({"RedPointData":{}})");
    Platform::PlayerPrefs::Save();
    RedPoint::RedPointManager::Instance().ClearCount("HomeMain/Collection/BagTab");
}

// Fetched on the first call and kept, so callers need no null check and do not depend on
// OnInitialize having run.
CollectionModel& CollectionView::model() {
    if (!mCollectionModel)
        mCollectionModel =
            Framework::Core::ViewModelManager::Instance().GetViewModel<CollectionModel>();
    return *mCollectionModel;
}

Framework::Core::TaskPtr CollectionView::OnInitialize() {
    model().InitializeByView();
    SetLobbyMainPanelActive(false);
    return Framework::Core::Task::Completed();
}

// The red point goes when the screen is left, not when it opens. The main panel hidden in
// OnInitialize must be shown again here, or the lobby would stay without it.
void CollectionView::OnClose() {
    ClearItemRedPoint();
    SetLobbyMainPanelActive(true);
    ViewController::OnClose();
}

void CollectionView::OnBtnReturn_Clicked(const EventArg&) {
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow<CollectionUI>();
}

void CollectionView::OnBtnGoHome_Clicked(const EventArg&) {
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

CLIENT_CLASS(CollectionModel, "Lobby.CollectionModel", Framework::Core::ViewModel) {
    // Binding gets the address of the model's own list, not a copy; RefreshData refills that same
    // object, so the address stays valid while the model lives.
    c.Property("CurrItemList", [](CollectionModel& m) {
         return &m.CurrItemList;
     }).Mark(Framework::Core::DataBindingAttribute{});
    c.Property("IsEmpty", &CollectionModel::IsEmpty).Mark(Framework::Core::DataBindingAttribute{});
}

CLIENT_CLASS(CollectionView, "Lobby.CollectionView", Framework::Core::ViewController) {
    c.Method("OnBtnItem_Clicked", &CollectionView::OnBtnItem_Clicked);
    c.Method("OnBtnReturn_Clicked", &CollectionView::OnBtnReturn_Clicked);
    c.Method("OnBtnGoHome_Clicked", &CollectionView::OnBtnGoHome_Clicked);
}

CLIENT_CLASS(CollectionUI, "Lobby.CollectionUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<CollectionUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Collection/CollectionUI.prefab"});
}

}  // namespace Lobby
