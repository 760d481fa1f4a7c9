/*
 * Fills the profile window from a record of the player and lets the player choose another cover.
 * Init formats the texts, keeps the record as roleInfo_ and builds, for each race, a list of
 * covers by joining king rows with sign board items. Two indices, race and king, name the cover on
 * display; browsing moves them and the displayed king but leaves roleInfo_ alone. Cancelling can
 * therefore restore the display from roleInfo_, and confirming only sends a request. The view
 * hides the lobby panel on opening, so its return and close handlers must show it again.
 */
#include "lobby/profile/RoleInfo.h"

#include "containers/GLog.h"
#include "data/player/ItemDataManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/RoleRequests.h"
#include "platform/tween/TweenAnimation.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

using Config::GameUtility;

const Config::ItemConfig* FindItem(int32_t id) {
    const auto* items = Config::ItemTemplateManager::instance();
    return items ? items->dataIdMap().Find(id) : nullptr;
}

const Config::KingConfig* FindKing(int32_t id) {
    const auto* kings = Config::KingTemplateManager::instance();
    return kings ? kings->dataIdMap().Find(id) : nullptr;
}

// Expects a king id, not the id of the sign board item: ownership of a cover is ownership of its
// king.
bool OwnsKing(int32_t kingId) {
    const LogicData::ItemDataManager* items = Profile::Items();
    return items && items->KingIsHas(kingId);
}

// The sign board the main player uses now (the kept record's when there is no player root).
int32_t CurrentSignBoard(const RoleShowInfo& kept) {
    const LogicData::PlayerData* player = Profile::MainPlayer();
    return player ? player->ornamentInfo.signBoardId : kept.ornamentInfo.signBoardId;
}

constexpr int32_t kRaceIds[] = {1, 2, 3, 4};

// Gives 0 for a cover without an item row.
int32_t ItemIdOf(const CoverKingInfoModel& cover) {
    return cover.ItemConfig() ? cover.ItemConfig()->ID : 0;
}

}  // namespace

// Takes the values as they are now. Later changes to the player do not reach the profile until
// Init or SetOrnamentInfo is called again.
RoleShowInfo::RoleShowInfo(const LogicData::PlayerData& player)
    : roleName(player.nickName),
      roleID(player.playerId),
      roleLevel(player.currLv),
      statInfo(player.statInfo),
      ornamentInfo(player.ornamentInfo) {}

// ---- profile ------------------------------------------------------------------------------------

RoleInfoModel::RoleInfoModel() {
    // The index counts from 0 while the race ids start at 1, so race 3 sits at index 2. These
    // entries stay for the life of the model; only the cover lists inside them are refilled.
    int32_t index = 0;
    for (int32_t race : kRaceIds)
        KingRacelist.Add(std::make_shared<CoverKingRaceInfoModel>(index++, race));
}

// Stores first and announces second, so that a binding woken by the name already reads the new
// value.
void RoleInfoModel::SetText(std::string& field, std::string value, const char* name) {
    field = std::move(value);
    PropChanged(name);
}

void RoleInfoModel::SetRoleName(std::string v) {
    roleName_ = std::move(v);
    PropChanged("RoleName");
}

void RoleInfoModel::Init(const RoleShowInfo& roleInfo) {
    SetText(RoleID, roleInfo.roleID, "RoleID");
    SetText(RoleLevel, std::to_string(roleInfo.roleLevel), "RoleLevel");
    const int64_t now = UtilitySet::TimeUtility::GetNowTimeStamp();
    // Whole days since registration, as the division drops the rest: 200000 seconds divided by
    // 86400 give 2.
    SetText(RegisterTime, std::to_string((now - roleInfo.statInfo.registerTime) / 86400),
            "RegisterTime");
    SetText(UnLockCardNum, std::to_string(roleInfo.statInfo.unlockCardNum), "UnLockCardNum");
    SetText(winRankNum, std::to_string(roleInfo.statInfo.winRankNum), "winRankNum");

    // A score that no rank row covers shows empty texts and logo 0.
    const auto* ranks = Config::RankTemplateManager::instance();
    // Handles the current and the best rank alike. The prefix is joined with the rest of the
    // property name, so "Current" gives "CurrentRankScore"; the results must match the names
    // registered below or the bindings are not told.
    const auto fill = [&](int32_t score, std::string& scoreText, std::string& name,
                          std::string& level, int32_t& logo, const char* prefix) {
        const Config::RankConfig* row = ranks ? ranks->GetRankConfigByScore(score) : nullptr;
        // The joined name is a temporary string that lives until the call returns, which is long
        // enough for SetText to use its characters.
        SetText(scoreText, std::to_string(score), (std::string(prefix) + "RankScore").c_str());
        SetText(name, row ? GameUtility::GetLanguageByKey(row->Name) : std::string(),
                (std::string(prefix) + "RankName").c_str());
        logo = row ? row->iconResourceIndex : 0;
        PropChanged(std::string(prefix) + "RankLogoResIndex");
        SetText(level, row ? std::string(row->Level) : std::string(),
                (std::string(prefix) + "RankLevel").c_str());
    };
    fill(roleInfo.statInfo.mmr, CurrentRankScore, CurrentRankName, CurrentRankLevel,
         CurrentRankLogoResIndex, "Current");
    fill(roleInfo.statInfo.maxMmr, BestRankScore, BestRankName, BestRankLevel, BestRankLogoResIndex,
         "Best");

    // The record is stored before the two calls below, because SetKingList reads the worn sign
    // board from it to mark the selected cover.
    roleInfo_ = roleInfo;
    SetOrnamentInfo(roleInfo.ornamentInfo);
    SetKingList();
    // Set last: SetOrnamentInfo has already announced RoleName with the old text, and this call
    // puts the new name in place and wakes the same bindings again.
    SetRoleName(roleInfo.roleName);
}

// The prefab and the background change together. Without a king both keys become 0.
void RoleInfoModel::SetDisplay(const Config::KingConfig* king) {
    prefabKey_ = king ? king->RoleInfoResourceIndex : 0;
    bgImage_ = king ? king->BattleSceneBgIndex : 0;
    PropChanged("PrefabKey");
    PropChanged("SelectedKingBgImage");
}

// Takes over a new set of worn ornaments: the head, the frame and the king shown. The argument may
// be the kept record itself, which is what HideChangeCoverPage passes to undo a preview.
void RoleInfoModel::SetOrnamentInfo(const LogicData::OrnamentInfo& info) {
    roleInfo_.ornamentInfo = info;
    mCurrentHeadInfo->SetHeadIconID(info.headId);
    mCurrentHeadInfo->SetHeadFrameID(info.headFrameId);
    const Config::ItemConfig* board = FindItem(info.signBoardId);
    // The Type2 of a sign board item holds the id of its king. A board with Type2 7 displays king
    // 7; an unknown board or king clears the display.
    SetDisplay(board ? FindKing(board->Type2) : nullptr);
    // The name does not change here. Setting it again announces RoleName, on which the head
    // picture, the frame picture and IsSelectedValid depend.
    SetRoleName(roleName_);
}

// Rebuilds the covers of each race. A king with two sign boards yields two covers, and a king
// without one yields none.
void RoleInfoModel::SetKingList() {
    const auto* kings = Config::KingTemplateManager::instance();
    const auto* items = Config::ItemTemplateManager::instance();
    const std::vector<const Config::ItemConfig*> boards =
        items ? items->GetItemConfigsByType1(kCoverType1)
              : std::vector<const Config::ItemConfig*>{};
    for (const RacePtr& race : KingRacelist) {
        // Cleared before the table check, so no covers of an earlier fill remain when the king
        // table is missing.
        race->KingList->Clear();
        if (!kings) continue;
        for (const auto& entry : kings->dataIdMap()) {
            const Config::KingConfig& king = entry.row;
            // Keeps kings of this race whose Type lies above kCoverKingType; a king at exactly
            // that value is left out.
            if (king.Race != race->raceID || king.Type <= kCoverKingType) continue;
            for (const Config::ItemConfig* board : boards) {
                if (board->Type2 != king.ID) continue;
                auto cover = std::make_shared<CoverKingInfoModel>();
                // The count before adding equals the position the cover will get. Selection by
                // index relies on the two being the same.
                cover->Index = race->KingList->Count();
                cover->SetKingID(king.ID);
                // Stores the address of the table row and not a copy, so the row has to stay in
                // place as long as the cover is used.
                cover->SetKingConfig(&king);
                cover->SetCoverItemIconKey(king.RoleInfoSpineIconIndex);
                cover->SetItemConfig(board);
                cover->SetItemName(GameUtility::GetLanguageByKey(board->Name));
                // Selection goes by the item id and ownership by the king id. Covers that are not
                // owned are listed too, with a mark.
                cover->SetIsSelected(board->ID == roleInfo_.ornamentInfo.signBoardId);
                cover->SetIsNotHave(!OwnsKing(king.ID));
                race->KingList->Add(std::move(cover));
            }
        }
        race->KingList->Refresh();
    }
    // The old indices may point to other covers after the rebuild, so they are worked out again
    // from the worn sign board.
    GetCurrentSelectIndex();
}

void RoleInfoModel::SetRaceIndex(int32_t v) {
    raceIndex_ = v;
    PropChanged("CurrentSelectRaceIndex");
}
void RoleInfoModel::SetKingIndex(int32_t v) {
    kingIndex_ = v;
    PropChanged("CurrentSelectKingIndex");
}

// Finds the worn cover and sets both indices from it. If it is the third cover of race 2, the race
// index becomes 1 and the king index 2; if no cover matches, both are 0.
void RoleInfoModel::GetCurrentSelectIndex() {
    int32_t race = 0, king = 0;
    for (const RacePtr& entry : KingRacelist)
        for (const CoverPtr& cover : *entry->KingList)
            if (ItemIdOf(*cover) == roleInfo_.ornamentInfo.signBoardId) {
                race = entry->Index;
                king = cover->Index;
            }
    SetRaceIndex(race);
    SetKingIndex(king);
}

// Expects an index into KingRacelist, not a race id, despite the parameter name. The king index is
// carried over: from the third cover of one race to a race with five covers shows its third, to a
// race with two shows its first.
void RoleInfoModel::OnSelectRaceChange(int rNewRaceID) {
    if (rNewRaceID < 0 || rNewRaceID >= KingRacelist.Count()) {
        Qk::GLog::LogWarningFormat("RoleInfoModel: no race entry {0}", rNewRaceID);
        return;
    }
    // The old selection is cleared before the new one is set. ShowChangeCoverPage passes the race
    // that is already current, and in the opposite order its cover would end up unmarked.
    if (raceIndex_ >= 0 && raceIndex_ < KingRacelist.Count()) {
        CoverKingRaceInfoModel& previous = *KingRacelist[raceIndex_];
        previous.IsSelected = false;
        for (const CoverPtr& cover : *previous.KingList)
            if (cover->IsSelected()) {
                cover->SetIsSelected(false);
                break;
            }
    }
    SetRaceIndex(rNewRaceID);
    CoverKingRaceInfoModel& race = *KingRacelist[rNewRaceID];
    race.IsSelected = true;
    // A race with fewer covers than the kept index shows its first cover, or none at all.
    if (kingIndex_ >= race.KingList->Count()) SetKingIndex(0);
    // With no covers the king index is 0 but points at nothing, so CurrentSelectKingInfoModel
    // returns null and the display is cleared.
    if (race.KingList->Count() == 0) {
        SetDisplay(nullptr);
        return;
    }
    const CoverPtr& cover = (*race.KingList)[kingIndex_];
    cover->SetIsSelected(true);
    SetDisplay(cover->KingConfig());
}

void RoleInfoModel::SetCurrentSelectKingIndex(int32_t index) {
    const auto* list = KingList();
    // The index refers to the race on display. Out of range values leave the selection and the
    // display as they were.
    if (!list || index < 0 || index >= list->Count()) return;
    // Goes over the whole list, which marks the new cover and unmarks the old one in a single
    // pass.
    for (const CoverPtr& cover : *list) cover->SetIsSelected(cover->Index == index);
    SetKingIndex(index);
    SetDisplay((*list)[index]->KingConfig());
}

// Starts from the worn cover, not from the one browsed last. Passing the current race index to
// OnSelectRaceChange does not switch the race but sets the marks and the displayed king.
void RoleInfoModel::ShowChangeCoverPage() {
    GetCurrentSelectIndex();
    OnSelectRaceChange(raceIndex_);
    isShowChangeCoverPage_ = true;
    PropChanged("IsShowChangeCoverPage");
}

void RoleInfoModel::HideChangeCoverPage() {
    // Puts the display back to the worn cover. The indices keep their browsed values until
    // ShowChangeCoverPage works them out again.
    SetOrnamentInfo(roleInfo_.ornamentInfo);
    isShowChangeCoverPage_ = false;
    PropChanged("IsShowChangeCoverPage");
}

// Only sends the request; the kept record and the page stay as they are. Nothing is sent without a
// selected cover or for a king that is not owned.
void RoleInfoModel::ConfirmCover() {
    const CoverPtr cover = CurrentSelectKingInfoModel();
    if (!cover || !OwnsKing(cover->KingID())) return;
    LogicData::OrnamentInfo info = roleInfo_.ornamentInfo;
    // The player's present ornaments take precedence over the kept record, so a head or frame
    // changed since Init is not sent back with its old value.
    if (const LogicData::PlayerData* player = Profile::MainPlayer()) info = player->ornamentInfo;
    info.signBoardId = ItemIdOf(*cover);
    RoleRequests::get().ReqChangeOrnament(info);
}

int32_t RoleInfoModel::CurrentHeadIconResourceIndex() const {
    return mCurrentHeadInfo->HeadIconResourceIndex();
}
int32_t RoleInfoModel::CurrentHeadFrameResourceIndex() const {
    return mCurrentHeadInfo->HeadFrameResourceIndex();
}

// Null when the race index is out of range, so callers have to check before using the list.
const Framework::Core::ObservableList<RoleInfoModel::CoverPtr>* RoleInfoModel::KingList() const {
    if (raceIndex_ < 0 || raceIndex_ >= KingRacelist.Count()) return nullptr;
    return KingRacelist[raceIndex_]->KingList.get();
}

// The selected cover of the current race, or null when either index points at nothing. The getters
// below rely on this one check.
RoleInfoModel::CoverPtr RoleInfoModel::CurrentSelectKingInfoModel() const {
    const auto* list = KingList();
    if (!list || kingIndex_ < 0 || kingIndex_ >= list->Count()) return nullptr;
    return (*list)[kingIndex_];
}

std::string RoleInfoModel::SelectedKingCoverName() const {
    const CoverPtr cover = CurrentSelectKingInfoModel();
    return cover && cover->ItemConfig() ? GameUtility::GetLanguageByKey(cover->ItemConfig()->Name)
                                        : std::string();
}

std::string RoleInfoModel::SelectedKingName() const {
    // The king's own name comes from the king row, whereas the cover name above comes from the
    // sign board item.
    const CoverPtr cover = CurrentSelectKingInfoModel();
    return cover && cover->KingConfig()
               ? GameUtility::GetLanguageByKey(cover->KingConfig()->OriginalName)
               : std::string();
}

bool RoleInfoModel::IsHaveSelectedKing() const {
    const CoverPtr cover = CurrentSelectKingInfoModel();
    return cover && OwnsKing(cover->KingID());
}

// A cover may be confirmed when it is not the one worn and its king is owned. The comparison uses
// the player's sign board of this moment, so it turns false as soon as the player data takes over
// the new cover.
bool RoleInfoModel::IsSelectedValid() const {
    const CoverPtr cover = CurrentSelectKingInfoModel();
    return cover && ItemIdOf(*cover) != CurrentSignBoard(roleInfo_) && IsHaveSelectedKing();
}

// ---- view ---------------------------------------------------------------------------------------

RoleInfoModel& RoleInfoView::model() {
    if (!rRoleInfoModel)
        rRoleInfoModel =
            Framework::Core::ViewModelManager::Instance().GetViewModel<RoleInfoModel>();
    return *rRoleInfoModel;
}

Framework::Core::TaskPtr RoleInfoView::OnInitialize() {
    // Every opening shows the record as it is now, whoever opened the window.
    if (const LogicData::PlayerData* player = Profile::MainPlayer())
        model().Init(RoleShowInfo(*player));
    SetLobbyMainPanelActive(false);
    // The animation is looked up once per opening and may be absent, which is why the handlers
    // test it before use.
    if (Platform::GameObject* ui = UIObj.get())
        slide_ = ui->GetComponentInChildren<Platform::TweenAnimation>(true);
    return Framework::Core::Task::Completed();
}

void RoleInfoView::OnChangeHeadBtn_Clicked(const EventArg&) {
    // The picks are reset before the popup is shown, so that it opens with the worn pair and not
    // with picks left from last time.
    Framework::Core::ViewModelManager::Instance().GetViewModel<RoleHeadEditModel>()->Refresh(true);
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance()) popups->Show<RoleHeadEditUI>();
}

void RoleInfoView::OnChangeNameBtn_Clicked(const EventArg&) {
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance()) popups->Show<RoleNameUI>();
}

void RoleInfoView::OnChangeKanBanBtn_Clicked(const EventArg&) {
    // The model selects the worn cover first, then the page slides in from the start of its
    // animation.
    model().ShowChangeCoverPage();
    if (Platform::TweenAnimation* slide = slide_.get()) slide->Restart();
}

void RoleInfoView::OnChangeKanBanCancelBtn_Clicked(const EventArg&) {
    // The display is restored at once, and the same animation runs in reverse to slide the page
    // out.
    model().HideChangeCoverPage();
    if (Platform::TweenAnimation* slide = slide_.get()) slide->PlayBackwards();
}

void RoleInfoView::OnReturnBtn_Click(const EventArg&) {
    // The lobby panel is shown again before the manager is asked for, so it comes back even when
    // there is no window manager.
    SetLobbyMainPanelActive(true);
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow<RoleInfoUI>();
}

void RoleInfoView::OnCloseBtn_Click(const EventArg&) {
    SetLobbyMainPanelActive(true);
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

void OpenRoleInfo() {
    // Without a main player there is nothing to show and no window opens. Otherwise the model is
    // filled first, so the window finds its data when it is added.
    const LogicData::PlayerData* player = Profile::MainPlayer();
    if (!player) return;
    Framework::Core::ViewModelManager::Instance().GetViewModel<RoleInfoModel>()->Init(
        RoleShowInfo(*player));
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->AddCurrentShow<RoleInfoUI>();
}

// ---- registrations
// --------------------------------------------------------------------------------

CLIENT_CLASS(RoleInfoModel, "Lobby.RoleInfoModel", Framework::Core::ViewModel) {
    using M = RoleInfoModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    // Registers a text field as a read-only property. The member pointer is captured by value,
    // since the getter is used long after this helper has gone.
    const auto text = [&](const char* name, std::string M::*field) {
        c.Property(name, [field](const M& m) { return m.*field; }).Mark(DataBindingAttribute{});
    };
    c.Property(
         "RoleName", [](const M& m) { return m.RoleName(); }, &M::SetRoleName)
        .Mark(DataBindingAttribute{});
    text("RoleID", &M::RoleID);
    text("RoleLevel", &M::RoleLevel);
    text("CurrentRankScore", &M::CurrentRankScore);
    text("CurrentRankName", &M::CurrentRankName);
    text("CurrentRankLevel", &M::CurrentRankLevel);
    text("BestRankScore", &M::BestRankScore);
    text("BestRankName", &M::BestRankName);
    text("BestRankLevel", &M::BestRankLevel);
    text("RegisterTime", &M::RegisterTime);
    text("UnLockCardNum", &M::UnLockCardNum);
    text("winRankNum", &M::winRankNum);
    c.Property("CurrentRankLogoResIndex", [](const M& m) {
         return m.CurrentRankLogoResIndex;
     }).Mark(DataBindingAttribute{});
    c.Property("BestRankLogoResIndex", [](const M& m) {
         return m.BestRankLogoResIndex;
     }).Mark(DataBindingAttribute{});
    // Related to RoleName although the name has no part in the picture: SetOrnamentInfo announces
    // the name after it has changed the head and frame.
    c.Property("CurrentHeadIconResourceIndex", &M::CurrentHeadIconResourceIndex)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"RoleName"});
    c.Property("CurrentHeadFrameResourceIndex", &M::CurrentHeadFrameResourceIndex)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"RoleName"});
    c.Property("CurrentSelectRaceIndex", &M::CurrentSelectRaceIndex).Mark(DataBindingAttribute{});
    // A value written by the bound control goes through the full selection, with range check,
    // marks and display, not just into the field.
    c.Property("CurrentSelectKingIndex", &M::CurrentSelectKingIndex, &M::SetCurrentSelectKingIndex)
        .Mark(DataBindingAttribute{});
    // The shown race's covers: the cover page's list follows the race toggles.
    c.Property("KingList",
               [](const M& m) {
                   // One empty list shared by all calls, so a race index out of range still gives
                   // the bound control a list and not null.
                   static const auto none =
                       std::make_shared<Framework::Core::ObservableList<M::CoverPtr>>();
                   const int32_t race = m.CurrentSelectRaceIndex();
                   return race >= 0 && race < m.KingRacelist.Count()
                              ? m.KingRacelist[race]->KingList
                              : none;
               })
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{"CurrentSelectRaceIndex"});
    c.Property("PrefabKey", &M::PrefabKey).Mark(DataBindingAttribute{});
    c.Property("SelectedKingBgImage", &M::SelectedKingBgImage).Mark(DataBindingAttribute{});
    c.Property("IsShowChangeCoverPage", &M::IsShowChangeCoverPage).Mark(DataBindingAttribute{});
    for (const auto& [name, read] : {std::pair{"RaceToggleIsOn_1", &M::RaceToggleIsOn_1},
                                     std::pair{"RaceToggleIsOn_2", &M::RaceToggleIsOn_2},
                                     std::pair{"RaceToggleIsOn_3", &M::RaceToggleIsOn_3}})
        c.Property(name, read)
            .Mark(DataBindingAttribute{})
            .Mark(DataBindingRelatedAttribute{"CurrentSelectRaceIndex"});
    // The selected cover is named by both indices, so a change of either one has to refresh these
    // properties.
    const char* related = "CurrentSelectRaceIndex,CurrentSelectKingIndex";
    c.Property("SelectedKingCoverName", &M::SelectedKingCoverName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{related});
    c.Property("SelectedKingName", &M::SelectedKingName)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{related});
    c.Property("IsHaveSelectedKing", &M::IsHaveSelectedKing)
        .Mark(DataBindingAttribute{})
        .Mark(DataBindingRelatedAttribute{related});
    // Also related to RoleName, because a newly worn sign board changes the answer without moving
    // an index, and SetOrnamentInfo reports it through the name.
    c.Property("IsSelectedValid", &M::IsSelectedValid)
        .Mark(DataBindingAttribute{})
        .Mark(
            DataBindingRelatedAttribute{"CurrentSelectRaceIndex,CurrentSelectKingIndex,RoleName"});
}

CLIENT_CLASS(RoleInfoView, "Lobby.RoleInfoView", Framework::Core::ViewController) {
    using V = RoleInfoView;
    c.Method("OnChangeHeadBtn_Clicked", &V::OnChangeHeadBtn_Clicked);
    c.Method("OnChangeNameBtn_Clicked", &V::OnChangeNameBtn_Clicked);
    c.Method("OnChangeKanBanBtn_Clicked", &V::OnChangeKanBanBtn_Clicked);
    c.Method("OnChangeKanBanCancelBtn_Clicked", &V::OnChangeKanBanCancelBtn_Clicked);
    c.Method("OnChangeKanBanConfirmBtn_Clicked", &V::OnChangeKanBanConfirmBtn_Clicked);
    c.Method("OnRaceToggleValueChanged_1", &V::OnRaceToggleValueChanged_1);
    c.Method("OnRaceToggleValueChanged_3", &V::OnRaceToggleValueChanged_3);
    c.Method("OnRaceToggleValueChanged_4", &V::OnRaceToggleValueChanged_4);
    c.Method("OnCoverItem_Clicked", &V::OnCoverItem_Clicked);
    c.Method("OnReturnBtn_Click", &V::OnReturnBtn_Click);
    c.Method("OnCloseBtn_Click", &V::OnCloseBtn_Click);
}

CLIENT_CLASS(RoleInfoUI, "Lobby.RoleInfoUI", UI::RoleInfoUI) {
    c.Mark(UI::ComponentClass::Of<RoleInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/RoleInfo/RoleInfoUI.prefab"});
}

}  // namespace Lobby
