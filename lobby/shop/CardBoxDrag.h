#pragma once
// The two components of a box cell in the pack strip: `CardBoxDrag` shares the pointer with the
// scrolling strip (a horizontal drag scrolls it, a vertical one lifts the box into the drag image,
// a tap marks the box), and `CreatCardBox` shows the box art of a pack kind; and the drag image's
// `CardBoxDragImage`, which keeps the lifted box under the finger.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "platform/ui/events/EventHandlers.h"

namespace Platform {
class GameObject;
}

namespace Lobby {

class CardBoxDrag : public Platform::Component,
                    public Platform::IPointerDownHandler,
                    public Platform::IPointerUpHandler,
                    public Platform::IBeginDragHandler,
                    public Platform::IDragHandler,
                    public Platform::IEndDragHandler {
  public:
    CardBoxDrag() = default;
    CardBoxDrag(const CardBoxDrag& o) : Platform::Component(o), ItemId(o.ItemId), rect(o.rect) {}

    // The cell's pack item id (bound to its box).
    int32_t ItemId = 0;
    // The area the drag image moves in.
    Platform::Ref<Platform::RectTransform> rect;

    void OnPointerDown(Platform::PointerEventData& e) override;
    void OnPointerUp(Platform::PointerEventData& e) override;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

    bool isHorizontalDrag() const { return mIsHorizontalDrag; }

  protected:
    void OnCloned(const Platform::CloneMap& map) override { rect = map.Map(rect); }

  private:
    bool mPointer = false;
    bool mIsHorizontalDrag = false;
    bool mBeginDragInit = false;
};

class CreatCardBox : public Platform::Component {
  public:
    CreatCardBox() = default;
    CreatCardBox(const CreatCardBox& o)
        : Platform::Component(o), mItemId(o.mItemId), mCardBoxActive(o.mCardBoxActive) {}

    int32_t ItemId() const { return mItemId; }
    // Stores the id and (re)starts the art load.
    void SetItemId(int32_t id);
    bool CardBoxActive() const { return mCardBoxActive; }
    // Shows or hides a loaded box object (a newly loaded one is left as it comes).
    void SetCardBoxActive(bool active);
    Platform::GameObject* CardBoxObj() const { return cardBoxObj_.get(); }
    int32_t CardBoxObjID() const { return cardBoxObjID_; }

  private:
    Platform::Routine CreatRun();
    Platform::RoutineHandle CardBoxCoroutine;
    int32_t mItemId = 0;
    bool mCardBoxActive = true;
    Platform::Ref<Platform::GameObject> cardBoxObj_;
    int32_t cardBoxObjID_ = 0;
};

// On the drag image (a child of the drag area): stands at the model's CardBoxDragPos, the
// point of the drag area under the finger, while a box is lifted.
class CardBoxDragImage : public Platform::Component {
  protected:
    void Update() override;
};

}  // namespace Lobby
