#pragma once
// The card bag panel as the guide's two re-orders read it: the deck entries of its deck list and
// the container of its card list, and the card id of a card slot. The card bag screen belongs to
// the lobby; the tutorial's install (InstallTutorial) installs the readers of the lobby's window
// with its object name. Without readers nothing can be read and the re-orders do nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Transform;
}

namespace Tutorial {

struct CardBagPanelParts {
    // The panel's deck list entries, in list order (the panel's mDeckList).
    std::vector<Platform::Transform*> deckItems;
    // The card list container (the panel's uiCardListContentParent); the card slots are the
    // children of its second child's second child.
    Platform::Transform* cardListContentParent = nullptr;
};

class CardBagAccess {
  public:
    // The object name of the lobby's open card bag window (its template's address).
    static constexpr const char* kDefaultPanelName = "UI/Home/Card/CardBagUI.prefab";
    using PartsReader = std::function<std::optional<CardBagPanelParts>(Platform::Transform& panel)>;
    // The card id of a card slot (its CreatUICard's CardID), none when the slot shows no card.
    using CardIdReader = std::function<std::optional<int32_t>(Platform::Transform& slot)>;

    static void Install(std::string panelName, PartsReader parts, CardIdReader cardId);
    static void Reset();

    static const std::string& panelName();
    [[nodiscard]] static std::optional<CardBagPanelParts> ReadParts(Platform::Transform& panel);
    [[nodiscard]] static std::optional<int32_t> ReadCardId(Platform::Transform& slot);
};

}  // namespace Tutorial
