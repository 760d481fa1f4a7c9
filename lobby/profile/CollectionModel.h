#pragma once
// The collection screen: the owned items of the two collectible kinds (item Type1 2 and 3) with
// their counts, by kind, then higher quality, then identifier; a tap shows the item's information.
// Closing the screen forgets the "new item" markers of the bag.
#include <cstdint>
#include <memory>

#include "lobby/core/ItemModel.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class CollectionModel : public Framework::Core::ViewModel {
  public:
    using ItemPtr = std::shared_ptr<ItemModel>;
    static constexpr int32_t kKindA = 2, kKindB = 3;

    void InitializeByView() { RefreshData(); }
    void RefreshData();
    // Below 0 when a comes first.
    [[nodiscard]] static int CompareTwoItem(const ItemPtr& a, const ItemPtr& b);
    void OpenItemInfo(int32_t nIndex);

    Framework::Core::ObservableList<ItemPtr> CurrItemList;
    bool IsEmpty() const { return isEmpty_; }

  private:
    bool isEmpty_ = true;
};

// Empties the stored record of new bag items of the main player and clears the bag tab's dots.
void ClearItemRedPoint();

class CollectionView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnBtnItem_Clicked(int nIndex, const EventArg&) { model().OpenItemInfo(nIndex); }
    void OnBtnReturn_Clicked(const EventArg&);
    void OnBtnGoHome_Clicked(const EventArg&);
    CollectionModel& model();

  protected:
    Framework::Core::TaskPtr OnInitialize() override;
    void OnClose() override;

  private:
    std::shared_ptr<CollectionModel> mCollectionModel;
};

// The collection window (fixed).
class CollectionUI : public UI::OneFramePanel {};

}  // namespace Lobby
