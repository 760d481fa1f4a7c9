#pragma once
// The battle's head-up display: round, energy and the round timer bar, the end-turn button with
// its one-second guard, the king skill (by click or by dragging onto a war zone), undo, snap,
// escape with its confirmation tips, the leave-battle button after the result, and the round
// banners. Its controls test the game state read in its last update; each update runs late in the
// frame, after the battle world's systems. The layout is content (content/UI/Battle/BattleMainUI).
//
// The king cast panels (KingTimeLineUIBase and four named panels) carry no behaviour.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Platform {
class Text;
class Slider;
class Button;
class Image;
class Camera;
class LineRenderer;
class Transform;
}  // namespace Platform

namespace Config {
struct KingConfig;
}

namespace Battle::Presentation {

class BattleMainUI : public Platform::Component {
  public:
    static constexpr float SNAP_WINDOW_SHOW_TIME = 15.0f;
    // Tip ids of the escape confirmation: escape possible, and escape blocked by a snap.
    static constexpr int kEscapeTip = 1010001;
    static constexpr int kEscapeBlockedTip = 1010002;

    BattleMainUI() = default;
    BattleMainUI(const BattleMainUI&) = default;

    // ---- set in the layout ----
    Platform::Ref<Platform::Text> uiTextEngery, uiTextRound, uiEndTrunText, uiNormalTurnText;
    Platform::Ref<Platform::Text> uiNextRoundText, uiSnapScoreText, uiEnemyName;
    Platform::Ref<Platform::Slider> uiProgress;
    Platform::Ref<Platform::Button> uiEndTurn, uiEscape;
    Platform::Ref<Platform::GameObject> uiFinalTurn, uiNextRoundTipWindow, nextRoundSnapEffect;
    Platform::Ref<Platform::GameObject> uiSelfKingNode, uiEnemyKingNode, uiSkillArrow;
    Platform::Ref<Platform::GameObject> playerSnapEffect, snapKeepEffect, uiEnterHomeWindow;
    // Shown while the reveal phase is played fast (the battle's time control).
    Platform::Ref<Platform::GameObject> uiFastForwardWindow;
    // King skill states: shown while unused, shown once used, and the own king's used tweens.
    Platform::Ref<Platform::GameObject> uiEnemyAviableNode, uiEnemySkillUseCompleteNode;
    Platform::Ref<Platform::GameObject> uiSelfKingAviableNode, uiSelfKingUseCompleteNode;
    Platform::Ref<Platform::GameObject> uiSelfSkillPlayAnimNode, uiSkillEffectAvaible;
    // Developer controls (a direct win, one snap less), shown when the server offers developer
    // commands.
    Platform::Ref<Platform::GameObject> uiDeveloperWindow;
    // King portraits (loaded by the king table's picture keys at game start).
    Platform::Ref<Platform::Image> uiSelfKing, uiEnemyKing;
    // Room, own user id and opposing name, shown for diagnosis.
    Platform::Ref<Platform::Text> id_Room, id_player, id_enemy;
    // The guide line of a zone-targeted king skill drag, from `uiLineStartNode` to the pointer.
    Platform::Ref<Platform::LineRenderer> uiSkillGuideLine;
    Platform::Ref<Platform::Transform> uiLineStartNode;
    // The round banner format (argument 0: the round); the language text of "UI_BattleMain_7".
    std::string sourceTurn;

    // ---- called by playback ----
    Platform::Routine OnInitInfomation();
    Platform::Routine ApplyGameStart();
    Platform::Routine ApplyRoundStart(int32_t round);
    void OnPlayerSnap();
    void OnDoubleSnap();
    void SetNextRoundSnapHide();
    void ShowDeveloperControls(bool isShow);
    // true restarts the own king's used tweens; false rewinds and pauses them.
    void PlayKingSkillCompleteAnimation(bool isPlay);

    // ---- bound to the controls ----
    void OnEndRoundClick();
    void OnKingSkillClick();
    void OnUnDoAll();
    void OnKingBeginDrag();
    void OnKingDrop() { isSkillPanelDrag_ = false; }
    void OnKingClick();
    void OnEnemyKingClick();
    void OnSnapClick();
    void OnSnapCancelClick();
    void OnEscapeClick();
    void OnEnterHomeClick();
    void TempGetWin();

    [[nodiscard]] bool isEscapeDisabled() const { return isEscapeDisabled_; }
    // The object following the pointer during a king skill drag (the zone picker's probe).
    [[nodiscard]] Platform::GameObject* skillAttachTransform() const {
        return skillAttachTransform_.get();
    }
    // The drag's depth in front of the main camera (-1 until the first drag) and the guide
    // line's start in the world.
    [[nodiscard]] float kingSkillDragDepth() const { return kingSkillDragDepth_; }
    [[nodiscard]] glm::vec3 initLinePosition() const { return initLinePosition_; }

  protected:
    // Binds the buttons named "EndTurn", "Escape", "Undo", "Snap", "KingSkill", "Leave",
    // "GetWin" and "SnapCancel" below the HUD to their handlers (the layout names them); the king
    // portraits reach theirs through KingPortraitInput.
    void Start() override;
    void LateUpdate() override;

  private:
    void SetEscapeEnabled(bool isEnabled);
    void KingSkillDrag();
    void ClearCurrentKing(bool isDrop);
    void RefreshPlayerKingSkillState(const Platform::Ref<Platform::GameObject>& available,
                                     const Platform::Ref<Platform::GameObject>& used, int isUsed,
                                     int32_t& kept, bool isAnimate);
    void SetKingGray(bool isGray);
    // The portrait's sprite loaded by key (waited for); no pool, no image or no key (0 or
    // below): nothing.
    Platform::Routine LoadPortrait(Platform::Ref<Platform::Image> image, int32_t key);
    // The pointer's world position at the drag depth, seen by the main camera.
    glm::vec3 PointerWorld() const;
    Platform::Camera* MainCamera();
    Platform::Camera* UiCamera();

    int32_t currentRound_ = 0, currentEngery_ = 0;
    int32_t currentState_ = 0;
    int32_t attachNextScore_ = -1, attachCurrentScore_ = 1;
    int32_t selfKingSkillState_ = -1, enemyKingSkillState_ = -1;
    int32_t kingStateIsGray_ = -1;
    bool isEscapeDisabled_ = false;
    bool isSkillPanelDrag_ = false;
    float currentClickTime_ = -1.0f;
    float kingSkillDragDepth_ = -1.0f;
    glm::vec3 initLinePosition_{0.0f};
    Platform::Ref<Platform::Camera> mainCamera_, uiCamera_;
    const Config::KingConfig* selfKingConfig_ = nullptr;
    const Config::KingConfig* enemyKingConfig_ = nullptr;
    Platform::Ref<Platform::GameObject> skillAttachTransform_;
    // Show and hide animations of the two round banners.
    UI::DoTweenUICore normalTurn_, finalTurn_;
};

// The king cast panels: a show and a leave that each wait one frame.
class KingTimeLineUIBase : public UI::SimpleModeUI {
  public:
    Platform::Routine OnShow(std::any parameter) override;
    Platform::Routine OnLeave() override;
};
class KingTimeLineUI_ShenZhou1 : public KingTimeLineUIBase {};
class KingTimeLineUI_ShiLeYuan1 : public KingTimeLineUIBase {};
class KingTimeLineUI_SuoLuoMen1 : public KingTimeLineUIBase {};
class KingTimeLineUI_XiuLuoDao1 : public KingTimeLineUIBase {};

}  // namespace Battle::Presentation
