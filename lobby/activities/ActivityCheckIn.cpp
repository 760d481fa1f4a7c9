/*
 * Keeps the server's check-in state in one manager and draws it through a view model into the
 * popup's day cells. An answer from the server reaches SetCheckInData, which stores it and may
 * call Open; Open refreshes a model that already exists and then shows the plan's popup. When the
 * popup's view starts, it hands its cells to the model and has it build one reward per day of the
 * plan. A check-in goes out through DoCheckIn, and its answer closes the popup before the reward
 * window opens. The model and the cells read the manager's fields directly, so these must be up to
 * date before a refresh.
 */
#include "lobby/activities/ActivityCheckIn.h"

#include "containers/GLog.h"
#include "data/player/GameEvents.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "lobby/core/RoleRequests.h"
#include "lobby/dialogs/RewardPopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Text.h"
#include "shell/FunctionUIManager.h"
#include "shell/ui/links/UILink.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

namespace {

using Framework::Core::ViewModelManager;

constexpr int32_t kPlan1 = 201, kPlan2 = 202, kPlanDefault = 203;
// The view asks the popup's link for cells 0 to 6.
constexpr int kDayCells = 7;
// The Type1 value of an item row that stands for a card; Type2 of such a row is then the card's
// id.
constexpr int32_t kCardType = 1;

// Classes are registered with the namespace in front, so 201 gives "Lobby.ActivityCheckInUI_1".
// The function gate is asked with the short name instead.
std::string FullName(std::string_view popup) {
    return "Lobby." + std::string(popup);
}

// A static inside the function is built at first use, so setting the writer does not depend on the
// order in which other statics start. It is empty until SetCardSlotWriter fills it.
CreatActivityCheckInItem::CardSlotWriter& cardSlotWriter() {
    static CreatActivityCheckInItem::CardSlotWriter writer;
    return writer;
}

// Looks the model up by its registered name. The result is null when there is none or it has
// another type, so the caller has to test it.
std::shared_ptr<ActivityCheckInModel> ExistingModel() {
    return std::dynamic_pointer_cast<ActivityCheckInModel>(
        ViewModelManager::Instance().Find("Lobby.ActivityCheckInModel"));
}

}  // namespace

// ---- windows ------------------------------------------------------------------------------------

void ICheckInWindows::Open(int32_t planId) {
    // A plan without a layout, a locked function or an absent popup manager each end the call
    // quietly. The manager has already set CurShowPlanID by then, so that field alone does not
    // prove that a popup is on screen; Close asks IsShow for this reason.
    const std::string_view popup = ActivityCheckInOpenManager::PopupOf(planId);
    if (popup.empty()) return;
    if (!Framework::Core::FunctionUIManager::Instance().FunctionUnlock(popup)) return;
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance()) popups->Show(FullName(popup));
}
bool ICheckInWindows::IsShow(int32_t planId) const {
    const std::string_view popup = ActivityCheckInOpenManager::PopupOf(planId);
    UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
    if (popup.empty() || !popups) return false;
    return popups->IsShow(Framework::Core::ClassRegistry::Global().Find(FullName(popup)));
}
void ICheckInWindows::Close(int32_t planId) {
    const std::string_view popup = ActivityCheckInOpenManager::PopupOf(planId);
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance(); popups && !popup.empty())
        popups->CloseType(FullName(popup));
}
void ICheckInWindows::SetActive(int32_t planId, bool isShow) {
    const std::string_view popup = ActivityCheckInOpenManager::PopupOf(planId);
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance(); popups && !popup.empty())
        popups->SetActive(Framework::Core::ClassRegistry::Global().Find(FullName(popup)), isShow);
}

// ---- manager ------------------------------------------------------------------------------------

std::string_view ActivityCheckInOpenManager::PopupOf(int32_t planId) {
    // A new layout needs a case here and a class registered under the same name below. The empty
    // result is what the manager and the windows test to recognise a plan without a popup,
    // including -1 for no plan.
    switch (planId) {
        case kPlan1:
            return "ActivityCheckInUI_1";
        case kPlan2:
            return "ActivityCheckInUI_2";
        case kPlanDefault:
            return "ActivityCheckInUI_default";
        default:
            return {};
    }
}

// The fallback is shared and lives until the program ends, so the returned reference stays good. A
// reference to an installed object lasts only as long as something still owns that object.
ICheckInWindows& ActivityCheckInOpenManager::windows() {
    static ICheckInWindows fallback;
    return windows_ ? *windows_ : fallback;
}

const ICheckInActivities& ActivityCheckInOpenManager::activities() {
    static const ICheckInActivities fallback;
    return activities_ ? *activities_ : fallback;
}

void ActivityCheckInOpenManager::Open() {
    mIsSendReq = false;
    // -1 means that no plan has been reported yet. The data is requested and the flag records that
    // someone is waiting for the popup; SetCheckInData sees the flag and calls Open again, which
    // clears it at the top.
    if (CurrCheckInPlanID == -1) {
        RoleRequests::get().ReqActivityCheckInData();
        mIsSendReq = true;
        return;
    }
    // The plan may have changed since the last opening. With 201 shown and 202 now current, 201
    // has to be closed while CurShowPlanID still names it, because Close works from that field.
    if (CurShowPlanID != -1) Close();
    CurShowPlanID = CurrCheckInPlanID;
    // A popup shown again keeps its controller: its days follow the latest state.
    if (auto model = ExistingModel()) model->RefreshData();
    // Other plans open nothing; the plan stays current until Close.
    if (!PopupOf(CurShowPlanID).empty()) windows().Open(CurShowPlanID);
}

// Calling this with nothing shown is harmless: -1 has no popup name, so the windows are not
// touched. The field is reset even when the popup was already gone.
void ActivityCheckInOpenManager::Close() {
    if (!PopupOf(CurShowPlanID).empty() && windows().IsShow(CurShowPlanID))
        windows().Close(CurShowPlanID);
    CurShowPlanID = -1;
}

// Hides or shows the popup without giving up the plan: CurShowPlanID stays as it is, so a later
// Close still finds it.
void ActivityCheckInOpenManager::SetActive(bool isShow) {
    if (!PopupOf(CurShowPlanID).empty()) windows().SetActive(CurShowPlanID, isShow);
}

void ActivityCheckInOpenManager::SetCheckInData(const msg::RspCheckInData& data) {
    // The three fields are stored before Open, which reads the plan and refreshes the model from
    // them.
    CurrCheckInPlanID = data.planid();
    CurrCheckInCount = data.curcount();
    CurrCheckInIsComplete = data.complete();
    // Day 4 still open brings up the popup unasked. Day 4 already done is just stored, unless an
    // earlier Open is waiting for this answer.
    if (!CurrCheckInIsComplete || mIsSendReq) Open();
}

void ActivityCheckInOpenManager::DoCheckIn() {
    // Sends the plan and day number last stored; before any server data both are -1.
    RoleRequests::get().ReqActivityDoCheckIn(CurrCheckInPlanID, CurrCheckInCount);
}

void ActivityCheckInOpenManager::OnDoCheckInCallBack(const msg::RspDoCheckIn& result) {
    // The answer updates the stored state itself, so a popup opened later shows today as collected
    // without a new data request. The check-in popup is closed first and the reward window opened
    // after it.
    CurrCheckInIsComplete = true;
    CurrCheckInCount = result.targetcount();
    Close();
    GetItemsOpenManager::Instance().Open(
        std::vector<msg::Item>(result.items().begin(), result.items().end()));
}

std::vector<Config::ItemCount> ActivityCheckInOpenManager::GetCurPlanIDRewardItems() const {
    const auto* table = Config::ActivityCheckInManager::instance();
    // The list is in day order as far as the model is concerned: its first entry is treated as day
    // 1. Without the table it is empty and no rewards are built.
    return table ? table->GetPlanDays(CurrCheckInPlanID) : std::vector<Config::ItemCount>{};
}

// ---- day reward ---------------------------------------------------------------------------------

void ActivityCheckInRewardItem::SetInfo(int32_t itemId, int32_t count) {
    const auto* items = Config::ItemTemplateManager::instance();
    const Config::ItemConfig* row = items ? items->dataIdMap().Find(itemId) : nullptr;
    // An unknown item leaves the reward as constructed, with IsCard and IsItem both false. The
    // cell then hides both its card part and its item part.
    if (!row) return;
    // IsCard and IsItem are set as a pair because the cell switches one part on and the other off
    // from them. For a card, ItemID is left alone and the card's id comes from the row.
    if (row->Type1 == kCardType) {
        IsItem = false;
        PropChanged("IsItem");
        IsCard = true;
        PropChanged("IsCard");
        CardID = row->Type2;
        PropChanged("CardID");
    } else {
        IsItem = true;
        PropChanged("IsItem");
        IsCard = false;
        PropChanged("IsCard");
        ItemID = itemId;
        PropChanged("ItemID");
        SetItemInfo();
    }
    ItemNum = count;
    PropChanged("ItemNum");
}

void ActivityCheckInRewardItem::SetItemInfo() {
    // ItemInfo works out the pictures for the item, and they are copied into this reward so that
    // the cell can read them without knowing the item model.
    ItemInfo->SetItemData(ItemID, ItemNum);
    ItemBaseImage = ItemInfo->BaseImage();
    PropChanged("ItemBaseImage");
    ItemQualityImage = ItemInfo->QualityImage();
    PropChanged("ItemQualityImage");
    ItemIconImage = ItemInfo->IconImage();
    PropChanged("ItemIconImage");
}

void ActivityCheckInRewardItem::SetIsSelect(bool v) {
    IsSelect = v;
    PropChanged("IsSelect");
}
void ActivityCheckInRewardItem::SetIsGet(bool v) {
    IsGet = v;
    PropChanged("IsGet");
}

// ---- model --------------------------------------------------------------------------------------

void ActivityCheckInModel::GetRewardItems() {
    const ActivityCheckInOpenManager& manager = ActivityCheckInOpenManager::Instance();
    RewardItems.Clear();
    const int32_t c = manager.CurrCheckInCount;
    const bool done = manager.CurrCheckInIsComplete;
    // Days count from 1. With day 3 current and still open, days 1 and 2 are marked as collected
    // and day 3 is highlighted; once day 3 is done, days 1 to 3 are collected and none is
    // highlighted. With the initial count of -1, neither mark is set on any day.
    int32_t i = 1;
    for (const Config::ItemCount& day : manager.GetCurPlanIDRewardItems()) {
        auto reward = std::make_shared<ActivityCheckInRewardItem>();
        reward->SetInfo(day.id, day.count);
        reward->SetIsGet(i < c || (i == c && done));
        reward->SetIsSelect(i == c && !done);
        RewardItems.Add(std::move(reward));
        ++i;
    }
    RewardItems.Refresh();
}

void ActivityCheckInModel::RefreshData() {
    ActivityCheckInOpenManager& manager = ActivityCheckInOpenManager::Instance();
    isShowGetRewardBtn_ = !manager.CurrCheckInIsComplete;
    PropChanged("IsShowGetRewardBtn");
    // Before a view has handed over its cells there is nothing to fill, but the button's
    // visibility has already been updated above.
    if (!CreatRewardItemList) return;
    GetRewardItems();
    // Cell 0 takes day 1, cell 1 takes day 2 and so on. A plan with ten days fills seven cells,
    // and days 8 to 10 stay in RewardItems without being drawn. A missing cell is skipped without
    // shifting the days after it.
    const auto& cells = *CreatRewardItemList;
    for (size_t p = 0; p < cells.size(); ++p) {
        if (static_cast<int>(p) >= RewardItems.Count()) return;
        if (CreatActivityCheckInItem* cell = cells[p].get())
            cell->SetRewardInfo(RewardItems[static_cast<int>(p)]);
    }
    if (auto name = manager.activities().OpenActivityName(manager.CurrCheckInPlanID)) {
        activityName_ = std::move(*name);
        PropChanged("ActivityName");
    }
}

// ---- day cell -----------------------------------------------------------------------------------

void CreatActivityCheckInItem::SetCardSlotWriter(CardSlotWriter writer) {
    cardSlotWriter() = std::move(writer);
}

void CreatActivityCheckInItem::FindParts() {
    // The cell may be given a reward before its Start has run, so both paths come here and the
    // first one does the work. The flag also keeps the click handler from being added twice.
    if (found_) return;
    found_ = true;
    Platform::Transform& t = *transform();
    // A part set beforehand is kept, and a path that does not exist leaves the field empty. The
    // code that draws the cell tests each part for that.
    const auto object = [&](Platform::Ref<Platform::GameObject>& field, std::string_view path) {
        if (!field)
            if (Platform::Transform* child = t.Find(path)) field = child->gameObject();
    };
    const auto image = [&](Platform::Ref<Framework::UI::ImageReplace>& field,
                           std::string_view path) {
        if (!field)
            if (Platform::Transform* child = t.Find(path))
                field = child->gameObject()->GetComponent<Framework::UI::ImageReplace>();
    };
    object(HightLightActive, "obj_highlight");
    object(CardActive, "Card");
    object(ItemActive, "Item");
    object(IsGetActive, "obj_get");
    object(CreatUICard, "Card/Cardroot");
    image(ItemBg, "Item/mod_item/img_bg");
    image(ItemQuality, "Item/mod_item/img_quality");
    image(ItemIcon, "Item/mod_item/Canvas/icon");
    if (!ItemCount)
        if (Platform::Transform* child = t.Find("Item/mod_item/Canvas/obj_count/txt_count"))
            ItemCount = child->gameObject()->GetComponent<Platform::Text>();
    if (Platform::Transform* item = t.Find("Item/mod_item"))
        if (auto* button = item->gameObject()->GetComponent<Platform::Button>()) {
            // Clearing removes whatever handlers the button already had. The new one captures this
            // cell, so its token is kept for OnDestroy to remove it.
            button->onClick.Clear();
            _btnClick = button;
            clickToken_ = button->onClick.Add([this] { OnPreviewAward_Click(); });
        }
}

void CreatActivityCheckInItem::SetRewardInfo(const std::shared_ptr<ActivityCheckInRewardItem>& r) {
    // A null reward leaves the cell showing what it had.
    if (!r) return;
    FindParts();
    const auto show = [](const Platform::Ref<Platform::GameObject>& part, bool on) {
        if (Platform::GameObject* go = part.get()) go->SetActive(on);
    };
    show(HightLightActive, r->IsSelect);
    show(CardActive, r->IsCard);
    show(ItemActive, r->IsItem);
    show(IsGetActive, r->IsGet);
    // A reward that is neither card nor item gets no content, just the highlight and collected
    // marks set above.
    if (r->IsCard) {
        if (cardSlotWriter())
            cardSlotWriter()(CreatUICard.get(), r->CardID);
        else
            Qk::GLog::LogWarningFormat("check-in: no card view for card {0}", r->CardID);
    } else if (r->IsItem) {
        if (auto* bg = ItemBg.get()) bg->SetSpriteName(r->ItemBaseImage);
        if (auto* quality = ItemQuality.get()) quality->SetSpriteName(r->ItemQualityImage);
        // The icon is chosen by a number, while the background and quality pictures are chosen by
        // name.
        if (auto* icon = ItemIcon.get()) icon->SetSpriteKey(r->ItemIconImage);
        if (auto* count = ItemCount.get()) count->SetText(std::to_string(r->ItemNum));
    }
    // Kept for the click handler, which takes the item's id and count from it.
    _rewardItem = r;
}

void CreatActivityCheckInItem::OnPreviewAward_Click() {
    if (!_rewardItem) return;
    auto& events = Framework::Core::EventManager::Instance();
    // A second click while the preview is open must not bind again, so the flag guards it. Binding
    // comes before the preview is shown, so its close event cannot be missed.
    if (!listening_)
        events.Binding(
            GameEvent::kEventPreviewItemUIClose,
            Framework::Core::EventCallback(this, &CreatActivityCheckInItem::OnPreviewClosed));
    listening_ = true;
    CommonItemManager::Instance().ShowCommonItemInfo(_rewardItem->ItemID, _rewardItem->ItemNum,
                                                     true);
    // The popup is hidden while the preview is up; OnPreviewClosed brings it back.
    ActivityCheckInOpenManager::Instance().SetActive(false);
}

void CreatActivityCheckInItem::OnPreviewClosed(const Framework::Core::EventArg&) {
    // The binding lasts for a single preview. Other cells never bound themselves, so the cell that
    // was clicked is the one that answers the close event.
    if (listening_)
        Framework::Core::EventManager::Instance().Unbinding(
            GameEvent::kEventPreviewItemUIClose,
            Framework::Core::EventCallback(this, &CreatActivityCheckInItem::OnPreviewClosed));
    listening_ = false;
    ActivityCheckInOpenManager::Instance().SetActive(true);
}

void CreatActivityCheckInItem::OnDestroy() {
    // A cell destroyed during a preview would otherwise leave a callback to a dead object in the
    // event manager. The click handler is removed for the same reason, if the button still exists.
    if (listening_)
        Framework::Core::EventManager::Instance().Unbinding(
            GameEvent::kEventPreviewItemUIClose,
            Framework::Core::EventCallback(this, &CreatActivityCheckInItem::OnPreviewClosed));
    listening_ = false;
    if (Platform::Button* button = _btnClick.get()) button->onClick.Remove(clickToken_);
}

// ---- view ---------------------------------------------------------------------------------------

Framework::Core::TaskPtr ActivityCheckInView::OnInitialize() {
    rActivityCheckInModel = ViewModelManager::Instance().GetViewModel<ActivityCheckInModel>();
    ActivityCheckInModel& m = *rActivityCheckInModel;
    // Starts a fresh list, so cells from an earlier popup are dropped. The list exists from here
    // on even if the popup has no link, which lets RefreshData go past its early return.
    m.CreatRewardItemList.emplace();
    if (Platform::GameObject* ui = UIObj.get())
        if (auto* link = ui->GetComponent<Framework::UI::UILink>())
            for (int i = 0; i < kDayCells; ++i)
                m.CreatRewardItemList->push_back(
                    link->Get<CreatActivityCheckInItem>(static_cast<uint8_t>(i), true));
    // Has to follow the collection of the cells. On a first opening the manager finds no model to
    // refresh, so this call is what fills the days.
    m.RefreshData();
    return Framework::Core::Task::Completed();
}

void ActivityCheckInView::OnBtnClose_Clicked(const EventArg&) {
    ActivityCheckInOpenManager& manager = ActivityCheckInOpenManager::Instance();
    // Read before Close, because Close sets the field to -1 and the two cases could no longer be
    // told apart.
    const bool managed = manager.CurShowPlanID != -1;
    manager.Close();
    if (managed) return;
    Platform::GameObject* ui = UIObj.get();
    UI::PopupUIManager* popups = UI::PopupUIManager::Instance();
    // Closes this very window through its own component, since the manager has no plan to find it
    // by.
    if (ui && popups)
        if (auto* window = ui->GetComponent<UI::SimpleModeUI>()) popups->CloseInstance(window);
}

// ---- registrations
// --------------------------------------------------------------------------------

CLIENT_CLASS(ActivityCheckInRewardItem, "Lobby.ActivityCheckInRewardItem",
             Framework::Core::ViewModel) {
    using M = ActivityCheckInRewardItem;
    using Framework::Core::DataBindingAttribute;
    // These properties have no setters; the reward changes its fields itself and announces them
    // under the same names. The picture names and the icon number are not registered, as the cell
    // reads them straight from the object.
    c.Property("ItemID", [](const M& m) { return m.ItemID; }).Mark(DataBindingAttribute{});
    c.Property("IsCard", [](const M& m) { return m.IsCard; }).Mark(DataBindingAttribute{});
    c.Property("CardID", [](const M& m) { return m.CardID; }).Mark(DataBindingAttribute{});
    c.Property("IsItem", [](const M& m) { return m.IsItem; }).Mark(DataBindingAttribute{});
    c.Property("IsSelect", [](const M& m) { return m.IsSelect; }).Mark(DataBindingAttribute{});
    c.Property("IsGet", [](const M& m) { return m.IsGet; }).Mark(DataBindingAttribute{});
    c.Property("ItemNum", [](const M& m) { return m.ItemNum; }).Mark(DataBindingAttribute{});
}

CLIENT_CLASS(ActivityCheckInModel, "Lobby.ActivityCheckInModel", Framework::Core::ViewModel) {
    using M = ActivityCheckInModel;
    using Framework::Core::DataBindingAttribute;
    // The name registered here is the one RefreshData passes to PropChanged, so the two strings
    // must change together.
    c.Property("ActivityName", [](const M& m) {
         return m.ActivityName();
     }).Mark(DataBindingAttribute{});
    c.Property("IsShowGetRewardBtn", &M::IsShowGetRewardBtn).Mark(DataBindingAttribute{});
}

CLIENT_CLASS(CreatActivityCheckInItem, "Lobby.CreatActivityCheckInItem", void) {
    c.Mark(UI::ComponentClass::Of<CreatActivityCheckInItem>());
}

CLIENT_CLASS(ActivityCheckInView, "Lobby.ActivityCheckInView", Framework::Core::ViewController) {
    using V = ActivityCheckInView;
    // The handlers are registered by name, so renaming one here also affects whatever refers to it
    // by that string.
    c.Method("OnGetRewardBtn_Clicked", &V::OnGetRewardBtn_Clicked);
    c.Method("OnBtnClose_Clicked", &V::OnBtnClose_Clicked);
    c.Method("OnRewardBtn_Clicked", &V::OnRewardBtn_Clicked);
}

// The registered name must equal what FullName builds from PopupOf, here for plan 201. If they
// differ, opening, closing and the visibility check all look for a class that is not there.
CLIENT_CLASS(ActivityCheckInUI_1, "Lobby.ActivityCheckInUI_1", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<ActivityCheckInUI_1>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Activity/ActivityCheckInUI_1.prefab"});
}
CLIENT_CLASS(ActivityCheckInUI_2, "Lobby.ActivityCheckInUI_2", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<ActivityCheckInUI_2>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Activity/ActivityCheckInUI_2.prefab"});
}
CLIENT_CLASS(ActivityCheckInUI_default, "Lobby.ActivityCheckInUI_default", CommonTipUIBase) {
    c.Mark(UI::ComponentClass::Of<ActivityCheckInUI_default>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Activity/ActivityCheckInUI_default.prefab"});
}

}  // namespace Lobby
