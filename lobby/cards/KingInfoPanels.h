#pragma once
// The king and war-zone information panels:
//  - KingInfoBase: a pooled king view under `roleAttach`, moved into the panel's layer and sorted
//    at the panel's order, its name, race icon and skill texts, tilted by drag or device;
//  - HomeKingInfoUI (the lobby's; the battle opens it for the opponent's king) and
//    BattleKingInfoUI (the player's own king in a match, with a close button);
//  - WarZoneInfoUI: a copy of a tapped war zone with its scores and both sides' power lines,
//    filled once the breakdown has arrived.
// The battle opens them by window name, with Battle::Presentation::KingInfoBase::KingParameter
// (kings) or the zone's scene object (war zones).
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/logic/data/BattleAttributeInfoDataManager.h"
#include "battle/presentation/views/CardInfoUI.h"
#include "battle/presentation/views/InfoParameters.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/events/EventHandlers.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct KingConfig;
}
namespace Platform {
class GameObject;
class Text;
class Transform;
}  // namespace Platform
namespace Framework::UI {
class ImageReplace;
}
namespace Battle::Presentation {
class KingPreviewUI;
class UIPanel;
}  // namespace Battle::Presentation

namespace Lobby {

class ShowDeckKing;
using KingParameter = Battle::Presentation::KingInfoBase::KingParameter;

class KingInfoBase : public UI::DoTweenMode, public Platform::IDragHandler {
  public:
    Platform::Ref<Battle::Presentation::UIPanel> mUIPanel;
    Platform::Ref<Platform::Transform> roleAttach;
    Platform::Ref<Platform::Text> uiSkillDesc;
    Platform::Ref<Framework::UI::ImageReplace> raceImageReplace;
    // Optional: the panel's own figures of the kings (interface pictures with their names), of
    // which the shown king's is shown; a lobby panel draws its king with them.
    Platform::Ref<ShowDeckKing> kingFigures;

    void OnDrag(Platform::PointerEventData& eventData) override;
    [[nodiscard]] Battle::Presentation::KingPreviewUI* attachCard() const {
        return attachCard_.get();
    }
    // The skill texts of a king row (as the card panel's).
    [[nodiscard]] static std::string SkillDescriptionOf(const Config::KingConfig* config);

  protected:
    void Awake() override;
    void Update() override;
    Platform::Routine OnPanelShow(std::any parameter) override;
    Platform::Routine OnPanelLeave() override;

  private:
    Platform::Ref<Battle::Presentation::KingPreviewUI> attachCard_;
    Battle::Presentation::InfoUIAttachComponent attachComponent_;
};

class HomeKingInfoUI : public KingInfoBase {
  public:
    static constexpr const char* kWindowName = Battle::Presentation::KingInfoBase::kHomeKingInfoUI;
};

class BattleKingInfoUI : public KingInfoBase {
  public:
    static constexpr const char* kWindowName =
        Battle::Presentation::KingInfoBase::kBattleKingInfoUI;
    // The close button (set in the template); its click runs OnCloseClick.
    Platform::Ref<Platform::GameObject> closeButton;
    void OnCloseClick();

  protected:
    void Awake() override;
};

class KingInfoModel : public Framework::Core::ViewModel {};

class KingInfoView : public Framework::Core::ViewController {
  public:
    void OnCloseBtn_Click(const Framework::Core::EventArg& arg);
};

// One line of a power list: the amount text ("+3", "-2", "x2") and whether it takes the
// added-power colour.
struct PowerLine {
    std::string amount;
    bool added = true;
};
[[nodiscard]] PowerLine PowerLineOf(const Battle::Data::BattleAttributeInfoData& entry);

class WarZoneInfoUI : public UI::DoTweenMode {
  public:
    static constexpr const char* kWindowName = "Lobby.WarZoneInfoUI";
    // The close button (set in the template); its click runs OnClickClose.
    Platform::Ref<Platform::GameObject> closeButton;
    // The power-breakdown store the lists come from; unset: the running battle's.
    static inline std::function<Battle::Data::BattleAttributeInfoDataManager*()> breakdownSource;

    Platform::Ref<Platform::Transform> instanceAttach;
    Platform::Ref<Platform::GameObject> logItemFactory;
    Platform::Ref<Platform::Transform> upItemAttachParent;
    Platform::Ref<Platform::Transform> downItemAttachParent;

    void OnClickClose();
    [[nodiscard]] Platform::GameObject* warZoneInstance() const { return instance_.get(); }
    [[nodiscard]] int index() const { return index_; }
    // Lines from a list under `parent` in the two colours (a line template without its text
    // children is skipped with a log line).
    void FillLines(const std::vector<Battle::Data::BattleAttributeInfoData>& list,
                   Platform::Transform* parent, const Platform::Color& addColor,
                   const Platform::Color& subColor);

  protected:
    void Awake() override;
    void Update() override;
    Platform::Routine OnPanelShow(std::any parameter) override;
    Platform::Routine OnPanelLeave() override;

  private:
    Platform::Ref<Platform::GameObject> instance_;
    Battle::Presentation::InfoUIAttachComponent attachComponent_;
    int index_ = -1;
};

}  // namespace Lobby
