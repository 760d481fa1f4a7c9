#include "tutorial/TutorialInstall.h"

#include <memory>

#include "data/player/LobbySeams.h"
#include "lobby/cards/CardBagScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "shell/ShellHooks.h"
#include "shell/ui/kit/DefWidgets.h"
#include "tutorial/TutorialSystem.h"
#include "tutorial/action/CardBagAccess.h"

namespace Tutorial {

namespace {

// The interface kit's global named-button click event, as the event centre subscribes to it: a
// click on any kit button becomes the guide's click event with the button's name.
class KitButtonClickEvent final : public LogicData::IGlobalButtonClickEvent {
  public:
    uint64_t Add(Handler handler) override {
        return Framework::UI::DefButton::globalButtonClickEvent().Add(std::move(handler));
    }
    void Remove(uint64_t token) override {
        Framework::UI::DefButton::globalButtonClickEvent().Remove(token);
    }
};

}  // namespace

// The lobby's card bag window as the guide's re-orders read it: its deck cells and its card
// list's content, and the card a cell's pooled view stands for.
void InstallCardBagReaders() {
    CardBagAccess::Install(
        CardBagAccess::kDefaultPanelName,
        [](Platform::Transform& panel) -> std::optional<CardBagPanelParts> {
            const auto* bag = panel.gameObject()->GetComponent<Lobby::CardBagUI>();
            if (!bag) return std::nullopt;
            return CardBagPanelParts{bag->DeckCells(), bag->uiCardListContentParent()};
        },
        [](Platform::Transform& slot) -> std::optional<int32_t> {
            const auto* card = slot.gameObject()->GetComponent<Lobby::CreatUICard>();
            if (!card || card->CardID() == 0) return std::nullopt;
            return card->CardID();
        });
}

void InstallTutorial() {
    Game::ShellHooks::SetTutorialFactory([] { return std::make_unique<TutorialSystem>(); });
    // Before the player-data root makes the event centre, which subscribes once when it starts.
    static KitButtonClickEvent clicks;
    if (!LogicData::LobbySeams::buttonClickEvent())
        LogicData::LobbySeams::SetButtonClickEvent(&clicks);
    InstallCardBagReaders();
}

}  // namespace Tutorial
