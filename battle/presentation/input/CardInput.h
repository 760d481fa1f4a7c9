#pragma once
// The battle input's component on every card view: it turns the engine's pointer events on the
// card's collider into the input manager's begin drag, end drag and click, and announces clicks
// to the tutorial (CLICK_GAME_OBJECT with the interned name of the card object). A click that
// arrives while a drag is marked is ignored.
#include "battle/presentation/views/CardPreview.h"
#include "platform/ui/events/EventHandlers.h"

namespace Battle::Presentation {

class CardInput final : public CardInputBase,
                        public Platform::IBeginDragHandler,
                        public Platform::IDragHandler,
                        public Platform::IEndDragHandler,
                        public Platform::IPointerClickHandler {
  public:
    static constexpr float DRAG_THREOLD = 0.01f;
    CardInput() = default;
    CardInput(const CardInput& other) : CardInputBase(other) {}

    CardPreview* owner() const { return owner_.get(); }
    [[nodiscard]] bool isDrag() const { return isDrag_; }

    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override { isDrag_ = true; }
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    void OnPointerClick(Platform::PointerEventData& eventData) override;

  protected:
    void Awake() override;
    void OnEnable() override { isDrag_ = false; }

  private:
    Platform::Ref<CardPreview> owner_;
    bool isDrag_ = false;
};

}  // namespace Battle::Presentation
