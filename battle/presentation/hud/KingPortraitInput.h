#pragma once
// The pointer on a king portrait of the HUD: a tap on the own king opens its information, a drag
// on it plays the king skill (released over a war zone for a zone-targeted skill); a tap on the
// opposing king opens that king's information. It forwards to the BattleMainUI above it.
#include "platform/core/Component.h"
#include "platform/ui/events/EventHandlers.h"

namespace Battle::Presentation {

class BattleMainUI;

class KingPortraitInput : public Platform::Component,
                          public Platform::IPointerClickHandler,
                          public Platform::IBeginDragHandler,
                          public Platform::IDragHandler,
                          public Platform::IEndDragHandler {
  public:
    KingPortraitInput() = default;
    KingPortraitInput(const KingPortraitInput& other) : Component(other), isSelf(other.isSelf) {}

    // The own king (tap and drag) or the opposing one (tap only).
    bool isSelf = true;

    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData&) override {}
    void OnEndDrag(Platform::PointerEventData& eventData) override;

  private:
    BattleMainUI* Hud() const;
};

}  // namespace Battle::Presentation
