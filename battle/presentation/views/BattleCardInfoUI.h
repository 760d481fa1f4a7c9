#pragma once
// The battle's card information popup ("Battle.BattleCardInfoUI"): the card panel of the lobby
// with the battle card's current power and cost, and under it two lists that explain them (the
// table value, then one row per modification with its sign, colour and source). The lists are
// asked of the server on the first look at a card; the popup polls every frame until they have
// arrived and then builds the rows once per opening. Above them the popup's own face widgets
// show the card's art, name, cost and power (the lobby panel's detail card is a scene object,
// which the battle's cameras do not draw over the popup's dim).
#include <cstdint>
#include <vector>

#include "battle/logic/data/BattleAttributeInfoDataManager.h"
#include "battle/presentation/views/CardInfoUI.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

namespace Platform {
class Button;
}

namespace Battle::Presentation {

class BattleCardInfoUI : public CardInfoUI {
  public:
    // The language key of the first row's label, taken when the class is first used.
    static int32_t INIT_ATTRIBUTE_INFO_KEY();

    // Row templates and the list containers (set in the panel's template). A row has its label
    // text at child 2 and its value text at child 1 of child 1.
    Platform::Ref<Platform::GameObject> powerItemFactory, costItemFactory;
    Platform::Ref<Platform::Transform> powerAttachParent, costAttachParent;
    // The popup's close control (set in the template): OnCloseClick.
    Platform::Ref<Platform::Button> closeButton;
    // The card's face (set in the template): its art picture, name, cost and power texts.
    Platform::Ref<Framework::UI::ImageReplace> faceArt;
    Platform::Ref<Platform::Text> faceName, faceCost, facePower;
    // The window's title (set in the template): the card's name.
    Platform::Ref<Platform::Text> faceTitle;

    // The card whose lists are still to be built; -1 when nothing is pending.
    [[nodiscard]] int32_t instanceId() const { return __instanceId; }
    // The face shows the card of `parameter`: the table's art and name (also the window's
    // title), the battle's cost and power (the table's when `isUseConfig`).
    void ShowFace(const Parameter& parameter);

    // The detail card's power and cost digits show the battle values.
    void ApplyCardChanged(const Parameter& parama);
    // One list under `parent`: nothing for an empty list or a card without configuration; else
    // the table value, then a row per modification.
    void __ProcessItems(const Config::CardConfig* currentConfig, bool isPower,
                        const std::vector<Data::BattleAttributeInfoData>& dataArray,
                        Platform::GameObject* itemFactory, Platform::Transform* parent,
                        const Platform::Color& addColor, const Platform::Color& subColor);
    // The close control: the detail card's sorting layer restored, then the popup left.
    void OnCloseClick();
    // Polling stops as soon as the leave starts (a closing popup builds no rows).
    Platform::Routine OnLeave() override;

  protected:
    void Awake() override;
    void Update() override;
    Platform::Routine OnPanelShow(std::any parameter) override;
    Platform::Routine OnPanelLeave() override;

  private:
    int32_t __instanceId = -1;
};

}  // namespace Battle::Presentation
