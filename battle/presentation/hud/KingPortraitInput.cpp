/*
 * Each pointer event looks the BattleMainUI up afresh through the parents and is dropped when
 * there is none; isSelf chooses which king's click handler runs, and a drag's begin and end are
 * passed on for the own king only.
 */
#include "battle/presentation/hud/KingPortraitInput.h"

#include "battle/presentation/hud/BattleMainUI.h"

namespace Battle::Presentation {

BattleMainUI* KingPortraitInput::Hud() const {
    return GetComponentInParent<BattleMainUI>();
}

void KingPortraitInput::OnPointerClick(Platform::PointerEventData&) {
    BattleMainUI* hud = Hud();
    if (!hud) return;
    if (isSelf)
        hud->OnKingClick();
    else
        hud->OnEnemyKingClick();
}

void KingPortraitInput::OnBeginDrag(Platform::PointerEventData&) {
    if (BattleMainUI* hud = isSelf ? Hud() : nullptr) hud->OnKingBeginDrag();
}

void KingPortraitInput::OnEndDrag(Platform::PointerEventData&) {
    if (BattleMainUI* hud = isSelf ? Hud() : nullptr) hud->OnKingDrop();
}

}  // namespace Battle::Presentation
