#pragma once
// The daily check-in: the server's running plan, today's day number and whether today is done,
// kept by `ActivityCheckInOpenManager`; the popup of the plan (201, 202, 203 each have a layout)
// with seven day cells; the check-in request and its rewards. The popup opens by itself at each
// lobby start while today is open, and whenever the player asks for it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ItemCount.h"
#include "lobby/core/ItemModel.h"
#include "lobby/dialogs/CommonTipPanels.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "protocol/Messages.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/FrameworkSingleton.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Platform {
class GameObject;
class Button;
class Text;
}  // namespace Platform
namespace Framework::UI {
class ImageReplace;
}

namespace Lobby {

// Where the manager opens, closes, hides and shows the plans' popups. The default opens the plan's
// popup class through the popup manager once the function gate allows it (21101 for plan 201).
class ICheckInWindows {
  public:
    virtual ~ICheckInWindows() = default;
    virtual void Open(int32_t planId);
    virtual bool IsShow(int32_t planId) const;
    virtual void Close(int32_t planId);
    virtual void SetActive(int32_t planId, bool isShow);
};

// The name of the open activity whose content is the check-in plan. The default knows no
// activities (the name stays as it was); the activity model answers once installed.
class ICheckInActivities {
  public:
    virtual ~ICheckInActivities() = default;
    [[nodiscard]] virtual std::optional<std::string> OpenActivityName(int32_t planId) const {
        return std::nullopt;
    }
};

class ActivityCheckInOpenManager
    : public Framework::Core::FrameworkSingleton<ActivityCheckInOpenManager> {
    friend class Framework::Core::FrameworkSingleton<ActivityCheckInOpenManager>;
    ActivityCheckInOpenManager() = default;

  public:
    // The popup class of a plan (short name), or empty for a plan without one.
    [[nodiscard]] static std::string_view PopupOf(int32_t planId);

    void Open();
    void Close();
    void SetActive(bool isShow);
    void SetCheckInData(const msg::RspCheckInData& data);
    void DoCheckIn();
    void OnDoCheckInCallBack(const msg::RspDoCheckIn& result);
    [[nodiscard]] std::vector<Config::ItemCount> GetCurPlanIDRewardItems() const;

    int32_t CurrCheckInPlanID = -1;
    int32_t CurrCheckInCount = -1;
    bool CurrCheckInIsComplete = false;
    bool mIsSendReq = false;
    int32_t CurShowPlanID = -1;

    // Null restores the defaults.
    void SetWindows(std::shared_ptr<ICheckInWindows> windows) { windows_ = std::move(windows); }
    void SetActivities(std::shared_ptr<ICheckInActivities> a) { activities_ = std::move(a); }
    ICheckInWindows& windows();
    const ICheckInActivities& activities();

  private:
    std::shared_ptr<ICheckInWindows> windows_;
    std::shared_ptr<ICheckInActivities> activities_;
};

class ActivityCheckInRewardItem : public Framework::Core::ViewModel {
  public:
    void SetInfo(int32_t itemId, int32_t count);
    void SetItemInfo();

    int32_t ItemID = 0, CardID = 0, ItemNum = 0, ItemIconImage = -1;
    bool IsCard = false, IsItem = false, IsSelect = false, IsGet = false;
    std::string ItemBaseImage, ItemQualityImage;
    std::shared_ptr<ItemModel> ItemInfo = std::make_shared<ItemModel>();
    void SetIsSelect(bool v);
    void SetIsGet(bool v);
};

class CreatActivityCheckInItem;

class ActivityCheckInModel : public Framework::Core::ViewModel {
  public:
    using RewardPtr = std::shared_ptr<ActivityCheckInRewardItem>;
    void RefreshData();
    void GetRewardItems();

    const std::string& ActivityName() const { return activityName_; }
    bool IsShowGetRewardBtn() const { return isShowGetRewardBtn_; }
    Framework::Core::ObservableList<RewardPtr> RewardItems;
    // The popup's day cells (none until the view gives them).
    std::optional<std::vector<Platform::Ref<CreatActivityCheckInItem>>> CreatRewardItemList;

  private:
    std::string activityName_;
    bool isShowGetRewardBtn_ = false;
};

// A day cell of the popup. Its parts are found by child path on first start unless set.
class CreatActivityCheckInItem : public Platform::Component {
  public:
    // Writes a card into the cell's card slot (the card views install it; the default logs).
    using CardSlotWriter = std::function<void(Platform::GameObject* slot, int32_t cardId)>;
    static void SetCardSlotWriter(CardSlotWriter writer);

    void SetRewardInfo(const std::shared_ptr<ActivityCheckInRewardItem>& reward);
    void OnPreviewAward_Click();
    void OnPreviewClosed(const Framework::Core::EventArg& arg);
    // Finds the parts (also called by Start).
    void FindParts();

    Platform::Ref<Platform::GameObject> HightLightActive, CardActive, ItemActive, IsGetActive;
    Platform::Ref<Platform::GameObject> CreatUICard;
    Platform::Ref<Framework::UI::ImageReplace> ItemBg, ItemQuality, ItemIcon;
    Platform::Ref<Platform::Text> ItemCount;
    Platform::Ref<Platform::Button> _btnClick;
    std::shared_ptr<ActivityCheckInRewardItem> rewardItem() const { return _rewardItem; }

    void Start() override { FindParts(); }
    void OnDestroy() override;

  private:
    std::shared_ptr<ActivityCheckInRewardItem> _rewardItem;
    bool found_ = false, listening_ = false;
    uint64_t clickToken_ = 0;
};

class ActivityCheckInView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnGetRewardBtn_Clicked(const EventArg&) {
        ActivityCheckInOpenManager::Instance().DoCheckIn();
    }
    // The manager closes the plan's popup; a popup opened past the manager closes itself.
    void OnBtnClose_Clicked(const EventArg&);
    void OnRewardBtn_Clicked(const EventArg&) {}

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<ActivityCheckInModel> rActivityCheckInModel;
};

// The three plan layouts (popups on the tip base).
class ActivityCheckInUI_1 : public CommonTipUIBase {};
class ActivityCheckInUI_2 : public CommonTipUIBase {};
class ActivityCheckInUI_default : public CommonTipUIBase {};

}  // namespace Lobby
