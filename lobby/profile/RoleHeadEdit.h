#pragma once
// Head and head-frame editing: one cell per head (item Type2 601) or frame (602) row, owned cells
// first, the picks of both tabs kept across tab switches until the editor is opened again, a
// preview of the chosen pair and whether it may be confirmed (owned and changed).
#include <cstdint>
#include <memory>
#include <string>

#include "shell/framework/EventManager.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Config {
struct ItemConfig;
}

namespace Lobby {

class RoleHeadInfoItem : public Framework::Core::ViewModel {
  public:
    static constexpr int32_t kHeadType2 = 601, kFrameType2 = 602;

    // The profile's current-head item: both ids 0.
    RoleHeadInfoItem() = default;
    // A cell of an item row (head or frame by its Type2; any other row leaves both at -1).
    explicit RoleHeadInfoItem(const Config::ItemConfig* row) { SetItemID(row); }
    void SetItemID(const Config::ItemConfig* row);

    int32_t HeadIconID() const { return headIconId_; }
    void SetHeadIconID(int32_t v);
    int32_t HeadFrameID() const { return headFrameId_; }
    void SetHeadFrameID(int32_t v);
    bool IsSelected() const { return isSelected_; }
    void SetIsSelected(bool v);

    const Config::ItemConfig* HeadIconConfig() const;
    const Config::ItemConfig* HeadFrameConfig() const;
    int32_t HeadIconResourceIndex() const;
    int32_t HeadFrameResourceIndex() const;
    bool IsHas() const;
    bool IsGray() const { return !IsHas(); }
    bool IsUse() const;
    void SetIsUse() { PropChanged("IsUse"); }

  private:
    int32_t headIconId_ = 0, headFrameId_ = 0;
    bool isSelected_ = false;
};

class RoleHeadEditModel : public Framework::Core::ViewModel {
  public:
    using ItemPtr = std::shared_ptr<RoleHeadInfoItem>;

    void Refresh(bool isInit);
    void RefreshHeadItemList();
    void ListSort();
    void OnClickItem(int index);

    bool IsSelectHead() const { return isSelectHead_; }
    void SetIsSelectHead(bool v);
    int32_t CurrentHeadIconID() const { return currentHeadIconId_; }
    void SetCurrentHeadIconID(int32_t v);
    int32_t CurrentHeadFrameID() const { return currentHeadFrameId_; }
    void SetCurrentHeadFrameID(int32_t v);
    int32_t ChangeCount() const { return changeCount_; }
    void SetChangeCount(int32_t v);
    std::string UnLockedHeadItemCount() const { return std::to_string(unlockedCount_); }
    std::string AllHeadItemCount() const { return std::to_string(allCount_); }
    int lastClickItemIndex = 0;

    std::string CurrentHeadItemName() const;
    std::string CurrentHeadItemDesc() const;
    int32_t CurrentHeadIconResourceIndex() const;
    int32_t CurrentHeadFrameResourceIndex() const;
    bool IsValid() const;

    const ItemPtr& CurrentSelectHeadInfo() const { return mCurrentSelectHeadInfo; }
    using HeadItems = Framework::Core::ObservableList<ItemPtr>;
    // Shared, so that the editor's cell list binds it.
    const std::shared_ptr<HeadItems> HeadInfoItemList = std::make_shared<HeadItems>();

  private:
    const Config::ItemConfig* PreviewRow() const;

    bool isSelectHead_ = true;
    int32_t currentHeadIconId_ = 0, currentHeadFrameId_ = 0, changeCount_ = 0;
    int32_t unlockedCount_ = 0, allCount_ = 0;
    ItemPtr mCurrentSelectHeadInfo = std::make_shared<RoleHeadInfoItem>();
};

class RoleHeadEditView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnBtnHeadIcon_Clicked(const EventArg&);
    void OnBtnHeadFrame_Clicked(const EventArg&);
    void OnHeadItem_Click(int nIndex, const EventArg& a);
    // Sends the chosen head and frame with the cover in use, then closes the popup.
    void OnBtnEnter_Clicked(const EventArg&);
    void OnBtnClose_Clicked(const EventArg&);
    RoleHeadEditModel& model();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<RoleHeadEditModel> rRoleHeadEditModel;
};

// The head and frame popup.
class RoleHeadEditUI : public UI::RoleHeadEditUI {};

}  // namespace Lobby
