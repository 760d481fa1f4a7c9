#pragma once
// The battle scene's root component: the three war-zone views, the hand arc, the card and effect
// roots, the anchors where cards appear and leave (UI anchors turned into world positions at the
// depth of scene anchors), the scene's tuning values, the effect tables of destroyed, discarded
// and removed cards, and the result panel with its music. It redraws the zone scores, shows the
// zones' drop hints during a drag, and prunes the zones' shared shadow list late in every frame.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/logic/data/BattleGameData.h"
#include "battle/logic/data/WarZoneData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

namespace Platform {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace Platform

namespace Battle::Data {
class BattleDataManager;
}

namespace Battle::Presentation {

class ArcSquareArea;
class WarZoneInfoTemplate;
class WarZonePreview;

struct BattleGlobalParama {
    float cardNumberInWarScale = 1.0f;
    Platform::Color cardAddPowerColor{0.3f, 1.0f, 0.3f, 1.0f};
    Platform::Color cardSubPowerColor{1.0f, 0.3f, 0.3f, 1.0f};
    Platform::Color cardGrayNumberColor{0.5f, 0.5f, 0.5f, 1.0f};
    float cardStiffness = 500.0f;
    float cardDamping = 20.0f;
    std::vector<std::string> battleResUrl;  // win, lose, draw, escape
    std::vector<int> battleResUrlIndices;   // computed at start
    float timeScaleCheckTime01 = -1.0f;
    float timeScaleCheckTime02 = -1.0f;
    float timeScaleMinValue = 0.0f;
    float timeScaleMaxValue = 0.0f;
};

struct BattleCommonEffectConfig {
    int id = 0;  // 0 or below: the default entry
    std::string effectPreviewUrl;
    int resUrl = 0;  // computed at start
};

class BattleMainScene : public Platform::Component {
  public:
    // The running battle scene's root (the last one started), or null.
    static BattleMainScene* Current();

    BattleMainScene() = default;
    BattleMainScene(const BattleMainScene& other) = default;

    std::vector<Platform::Ref<WarZonePreview>> zonePreviewArray;
    Platform::Ref<ArcSquareArea> handArea;
    Platform::Ref<Platform::Component> mainUI;
    Platform::Ref<Platform::Transform> winOrLosePanel;
    BattleGlobalParama globalParama;
    std::vector<BattleCommonEffectConfig> destroyCardEffects;
    std::vector<BattleCommonEffectConfig> discardCardEffects;
    std::vector<BattleCommonEffectConfig> removeCardEffects;
    Platform::Ref<Platform::Transform> cardRoot;
    Platform::Ref<Platform::Transform> effectRoot;
    Platform::Ref<Platform::SpriteRenderer> terrainScene;
    // UI anchors.
    Platform::Ref<Platform::Transform> handAreaPoint, selfGetCardPoint, enemyGetCardPoint,
        enemyDiscardCardPoint, enemyHandCardPoint, selfDeckPoint, enemyDeckPoint, custom1Point,
        screenEffectPoint;
    Platform::Ref<Platform::Transform> selfPlayerPoint, enemyPlayerPoint;
    // Scene anchors giving the depth of each UI anchor.
    Platform::Ref<Platform::Transform> selfGetCardScenePoint, enemyGetCardScenePoint,
        enemyDiscardCardScenePoint, enemyHandCardScenePoint, selfDeckScenePoint,
        enemyDeckScenePoint, custom1ScenePoint, screenEffectScenePoint;

    // Once at start-up: the anchors' positions for the screen of that moment.
    void ComputePosition();
    void InitTemplateData();
    // Under the UI anchor (through the UI camera; without one the anchor is in screen pixels) at
    // the depth of the scene anchor.
    // The screen point of a UI object: projected through the UI camera when it lies on a camera
    // canvas; on an overlay canvas (or on none) its world position already is in screen pixels.
    static glm::vec2 UiScreenPoint(const Platform::Camera* uiCamera,
                                   const Platform::Transform* uiTransform);
    static glm::vec3 ComputeScreenPosWithDepth(const Platform::Camera* mainCamera,
                                               const Platform::Camera* uiCamera,
                                               const Platform::Transform* screenTransform,
                                               const Platform::Transform* sceneTransform);
    [[nodiscard]] int FindDestroyCardEffect(int id) const;
    [[nodiscard]] int FindDiscardCardEffect(int id) const;
    [[nodiscard]] int FindRemoveCardEffect(int id) const;
    void ShowZoneTip(int flag);
    void ClearZoneTip();
    void ApplyCurrentAnimation(int index, bool isEnable);
    void RefreshScore(const Data::ZoneScores& scores);
    void ApplyTemplateScore(WarZoneInfoTemplate& info, const Data::BattleDataManager& data);
    // The result variant shown (1 win, 2 lose, 3 draw, 4 escape).
    int ShowResult(Data::BattleGameData::State winState, bool isEscape);
    WarZonePreview* zone(int index) const;
    // The colours of a zone's own and opposing score: the leader in cardAddPowerColor.
    void ScoreColors(int own, int opposing, Platform::Color& ownColor,
                     Platform::Color& opposingColor) const;

    glm::vec3 selfGetCardPosition() const { return selfGetCardPosition_; }
    glm::vec3 enemyGetCardPosition() const { return enemyGetCardPosition_; }
    glm::vec3 enemyDiscardCardPosition() const { return enemyDiscardCardPosition_; }
    glm::vec3 enemyHandCardPosition() const { return enemyHandCardPosition_; }
    glm::vec3 selfDeckPosition() const { return selfDeckPosition_; }
    glm::vec3 enemyDeckPosition() const { return enemyDeckPosition_; }
    glm::vec3 custom1Position() const { return custom1Position_; }
    glm::vec3 screenEffectPosition() const { return screenEffectPosition_; }
    bool started() const { return started_; }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    // The anchors' camera canvas gets the interface camera (the scene cannot name the root's).
    void BindAnchorCanvas(Platform::Camera* uiCamera);
    static void PrepareTable(std::vector<BattleCommonEffectConfig>& table);
    static int FindEffect(const std::vector<BattleCommonEffectConfig>& table, int id);
    glm::vec3 selfGetCardPosition_{0.0f}, enemyGetCardPosition_{0.0f},
        enemyDiscardCardPosition_{0.0f}, enemyHandCardPosition_{0.0f}, selfDeckPosition_{0.0f},
        enemyDeckPosition_{0.0f}, custom1Position_{0.0f}, screenEffectPosition_{0.0f};
    bool started_ = false;
};

}  // namespace Battle::Presentation
