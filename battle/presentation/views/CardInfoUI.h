#pragma once
// The base of every card information panel (the lobby's, the shop's and the battle's): a large
// detail card taken from its pool under `roleAttach`, moved into the panel's render layer and
// sorted just above the panel, the card's race icon and skill texts, and the tilt by drag or by
// the device. Derived panels add their buttons and values through the virtual steps.
//
// InfoUIAttachComponent moves a three-dimensional view (card, king, war zone) into a panel's
// render layer and back to the scene's "Default" layer.
#include <any>
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/events/EventHandlers.h"
#include "shell/ui/panels/DoTweenMode.h"

namespace Config {
struct CardConfig;
class CardTemplateManager;
}  // namespace Config
namespace Platform {
class GameObject;
class Text;
class Transform;
}  // namespace Platform
namespace Framework::UI {
class ImageReplace;
}

namespace Battle::Presentation {

class CardPreviewInfo;
class UIPanel;

class InfoUIAttachComponent {
  public:
    InfoUIAttachComponent();
    // The object and all its descendants on `layer`.
    void Apply3DObj(Platform::GameObject* object, int layer) const;
    // Back on the scene layer.
    void Revert3DObj(Platform::GameObject* object) const;
    [[nodiscard]] int sceneLayer() const { return sceneLayer_; }

  private:
    int sceneLayer_ = 0;
};

// Where the lobby's card panel was opened from.
enum class CardInfoFrom : int32_t { Book = 0, DeckDetail = 1, Battle = 2, GetItem = 3, Other = 4 };

class CardInfoUI : public UI::DoTweenMode, public Platform::IDragHandler {
  public:
    // A card as shown: its table row and, in a battle, its current cost and power.
    struct Parameter {
        const Config::CardConfig* config = nullptr;
        int32_t cost = 0;
        int32_t power = 0;
        bool isUseConfig = true;
        int32_t instanceId = 0;
    };
    static constexpr const char* kBattleCardInfoUI = "Battle.BattleCardInfoUI";
    // The drag that turns the card by one degree, in pixels.
    static constexpr float kDragToDegrees = 0.01f;

    // Set in the panel's template.
    Platform::Ref<Platform::Text> uiSkillDesc;
    Platform::Ref<Platform::Transform> roleAttach;
    Platform::Ref<Framework::UI::ImageReplace> raceImageReplace;
    Platform::Ref<UIPanel> mUIPanel;

    // Creates the card view of `parameter` (replacing none; call DelCurrCard first).
    Platform::Routine CreatCard(Parameter parameter);
    // Returns the shown card view to its pool and stops the tilt.
    void DelCurrCard();
    void OnDrag(Platform::PointerEventData& eventData) override;

    [[nodiscard]] bool isRotate() const { return isRotate_; }
    [[nodiscard]] CardPreviewInfo* attachCard() const { return attachCard_.get(); }
    [[nodiscard]] const Config::CardConfig* cardConfig() const { return cardConfig_; }
    [[nodiscard]] const InfoUIAttachComponent& attachComponent() const { return attachComponent_; }
    [[nodiscard]] static const Config::CardTemplateManager* cardTemplateManager();
    // The skill texts of a row: skill 1 then skill 2, each only when not 0 and in the table.
    [[nodiscard]] static std::string SkillDescriptionOf(const Config::CardConfig* config);
    // The parameter of an opener; any other object counts as none.
    [[nodiscard]] static Parameter ParameterOf(const std::any& parameter);

  protected:
    void Awake() override;
    void Update() override;
    // The show: the camera's panel placement outside a battle, then the card view.
    Platform::Routine OnPanelShow(std::any parameter) override;
    // The leave: the camera's tilt reset outside a battle, the card view back to its pool.
    Platform::Routine OnPanelLeave() override;
    virtual void OnProcessSkillDescription(const Parameter& parameter);
    // Called once the card view exists.
    virtual void OnProcessRole(CardPreviewInfo* cardView) {}

  private:
    void ReceiveCard(Platform::GameObject* object, CardPreviewInfo* view);

    Platform::Ref<CardPreviewInfo> attachCard_;
    InfoUIAttachComponent attachComponent_;
    const Config::CardConfig* cardConfig_ = nullptr;
    bool isRotate_ = false;
};

// The main camera's panel placement (SetCameraSettings) or its tilt reset (SetEmptyRotate),
// outside the battle state only: in a battle the battle scene owns the camera.
void ApplyInfoPanelCamera(bool isShow);

}  // namespace Battle::Presentation
