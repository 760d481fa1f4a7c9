#pragma once
// The pack screen's models: one box per owned pack kind in a strip, and the drag that lifts a box,
// flies it away above the release line and sends the draw request for one or five packs.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct ItemConfig;
}
namespace Platform {
class Tween;
}

namespace Lobby {

// One owned pack kind in the strip.
class CardBoxItem : public Framework::Core::ViewModel {
  public:
    const Config::ItemConfig* mItemConfig = nullptr;

    int32_t ItemId() const { return itemId_; }
    void SetItemId(int32_t v);
    // Lowered while a box of this kind is held in a drag.
    int32_t ItemCount() const { return itemCount_; }
    void SetItemCount(int32_t v);
    // The owned count when the strip was built.
    int32_t ItemRealCount() const { return realCount_; }
    void SetItemRealCount(int32_t v);
    bool CardBoxActive() const { return active_; }
    void SetCardBoxActive(bool v);

  private:
    int32_t itemId_ = 0, itemCount_ = 0, realCount_ = 0;
    bool active_ = true;
};

using CardBoxItemPtr = std::shared_ptr<CardBoxItem>;
using CardBoxItemList = Framework::Core::ObservableList<CardBoxItemPtr>;

class CardPackOpenModel : public Framework::Core::ViewModel {
  public:
    static constexpr int32_t kPackType2 = 301;
    static constexpr int32_t kTooFewPacksTip = 2030003;
    static constexpr float kFlyDuration = 0.2f;
    // Where the drag image starts, far outside the visible area until it is first positioned.
    static constexpr glm::vec2 kHiddenPos{5000.0f, 5000.0f};

    CardPackOpenModel();
    ~CardPackOpenModel() override;

    const std::shared_ptr<CardBoxItemList>& CardBoxList() const { return list_; }
    // No pack is left to open (the strip says so instead of standing empty).
    bool IsCardBoxEmpty() const { return list_->Count() == 0; }
    int32_t TargetIndex() const { return targetIndex_; }
    int32_t CardBoxDragItemId() const { return dragItemId_; }
    void SetCardBoxDragItemId(int32_t v);
    bool CardBoxDragActive() const { return dragActive_; }
    void SetCardBoxDragActive(bool v);
    glm::vec2 CardBoxDragPos() const { return dragPos_; }
    void SetCardBoxDragPos(glm::vec2 v);
    // Where the drag image flies on a release above the line (drag-area local coordinates).
    glm::vec2 MoveEnd{0.0f, 1250.0f};
    // Packs opened by one draw: 1 or 5.
    int32_t CardOpenCount = 1;

    // Rebuilds the strip from the inventory, sorted by item id; refreshed once, also when empty.
    void InitCardBox();
    // A drag picked box `nItemId`, or -1 for a drag that scrolls the strip.
    void SetCardBoxBeginDrag(int32_t nItemId);
    void SetCardBoxDrag(glm::vec2 localPos) { SetCardBoxDragPos(localPos); }
    // The drag ended at `screenPos` (pixels): above a third of the screen height with enough
    // packs the image flies to MoveEnd and the draw is sent; otherwise the box returns.
    void SetCardBoxEndDrag(glm::vec2 screenPos);
    // At the end of the fly: the draw request for the held box, or (packs gone meanwhile) the
    // box restored with tip 2030003.
    void UseItem2Ser();
    void SetTargetIndex(int32_t nItemId);
    // A draw answer: the opening effect opens, the drag image hides and the strip is rebuilt.
    void ShowEffect();
    // A refused draw answer: the box sent is restored to the strip.
    void DrawRefused();

    // The box of that item id, or none.
    [[nodiscard]] CardBoxItem* FindBox(int32_t itemId) const;

  private:
    void SetTargetIndexValue(int32_t v);
    // Hides the drag image and gives the box of `itemId` back its owned count.
    void RestoreBox(int32_t itemId);
    void StopFly();

    std::shared_ptr<CardBoxItemList> list_ = std::make_shared<CardBoxItemList>();
    int32_t targetIndex_ = 0;
    int32_t dragItemId_ = -1;
    int32_t sentItemId_ = -1;  // the box of the draw awaiting its answer
    bool dragActive_ = false;
    glm::vec2 dragPos_{0.0f};
    // The fly tween writes into this model only while the token lives (the tween may outlive it).
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    std::weak_ptr<Platform::Tween> fly_;
};

}  // namespace Lobby
