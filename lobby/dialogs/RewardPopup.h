#pragma once
// The reward popup and the item information window. A reward (a server item list) is shown one
// item at a time, card items first: a card in the card information panel, any other item in the
// reward window; closing one shows the next no sooner than 100 ms and 3 frames later. The item
// window shows one tapped item (a card item opens the shop's card panel instead). Both managers
// fetch their models from the registry at each use, so a return to login (fresh instances) keeps
// them working.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/player/LobbySeams.h"
#include "lobby/core/ItemModel.h"
#include "platform/routine/Routine.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/FrameworkSingleton.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

using ItemPtr = std::shared_ptr<ItemModel>;

// ---- models -----------------------------------------------------------------------------------

class CommonGetItemsModel : public Framework::Core::ViewModel {
  public:
    Framework::Core::ObservableList<ItemPtr> AllItemsList;
    Framework::Core::ObservableList<ItemPtr> CurrItem;  // the one item on show

    const std::string& ItemName() const { return itemName_; }
    const std::string& ItemDesc() const { return itemDesc_; }
    void SetCurrItem(const ItemPtr& rItem);
    void SetItems(const std::vector<ItemPtr>& rItmes);

  private:
    std::string itemName_, itemDesc_;
};

class CommonItemInfoModel : public Framework::Core::ViewModel {
  public:
    const ItemPtr& ItemInfo() const { return itemInfo_; }
    void SetItemInfo(ItemPtr rItemInfo);

  private:
    ItemPtr itemInfo_;
};

// ---- windows ------------------------------------------------------------------------------------

// Where the two managers open and close their windows. The default goes through the fixed-window
// manager by class name; the card panels come with the card screens.
class IItemWindows {
  public:
    virtual ~IItemWindows() = default;
    virtual void ShowRewardWindow();
    virtual void CloseRewardWindow();
    virtual void ShowItemWindow();
    virtual void CloseItemWindow();
    // The card information panel for a card of a reward (the panel raises 20007 when it closes).
    virtual void ShowRewardCard(int32_t cardId);
    // The shop's card panel for a tapped card item (a preview or the owned card).
    virtual void ShowCardPreview(int32_t cardId, bool isPreview);
};

class ItemWindows {
  public:
    static IItemWindows& get();
    // Null restores the default.
    static void Set(std::shared_ptr<IItemWindows> windows);
};

// ---- managers -----------------------------------------------------------------------------------

class GetItemsOpenManager : public Framework::Core::FrameworkSingleton<GetItemsOpenManager> {
    friend class Framework::Core::FrameworkSingleton<GetItemsOpenManager>;
    GetItemsOpenManager() = default;

  public:
    void Open(int32_t nItemID, int32_t nItemCount);
    void Open(const std::vector<msg::Item>& rItmes);
    void Open(const std::vector<ItemPtr>& rItmes);
    // Shows the next pending item: the first card item, else the first item.
    void Open();
    void GoOnopen(const Framework::Core::EventArg& arg);

    int pendingCount() const { return static_cast<int>(mObItems.size()); }

  private:
    void Start(std::vector<ItemPtr> items);
    void OpenCardInfo(const ItemPtr& rItem);
    void OpenItemInfo();
    Platform::Routine DelayOpen();
    void BindClose();

    std::vector<ItemPtr> mObItems;
    Framework::Core::CoroutineHandlerRef delay_;
};

class CommonItemManager : public Framework::Core::FrameworkSingleton<CommonItemManager> {
    friend class Framework::Core::FrameworkSingleton<CommonItemManager>;
    CommonItemManager() = default;

  public:
    void ShowCommonItemInfo(int32_t rItemId, int32_t rItemNum, bool rIsPreviewCard);
    void ShowCommonItemInfo(const ItemPtr& rItemModel, bool rIsPreviewCard);
};

// ---- views and panels ---------------------------------------------------------------------------

class CommonGetItemsView : public Framework::Core::ViewController {
  public:
    void OnCloseBtn_Clicked(const Framework::Core::EventArg& arg) { CloseUI(); }
    // The reward window leaves, then 20007 lets the next item come.
    void CloseUI();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<CommonGetItemsModel> mCommonGetItemsModel;
};

class CommonItemInfoView : public Framework::Core::ViewController {
  public:
    void OnCloseBtn_Clicked(const Framework::Core::EventArg& arg) { CloseUI(); }
    // 20014 first (the previewing screen hears it while the window is still there), then leave.
    void CloseUI();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<CommonItemInfoModel> mCommonItemInfoModel;
};

class CommonGetItemsUI : public UI::OneFramePanel {};
class CommonItemInfoUI : public UI::OneFramePanel {};

// The records' reward-dialog seam over the popup.
class RewardDialog : public LogicData::IRewardDialog {
  public:
    void Open(const std::vector<msg::Item>& items) override {
        GetItemsOpenManager::Instance().Open(items);
    }
};

}  // namespace Lobby
