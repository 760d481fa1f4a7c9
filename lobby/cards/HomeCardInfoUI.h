#pragma once
// The lobby's card detail panel ("Lobby.HomeCardInfoUI", a fixed window): the card information
// base plus a window button whose visibility depends on how the panel was opened, unowned cards
// drawn as black silhouettes with a "not owned" mark, and the switch between a card and its linked
// card, whose link button shows only for a card that links to another.
#include <cstdint>

#include "battle/presentation/views/CardInfoUI.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Config {
struct CardConfig;
}
namespace Platform {
class GameObject;
}

namespace Lobby {

class HomeCardInfoUI : public Battle::Presentation::CardInfoUI {
  public:
    static constexpr const char* kWindowName = "Lobby.HomeCardInfoUI";
    // Opening modes an opener sets just before opening (read and reset at the next activation).
    static constexpr int kCheckMmr = 1;
    static constexpr int kCheckOwned = 2;
    static inline int s_IsCheckWindow = 0;
    static inline int s_IsHave = 0;
    // A card row's Type: 1 ordinary, 2 a linked card, above 100 the id of the card it links to.
    static constexpr int32_t kOrdinaryCard = 1;
    static constexpr int32_t kLinkedCard = 2;
    static constexpr int32_t kLinkBase = 100;

    Platform::Ref<Platform::GameObject> btnWindow;
    int32_t mmrScore = 0;
    // Set in the template (either may be absent): the button that switches to the linked card,
    // shown while the card shown links to another (or is a linked card reached from its parent);
    // the mark shown while the card shown is not owned.
    Platform::Ref<Platform::GameObject> linkBtn;
    Platform::Ref<Platform::GameObject> notOwnedMark;

    // Between the shown card and its linked card (the link text and the back button).
    void SwitchCard();
    // The shown card is a linked card reached from a remembered parent.
    [[nodiscard]] bool GetIsDependCard() const;
    // Replaces the shown card by the card of `parameter` (after a level-up).
    void SwitchNewCard(Parameter parameter);
    // The attached card's canvases back on their own sorting layer.
    void OnClose();

    [[nodiscard]] bool isHave() const { return isHave_; }
    [[nodiscard]] const Config::CardConfig* parentCard() const { return parentCard_; }

  protected:
    void OnEnable() override;
    Platform::Routine OnPanelLeave() override;
    void OnProcessRole(Battle::Presentation::CardPreviewInfo* cardView) override;
    // The skill texts, then the link button for the card now shown.
    void OnProcessSkillDescription(const Parameter& parameter) override;

  private:
    // The shown card has a card to switch to: the one it links to, or back to its parent.
    [[nodiscard]] bool HasSwitch() const;
    Platform::Routine SwitchRoutine();
    Platform::Routine NewCardRoutine(Parameter parameter);
    void StartSwitch(Platform::Routine routine);

    bool isHave_ = true;
    const Config::CardConfig* parentCard_ = nullptr;
    Platform::RoutineHandle switch_;
};

}  // namespace Lobby
