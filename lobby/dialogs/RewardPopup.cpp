/*
 * Queues the items of a reward and shows them in turn, and shows a single tapped item on its own.
 * The Open overloads build item models and pass them to Start, which binds the close event,
 * replaces the queue and shows the first item. Each close reaches GoOnopen, whose delay routine
 * calls Open again. An item leaves the queue before it is shown, so the queue holds only what is
 * still to come. A model is filled before its window is requested, because the window reads its
 * content from there.
 */
#include "lobby/dialogs/RewardPopup.h"

#include <algorithm>

#include "containers/GLog.h"
#include "data/player/GameEvents.h"
#include "data/tables/CardTemplateManager.h"
#include "lobby/cards/CardPanelsInstall.h"
#include "platform/time/Time.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

namespace {

using Framework::Core::EventManager;
using Framework::Core::ViewModelManager;

// Both names must equal the panel names registered at the end of this file, since the fixed-window
// layer is asked for a window by name.
constexpr std::string_view kRewardWindow = "Lobby.CommonGetItemsUI";
constexpr std::string_view kItemWindow = "Lobby.CommonItemInfoUI";

std::shared_ptr<CommonGetItemsModel> GetItemsModel() {
    return ViewModelManager::Instance().GetViewModel<CommonGetItemsModel>();
}

// Also false while the card table has no instance: reward cards are then skipped, and a tapped
// card item gets the plain item window.
bool HasCard(int32_t cardId) {
    const auto* cards = Config::CardTemplateManager::instance();
    return cards && cards->dataIdMap().Find(cardId);
}

// Without a fixed-window layer the request is logged and dropped; CloseFixed then does nothing and
// logs nothing.
void ShowFixed(std::string_view window) {
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->AddCurrentShow(window);
    else
        Qk::GLog::LogWarningFormat("no fixed-window layer for {0}", window);
}

void CloseFixed(std::string_view window) {
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow(window);
}

std::shared_ptr<IItemWindows>& installedWindows() {
    static std::shared_ptr<IItemWindows> windows;
    return windows;
}

}  // namespace

// ---- models -------------------------------------------------------------------------------------

void CommonGetItemsModel::SetCurrItem(const ItemPtr& rItem) {
    // The list is emptied first so that it never holds two items. Each text is stored before its
    // PropChanged, because a listener reads the new value through the getter. A null item leaves
    // both texts empty.
    CurrItem.Clear();
    itemName_ = rItem ? rItem->ItemName() : std::string();
    PropChanged("ItemName");
    itemDesc_ = rItem ? rItem->ItemDesc() : std::string();
    PropChanged("ItemDesc");
    CurrItem.Add(rItem);
    CurrItem.Refresh();
}

void CommonGetItemsModel::SetItems(const std::vector<ItemPtr>& rItmes) {
    // Replaces the whole list, and announces it with one refresh after the last item is in.
    AllItemsList.Clear();
    AllItemsList.AddRange(rItmes);
    AllItemsList.Refresh();
}

// One notification is enough: the name, count and image properties registered below are marked as
// related to ItemInfo.
void CommonItemInfoModel::SetItemInfo(ItemPtr rItemInfo) {
    itemInfo_ = std::move(rItemInfo);
    PropChanged("ItemInfo");
}

// ---- windows ------------------------------------------------------------------------------------

void IItemWindows::ShowRewardWindow() {
    ShowFixed(kRewardWindow);
}
void IItemWindows::CloseRewardWindow() {
    CloseFixed(kRewardWindow);
}
void IItemWindows::ShowItemWindow() {
    ShowFixed(kItemWindow);
}
void IItemWindows::CloseItemWindow() {
    CloseFixed(kItemWindow);
}
void IItemWindows::ShowRewardCard(int32_t cardId) {
    (void)OpenRewardCardInfo(cardId);
}
void IItemWindows::ShowCardPreview(int32_t cardId, bool) {
    Qk::GLog::LogWarningFormat("card {0}: no shop card panel", cardId);
}

// The reference points into the installed object, which Set may release, so callers use it at once
// and do not keep it.
IItemWindows& ItemWindows::get() {
    static IItemWindows fallback;
    return installedWindows() ? *installedWindows() : fallback;
}

void ItemWindows::Set(std::shared_ptr<IItemWindows> windows) {
    installedWindows() = std::move(windows);
}

// ---- the reward popup ---------------------------------------------------------------------------

void GetItemsOpenManager::BindClose() {
    // Bound at each reward rather than once: the bus drops every binding when it is initialised
    // again, and one unbinding first keeps the binding single.
    auto& events = EventManager::Instance();
    const Framework::Core::EventCallback callback(this, &GetItemsOpenManager::GoOnopen);
    events.Unbinding(GameEvent::kEventGetItemUIClose, callback);
    events.Binding(GameEvent::kEventGetItemUIClose, callback);
}

// The close event is bound before the first item shows, so a close that follows at once is heard.
// Assigning the list discards whatever an earlier reward still had pending; an empty list shows
// nothing.
void GetItemsOpenManager::Start(std::vector<ItemPtr> items) {
    BindClose();
    mObItems = std::move(items);
    Open();
}

void GetItemsOpenManager::Open(int32_t nItemID, int32_t nItemCount) {
    auto cell = std::make_shared<ItemModel>();
    cell->SetItemData(nItemID, nItemCount);
    Start({cell});
}

// Keeps the server's order, which decides the order among the cards and, after them, among the
// other items.
void GetItemsOpenManager::Open(const std::vector<msg::Item>& rItmes) {
    std::vector<ItemPtr> cells;
    cells.reserve(rItmes.size());
    for (const msg::Item& item : rItmes) {
        auto cell = std::make_shared<ItemModel>();
        cell->SetItemFromSer(item);
        cells.push_back(std::move(cell));
    }
    Start(std::move(cells));
}

void GetItemsOpenManager::Open(const std::vector<ItemPtr>& rItmes) {
    std::vector<ItemPtr> cells;
    // Null entries are dropped here because Open calls IsCard on each queued item without a check.
    for (const ItemPtr& item : rItmes)
        if (item) cells.push_back(item);
    Start(std::move(cells));
}

void GetItemsOpenManager::Open() {
    // Each pass removes one card, so the loop ends with a card on show or with none left. For a
    // lost card followed by item 1, the first pass removes and logs the card, and the second finds
    // no card and shows item 1 in the same call.
    for (;;) {
        auto card = std::find_if(mObItems.begin(), mObItems.end(),
                                 [](const ItemPtr& item) { return item->IsCard(); });
        if (card == mObItems.end()) return OpenItemInfo();
        // A copy of the pointer, because erasing the entry would otherwise destroy the item that
        // is still needed below.
        const ItemPtr item = *card;
        mObItems.erase(card);
        if (HasCard(item->CardID())) return OpenCardInfo(item);
        // Nothing can show a card the card table does not hold: the popup goes on without it.
        Qk::GLog::LogErrorFormat("reward item {0}: card {1} has no card row; skipped",
                                 item->ItemId(), item->CardID());
    }
}

// Sets no model, as the panel gets only the card id. Its close raises the same event as the reward
// window's, so the queue moves on in the same way.
void GetItemsOpenManager::OpenCardInfo(const ItemPtr& rItem) {
    ItemWindows::get().ShowRewardCard(rItem->CardID());
}

void GetItemsOpenManager::OpenItemInfo() {
    // The end of the queue: nothing opens, so no further close follows.
    if (mObItems.empty()) return;
    const ItemPtr item = mObItems.front();
    mObItems.erase(mObItems.begin());
    // Must come before the window is shown, which finds its item in CurrItem.
    GetItemsModel()->SetCurrItem(item);
    ItemWindows::get().ShowRewardWindow();
}

void GetItemsOpenManager::GoOnopen(const Framework::Core::EventArg&) {
    auto& routines = Framework::Core::CoroutineManager::Instance();
    if (!routines.IsInitialized()) routines.Initialize();
    // Two closes in quick succession must leave one waiting routine; with two, each would take an
    // item off the queue and the second would replace the first on screen.
    routines.Stop(delay_);
    delay_ = routines.StartHandler(DelayOpen());
}

Platform::Routine GetItemsOpenManager::DelayOpen() {
    if (mObItems.empty()) co_return;
    // Waits in steps of 0.1 s until more than two frames have passed since the close. At 20 ms a
    // frame the first step spans 5 frames and is enough. At 500 ms a frame each step ends on the
    // next frame, so it takes three steps and opens on the third frame.
    const int64_t closedAt = Platform::Time::frameCount();
    while (Platform::Time::frameCount() - closedAt <= 2) co_await Platform::WaitForSeconds(0.1);
    Open();
}

// ---- item information ---------------------------------------------------------------------------

void CommonItemManager::ShowCommonItemInfo(int32_t rItemId, int32_t rItemNum, bool rIsPreviewCard) {
    auto cell = std::make_shared<ItemModel>();
    cell->SetItemData(rItemId, rItemNum);
    ShowCommonItemInfo(cell, rIsPreviewCard);
}

// A null item is ignored. A card item without a card row falls through to the item window, and
// `rIsPreviewCard` matters only for the card panel.
void CommonItemManager::ShowCommonItemInfo(const ItemPtr& rItemModel, bool rIsPreviewCard) {
    if (!rItemModel) return;
    if (rItemModel->IsCard() && HasCard(rItemModel->CardID())) {
        ItemWindows::get().ShowCardPreview(rItemModel->CardID(), rIsPreviewCard);
        return;
    }
    ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>()->SetItemInfo(rItemModel);
    ItemWindows::get().ShowItemWindow();
}

// ---- views --------------------------------------------------------------------------------------

Framework::Core::TaskPtr CommonGetItemsView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    // The view keeps the model it finds at initialisation, while the managers look theirs up at
    // each use, so both share one instance only as long as the registry has not been renewed in
    // between.
    mCommonGetItemsModel = GetItemsModel();
    return done;
}

void CommonGetItemsView::CloseUI() {
    // The event only starts the delay routine, so the next item cannot open inside this call.
    ItemWindows::get().CloseRewardWindow();
    EventManager::Instance().Distribute(GameEvent::kEventGetItemUIClose);
}

Framework::Core::TaskPtr CommonItemInfoView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mCommonItemInfoModel = ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
    return done;
}

void CommonItemInfoView::CloseUI() {
    EventManager::Instance().Distribute(GameEvent::kEventPreviewItemUIClose);
    ItemWindows::get().CloseItemWindow();
}

// ---- registrations ------------------------------------------------------------------------------

CLIENT_CLASS(CommonGetItemsModel, "Lobby.CommonGetItemsModel", Framework::Core::ViewModel) {
    using M = CommonGetItemsModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("ItemName", [](const M& m) { return m.ItemName(); }).Mark(DataBindingAttribute{});
    c.Property("ItemDesc", [](const M& m) { return m.ItemDesc(); }).Mark(DataBindingAttribute{});
    // The lists as pointers: the window's item cells bind to the model's own lists.
    c.Property("AllItemsList", [](M& m) { return &m.AllItemsList; }).Mark(DataBindingAttribute{});
    c.Property("CurrItem", [](M& m) { return &m.CurrItem; }).Mark(DataBindingAttribute{});
}

CLIENT_CLASS(CommonItemInfoModel, "Lobby.CommonItemInfoModel", Framework::Core::ViewModel) {
    using M = CommonItemInfoModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    // Wraps a reader so that a model without an item gives an empty value of the reader's type,
    // such as an empty name, instead of dereferencing null. The ItemModel inside decltype is never
    // built.
    const auto of = [](auto read) {
        return [read](const M& m) {
            return m.ItemInfo() ? read(*m.ItemInfo()) : decltype(read(ItemModel()))();
        };
    };
    // The related mark ties this value to ItemInfo, the only name SetItemInfo announces; a
    // property added here without it would get no notification of its own.
    c.Property("ItemName", of([](const ItemModel& i) { return i.ItemName(); }))
        .Mark(DataBindingRelatedAttribute{"ItemInfo"});
    c.Property("ItemDesc", of([](const ItemModel& i) { return i.ItemDesc(); }))
        .Mark(DataBindingRelatedAttribute{"ItemInfo"});
    c.Property("ItemNum", of([](const ItemModel& i) { return i.ItemNum(); }))
        .Mark(DataBindingRelatedAttribute{"ItemInfo"});
    c.Property("ItemIconImage", of([](const ItemModel& i) { return i.IconImage(); }))
        .Mark(DataBindingRelatedAttribute{"ItemInfo"});
    c.Property("ItemBaseImage", of([](const ItemModel& i) { return i.BaseImage(); }))
        .Mark(DataBindingRelatedAttribute{"ItemInfo"});
    c.Property("ItemQualityImage", of([](const ItemModel& i) { return i.QualityImage(); }))
        .Mark(DataBindingRelatedAttribute{"ItemInfo"});
    c.Property("ItemQualityEffect", of([](const ItemModel& i) { return i.QualityEffect(); }))
        .Mark(DataBindingRelatedAttribute{"ItemInfo"});
}

CLIENT_CLASS(CommonGetItemsView, "Lobby.CommonGetItemsView", Framework::Core::ViewController) {
    c.Method("OnCloseBtn_Clicked", &CommonGetItemsView::OnCloseBtn_Clicked);
}
CLIENT_CLASS(CommonItemInfoView, "Lobby.CommonItemInfoView", Framework::Core::ViewController) {
    c.Method("OnCloseBtn_Clicked", &CommonItemInfoView::OnCloseBtn_Clicked);
}
CLIENT_CLASS(CommonGetItemsUI, "Lobby.CommonGetItemsUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<CommonGetItemsUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Common/CommonGetItemsUI.prefab"});
}
CLIENT_CLASS(CommonItemInfoUI, "Lobby.CommonItemInfoUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<CommonItemInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Common/CommonItemInfoUI.prefab"});
}

}  // namespace Lobby
