/*
 * Keeps the battle HUD in step with the battle model and turns presses and drags into model calls
 * and server requests. OnInitInfomation resets the kept copies of shown values and has to run
 * before the first frames count; ApplyGameStart and ApplyRoundStart then fill in names, portraits
 * and turn banners. LateUpdate polls the model each frame and rewrites labels and king states when
 * they differ from those copies. Input flows the other way: handlers check the state copied by the
 * last LateUpdate, and a king drag only raises a flag that the next LateUpdate acts on.
 */
#include "battle/presentation/hud/BattleMainUI.h"

#include <algorithm>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "battle/presentation/views/InfoParameters.h"
#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/KingTemplateManager.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/Sprite.h"
#include "platform/render2d/LineRenderer.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"

namespace Battle::Presentation {

using State = Data::BattleGameData::State;

namespace {

// The end turn button switches between these two labels: waiting while the turn plays out, end
// turn again when ApplyRoundStart finishes.
constexpr const char* kEndTurnText = "结束回合";
constexpr const char* kWaitingText = "等待中";
constexpr int kAllZones = 7;
// Halves the colour channels but keeps alpha at 1, so a grayed portrait stays opaque.
constexpr Platform::Color kKingGray{0.5f, 0.5f, 0.5f, 1.0f};

// An unset reference is skipped, so a layout without this label still works.
template <typename T>
void SetText(const Platform::Ref<T>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Calls the object only on a real change, which keeps the repeated calls from LateUpdate cheap. An
// unset reference is ignored.
void SetActive(const Platform::Ref<Platform::GameObject>& go, bool active) {
    if (go && go->activeSelf() != active) go->SetActive(active);
}

// Tells the node's own flag, not whether its parents are active. An unset reference counts as
// inactive.
bool IsActive(const Platform::Ref<Platform::GameObject>& go) {
    return go && go->activeSelf();
}

}  // namespace

Platform::Routine BattleMainUI::OnInitInfomation() {
    if (Platform::GameObject* go = Platform::GameObject::Find("BattleMainLogic")) {
        if (auto* logic = go->GetComponent<BattleMainLogic>()) {
            SetText(id_Room, logic->TemproomId);
            SetText(id_enemy, logic->EnemyName);
        }
    }
    if (auto* root = LogicData::LogicDataManager::s_instance)
        SetText(id_player, root->mainPlayer().userId);
    // The copies and the "0" labels below must agree: LateUpdate rewrites a label only when the
    // model differs from its copy, so an energy of 0 would never be written.
    currentRound_ = currentEngery_ = currentState_ = 0;
    SetText(uiTextEngery, "0");
    SetText(uiTextRound, "0");
    // The banner is the text's parent, so the animation moves the whole banner and not the words
    // alone.
    if (uiNormalTurnText && uiNormalTurnText->transform()->parent())
        normalTurn_.Init(uiNormalTurnText->transform()->parent()->gameObject());
    if (uiFinalTurn) finalTurn_.Init(uiFinalTurn.get());
    // The text is a template that ApplyRoundStart fills with the round number. It is looked up
    // once and then kept.
    if (sourceTurn.empty()) sourceTurn = Config::GameUtility::GetLanguageByKey("UI_BattleMain_7");
    isSkillPanelDrag_ = false;
    // -1 equals neither 0 nor 1, so the first refresh is applied whatever the model says.
    selfKingSkillState_ = enemyKingSkillState_ = -1;
    mainCamera_ = Platform::Ref<Platform::Camera>(Platform::Camera::main());
    uiCamera_ =
        Platform::Ref<Platform::Camera>(Platform::FindCameraWithTag(Platform::kUICameraTag));
    // A negative depth means not measured yet; OnKingBeginDrag measures it on the first drag.
    kingSkillDragDepth_ = -1.0f;
    kingStateIsGray_ = -1;
    // An empty object that follows the pointer during a king drag and is handed to the zone pick
    // as its moving body.
    skillAttachTransform_ =
        Platform::Ref<Platform::GameObject>(Platform::GameObject::Create("skillAttachTransform"));
    isEscapeDisabled_ = false;
    // -1 switches off the next-score check in LateUpdate until ApplyGameStart stores the real
    // value.
    attachNextScore_ = -1;
    attachCurrentScore_ = 1;
    co_await Platform::NextFrame();
}

// Fills in what is known only once the battle starts. The scores are copied first, so LateUpdate
// does not take the starting next score for a raise and open the tip.
Platform::Routine BattleMainUI::ApplyGameStart() {
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data) co_return;
    attachNextScore_ = data->gameData->nextRoundSnapScore;
    attachCurrentScore_ = data->gameData->snapScore;
    const auto& players = data->playerDataManager->playerDataArray;
    if (players.size() > 1) SetText(uiEnemyName, players[1].nickName);
    // The HUD can be destroyed while the routine waits for a portrait. This reference then turns
    // empty and is tested after each wait.
    Platform::Ref<BattleMainUI> self(this);
    // Each portrait is waited for before the next king; its node shows once it is loaded.
    for (size_t i = 0;; ++i) {
        // Fetched again on each pass, because the model may have gone during the previous
        // portrait's load.
        data = BattleModelSource::dataRoot();
        if (!self || !data || i >= data->kingDataManager->kingDataArray.size()) break;
        const Config::KingConfig* config = data->kingDataManager->kingDataArray[i].config;
        // A king without a config is skipped: its node is not switched on here and its info window
        // gets no config from this routine.
        if (!config) continue;
        if (i == 0) {
            selfKingConfig_ = config;
            co_await LoadPortrait(uiSelfKing, config->PictureCombatIndex);
            if (self) SetActive(self->uiSelfKingNode, true);
        } else {
            enemyKingConfig_ = config;
            // The opposing king takes its picture from a different config column than the own
            // king.
            co_await LoadPortrait(uiEnemyKing, config->PictureHandcardsIndex);
            if (self) SetActive(self->uiEnemyKingNode, true);
        }
    }
    data = BattleModelSource::dataRoot();
    // Escape is blocked in the round of a snap: with round 3 and snapRound 3 it starts disabled,
    // and LateUpdate enables it when the round moves on.
    if (self && data) SetEscapeEnabled(data->gameData->round != data->gameData->snapRound);
}

Platform::Routine BattleMainUI::LoadPortrait(Platform::Ref<Platform::Image> image, int32_t key) {
    UI::SplitResAutoReleasePool* pool = UI::SplitResAutoReleasePool::instance();
    // A key of 0 or less means no picture. The routine then ends at once and the caller still
    // shows the king's node.
    if (!pool || !image || key <= 0) co_return;
    co_await pool->YieldLoadSprite<Platform::Sprite, Platform::Image>(key, image.get());
}

// Plays the turn banner to its end before the end turn button is given back, so the player cannot
// end a round while it is still being announced.
Platform::Routine BattleMainUI::ApplyRoundStart(int32_t round) {
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data) co_return;
    // With a maximum of 6, rounds 1 to 5 show the numbered banner and round 6 shows the final one.
    if (round < data->gameData->maxGameRound) {
        SetText(uiNormalTurnText,
                Config::GameUtility::FormatText(sourceTurn, std::vector{std::to_string(round)}));
        Platform::Ref<Platform::GameObject> banner;
        if (uiNormalTurnText && uiNormalTurnText->transform()->parent())
            banner = Platform::Ref<Platform::GameObject>(
                uiNormalTurnText->transform()->parent()->gameObject());
        // The banner must be active before its show animation starts and is hidden only after the
        // leave animation has ended.
        SetActive(banner, true);
        co_await normalTurn_.OnShow();
        co_await normalTurn_.OnLeave();
        SetActive(banner, false);
    } else {
        SetActive(uiFinalTurn, true);
        co_await finalTurn_.OnShow();
        co_await finalTurn_.OnLeave();
        SetActive(uiFinalTurn, false);
    }
    // Undoes what LateUpdate did on entering WAIT_PLAY_ANIM; label and button change together in
    // both places.
    SetText(uiEndTrunText, kEndTurnText);
    if (uiEndTurn) uiEndTurn->SetInteractable(true);
    // An open tip means a raised score was announced for this round. It now takes effect: with
    // snapScore 2 and nextRoundSnapScore 4, the model moves to 4 and LateUpdate rewrites the score
    // label.
    if (IsActive(uiNextRoundTipWindow)) {
        SetActive(uiNextRoundTipWindow, false);
        SetActive(nextRoundSnapEffect, true);
        // Fetched again because the banner waits lie between this line and the first check.
        if ((data = BattleModelSource::dataRoot()))
            data->gameData->snapScore = data->gameData->nextRoundSnapScore;
    }
}

// Binds buttons to handlers by object name. Renaming a button in the layout unbinds it without an
// error, and several buttons with one name all get the handler.
void BattleMainUI::Start() {
    const std::pair<const char*, void (BattleMainUI::*)()> bindings[] = {
        {"EndTurn", &BattleMainUI::OnEndRoundClick},
        {"Escape", &BattleMainUI::OnEscapeClick},
        {"Undo", &BattleMainUI::OnUnDoAll},
        {"Snap", &BattleMainUI::OnSnapClick},
        {"KingSkill", &BattleMainUI::OnKingSkillClick},
        {"Leave", &BattleMainUI::OnEnterHomeClick},
        {"GetWin", &BattleMainUI::TempGetWin},
        {"SnapCancel", &BattleMainUI::OnSnapCancelClick}};
    Platform::Ref<BattleMainUI> self(this);
    for (Platform::Button* button : GetComponentsInChildren<Platform::Button>(true)) {
        for (const auto& [name, handler] : bindings) {
            if (button->gameObject()->name() != name) continue;
            // The lambda copies the handler and holds a checked reference, so it needs nothing
            // from the local table and a press after the HUD is gone does nothing.
            button->onClick.Add([self, handler = handler] {
                if (BattleMainUI* hud = self.get()) (hud->*handler)();
            });
        }
    }
}

// Shows a king's skill as available or used. The caller's kept value is compared and updated here,
// so the nodes and tweens are touched only on a change. With kept at -1 and isUsed 0, available
// goes on, used goes off and the tweens, if asked for, return to their start.
void BattleMainUI::RefreshPlayerKingSkillState(const Platform::Ref<Platform::GameObject>& available,
                                               const Platform::Ref<Platform::GameObject>& used,
                                               int isUsed, int32_t& kept, bool isAnimate) {
    if (isUsed == kept) return;
    kept = isUsed;
    SetActive(available, isUsed != 1);
    SetActive(used, isUsed == 1);
    if (isAnimate) PlayKingSkillCompleteAnimation(isUsed == 1);
}

// The glow and the gray tint are opposites and switch together, only when the kept value changes.
void BattleMainUI::SetKingGray(bool isGray) {
    if (kingStateIsGray_ == int32_t(isGray)) return;
    kingStateIsGray_ = int32_t(isGray);
    SetActive(uiSkillEffectAvaible, !isGray);
    if (uiSelfKing) uiSelfKing->SetColor(isGray ? kKingGray : Platform::Color(1.0f));
}

// Restarts the tweens when the skill has been used; otherwise winds them back and holds them at
// the start, ready for the next use.
void BattleMainUI::PlayKingSkillCompleteAnimation(bool isPlay) {
    if (!uiSelfSkillPlayAnimNode) return;
    for (auto* tween : uiSelfSkillPlayAnimNode->GetComponents<Platform::TweenAnimation>()) {
        if (isPlay) {
            tween->Restart();
        } else {
            tween->Rewind();
            tween->Pause();
        }
    }
}

void BattleMainUI::OnPlayerSnap() {
    SetActive(playerSnapEffect, true);
}

void BattleMainUI::OnDoubleSnap() {
    SetActive(snapKeepEffect, true);
}

void BattleMainUI::ShowDeveloperControls(bool isShow) {
    SetActive(uiDeveloperWindow, isShow);
}

void BattleMainUI::SetNextRoundSnapHide() {
    SetActive(uiNextRoundTipWindow, false);
}

// Runs the HUD's frame: first values that may change in any state, then either the input phase
// work or its clean-up. The early return in ROUNDING separates the two.
void BattleMainUI::LateUpdate() {
    // Counted down before the model check, so the click delay runs out even when there is no
    // battle data.
    if (currentClickTime_ > 0.0f) currentClickTime_ -= Platform::Time::deltaTime();
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data || !data->gameData || !data->playerDataManager) return;
    const Data::BattleGameData& game = *data->gameData;
    const auto& kings = data->kingDataManager->kingDataArray;
    // A king is skipped until its node shows. Its kept state stays at -1 meanwhile, so the first
    // refresh afterwards still applies.
    if (kings.size() > 1 && IsActive(uiEnemyKingNode))
        RefreshPlayerKingSkillState(uiEnemyAviableNode, uiEnemySkillUseCompleteNode,
                                    kings[1].isUsed, enemyKingSkillState_, false);
    // Only the own king passes true, since the tweens belong to its skill node.
    if (!kings.empty() && IsActive(uiSelfKingNode))
        RefreshPlayerKingSkillState(uiSelfKingAviableNode, uiSelfKingUseCompleteNode,
                                    kings[0].isUsed, selfKingSkillState_, true);
    // The own king is gray when input is not enabled or when its skill has already been used.
    SetKingGray(!data->IsProcessEnable() || (!kings.empty() && kings[0].isUsed > 0));
    if (game.round != currentRound_) {
        currentRound_ = game.round;
        SetText(uiTextRound, std::to_string(currentRound_));
        if (isEscapeDisabled_) SetEscapeEnabled(true);  // a snap blocks escape in its round only
    }
    // Opens the tip when the score for the next round moves: from 2 to 4 it shows "4".
    if (attachNextScore_ != -1 && attachNextScore_ != game.nextRoundSnapScore) {
        // In the last round the tip swaps its second child for its third. The count check ensures
        // that index 2 exists.
        if (game.round == game.maxGameRound && uiNextRoundTipWindow) {
            Platform::Transform* tip = uiNextRoundTipWindow->transform();
            if (tip->childCount() > 2) {
                tip->GetChild(1)->gameObject()->SetActive(false);
                tip->GetChild(2)->gameObject()->SetActive(true);
            }
        }
        SetActive(uiNextRoundTipWindow, true);
        SetText(uiNextRoundText, std::to_string(game.nextRoundSnapScore));
        // Storing the value makes the tip open once per change, so it stays closed after
        // SetNextRoundSnapHide.
        attachNextScore_ = game.nextRoundSnapScore;
    }
    if (game.snapScore != attachCurrentScore_) {
        SetText(uiSnapScoreText, std::to_string(game.snapScore));
        attachCurrentScore_ = game.snapScore;
    }
    const auto& players = data->playerDataManager->playerDataArray;
    if (!players.empty() && players[0].energy != currentEngery_) {
        currentEngery_ = players[0].energy;
        SetText(uiTextEngery, std::to_string(currentEngery_));
    }
    // The click and drag handlers test this copy, so they act on the state as of the last
    // LateUpdate.
    currentState_ = int32_t(game.currentState);
    if (game.currentState == State::ROUNDING) {
        KingSkillDrag();
        if (uiProgress && !players.empty()) {
            if (!uiProgress->gameObject()->activeSelf()) uiProgress->gameObject()->SetActive(true);
            // The bar shows the time left: 15 of 60 seconds used gives 0.75. Running over is
            // capped at an empty bar, and a total of 0 also gives an empty bar instead of a
            // division by zero.
            const float total = players[0].roundTime();
            const float used =
                total > 0.0f ? std::min(players[0].currentRoundTime / total, 1.0f) : 1.0f;
            uiProgress->SetValueWithoutNotify(1.0f - used);
        }
        return;
    }
    // The input phase ended during a drag, so it is cancelled without playing the skill. Both
    // tests are needed: the flag can be up before the arrow shows, and the arrow can still show
    // after the flag is down.
    if (isSkillPanelDrag_ || IsActive(uiSkillArrow)) ClearCurrentKing(true);
    // Testing interactable makes this run once per wait and not each frame.
    if (game.currentState == State::WAIT_PLAY_ANIM && uiEndTurn && uiEndTurn->interactable()) {
        uiEndTurn->SetInteractable(false);
        SetText(uiEndTrunText, kWaitingText);
    }
    if (uiProgress && uiProgress->gameObject()->activeSelf())
        uiProgress->gameObject()->SetActive(false);
}

// Advances the king drag by one frame. The drag flag and the arrow together form the state: flag
// without arrow is a new drag, both is a drag in progress, arrow without flag is a release to
// handle, and neither means nothing to do.
void BattleMainUI::KingSkillDrag() {
    IPlaybackScene& scene = PlaybackScene::Get();
    // Skill type 1 is aimed at a zone; other types are played without a pick, so they get no guide
    // line or zone tips.
    const bool zoneTarget = selfKingConfig_ && selfKingConfig_->SkillType == 1;
    if (isSkillPanelDrag_) {
        if (!IsActive(uiSkillArrow)) {
            SetActive(uiSkillArrow, true);
            if (zoneTarget) {
                scene.ShowZoneTip(kAllZones);
                if (uiSkillGuideLine) {
                    uiSkillGuideLine->gameObject()->SetActive(true);
                    // Two points: the start stays fixed and the end follows the pointer below. The
                    // count has to be set before the positions.
                    uiSkillGuideLine->SetPositionCount(2);
                    uiSkillGuideLine->SetPosition(0, initLinePosition_);
                }
                // Starts picking with the object that follows the pointer, limited to the war zone
                // layer. The result is read on release.
                scene.StartZonePick(
                    skillAttachTransform_ ? skillAttachTransform_->transform() : nullptr,
                    {10.f, 10.f, 1.f}, int(1u << Platform::NamedLayers::kBattleWarZone));
            }
        }
        // Also runs in the frame that set the drag up, so the line has a valid end from the start.
        if (zoneTarget) {
            const glm::vec3 pointer = PointerWorld();
            if (uiSkillGuideLine) uiSkillGuideLine->SetPosition(1, pointer);
            if (skillAttachTransform_) skillAttachTransform_->transform()->SetPosition(pointer);
        }
        return;
    }
    if (!IsActive(uiSkillArrow)) return;
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (zoneTarget) {
        // Must be read before ClearCurrentKing, which clears the pick. -1 means no zone, and then
        // the skill is not played.
        const int index = scene.PickedZone();
        if (index != -1 && data) (void)data->inputData->TryUseKing(0, index);
    } else if (data) {
        (void)data->inputData->TryUseKing(0, 0);
    }
    // The drag flag is already down on this path, so OnKingDrop is not needed.
    ClearCurrentKing(false);
}

// Shared ending of a drag, whether released or cut off by the end of the phase. It hides the arrow
// and line and clears the zone pick and tips.
void BattleMainUI::ClearCurrentKing(bool isDrop) {
    if (isDrop) OnKingDrop();
    SetActive(uiSkillArrow, false);
    PlaybackScene::Get().ClearZonePick();
    if (uiSkillGuideLine && uiSkillGuideLine->gameObject()->activeSelf()) {
        // Dropping the points keeps the old line from being drawn when the next drag turns it on.
        uiSkillGuideLine->SetPositionCount(0);
        uiSkillGuideLine->gameObject()->SetActive(false);
    }
    PlaybackScene::Get().ClearZoneTip();
}

// Looks the camera up again when the kept reference is empty, as after the earlier camera was
// destroyed.
Platform::Camera* BattleMainUI::MainCamera() {
    if (!mainCamera_) mainCamera_ = Platform::Ref<Platform::Camera>(Platform::Camera::main());
    return mainCamera_.get();
}

Platform::Camera* BattleMainUI::UiCamera() {
    if (!uiCamera_)
        uiCamera_ =
            Platform::Ref<Platform::Camera>(Platform::FindCameraWithTag(Platform::kUICameraTag));
    return uiCamera_.get();
}

// Turns the pointer into a world point at the depth of the hand. It relies on OnKingBeginDrag
// having found the camera and measured that depth; without a camera it returns the origin.
glm::vec3 BattleMainUI::PointerWorld() const {
    const Platform::Camera* camera = mainCamera_.get();
    if (!camera) return glm::vec3(0.0f);
    const glm::vec2 pointer = Platform::Input::mousePosition();
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, kingSkillDragDepth_});
}

// ---- controls -------------------------------------------------------------------------------

void BattleMainUI::OnEndRoundClick() {
    if (currentClickTime_ > 0.0f || currentState_ != int32_t(State::ROUNDING)) return;
    if (Data::BattleDataManager* data = BattleModelSource::dataRoot()) data->ApplyRoundEnd();
    // Further presses are ignored for one second, so a double click cannot end the round twice.
    currentClickTime_ = 1.0f;
}

void BattleMainUI::OnKingSkillClick() {
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (data && currentState_ == int32_t(State::ROUNDING)) (void)data->inputData->TryUseKing(0, 0);
}

void BattleMainUI::OnUnDoAll() {
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (data && currentState_ == int32_t(State::ROUNDING)) data->inputData->UnDoAll();
}

void BattleMainUI::OnKingBeginDrag() {
    // The first drag of the battle fixes the depth (the hand's) and the line's start.
    Platform::Camera* camera = MainCamera();
    Platform::Transform* hand = PlaybackScene::Get().HandArea();
    // Without a camera or a hand area the depth stays negative, and the next drag tries again.
    if (kingSkillDragDepth_ < 0.0f && camera && hand) {
        kingSkillDragDepth_ = camera->WorldToScreenPoint(hand->position()).z;
        // The start node lives in the interface, so it goes through screen pixels to reach the
        // world at the hand's depth. Line start and pointer then lie at the same depth.
        const glm::vec2 start = BattleMainScene::UiScreenPoint(UiCamera(), uiLineStartNode.get());
        initLinePosition_ = camera->ScreenToWorldPoint({start.x, start.y, kingSkillDragDepth_});
    }
    // With the skill used, or outside the input phase, the flag stays down and no arrow appears.
    if (selfKingSkillState_ != 1 && currentState_ == int32_t(State::ROUNDING))
        isSkillPanelDrag_ = true;
}

// A click during a drag opens no window; it lowers the flag, which KingSkillDrag then treats as a
// release.
void BattleMainUI::OnKingClick() {
    if (!isSkillPanelDrag_)
        PlaybackScene::Get().OpenWindow(KingInfoBase::kBattleKingInfoUI,
                                        KingInfoBase::KingParameter{selfKingConfig_});
    isSkillPanelDrag_ = false;
}

void BattleMainUI::OnEnemyKingClick() {
    PlaybackScene::Get().OpenWindow(KingInfoBase::kHomeKingInfoUI,
                                    KingInfoBase::KingParameter{enemyKingConfig_});
}

void BattleMainUI::OnSnapClick() {
    BattleMsgProxy* proxy = BattleModelSource::proxy();
    // Escape is blocked only if the request was accepted. LateUpdate lifts the block at the next
    // round.
    if (proxy && proxy->ReqSnap()) SetEscapeEnabled(false);
}

void BattleMainUI::OnSnapCancelClick() {
    if (Data::BattleDataManager* data = BattleModelSource::dataRoot())
        data->gameData->lastSnapCount -= 1;
}

void BattleMainUI::OnEscapeClick() {
    if (isEscapeDisabled_) {
        Game::ShellHooks::tips().Open(kEscapeBlockedTip, {}, {[] {}, [] {}});
        return;
    }
    // Of the two callbacks the first does nothing and the second sends the escape. It fetches the
    // proxy and model when pressed, since the tip may stay open for a while.
    Game::ShellHooks::tips().Open(kEscapeTip, {},
                                  {[] {},
                                   [] {
                                       BattleMsgProxy* proxy = BattleModelSource::proxy();
                                       // A request the connector did not take leaves the battle
                                       // not escaped.
                                       if (!proxy || !proxy->TryReqEscape()) return;
                                       if (auto* data = BattleModelSource::dataRoot())
                                           data->isEscape = true;
                                   }});
}

void BattleMainUI::OnEnterHomeClick() {
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data) return;
    const bool failed = data->gameData->isAwardFailed;
    // Leaving waits for the award: with nothing received and no failure reported the press is
    // ignored and the window stays.
    if (data->gameData->isReceiveAward <= 0 && !failed) return;
    if (BattleMsgProxy* proxy = BattleModelSource::proxy()) proxy->ReqClientPlayCommandComplete();
    // A failed award skips the result window and goes straight home, even when isShowAwardUI is
    // set.
    if (data->isShowAwardUI && !failed) {
        PlaybackScene::Get().OpenWindow("Battle.BattleOverUI", {});
    } else if (Game::GameRoot* root = Game::GameRoot::s_instance()) {
        root->EnterState(Game::StateType::HOME);
    }
    SetActive(uiEnterHomeWindow, false);
}

void BattleMainUI::TempGetWin() {
    if (BattleMsgProxy* proxy = BattleModelSource::proxy()) proxy->ReqSendBattleGm("getwin");
}

void BattleMainUI::SetEscapeEnabled(bool isEnabled) {
    // Set before the button is looked at, so the block holds even when the layout has no escape
    // button.
    isEscapeDisabled_ = !isEnabled;
    // Only the look changes: a press on a disabled escape still opens its explaining tip.
    Platform::Button* button = uiEscape.get();
    if (auto* graphic =
            button ? dynamic_cast<Platform::Graphic*>(button->targetGraphic.get()) : nullptr)
        graphic->SetColor(isEnabled ? button->colors.normalColor : button->colors.disabledColor);
}

// ---- king cast panels -----------------------------------------------------------------------

Platform::Routine KingTimeLineUIBase::OnShow(std::any) {
    // The base panel has no animation. It waits one frame and ends, so awaiting it never blocks
    // for longer.
    co_await Platform::NextFrame();
}

Platform::Routine KingTimeLineUIBase::OnLeave() {
    co_await Platform::NextFrame();
}

}  // namespace Battle::Presentation
