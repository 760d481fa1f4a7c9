#pragma once
// Lookups and view updates shared by playback, the card-view system and the effects: from a card
// handle to its view, where a view belongs, power and cost colouring, the destroyed-zone look,
// layer syncing and two short routines; and the motion position source of card clips.
#include <cstdint>

#include <glm/glm.hpp>

#include "battle/presentation/views/CardAnimation.h"
#include "platform/routine/Routine.h"

namespace Config {
struct CardConfig;
}
namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform
namespace Battle::Data {
class BattleDataManager;
struct CardRoleData;
}  // namespace Battle::Data

namespace Battle::Presentation {

class BattleCardRoleSystem;
class BattleMainScene;
class CardPreview;
class CardPreviewSprite;

class BattlePerformerHelper {
  public:
    static Data::CardRoleData* GetRoleData(const CardPreview& preview);
    static CardPreview* GetCardPreview(uint64_t handle);
    static glm::vec3 GetCardWarZoneCenterPosition(const CardPreview& preview);
    static glm::vec3 GetCardComputePosition(const CardPreview& preview);
    static void SetCardPower(CardPreviewSprite& cardPreview, const Config::CardConfig* config,
                             int power);
    static void SetCardCost(CardPreviewSprite& cardPreview, const Config::CardConfig* config,
                            int cost);
    static void SetWarZoneDestroyState(int index);
    static void ComputeCardDataPositionForSkillOrBuff(CardPreview& cardPreview);
    static Platform::Transform* GetCardPreviewAttach(CardPreview& cardPreview);
    static void SyncGameObjectLayer(const Platform::GameObject* keep, Platform::GameObject* dest);
    static Platform::Routine ApplyCardHideComplete(uint64_t cardHandle,
                                                   Data::BattleDataManager* dataManager);
    static Platform::Routine RefreshCardPreview(uint64_t cardHandle,
                                                BattleCardRoleSystem* roleResSystem,
                                                bool isMustShow);
};

class BattleScenePosGetter final : public CardCommonMotion::IMotionPosGetter {
  public:
    explicit BattleScenePosGetter(BattleMainScene* scene) : owner_(scene) {}
    glm::vec3 GetPosition(CardCommonMotion::PositionIndex index, CardCommonMotion* motion) override;

  private:
    BattleMainScene* owner_;
};

}  // namespace Battle::Presentation
