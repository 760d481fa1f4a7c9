#pragma once
// One card page of the pack reveal: builds the card's detail view under its parent, writes the
// card's skill texts, lights gold for quality 5 and purple for 4, and shows the skill text only
// while its page is the current one (lobby event 20008 from the paged view).
#include <cstdint>

#include "battle/presentation/views/CardInfoUI.h"
#include "lobby/shop/PackCardViews.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shell/framework/EventManager.h"

namespace Config {
struct CardConfig;
}
namespace Platform {
class GameObject;
class SortingGroup;
class Text;
class Transform;
}  // namespace Platform

namespace Lobby {

class CreatePackCard : public Platform::Component {
  public:
    static constexpr int kGoldQuality = 5, kPurpleQuality = 4;

    CreatePackCard() = default;
    // A copy (a page made from the page template) takes the template's fields only.
    CreatePackCard(const CreatePackCard& o)
        : Platform::Component(o),
          mCardParent(o.mCardParent),
          uiSkillDesc(o.uiSkillDesc),
          card_effect(o.card_effect),
          card_purple(o.card_purple),
          FX_card_Gold(o.FX_card_Gold) {}

    // Set in the template.
    Platform::Ref<Platform::Transform> mCardParent;
    Platform::Ref<Platform::Text> uiSkillDesc;
    Platform::Ref<Platform::SortingGroup> card_effect;
    Platform::Ref<Platform::GameObject> card_purple;
    Platform::Ref<Platform::GameObject> FX_card_Gold;

    int32_t CardID() const { return mCardID; }
    // Stores the id and rebuilds the page.
    void SetCardID(int32_t id);

    Platform::GameObject* CardObj() const { return card_.object.get(); }
    int32_t CardObjID() const { return cardObjID_; }
    const Config::CardConfig* cardConfig() const { return cardConfig_; }

  protected:
    void OnCloned(const Platform::CloneMap& map) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Platform::Routine CreatCard();
    // Moves the card view back to the scene layer and hands it back.
    void ReturnCard();
    void OnPageChanged(const Framework::Core::EventArg& arg);

    int32_t mCardID = 0;
    PackCardView card_;
    int32_t cardObjID_ = 0;
    Platform::RoutineHandle CardCoroutine;
    const Config::CardConfig* cardConfig_ = nullptr;
    Framework::Core::EventCallback pageListener_;
    Battle::Presentation::InfoUIAttachComponent attachComponent_;  // made with the component
};

}  // namespace Lobby
