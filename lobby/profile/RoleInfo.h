#pragma once
// The player's profile: name, id, level, current and best rank, days since registration,
// unlocked series and ranked wins, head and frame, and the cover (a sign-board item showing one
// king) with its cover page listing every king's covers by race. `RoleShowInfo` is the record the
// home screen builds from the main player when it opens the profile.
#include <cstdint>
#include <memory>
#include <string>

#include "data/player/PlayerData.h"
#include "lobby/cards/CoverKingModels.h"
#include "lobby/profile/RoleHeadEdit.h"
#include "lobby/profile/RoleNameEdit.h"
#include "platform/core/Ref.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Config {
struct ItemConfig;
struct KingConfig;
}  // namespace Config

namespace Platform {
class TweenAnimation;
}

namespace Lobby {

struct RoleShowInfo {
    RoleShowInfo() = default;
    explicit RoleShowInfo(const LogicData::PlayerData& player);
    std::string roleName, roleID;
    int32_t roleLevel = 0;
    LogicData::PlayerStatInfo statInfo;
    LogicData::OrnamentInfo ornamentInfo;
};

class RoleInfoModel : public Framework::Core::ViewModel {
  public:
    using CoverPtr = CoverKingInfoModelPtr;
    using RacePtr = std::shared_ptr<CoverKingRaceInfoModel>;
    static constexpr int32_t kCoverType1 = 5, kCoverKingType = 1000;

    RoleInfoModel();

    void Init(const RoleShowInfo& roleInfo);
    void SetOrnamentInfo(const LogicData::OrnamentInfo& info);
    void SetKingList();
    void GetCurrentSelectIndex();
    void OnSelectRaceChange(int rNewRaceID);
    void ShowChangeCoverPage();
    void HideChangeCoverPage();
    // Sends the chosen cover with the head and frame in use when the player owns its king.
    void ConfirmCover();
    // Picks a cover of the shown race (the cover list's binding).
    void SetCurrentSelectKingIndex(int32_t index);

    // ---- texts and keys ----
    const std::string& RoleName() const { return roleName_; }
    void SetRoleName(std::string v);
    std::string RoleID, RoleLevel, CurrentRankScore, CurrentRankName, CurrentRankLevel,
        BestRankScore, BestRankName, BestRankLevel, RegisterTime, UnLockCardNum, winRankNum;
    int32_t CurrentRankLogoResIndex = 0, BestRankLogoResIndex = 0;
    int32_t CurrentHeadIconResourceIndex() const;
    int32_t CurrentHeadFrameResourceIndex() const;
    const std::shared_ptr<RoleHeadInfoItem>& CurrentHeadInfo() const { return mCurrentHeadInfo; }

    // ---- cover page ----
    Framework::Core::ObservableList<RacePtr> KingRacelist;
    int32_t CurrentSelectRaceIndex() const { return raceIndex_; }
    int32_t CurrentSelectKingIndex() const { return kingIndex_; }
    int32_t PrefabKey() const { return prefabKey_; }
    int32_t SelectedKingBgImage() const { return bgImage_; }
    bool IsShowChangeCoverPage() const { return isShowChangeCoverPage_; }
    bool RaceToggleIsOn_1() const { return raceIndex_ == 0; }
    bool RaceToggleIsOn_2() const { return raceIndex_ == 2; }
    bool RaceToggleIsOn_3() const { return raceIndex_ == 3; }
    // The chosen race's covers (none for an index outside the four races).
    const Framework::Core::ObservableList<CoverPtr>* KingList() const;
    // The chosen cover, or none when the chosen race has no cover at the kept index.
    CoverPtr CurrentSelectKingInfoModel() const;
    std::string SelectedKingCoverName() const;
    std::string SelectedKingName() const;
    bool IsHaveSelectedKing() const;
    bool IsSelectedValid() const;
    const RoleShowInfo& roleInfo() const { return roleInfo_; }

  private:
    void SetRaceIndex(int32_t v);
    void SetKingIndex(int32_t v);
    void SetDisplay(const Config::KingConfig* king);
    void SetText(std::string& field, std::string value, const char* name);

    std::string roleName_;
    std::shared_ptr<RoleHeadInfoItem> mCurrentHeadInfo = std::make_shared<RoleHeadInfoItem>();
    int32_t raceIndex_ = 0, kingIndex_ = 0, prefabKey_ = 0, bgImage_ = 0;
    bool isShowChangeCoverPage_ = false;
    RoleShowInfo roleInfo_;
};

class RoleInfoView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnChangeHeadBtn_Clicked(const EventArg&);
    void OnChangeNameBtn_Clicked(const EventArg&);
    void OnChangeKanBanBtn_Clicked(const EventArg&);
    void OnChangeKanBanCancelBtn_Clicked(const EventArg&);
    void OnChangeKanBanConfirmBtn_Clicked(const EventArg&) { model().ConfirmCover(); }
    void OnRaceToggleValueChanged_1(const EventArg& a) { RaceToggle(a, 0); }
    void OnRaceToggleValueChanged_3(const EventArg& a) { RaceToggle(a, 2); }
    void OnRaceToggleValueChanged_4(const EventArg& a) { RaceToggle(a, 3); }
    // A tap on a cover of the shown race's list makes it the chosen cover.
    void OnCoverItem_Clicked(int nIndex, const EventArg&) {
        model().SetCurrentSelectKingIndex(nIndex);
    }
    void OnReturnBtn_Click(const EventArg&);
    void OnCloseBtn_Click(const EventArg&);
    RoleInfoModel& model();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    void RaceToggle(const EventArg& a, int index) {
        if (a.Get<bool>(0)) model().OnSelectRaceChange(index);
    }
    std::shared_ptr<RoleInfoModel> rRoleInfoModel;
    Platform::Ref<Platform::TweenAnimation> slide_;
};

// The profile window (fixed).
class RoleInfoUI : public UI::RoleInfoUI {};

// What the home screen does to open the profile: the record from the main player, Init, and the
// window as a fixed window.
void OpenRoleInfo();

}  // namespace Lobby
