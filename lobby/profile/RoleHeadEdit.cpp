/*
 * Lets the player pick a head and a frame from the item table and sends the pair to the server.
 * Refresh(true) copies the worn pair into the model and builds the cell list for the open tab;
 * Refresh(false) rebuilds the list for the other tab and keeps both picks. A click changes the
 * pick of the open tab and raises ChangeCount, on which the name, description and validity
 * bindings depend. The picks stay local until the enter button sends them. Ownership and the worn
 * pair are read from the player data on each query, not stored in the cells.
 */
#include "lobby/profile/RoleHeadEdit.h"

#include <algorithm>

#include "data/player/ItemDataManager.h"
#include "data/player/PlayerData.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/ResourceKey.h"
#include "lobby/core/RoleRequests.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/ui/links/UILink.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

namespace {

// Gives null when the table is not loaded, so callers have to check the row before reading it.
const Config::ItemConfig* FindItem(int32_t id) {
    const auto* items = Config::ItemTemplateManager::instance();
    return items ? items->dataIdMap().Find(id) : nullptr;
}

// Without item data nothing counts as owned.
bool Owns(int32_t id) {
    const LogicData::ItemDataManager* items = Profile::Items();
    return items && items->ItemIsHas(id, 1);
}

// Returns the worn ornaments by value, so a caller may change the result without touching the
// player. With no main player it is a default record.
LogicData::OrnamentInfo InUse() {
    const LogicData::PlayerData* player = Profile::MainPlayer();
    return player ? player->ornamentInfo : LogicData::OrnamentInfo{};
}

// The fallback name is used only when there is no row. A row that exists supplies its own icon
// name, whatever that is.
int32_t IconKey(std::string_view folder, const Config::ItemConfig* row, std::string_view fallback) {
    const std::string_view icon = row ? row->Icon : fallback;
    return Config::ResourceKeyOrNone(folder, icon, ".png");
}

}  // namespace

// ---- cell ---------------------------------------------------------------------------------------

void RoleHeadInfoItem::SetItemID(const Config::ItemConfig* row) {
    // Both ids are cleared first, so that a cell ends up with one id at most and nothing is left
    // from an earlier row. The marker is -1 and not 0, because 0 is a possible worn id and would
    // match it in IsUse.
    SetHeadIconID(-1);
    SetHeadFrameID(-1);
    if (!row) return;
    if (row->Type2 == kHeadType2) SetHeadIconID(row->ID);
    if (row->Type2 == kFrameType2) SetHeadFrameID(row->ID);
}

void RoleHeadInfoItem::SetHeadIconID(int32_t v) {
    headIconId_ = v;
    PropChanged("HeadIconID");
}
void RoleHeadInfoItem::SetHeadFrameID(int32_t v) {
    headFrameId_ = v;
    PropChanged("HeadFrameID");
}
void RoleHeadInfoItem::SetIsSelected(bool v) {
    isSelected_ = v;
    PropChanged("IsSelected");
}
const Config::ItemConfig* RoleHeadInfoItem::HeadIconConfig() const {
    return FindItem(headIconId_);
}
const Config::ItemConfig* RoleHeadInfoItem::HeadFrameConfig() const {
    return FindItem(headFrameId_);
}
int32_t RoleHeadInfoItem::HeadIconResourceIndex() const {
    return IconKey("Atalas/RoleHeadIcon/", HeadIconConfig(), "role_head_icon_default");
}
int32_t RoleHeadInfoItem::HeadFrameResourceIndex() const {
    return IconKey("Atalas/RoleHeadFrame/", HeadFrameConfig(), "role_head_frame_default");
}
// An icon id of -1 marks a frame cell, so the frame id is tested instead. With any other icon id,
// 0 included, the head is tested.
bool RoleHeadInfoItem::IsHas() const {
    return Owns(headIconId_ == -1 ? headFrameId_ : headIconId_);
}
// One match is enough: a head cell has -1 as its frame and a frame cell has -1 as its head, so the
// unused half does not match a worn id of 0 or above.
bool RoleHeadInfoItem::IsUse() const {
    const LogicData::OrnamentInfo use = InUse();
    return headIconId_ == use.headId || headFrameId_ == use.headFrameId;
}

// ---- editor -------------------------------------------------------------------------------------

void RoleHeadEditModel::SetIsSelectHead(bool v) {
    isSelectHead_ = v;
    PropChanged("IsSelectHead");
}
// Writes the pick twice, as the id that is compared and sent and into the preview item that
// supplies the pictures and texts. Changing one without the other would show a different head from
// the one sent.
void RoleHeadEditModel::SetCurrentHeadIconID(int32_t v) {
    currentHeadIconId_ = v;
    mCurrentSelectHeadInfo->SetHeadIconID(v);
    PropChanged("CurrentHeadIconID");
}
void RoleHeadEditModel::SetCurrentHeadFrameID(int32_t v) {
    currentHeadFrameId_ = v;
    mCurrentSelectHeadInfo->SetHeadFrameID(v);
    PropChanged("CurrentHeadFrameID");
}
// The number itself has no use beyond the notification: bindings marked as related to ChangeCount
// are read again when it changes.
void RoleHeadEditModel::SetChangeCount(int32_t v) {
    changeCount_ = v;
    PropChanged("ChangeCount");
}

// With isInit the picks go back to the worn pair and the head tab opens. Without it only the list
// is rebuilt, so a head picked earlier survives a look at the frames.
void RoleHeadEditModel::Refresh(bool isInit) {
    if (isInit) {
        SetIsSelectHead(true);
        SetChangeCount(0);
        // The preview item is replaced before the two setters below, because they write into it.
        mCurrentSelectHeadInfo = std::make_shared<RoleHeadInfoItem>();
        const LogicData::OrnamentInfo use = InUse();
        SetCurrentHeadIconID(use.headId);
        SetCurrentHeadFrameID(use.headFrameId);
    }
    // Raised after the picks are in place, so that the name, description and validity are read
    // from the new state.
    SetChangeCount(changeCount_ + 1);
    RefreshHeadItemList();
}

// Rebuilds the cells of the open tab from the item table, counting all rows and the owned ones on
// the way. Without the table the list stays empty and both counts are 0.
void RoleHeadEditModel::RefreshHeadItemList() {
    HeadInfoItemList->Clear();
    unlockedCount_ = allCount_ = 0;
    const auto* items = Config::ItemTemplateManager::instance();
    const int32_t type2 =
        isSelectHead_ ? RoleHeadInfoItem::kHeadType2 : RoleHeadInfoItem::kFrameType2;
    // Each tab has its own pick, and the cell that matches it gets the selection mark.
    const int32_t chosen = isSelectHead_ ? currentHeadIconId_ : currentHeadFrameId_;
    if (items) {
        for (const Config::ItemConfig* row : items->GetItemConfigsByType2(type2)) {
            auto cell = std::make_shared<RoleHeadInfoItem>(row);
            cell->SetIsSelected(row->ID == chosen);
            if (cell->IsHas()) ++unlockedCount_;
            ++allCount_;
            HeadInfoItemList->Add(std::move(cell));
        }
    }
    // Sorting has to come before the search below, since lastClickItemIndex is a position in the
    // sorted list. If no cell carries the pick, the index stays 0 and the first cell gets the
    // mark.
    ListSort();
    lastClickItemIndex = 0;
    bool found = false;
    for (int i = 0; i < HeadInfoItemList->Count(); ++i)
        if ((*HeadInfoItemList)[i]->IsSelected()) {
            lastClickItemIndex = i;
            found = true;
            break;
        }
    // A tab without rows selects nothing (the list is empty).
    if (!found && HeadInfoItemList->Count() > 0) (*HeadInfoItemList)[0]->SetIsSelected(true);
    // The counters are plain fields without setters, so their changes are announced here, once the
    // list is complete.
    PropChanged("UnLockedHeadItemCount");
    PropChanged("AllHeadItemCount");
    HeadInfoItemList->Refresh();
}

void RoleHeadEditModel::ListSort() {
    const bool heads = isSelectHead_;
    // Owned cells come first, and within both groups the lower id wins. With 5 and 9 owned and 3
    // not, the order is 5, 9, 3.
    HeadInfoItemList->Sort([heads](const ItemPtr& a, const ItemPtr& b) {
        const bool ownA = a->IsHas(), ownB = b->IsHas();
        if (ownA != ownB) return ownA ? -1 : 1;
        const int32_t idA = heads ? a->HeadIconID() : a->HeadFrameID();
        const int32_t idB = heads ? b->HeadIconID() : b->HeadFrameID();
        return idA < idB ? -1 : (idA > idB ? 1 : 0);
    });
}

void RoleHeadEditModel::OnClickItem(int index) {
    if (index < 0 || index >= HeadInfoItemList->Count()) return;
    const ItemPtr& cell = (*HeadInfoItemList)[index];
    // A click on the marked cell must stop here. Otherwise the code below would mark it and then,
    // as the last clicked cell, unmark it again.
    if (cell->IsSelected()) return;
    if (isSelectHead_)
        SetCurrentHeadIconID(cell->HeadIconID());
    else
        SetCurrentHeadFrameID(cell->HeadFrameID());
    // Comes after the new pick is stored, because the bindings it wakes read that pick.
    SetChangeCount(changeCount_ + 1);
    cell->SetIsSelected(true);
    // The old index is checked again before use, as the field is public and can be set from
    // outside.
    if (lastClickItemIndex >= 0 && lastClickItemIndex < HeadInfoItemList->Count())
        (*HeadInfoItemList)[lastClickItemIndex]->SetIsSelected(false);
    lastClickItemIndex = index;
}

const Config::ItemConfig* RoleHeadEditModel::PreviewRow() const {
    // The texts follow the open tab, while the two picture getters below show both halves of the
    // pair on either tab.
    return isSelectHead_ ? mCurrentSelectHeadInfo->HeadIconConfig()
                         : mCurrentSelectHeadInfo->HeadFrameConfig();
}
std::string RoleHeadEditModel::CurrentHeadItemName() const {
    const Config::ItemConfig* row = PreviewRow();
    return Config::GameUtility::GetLanguageByKey(row ? row->Name : std::string_view());
}
std::string RoleHeadEditModel::CurrentHeadItemDesc() const {
    const Config::ItemConfig* row = PreviewRow();
    return Config::GameUtility::GetLanguageByKey(row ? row->Desc : std::string_view());
}
int32_t RoleHeadEditModel::CurrentHeadIconResourceIndex() const {
    return mCurrentSelectHeadInfo->HeadIconResourceIndex();
}
int32_t RoleHeadEditModel::CurrentHeadFrameResourceIndex() const {
    return mCurrentSelectHeadInfo->HeadFrameResourceIndex();
}

// True when the pair differs from the worn one and each part is owned or 0. With 10 and 20 worn,
// picking 11 and 20 is valid if both are owned, 10 and 20 is not because nothing changed, and 11
// with frame 0 is valid if 11 is owned.
bool RoleHeadEditModel::IsValid() const {
    const LogicData::OrnamentInfo use = InUse();
    const bool changed = currentHeadIconId_ != use.headId || currentHeadFrameId_ != use.headFrameId;
    if (currentHeadIconId_ != 0 && !Owns(currentHeadIconId_)) return false;
    if (currentHeadFrameId_ == 0) return changed;
    return changed && Owns(currentHeadFrameId_);
}

// ---- view ---------------------------------------------------------------------------------------

RoleHeadEditModel& RoleHeadEditView::model() {
    if (!rRoleHeadEditModel)
        rRoleHeadEditModel =
            Framework::Core::ViewModelManager::Instance().GetViewModel<RoleHeadEditModel>();
    return *rRoleHeadEditModel;
}

Framework::Core::TaskPtr RoleHeadEditView::OnInitialize() {
    model();
    Platform::GameObject* ui = UIObj.get();
    // Switches on the first toggle, in line with the head tab that Refresh(true) selects.
    if (auto* link = ui ? ui->GetComponent<Framework::UI::UILink>() : nullptr)
        if (auto* first = link->GetToggle(0)) first->SetIsOn(true);
    return Framework::Core::Task::Completed();
}

void RoleHeadEditView::OnBtnHeadIcon_Clicked(const EventArg&) {
    // A tap on the tab that is already open does nothing, which saves a rebuild of the list.
    if (model().IsSelectHead()) return;
    model().SetIsSelectHead(true);
    model().Refresh(false);
}

void RoleHeadEditView::OnBtnHeadFrame_Clicked(const EventArg&) {
    if (!model().IsSelectHead()) return;
    // The flag has to change before Refresh, which reads it to choose the item type and the pick.
    model().SetIsSelectHead(false);
    model().Refresh(false);
}

void RoleHeadEditView::OnHeadItem_Click(int nIndex, const EventArg& a) {
    // The first argument is the new toggle state. Only switching on counts as a click; the cell
    // that is switched off sends false and is ignored.
    if (a.Get<bool>(0)) model().OnClickItem(nIndex);
}

void RoleHeadEditView::OnBtnEnter_Clicked(const EventArg&) {
    // Starts from the worn record so that its other fields, such as the sign board, are sent back
    // unchanged. Both picks go out, whichever tab is open.
    LogicData::OrnamentInfo info = InUse();
    info.headId = model().CurrentHeadIconID();
    info.headFrameId = model().CurrentHeadFrameID();
    RoleRequests::get().ReqChangeOrnament(info);
    OnBtnClose_Clicked({});
}

void RoleHeadEditView::OnBtnClose_Clicked(const EventArg&) {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->CloseInstance<RoleHeadEditUI>();
}

// ---- registrations
// --------------------------------------------------------------------------------

CLIENT_CLASS(RoleHeadInfoItem, "Lobby.RoleHeadInfoItem", Framework::Core::ViewModel) {
    using M = RoleHeadInfoItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("HeadIconID", &M::HeadIconID, &M::SetHeadIconID).Mark(DataBindingAttribute{});
    c.Property("HeadFrameID", &M::HeadFrameID, &M::SetHeadFrameID).Mark(DataBindingAttribute{});
    c.Property("IsSelected", &M::IsSelected, &M::SetIsSelected).Mark(DataBindingAttribute{});
    c.Property("HeadIconResourceIndex", &M::HeadIconResourceIndex)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"HeadIconID"});
    c.Property("HeadFrameResourceIndex", &M::HeadFrameResourceIndex)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"HeadFrameID"});
    c.Property("IsHas", &M::IsHas).Mark(DataBindingAttribute{});
    // Related to IsHas, because the gray look is just its opposite.
    c.Property("IsGray", &M::IsGray)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"IsHas"});
    // Depends on the worn pair, which lives outside the cell, so no setter of the cell announces
    // it. SetIsUse exists to raise the notification by hand.
    c.Property("IsUse", &M::IsUse).Mark(DataBindingAttribute{});
}

CLIENT_CLASS(RoleHeadEditModel, "Lobby.RoleHeadEditModel", Framework::Core::ViewModel) {
    using M = RoleHeadEditModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    c.Property("IsSelectHead", &M::IsSelectHead, &M::SetIsSelectHead).Mark(DataBindingAttribute{});
    // Hands out the shared pointer, and since the list object stays the same for the life of the
    // model, a rebuild reaches the bound view through the list itself.
    c.Property("HeadInfoItemList", [](const M& m) {
         return m.HeadInfoItemList;
     }).Mark(DataBindingAttribute{});
    c.Property("ChangeCount", &M::ChangeCount).Mark(DataBindingAttribute{});
    c.Property("UnLockedHeadItemCount", &M::UnLockedHeadItemCount).Mark(DataBindingAttribute{});
    c.Property("AllHeadItemCount", &M::AllHeadItemCount).Mark(DataBindingAttribute{});
    c.Property("CurrentHeadItemName", &M::CurrentHeadItemName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"ChangeCount"});
    c.Property("CurrentHeadItemDesc", &M::CurrentHeadItemDesc)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"ChangeCount"});
    // Follows the id and not ChangeCount, since SetCurrentHeadIconID fills the preview item before
    // it announces the id.
    c.Property("CurrentHeadIconResourceIndex", &M::CurrentHeadIconResourceIndex)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrentHeadIconID"});
    c.Property("CurrentHeadFrameResourceIndex", &M::CurrentHeadFrameResourceIndex)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrentHeadFrameID"});
    c.Property("IsValid", &M::IsValid)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"ChangeCount"});
}

CLIENT_CLASS(RoleHeadEditView, "Lobby.RoleHeadEditView", Framework::Core::ViewController) {
    using V = RoleHeadEditView;
    c.Method("OnBtnHeadIcon_Clicked", &V::OnBtnHeadIcon_Clicked);
    c.Method("OnBtnHeadFrame_Clicked", &V::OnBtnHeadFrame_Clicked);
    c.Method("OnHeadItem_Click", &V::OnHeadItem_Click);
    c.Method("OnBtnEnter_Clicked", &V::OnBtnEnter_Clicked);
    c.Method("OnBtnClose_Clicked", &V::OnBtnClose_Clicked);
}

CLIENT_CLASS(RoleHeadEditUI, "Lobby.RoleHeadEditUI", UI::RoleHeadEditUI) {
    c.Mark(UI::ComponentClass::Of<RoleHeadEditUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/RoleInfo/RoleHeadEditUI.prefab"});
}

}  // namespace Lobby
