/*
 * Fills the three pages of the activity window (gift shops, VIP cards and the collection tasks)
 * from config tables, server messages and the player's task data. A shop list rebuilds the gift
 * cells, and later purchase answers and state pushes patch them. VIP cells are rebuilt whenever
 * their page is shown, then updated in place by an event. Collection cells are rebuilt or reread
 * as task events arrive, but only while SetCollectionIsOpen has found an open activity. Buying
 * goes through a payment order for real-money gifts and through a lobby request for the rest.
 */
#include "lobby/activities/ActivityModel.h"

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/player/TaskItemDataManager.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/BonusShowManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/ShopTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "lobby/shop/CommonBuyModel.h"
#include "lobby/shop/GoodItem.h"
#include "shell/sdk/PayManager.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/utility/PlatformUtility.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

using EventType = GameEvents::TaskItemEvent::EventType;

constexpr int32_t kGiftShopPosition = 2;
// Compared with an item's ItemEffectID; for such items ItemEffectPara_1 is the key of the bonus
// row.
constexpr int32_t kBonusPoolEffect = 1;
// These two are compared with the ID of the activity row, not with that of the VIP card row.
constexpr int32_t kVipCard1 = 3001;
constexpr int32_t kVipCard2 = 3002;
// Compared with a task row's Class1 to pick the collection tasks out of the task events.
constexpr int32_t kCollectionTask = 5;

// Null until the player-data root exists, so each caller checks the result.
LogicData::LogicDataManager* Root() {
    return LogicData::LogicDataManager::s_instance;
}

template <typename Table>
const Table* TableOf() {
    return Table::instance();
}

// A missing table and an unknown id both give null, and callers skip such an activity.
const Config::ActivityConfig* ActivityRow(int32_t id) {
    const auto* table = TableOf<Config::ActivityTemplateManager>();
    return table ? table->Find(id) : nullptr;
}

// Gives 0 both for an absent table and for an absent parameter.
int32_t Parameter(int32_t id) {
    const auto* table = TableOf<Config::PublicGlobalParaManager>();
    return table ? table->GetIntOr(id, 0) : 0;
}

}  // namespace

ActivityModel::ActivityModel() {
    Listen();
}

// Called by the constructor and again by Init. The flag keeps the listener from being added twice,
// and it stays false while there is no root, so the next call tries again.
void ActivityModel::Listen() {
    // The registry makes this model at start-up, possibly before the player-data root exists;
    // then it starts listening when the window first opens.
    if (listening_) return;
    if (auto* root = Root()) {
        root->taskItemManager().AddEventListener(this);
        listening_ = true;
    }
}

// After Dispose the flag is already false, so the listener is not removed a second time.
ActivityModel::~ActivityModel() {
    if (listening_)
        if (auto* root = Root()) root->taskItemManager().RemoveEventListener(this);
}

// Listening ends before the collection is cleared, so no task event can refill it afterwards.
// Resetting both flags lets a later Init or ShowVipCardPage register again.
void ActivityModel::Dispose() {
    if (listening_)
        if (auto* root = Root()) root->taskItemManager().RemoveEventListener(this);
    listening_ = false;
    ClearCollectionData();
    // The callback is built anew from the same object and method, which is how the bus recognises
    // the one that was bound.
    if (vipBound_)
        Framework::Core::EventManager::Instance().Unbinding(
            GameEvent::kEventRefreshVipActInfo,
            Framework::Core::EventCallback(this, &ActivityModel::RefreshVipInfoFromSer));
    vipBound_ = false;
    mAllActsModel = nullptr;
    ViewModel::Dispose();
}

// ---- pages ----

AllActsModel& ActivityModel::Acts() {
    // Fetched on first use and kept until Dispose, so the VIP cards and the collection read the
    // same activity list.
    if (!mAllActsModel)
        mAllActsModel = Framework::Core::ViewModelManager::Instance().GetViewModel<AllActsModel>();
    return *mAllActsModel;
}

// InitCollectionPage comes before SetCollectionIsOpen and therefore goes by the flag of an earlier
// opening. On the first one it does nothing, and the tasks are read when ShowCollectionPage runs
// or a task event arrives.
void ActivityModel::Init() {
    Listen();
    Acts();
    InitCollectionPage();
    ShowGiftPage();
    SetCollectionIsOpen();
}

// Callers pass one true value, which keeps the pages exclusive. All three names are announced on
// each switch, including the flags that did not change.
void ActivityModel::SetPages(bool gift, bool vip, bool collection) {
    SetBool(showGift_, gift, "IsShowGiftPage");
    SetBool(showVip_, vip, "IsShowVipCardPage");
    SetBool(showCollection_, collection, "IsShowCollectionPage");
}

void ActivityModel::ShowGiftPage() {
    SetPages(true, false, false);
}

// The cells are built before the page flag is raised, so the page appears with its list already
// filled.
void ActivityModel::ShowVipCardPage() {
    SetVipCardItems();
    // The bus ignores a second binding of the same handler.
    Framework::Core::EventManager::Instance().Binding(
        GameEvent::kEventRefreshVipActInfo,
        Framework::Core::EventCallback(this, &ActivityModel::RefreshVipInfoFromSer));
    vipBound_ = true;
    SetPages(false, true, false);
}

// With no open collection activity the current page stays as it is.
void ActivityModel::ShowCollectionPage() {
    if (!isOpenCollection_) return;
    SetPages(false, false, true);
    InitCollectionPage();
}

// ---- gifts ----

void ActivityModel::InitGiftPage(const msg::ShopList& list) {
    // The whole list is replaced and new cells start with a bought count of 0, so the counts in
    // the message are applied after the rebuild, at the end.
    gifts_->Clear();
    const auto* shops = TableOf<Config::ShopTemplateManager>();
    const auto* goods = TableOf<Config::GoodsTemplateManager>();
    const auto* items = TableOf<Config::ItemTemplateManager>();
    const auto* bonus = TableOf<Config::BonusShowManager>();
    // A channel of -1 skips the charge lookup below: ConsumeIsCharge then stays false and a click
    // takes the item purchase path.
    const int channel = Game::SDKManager::Channel();
    if (shops) {
        for (const auto& e : shops->dataIdMap()) {
            const Config::ShopConfig& shop = e.row;
            if (shop.ShopPosition != kGiftShopPosition) continue;
            auto cell = std::make_shared<ActivityGiftItem>();
            cell->ShopName = Config::GameUtility::GetLanguageByKey(shop.Name);
            // Only state 1 counts as open; RefreshGiftShopState applies the same rule to later
            // pushes.
            cell->SetIsOpen(shop.ActivateState == 1);
            cell->ArtResource = std::string(shop.ArtResource);
            cell->DisplaySort = shop.DisplaySort;
            // A shop without goods still gets a cell, but its ShopID and GoodID stay 0.
            if (const Config::GoodsConfig* good =
                    goods ? goods->FirstGoodsOfShop(shop.ID) : nullptr) {
                // The cell's ShopID is filled here, so the later lookups by shop id match only
                // cells that have a goods row.
                cell->ShopID = good->ShopID;
                cell->GoodID = good->ID;
                cell->GoodName = Config::GameUtility::GetLanguageByKey(good->Name);
                cell->ItemID = good->ObjectID;
                cell->ConsumeType = good->ConsumeType;
                cell->ConsumeID = good->ConsumeID;
                cell->ConsumeCount = good->ConsumeCount;
                cell->BuyInBulkLimited = good->BuyInBulkLimited;
                cell->BuyCountLimited = good->BuyCountLimited;
                cell->ConsumeIsCharge = false;
                // The guaranteed contents of a bonus-pool item.
                const auto* item = items ? items->dataIdMap().Find(cell->ItemID) : nullptr;
                // All three conditions guard the lookup: the item row exists, its effect is the
                // bonus pool, and the bonus table is loaded. If one fails, the reward list stays
                // empty.
                const auto* show = item && item->ItemEffectID == kBonusPoolEffect && bonus
                                       ? bonus->dataIdMap().Find(item->ItemEffectPara_1)
                                       : nullptr;
                cell->RewardList()->Clear();
                if (show) {
                    for (const auto& [id, count] : show->MustBonusMap) {
                        // Lobby:: is needed because inside this class the plain name ItemModel
                        // finds the property getter, which hides the type.
                        auto reward = std::make_shared<Lobby::ItemModel>();
                        reward->IsHaveNestList = true;
                        reward->SetItemData(id, count);
                        cell->RewardList()->Add(std::move(reward));
                    }
                    cell->RewardList()->Refresh();
                }
                // Real-money goods with a charge row of this channel are paid for as in the
                // shop: through a payment order instead of the shop purchase.
                if (channel != -1)
                    if (const auto* charge = ChargeRowOf(cell->ItemID, channel)) {
                        // The row is kept for any goods that have one, but only real-money goods
                        // set ConsumeIsCharge, the flag by which OnClickGiftBuyBtn chooses the
                        // payment path.
                        cell->ChargeConfig = charge;
                        if (good->IsRealMoney()) {
                            cell->ConsumeIsCharge = true;
                            cell->ChargeKey = std::string(charge->ChannelInfo);
                        }
                    }
            }
            gifts_->Add(std::move(cell));
        }
    }
    // Three-way comparison giving ascending DisplaySort. Indices passed to OnClickGiftBuyBtn refer
    // to this sorted order.
    gifts_->Sort([](const ActivityGiftItemPtr& a, const ActivityGiftItemPtr& b) {
        return a->DisplaySort < b->DisplaySort ? -1 : (a->DisplaySort > b->DisplaySort ? 1 : 0);
    });
    gifts_->Refresh();
    // The counts bought so far.
    for (const auto& entry : list.shops()) {
        const int32_t shopId = entry.first;
        const msg::ShopInfo& info = entry.second;
        const int at =
            gifts_->FindIndex([&](const ActivityGiftItemPtr& c) { return c->ShopID == shopId; });
        // The message may cover shops that have no cell in this window; these are passed over.
        if (at < 0) continue;
        ActivityGiftItem& cell = *(*gifts_)[at];
        const auto bought = info.buylimit().find(cell.GoodID);
        // Goods missing from the map count as not bought yet. If the map says 2 and
        // BuyCountLimited is 2, this call turns the cell to sold out.
        cell.SetBuyLimit(bought == info.buylimit().end() ? 0 : bought->second);
    }
}

// The answer carries totals, not increments: a cell at 1 that receives 2 ends at 2, not 3. Goods
// without a cell here are ignored.
void ActivityModel::OnGiftBuyCB(const msg::RspBuyGoods& bought) {
    for (const auto& entry : bought.buylimit()) {
        const int32_t goodsId = entry.first;
        const int32_t count = entry.second;
        const int at =
            gifts_->FindIndex([&](const ActivityGiftItemPtr& c) { return c->GoodID == goodsId; });
        if (at >= 0) (*gifts_)[at]->SetBuyLimit(count);
    }
}

// A push for a shop without a cell changes nothing.
void ActivityModel::RefreshGiftShopState(const msg::ShopRefresh& refresh) {
    const int at = gifts_->FindIndex(
        [&](const ActivityGiftItemPtr& c) { return c->ShopID == refresh.shopid(); });
    if (at >= 0) (*gifts_)[at]->SetIsOpen(refresh.state() == 1);
}

// The index is a position in the sorted list. An index outside the list, for instance after a
// rebuild made it shorter, is ignored.
void ActivityModel::OnClickGiftBuyBtn(int32_t index) {
    if (index < 0 || index >= gifts_->Count()) return;
    const ActivityGiftItem& cell = *(*gifts_)[index];
    if (cell.ConsumeIsCharge) {
        // The order may come after a return to login: it goes to the registry's model of that
        // time, which pays for its own cell of these goods.
        const int32_t goodId = cell.GoodID;
        // Only the goods id is captured, by value, because the cell reference may be gone when the
        // order arrives.
        Game::PayManager::Instance().GetOrderId([goodId](const msg::OrderId& order) {
            Framework::Core::ViewModelManager::Instance().GetViewModel<ActivityModel>()->PayGift(
                goodId, order);
        });
        return;
    }
    // A false result ends the click before a request is sent.
    if (!CanPayOrTell(cell.ConsumeID, cell.ConsumeCount)) return;
    // The bought count is left alone here; it moves when OnGiftBuyCB brings the server's total.
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("ActivityModel.OnClickGiftBuyBtn"))
        proxy->ReqShopBuy(cell.ShopID, cell.GoodID, 1);
}

// Finds the cell by goods id because the list may have been rebuilt since the click. Without a
// cell or a charge row the order is logged and not paid.
void ActivityModel::PayGift(int32_t goodId, const msg::OrderId& order) const {
    const int at =
        gifts_->FindIndex([&](const ActivityGiftItemPtr& c) { return c->GoodID == goodId; });
    const ActivityGiftItem* cell = at >= 0 ? (*gifts_)[at].get() : nullptr;
    if (!cell || !cell->ChargeConfig) {
        Qk::GLog::LogErrorFormat("ActivityModel: no real-money gift of goods {0} to pay", goodId);
        return;
    }
    const Config::ChargeTemplateConfig& charge = *cell->ChargeConfig;
    Game::PayData data;
    data.Amount = std::to_string(charge.Price);
    data.OrderId = order.orderid();
    if (auto* root = LogicData::LogicDataManager::s_instance) {
        data.UserId = root->mainPlayer().userId;
        data.UserName = root->mainPlayer().nickName;
    }
    // The callback and the order id come from the order message, while price, product and currency
    // come from the charge row.
    data.NotifyUri = order.callback();
    data.ProductName = Config::GameUtility::GetLanguageByKey(charge.Name);
    data.ProductId = std::string(charge.ChannelInfo);
    data.CurrencyCode = Common::PlatformUtility::GetCurrencyCode(charge.Unit);
    Game::PayManager::Instance().Pay(data);
}

// ---- VIP cards ----

std::string ActivityModel::DaysLeftText(int64_t endTime) {
    // Both times are in seconds, so the difference divided by 86400 gives days.
    const auto left = static_cast<int32_t>(endTime - UtilitySet::TimeUtility::GetNowTimeStamp());
    // Integer division drops the started day: 200000 seconds left show as 2 days, and 50000 as 0.
    return Config::GameUtility::GetLanguageByKey(std::string_view("sys_global_time_4"),
                                                 left / 86400);
}

// Applies the server's state to one cell. It reads mAllActsModel directly because Acts() may
// assign it and this method is const. Without an active entry for the card the cell keeps the
// values it has.
void ActivityModel::SetCardServerInfo(ActivityVipCardItem& cell) const {
    if (!cell.VipCardConfig || !mAllActsModel) return;
    const auto& infos = mAllActsModel->AllVipCardInfos();
    const auto info = infos.find(cell.VipCardConfig->ID);
    if (info == infos.end() || !info->second || !info->second->Active) return;
    cell.SetIsBought(true);
    cell.SetLeftTimeStr(DaysLeftText(info->second->EndTime));
}

// Joins three sources: the activity list gives ids, the activity row gives the texts and a content
// parameter, and that parameter is the key of the VIP card row.
void ActivityModel::SetVipCardItems() {
    vipCards_->Clear();
    const auto* cards = TableOf<Config::ActivityVipCardManager>();
    for (const ActModelPtr& act : *Acts().AllActsList()) {
        const Config::ActivityConfig* row = ActivityRow(act->ActId());
        // ActivityContentPara is a VIP card key only for this kind of content, so the check has to
        // precede the lookup.
        if (!row || row->ActivityContentID != Config::ActivityConfig::kVipCardContent) continue;
        const Config::VipCardConfig* card =
            cards ? cards->dataIdMap().Find(row->ActivityContentPara) : nullptr;
        // Skipping the activity here means that every cell in the list has a card row.
        if (!card) {
            Qk::GLog::LogErrorFormat(
                "ActivityModel: VIP card activity {0} names no VIP card row {1}", row->ID,
                row->ActivityContentPara);
            continue;
        }
        auto cell = std::make_shared<ActivityVipCardItem>();
        cell->ActivityConfig = row;
        cell->SetIsBought(false);
        cell->CardName = Config::GameUtility::GetLanguageByKey(row->Name);
        cell->CardDesc = Config::GameUtility::GetLanguageByKey(row->Desc);
        cell->ArtResource = std::string(row->ArtResource);
        cell->VipCardConfig = card;
        // Starts with the card's full duration in the same text that DaysLeftText uses. A card
        // with Duration 30 shows 30 until bought; once active with 200000 seconds left it shows 2.
        cell->SetLeftTimeStr(Config::GameUtility::GetLanguageByKey(
            std::string_view("sys_global_time_4"), card->Duration));
        auto daily = std::make_shared<Lobby::ItemModel>();
        daily->SetItemData(card->DailyRewardItem_1_Id, card->DailyRewardItem_1_Count);
        cell->DailyRewardItems()->Add(std::move(daily));
        for (const auto& reward : card->PurchaseRewards()) {
            auto item = std::make_shared<Lobby::ItemModel>();
            item->SetItemData(reward.id, reward.count);
            cell->BuyRewardItems()->Add(std::move(item));
        }
        using P = Config::PublicGlobalParaManager;
        // The price comes from global parameters chosen by activity ID, not from the card row. A
        // further VIP card activity needs its own branch, or its price item and count stay 0.
        if (row->ID == kVipCard1) {
            cell->ConsumeID = Parameter(P::kVipCard1PriceItem);
            cell->ConsumeCount = Parameter(P::kVipCard1PriceCount);
        } else if (row->ID == kVipCard2) {
            cell->ConsumeID = Parameter(P::kVipCard2PriceItem);
            cell->ConsumeCount = Parameter(P::kVipCard2PriceCount);
        }
        // Has to follow the setting of VipCardConfig, by which it finds the server entry, and of
        // the duration text, which it overwrites.
        SetCardServerInfo(*cell);
        vipCards_->Add(std::move(cell));
    }
    vipCards_->Refresh();
}

// Updates the existing cells in place, so indices used by the page remain valid.
void ActivityModel::RefreshVipInfoFromSer(const Framework::Core::EventArg&) {
    for (const ActivityVipCardItemPtr& cell : *vipCards_) SetCardServerInfo(*cell);
}

// Sends the card row's key rather than the activity's ID. ActivityConfig can be dereferenced
// because SetVipCardItems sets it on each cell it adds.
void ActivityModel::OnClickVipCardBuyBtn(int32_t index) {
    if (index < 0 || index >= vipCards_->Count()) return;
    const ActivityVipCardItem& cell = *(*vipCards_)[index];
    if (!CanPayOrTell(cell.ConsumeID, cell.ConsumeCount)) return;
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("ActivityModel.OnClickVipCardBuyBtn"))
        proxy->ReqTempBuyVIPCard(cell.ActivityConfig->ActivityContentPara);
}

// ---- collection ----

void ActivityModel::SetCollectionIsOpen() {
    // Flag and config are reset together and set together, so a true flag implies a non-null
    // _activityConfig. The first open collection activity in the list wins.
    SetBool(isOpenCollection_, false, "IsOpenCollection");
    _activityConfig = nullptr;
    for (const ActModelPtr& act : *Acts().AllActsList()) {
        const Config::ActivityConfig* row = ActivityRow(act->ActId());
        if (row && row->ActivityContentID == Config::ActivityConfig::kCollectionContent &&
            act->ActState() == 1) {
            _activityConfig = row;
            SetBool(isOpenCollection_, true, "IsOpenCollection");
            return;
        }
    }
}

// The 0 asks SetCollectionView for a full rebuild.
void ActivityModel::InitCollectionPage() {
    if (isOpenCollection_) SetCollectionView(0);
}

// A task id rereads that one cell, and 0 clears and rebuilds the list. Both ways then derive the
// title, award, button state and progress from the current task.
void ActivityModel::SetCollectionView(int32_t refreshTaskId) {
    if (refreshTaskId != 0) {
        RefreshTaskItems(refreshTaskId);
    } else {
        ClearCollectionData();
        InitItems();
    }
    SetText(txtName_,
            _activityConfig ? Config::GameUtility::GetLanguageByKey(_activityConfig->Name) : "",
            "TxtCollectionActivityName");
    // ChooseCurrent leaves no current task when each one is received or the list is empty. The
    // last task is then shown: with three received tasks the index becomes 2. An empty list
    // returns early, as there is nothing to show.
    if (!curCollectionItem) {
        SetBool(allDone_, true, "CollectionAllTaskDone");
        if (collection_->Count() == 0) return;
        curCollectionItem = (*collection_)[collection_->Count() - 1];
        scllIndex_ = collection_->Count() - 1;
        PropChanged("ScllIndex");
    }
    const Config::TaskItemConfig* row = curCollectionItem->TaskConfig();
    if (row && row->Reward_1_ItemID != 0) {
        // Announcing ItemModel also refreshes the icon, name, count and quality properties, which
        // are marked as related to it.
        itemModel_ = std::make_shared<Lobby::ItemModel>();
        itemModel_->SetItemData(row->Reward_1_ItemID, row->Reward_1_ItemCount);
        PropChanged("ItemModel");
    }
    SetText(txtDesc_, row ? row->Desc2 : "", "TxtCollectionTaskDesc");
    SetBool(canReceive_, curCollectionItem->CanReceive(), "CanReceiveCollectionTaskAward");
    const int32_t cur = curCollectionItem->CurVal();
    const int32_t max = curCollectionItem->MaxVal();
    // A task at 3 of 4 shows "3/4" and a slider of 0.75. The casts matter, since integer division
    // would give 0 until the task is complete.
    SetText(txtProgress_, std::to_string(cur) + "/" + std::to_string(max),
            "TxtCollectionSliderProgress");
    // A task without a target shows no progress (rather than a division by zero).
    sliderProgress_ = max != 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0.0f;
    PropChanged("SliderCollectionProgress");
}

// Announces each reset value, so the page empties at once. The award and the task description are
// not touched and keep their last values until SetCollectionView sets them.
void ActivityModel::ClearCollectionData() {
    collection_->Clear();
    curCollectionItem = nullptr;
    SetText(txtName_, "", "TxtCollectionActivityName");
    SetText(txtProgress_, "", "TxtCollectionSliderProgress");
    SetBool(canReceive_, false, "CanReceiveCollectionTaskAward");
    sliderProgress_ = 0.0f;
    PropChanged("SliderCollectionProgress");
    // This is the only place that takes the flag back, so after all tasks were received it stays
    // set until the next full rebuild.
    SetBool(allDone_, false, "CollectionAllTaskDone");
    scllIndex_ = 0;
    PropChanged("ScllIndex");
}

// Copies the player's state of the task into the cell. If the player has no data for it, the cell
// keeps what it had.
void ActivityModel::ReadTask(ActivityCollectionItem& cell) const {
    const Config::TaskItemConfig* row = cell.TaskConfig();
    auto* root = Root();
    if (row && root) {
        // The lookup throws for a task the player does not have. The lambda turns that into handle
        // 0, which fails the condition and skips the copy.
        if (const uint64_t handle = [&]() -> uint64_t {
                try {
                    return root->taskItemManager().GetTaskItemById(row->ID).handle;
                } catch (const std::out_of_range&) {
                    return 0;
                }
            }()) {
            const LogicData::TaskItemData* data = root->taskItemManager().TryGet(handle);
            if (data) {
                // Judged by the player's own maximum, not by the cell's MaxVal: 5 of 5 is done, 4
                // of 5 is not.
                cell.SetIsDone(data->progress >= data->maxProgress);
                // The prize flag goes into two places: IsReceived drives CanReceive and
                // ChooseCurrent here, and IsPrize belongs to the base task cell.
                cell.SetIsReceived(data->isPrize);
                cell.SetIsPrize(data->isPrize);
                cell.SetCurVal(data->progress);
                cell.handle = handle;
            }
        }
    }
    // Progress can run past the goal: 7 against a goal of 5 becomes 5, so the slider ends at 1.
    // MaxVal therefore has to be set before this method is called.
    if (cell.CurVal() > cell.MaxVal()) cell.SetCurVal(cell.MaxVal());
}

// Picks the first task not yet received in list order, so the list has to be sorted beforehand. A
// null result tells SetCollectionView that none is left.
void ActivityModel::ChooseCurrent() {
    curCollectionItem = nullptr;
    for (int i = 0; i < collection_->Count(); ++i) {
        if ((*collection_)[i]->IsReceived()) continue;
        curCollectionItem = (*collection_)[i];
        scllIndex_ = i;
        PropChanged("ScllIndex");
        return;
    }
}

// Appends to the list, so it relies on SetCollectionView having cleared it first. Without the plan
// table or an open activity the list stays empty.
void ActivityModel::InitItems() {
    const auto* plans = TableOf<Config::CollectionManager>();
    const auto* tasks = TableOf<Config::TaskItemTemplateManager>();
    if (!plans || !_activityConfig) return;
    int n = 0;
    for (const Config::CollectionConfig* step :
         plans->GetPlanSteps(_activityConfig->ActivityContentPara)) {
        // Counts the plan's steps, so the labels "1", "2", "3" and the first mark follow plan
        // order, not the task ID order applied afterwards.
        ++n;
        auto cell = std::make_shared<ActivityCollectionItem>();
        const Config::TaskItemConfig* row = tasks ? tasks->dataIdMap().Find(step->TaskID) : nullptr;
        // A step whose task row is not found still gets a cell, with a maximum of 0. It counts as
        // ID 0 in the sort.
        cell->SetTaskConfig(row);
        cell->SetMaxVal(row ? row->GoalPara : 0);
        cell->SetItemName(std::to_string(n));
        cell->SetIsFirst(n == 1);
        ReadTask(*cell);
        collection_->Add(std::move(cell));
    }
    const auto byTaskId = [](const ActivityCollectionItemPtr& a,
                             const ActivityCollectionItemPtr& b) {
        const int32_t x = a->TaskConfig() ? a->TaskConfig()->ID : 0;
        const int32_t y = b->TaskConfig() ? b->TaskConfig()->ID : 0;
        return x < y ? -1 : (x > y ? 1 : 0);
    };
    // Sorting has to precede ChooseCurrent, which stores an index into the sorted list.
    collection_->Sort(byTaskId);
    ChooseCurrent();
    PropChanged("CollectionTaskItems");
}

// Rereading may mark the task as received, and then the choice moves on: if the first of three
// tasks was current, the index goes from 0 to 1. An id outside the list rereads no cell, but the
// order and the choice are still worked out again.
void ActivityModel::RefreshTaskItems(int32_t id) {
    const int at = collection_->FindIndex([&](const ActivityCollectionItemPtr& c) {
        return c->TaskConfig() && c->TaskConfig()->ID == id;
    });
    if (at >= 0) ReadTask(*(*collection_)[at]);
    collection_->Sort([](const ActivityCollectionItemPtr& a, const ActivityCollectionItemPtr& b) {
        const int32_t x = a->TaskConfig() ? a->TaskConfig()->ID : 0;
        const int32_t y = b->TaskConfig() ? b->TaskConfig()->ID : 0;
        return x < y ? -1 : (x > y ? 1 : 0);
    });
    ChooseCurrent();
    collection_->Refresh();
}

// Completed initialisation rebuilds the whole collection, while a state refresh touches only the
// tasks it names. Other event types are ignored.
void ActivityModel::OnRun(GameEvents::TaskItemEvent parameter) {
    if (parameter.type == EventType::INIT_COMPLETE) {
        InitCollectionPage();
        return;
    }
    if (parameter.type != EventType::REFRESH_STATE) return;
    auto* root = Root();
    if (!root) return;
    // One event can carry several handles, and each collection task among them updates the view in
    // turn.
    for (int32_t i = 0; i < parameter.currentLength; ++i) {
        const LogicData::TaskItemData* data =
            root->taskItemManager().TryGet(parameter.GetHandle(i));
        if (!data || !data->currentConfig || data->currentConfig->Class1 != kCollectionTask)
            continue;
        // While the activity is closed the change is dropped; nothing is lost, since a later
        // rebuild reads the task data afresh.
        if (isOpenCollection_) SetCollectionView(data->currentConfig->ID);
    }
}

// ---- properties ----

void ActivityModel::SetBool(bool& field, bool v, const char* name) {
    // Announces even an unchanged value. The name has to equal the one registered below.
    field = v;
    PropChanged(name);
}
void ActivityModel::SetText(std::string& field, std::string v, const char* name) {
    field = std::move(v);
    PropChanged(name);
}

CLIENT_CLASS(ActivityModel, "Lobby.ActivityModel", Framework::Core::ViewModel) {
    using M = ActivityModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    const DataBindingAttribute b{};
    // Ties the award properties to ItemModel, so announcing that one name is enough to refresh
    // them.
    const DataBindingRelatedAttribute award{"ItemModel"};
    // Made when the registry starts, so it hears task events from the start.
    c.Mark(Framework::Core::ViewModelInitializeAttribute{});
    // Wraps a getter that returns a reference in a lambda that returns a copy, so the binding
    // never holds a reference into the model.
    const auto text = [](const std::string& (M::*get)() const) {
        return [get](const M& m) { return (m.*get)(); };
    };
    // Guards the award properties while there is no award yet: they then give the default of their
    // type, such as an empty string. The type is taken from an unevaluated call, so no ItemModel
    // is created for it.
    const auto ofAward = [](auto read) {
        return [read](const M& m) {
            using R = decltype(read(Lobby::ItemModel()));
            return m.ItemModel() ? R(read(*m.ItemModel())) : R();
        };
    };
    c.Property("IsShowGiftPage", &M::IsShowGiftPage).Mark(b);
    c.Property("IsShowVipCardPage", &M::IsShowVipCardPage).Mark(b);
    c.Property("IsShowCollectionPage", &M::IsShowCollectionPage).Mark(b);
    c.Property("ActivityGiftItems", [](const M& m) { return m.ActivityGiftItems(); }).Mark(b);
    c.Property("VipCardItems", [](const M& m) { return m.VipCardItems(); }).Mark(b);
    c.Property("CollectionTaskItems", [](const M& m) { return m.CollectionTaskItems(); }).Mark(b);
    c.Property("ItemModel", [](const M& m) { return m.ItemModel(); }).Mark(b);
    c.Property("TxtCollectionActivityName", text(&M::TxtCollectionActivityName)).Mark(b);
    c.Property("TxtCollectionTaskDesc", text(&M::TxtCollectionTaskDesc)).Mark(b);
    c.Property("TxtCollectionSliderProgress", text(&M::TxtCollectionSliderProgress)).Mark(b);
    c.Property("SliderCollectionProgress", &M::SliderCollectionProgress).Mark(b);
    c.Property("CanReceiveCollectionTaskAward", &M::CanReceiveCollectionTaskAward).Mark(b);
    c.Property("CollectionAllTaskDone", &M::CollectionAllTaskDone).Mark(b);
    c.Property("IsOpenCollection", &M::IsOpenCollection).Mark(b);
    c.Property("ScllIndex", &M::ScllIndex).Mark(b);
    c.Property("ImgCollectionIcon",
               ofAward([](const Lobby::ItemModel& i) { return i.IconImage(); }))
        .Mark(award);
    c.Property("TxtCollectionAwardName",
               ofAward([](const Lobby::ItemModel& i) { return i.ItemName(); }))
        .Mark(award);
    // Converted to text inside the guard, so a missing award shows an empty string and not "0".
    c.Property("TxtCollectionAwardCount",
               ofAward([](const Lobby::ItemModel& i) { return std::to_string(i.ItemNum()); }))
        .Mark(award);
    c.Property("ImgCollectionItemQuality",
               ofAward([](const Lobby::ItemModel& i) { return i.QualityImage(); }))
        .Mark(award);
    c.Property("ImgCollectionItemBaseImage",
               ofAward([](const Lobby::ItemModel& i) { return i.BaseImage(); }))
        .Mark(award);
    c.Property("GoCollectionItemQualityEffect",
               ofAward([](const Lobby::ItemModel& i) { return i.QualityEffect(); }))
        .Mark(award);
}

}  // namespace Lobby
