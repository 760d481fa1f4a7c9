/*
 * Puts one entry of the card bag at the front of its list under the guide's target name. Both
 * re-orders read the panel's parts through CardBagAccess and finish in the same move-and-rename
 * helper. The deck is chosen from the model and then looked up in the panel, while the card is
 * chosen from the ids its slots show. When nothing matches or the panel can't be read, the list
 * stays as it was.
 */
#include "tutorial/action/CardBagReorders.h"

#include <string>

#include "containers/GLog.h"
#include "lobby/cards/CardBagModel.h"
#include "platform/core/GameObject.h"
#include "tutorial/action/CardBagAccess.h"

namespace Tutorial {
namespace {

void MoveFirstAndRename(Platform::Transform& node) {
    node.SetAsFirstSibling();
    node.gameObject()->SetName(kGuideTargetName);
}

std::optional<CardBagPanelParts> Parts(Platform::Transform& cardBagUI) {
    auto parts = CardBagAccess::ReadParts(cardBagUI);
    if (!parts) Qk::GLog::LogError("guide: the card bag panel's lists cannot be read");
    return parts;
}

}  // namespace

void MoveCurrentDeckFirst(Platform::Transform& cardBagUI, const Lobby::CardBagModel& model) {
    const auto& decks = model.DeckInfoList();
    if (!decks) return;
    int index = -1;
    for (int i = 0; i < decks->Count(); ++i) {
        // Null entries are skipped but still counted, because the position found here is used
        // directly as an index into the panel's deck items. The first deck with the matching name
        // wins.
        if ((*decks)[i] && (*decks)[i]->DeckName() == model.CurrHomeDeckName()) {
            index = i;
            break;
        }
    }
    if (index < 0) return;
    auto parts = Parts(cardBagUI);
    if (!parts) return;
    // Model and panel are separate lists, so the panel may show fewer entries: index 3 with three
    // items ends here.
    if (static_cast<size_t>(index) >= parts->deckItems.size() || !parts->deckItems[size_t(index)]) {
        Qk::GLog::LogErrorFormat("guide: the card bag shows no deck entry {0}", index);
        return;
    }
    MoveFirstAndRename(*parts->deckItems[static_cast<size_t>(index)]);
}

void MoveStrategistFirst(Platform::Transform& cardBagUI) {
    auto parts = Parts(cardBagUI);
    if (!parts) return;
    Platform::Transform* content = parts->cardListContentParent;
    // Child 1 exists only from two children on, hence the count test at both levels.
    Platform::Transform* inner =
        content && content->childCount() > 1 ? content->GetChild(1) : nullptr;
    Platform::Transform* list = inner && inner->childCount() > 1 ? inner->GetChild(1) : nullptr;
    if (!list) {
        Qk::GLog::LogError("guide: the card bag's card list is not laid out");
        return;
    }
    for (int i = 0; i < list->childCount(); ++i) {
        Platform::Transform* slot = list->GetChild(i);
        const auto id = slot ? CardBagAccess::ReadCardId(*slot) : std::nullopt;
        // The part may stand anywhere in the decimal id, so 51012 and 151013 both match.
        if (id && std::to_string(*id).find(kStrategistIdPart) != std::string::npos) {
            // Moving the slot shifts its siblings' indices, so the loop has to end here.
            MoveFirstAndRename(*slot);
            return;
        }
    }
}

}  // namespace Tutorial
