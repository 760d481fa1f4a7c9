#include "tutorial/TutorialInstall.h"

#include <memory>

#include "data/player/LobbySeams.h"
#include "shell/ShellHooks.h"
#include "shell/ui/kit/DefWidgets.h"
#include "tutorial/TutorialSystem.h"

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

void InstallTutorial() {
    Game::ShellHooks::SetTutorialFactory([] { return std::make_unique<TutorialSystem>(); });
    // Before the player-data root makes the event centre, which subscribes once when it starts.
    static KitButtonClickEvent clicks;
    if (!LogicData::LobbySeams::buttonClickEvent())
        LogicData::LobbySeams::SetButtonClickEvent(&clicks);
}

}  // namespace Tutorial
