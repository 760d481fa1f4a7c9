// Sections: where things are on the screen - pointer gestures - the player
#include "app/DemoPlayer.h"

#include <deque>
#include <optional>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "app/DemoPlayChoice.h"
#include "app/FrameShot.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/views/BattleCardInfoUI.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/InfoParameters.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "lobby/home/HomeMainUI.h"
#include "platform/app/Settings.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/controls/Button.h"
#include "shell/GameRoot.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/ui/windows/UIRoot.h"

namespace App {

namespace {

using Battle::Data::BattleDataManager;
using Battle::Presentation::BattleModelSource;
using State = Battle::Data::BattleGameData::State;

constexpr float kActionPause = 0.3f;   // between two actions, as a person looks at the result
constexpr float kHurryTime = 1.5f;     // with less of the round left, End Turn at once
constexpr float kEndTurnRetry = 2.0f;  // End Turn pressed again when the round is still open
constexpr float kInfoReadTime = 3.0f;  // the card information is closed after this at the latest
constexpr float kBattleRetry = 5.0f;   // the Battle button pressed again without a match
constexpr int kDragsPerRound = 6;
constexpr int kDragSteps = 8;
constexpr int kHoldSteps = 4;        // frames a card is held over its zone before a picture
constexpr float kShotSettle = 1.0f;  // a screen is left to settle this long before its picture

void Say(const std::string& what) {
    Qk::GLog::Log("client: demo run " + what);
}

// ---- where things are on the screen ---------------------------------------------------------

// A point a pointer can reach.
std::optional<glm::vec2> OnScreen(glm::vec2 at) {
    if (at.x < 0 || at.y < 0 || at.x >= float(Platform::Screen::width()) ||
        at.y >= float(Platform::Screen::height()))
        return std::nullopt;
    return at;
}

// The middle of a shown widget on the screen, through its canvas's camera (none for an overlay
// canvas).
std::optional<glm::vec2> UiPoint(Platform::GameObject* go) {
    auto* rect = go ? go->rectTransform() : nullptr;
    if (!rect || !go->activeInHierarchy()) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
    const auto* canvas = go->GetComponentInParent<Platform::Canvas>();
    const auto* root = canvas ? canvas->rootCanvas() : nullptr;
    return OnScreen(Platform::RectTransformUtility::WorldToScreenPoint(
        root ? root->eventCamera() : nullptr, middle));
}

// A world position seen by the main camera.
std::optional<glm::vec2> WorldPoint(const Platform::Transform* at) {
    Platform::Camera* camera = Platform::Camera::main();
    if (!at || !camera) return std::nullopt;
    return OnScreen(glm::vec2(camera->WorldToScreenPoint(at->position())));
}

// The HUD's child `path` ("EndTurn", "EnterHome/Leave"), when shown. The controls stand in the
// HUD's safe-area rect.
Platform::GameObject* Hud(const std::string& path) {
    Platform::GameObject* hud = Platform::GameObject::Find("BattleMainUI");
    Platform::Transform* child = hud ? hud->transform()->Find("SafeArea/" + path) : nullptr;
    return child && child->gameObject()->activeInHierarchy() ? child->gameObject() : nullptr;
}

Battle::Presentation::CardPreview* ViewOf(const BattleDataManager& data, uint64_t handle) {
    const auto* card = data.FindCard(handle);
    auto* performer = Battle::Presentation::BattleSceneContext::performer();
    if (!card || !performer || !performer->previewCardArray ||
        !performer->previewCardArray->Exists(card->performerHandle))
        return nullptr;
    return Battle::Presentation::CardPreview::FromKey(
        performer->previewCardArray->Get(card->performerHandle));
}

// A shown window of class `className`.
template <typename T = UI::SimpleModeUI>
T* ShownWindow(std::string_view className) {
    UI::SimpleModeUI* window = UI::UIRoot::FindWindow(className);
    if (!window || !window->gameObject()->activeInHierarchy()) return nullptr;
    return dynamic_cast<T*>(window);
}

// The picture `name` (e.g. "round1") in the folder of the setting "demo.shots", when set.
void TakeShot(const std::string& name) {
    const std::string folder = Platform::Settings::Get("demo.shots");
    if (folder.empty()) return;
    const std::string path = folder + "/" + name + ".png";
    if (WriteFrameShot(path))
        Say("wrote " + path);
    else
        Qk::GLog::LogWarning("client: demo run could not write " + path);
}

// ---- pointer gestures -----------------------------------------------------------------------

// Taps and drags fed to the input device one step per frame, as the window's pointer would.
class Gestures {
  public:
    [[nodiscard]] bool busy() const { return !steps_.empty(); }
    void Tap(glm::vec2 at) {
        steps_.push_back({Kind::MOVE, at, {}});
        steps_.push_back({Kind::PRESS, at, {}});
        steps_.push_back({Kind::RELEASE, at, {}});
    }
    // With `shot`, the picture `shot` is taken while the card is held over its target.
    void Drag(glm::vec2 from, glm::vec2 to, const std::string& shot = {}) {
        steps_.push_back({Kind::MOVE, from, {}});
        steps_.push_back({Kind::PRESS, from, {}});
        for (int i = 1; i <= kDragSteps; ++i)
            steps_.push_back({Kind::MOVE, from + (to - from) * (float(i) / float(kDragSteps)), {}});
        if (!shot.empty()) {
            for (int i = 0; i < kHoldSteps; ++i) steps_.push_back({Kind::MOVE, to, {}});
            steps_.push_back({Kind::SHOT, to, shot});
        }
        steps_.push_back({Kind::RELEASE, to, {}});
    }
    // Feeds the next step.
    void Feed() {
        if (steps_.empty()) return;
        const PointerStep step = steps_.front();
        steps_.pop_front();
        Platform::InputDevice& pointer = Platform::InputDevice::Current();
        switch (step.kind) {
            case Kind::MOVE:
                pointer.MoveMouse(step.at);
                break;
            case Kind::PRESS:
                pointer.PressMouse();
                break;
            case Kind::RELEASE:
                pointer.ReleaseMouse();
                break;
            case Kind::SHOT:
                TakeShot(step.shot);
                break;
        }
    }

  private:
    enum class Kind { MOVE, PRESS, RELEASE, SHOT };
    struct PointerStep {
        Kind kind;
        glm::vec2 at;
        std::string shot;
    };
    std::deque<PointerStep> steps_;
};

// ---- the player -----------------------------------------------------------------------------

class DemoPlayer : public Platform::Component {
  protected:
    void Update() override {
        if (gestures_.busy()) {
            gestures_.Feed();
            return;
        }
        Game::GameRoot* root = Game::GameRoot::s_instance();
        if (!root || root->pendingStateChanges() != 0) return;
        wait_ -= Platform::Time::unscaledDeltaTime();
        if (wait_ > 0) return;
        if (root->currentStateType() == Game::StateType::HOME) {
            if (left_) {
                Finish();
                return;
            }
            PressBattle();
        } else if (root->currentStateType() == Game::StateType::BATTLE) {
            matchAsked_ = false;
            Play();
        }
    }

  private:
    // Home again after the match: one match per run; the run ends when the setting says so.
    void Finish() {
        if (finished_) return;
        finished_ = true;
        Say("played the match to its end");
        if (!Platform::Settings::Get("demo.quitAfterMatch").empty())
            Platform::Engine::Current().RequestQuit();
    }

    // True while the picture `name` is being taken: the screen settles first, then it is written
    // (once per run, only with the setting "demo.shots").
    bool Picture(const std::string& name) {
        if (Platform::Settings::Get("demo.shots").empty() || shotsTaken_.count(name)) return false;
        if (settling_ != name) {
            settling_ = name;
            wait_ = kShotSettle;
            return true;
        }
        TakeShot(name);
        shotsTaken_.insert(name);
        settling_.clear();
        return true;
    }

    // The snap's picture, taken at once (its effect hides after a moment).
    bool SnapPicture() {
        if (Platform::Settings::Get("demo.shots").empty() || shotsTaken_.count("snap"))
            return false;
        TakeShot("snap");
        shotsTaken_.insert("snap");
        return true;
    }

    // A tap on a shown widget; false when it is not shown.
    bool TapUi(Platform::GameObject* go, float pause = kActionPause) {
        const auto at = UiPoint(go);
        if (!at) return false;
        gestures_.Tap(*at);
        wait_ = pause;
        return true;
    }

    // The check-in popup opens over home on each lobby entry while today's check-in is open; a
    // person closes it before pressing Battle. False when none is shown.
    bool CloseCheckInPopup() {
        for (const char* cls : {"Lobby.ActivityCheckInUI_1", "Lobby.ActivityCheckInUI_2",
                                "Lobby.ActivityCheckInUI_default"}) {
            UI::SimpleModeUI* popup = UI::UIRoot::FindWindow(cls);
            if (!popup || !popup->gameObject()->activeInHierarchy()) continue;
            Platform::Transform* close = popup->transform()->Find("Panel/BtnClose");
            const auto at = close ? UiPoint(close->gameObject()) : std::nullopt;
            if (!at) return false;
            gestures_.Tap(*at);
            wait_ = kActionPause;
            Say("closes the check-in popup");
            return true;
        }
        return false;
    }

    // Pressed again when no match came within a few seconds (a popup of the home screen may
    // have taken the first tap).
    void PressBattle() {
        if (CloseCheckInPopup()) return;
        if (matchAsked_ && Platform::Time::unscaledTime() - matchAskedAt_ < kBattleRetry) return;
        Platform::GameObject* go = Platform::GameObject::Find("HomeMainUI");
        auto* ui = go ? go->GetComponent<Lobby::HomeMainUI>() : nullptr;
        const auto at = ui && ui->MatchBtn ? UiPoint(ui->MatchBtn->gameObject()) : std::nullopt;
        if (!at) return;
        gestures_.Tap(*at);
        wait_ = kActionPause;
        Say("presses the Battle button at " + std::to_string(int(at->x)) + "," +
            std::to_string(int(at->y)));
        matchAsked_ = true;
        matchAskedAt_ = Platform::Time::unscaledTime();
    }

    void Play() {
        BattleDataManager* data = BattleModelSource::dataRoot();
        if (!data || !data->gameData || !data->commandManager || !data->playerDataManager) return;
        // Idle: nothing left to play back and no server message held back for later (a battle
        // entered by reconnection reads its snapshot and the held round end one after another,
        // and the round shows open in between).
        auto* proxy = BattleModelSource::proxy();
        const bool idle = data->commandManager->commandQueue.empty() &&
                          !data->commandManager->isBusy && (!proxy || proxy->heldIds().empty());
        if (ReadCardInformation() || ReadKingInformation() || AnswerTip()) return;
        if (data->gameData->isReceiveAward > 0 && idle) {
            Leave();
            return;
        }
        if (data->isEscape || data->gameData->currentState != State::ROUNDING || !idle) return;
        if (data->gameData->round != round_) {
            round_ = data->gameData->round;
            drags_ = 0;
            endPressedAt_ = -1.0f;
        }
        if ((round_ == 1 || round_ == data->gameData->maxGameRound) &&
            Picture("round" + std::to_string(round_)))
            return;
        // The snap's effect and the next round's score tip, once they show.
        if (snapped_ && (Hud("SnapKeepEffect") || Hud("PlayerSnapEffect")) && SnapPicture()) return;
        if (endPressedAt_ >= 0.0f) {
            // The press was taken when the round left the input phase; else press again.
            if (Platform::Time::unscaledTime() - endPressedAt_ < kEndTurnRetry) return;
            endPressedAt_ = -1.0f;
        }
        const auto& self = data->playerDataManager->playerDataArray[0];
        const bool hurry = self.roundTime() - self.currentRoundTime < kHurryTime;
        if (!hurry && PlayOneAction(*data)) return;
        if (!TapUi(Hud("EndTurn"))) return;
        Say("presses End Turn in round " + std::to_string(round_));
        endPressedAt_ = Platform::Time::unscaledTime();
    }

    // One of the round's actions, each once per match where it can be done: a card's
    // information, the snap, the king skill, escape (with the setting), a zone move; then the
    // hand cards. False when nothing is left to do before End Turn.
    bool PlayOneAction(BattleDataManager& data) {
        if (!infoAsked_) {
            for (uint64_t h : data.handCardData->handAreaCards) {
                auto* view = ViewOf(data, h);
                const auto at = view ? WorldPoint(view->transform()) : std::nullopt;
                if (!at) continue;
                infoAsked_ = true;
                infoCard_ = data.FindCard(h)->instanceId;
                infoOpenedAt_ = Platform::Time::unscaledTime();
                Say("opens the information of card " + std::to_string(infoCard_));
                gestures_.Tap(*at);
                wait_ = kActionPause;
                return true;
            }
        }
        if (round_ >= 2 && !snapped_ && data.gameData->lastSnapCount >= 1 && TapUi(Hud("Snap"))) {
            snapped_ = true;
            Say("presses the snap button in round " + std::to_string(round_));
            return true;
        }
        // Both kings' information, each opened by a tap on its portrait.
        if (kingInfoAsked_ < 2 &&
            TapUi(Hud(kingInfoAsked_ == 0 ? "SelfKing/Portrait" : "EnemyKing/Portrait"))) {
            Say(std::string("opens the information of the ") +
                (kingInfoAsked_ == 0 ? "own" : "opposing") + " king");
            ++kingInfoAsked_;
            return true;
        }
        const auto& kings = data.kingDataManager->kingDataArray;
        if (round_ >= 2 && !kingUsed_ && !kings.empty() && kings[0].isUsed == 0 &&
            kings[0].config && DragKing(1)) {
            kingUsed_ = true;
            Say("uses the king skill by drag onto zone 1 in round " + std::to_string(round_));
            return true;
        }
        // Escape in round 3: the snap of round 2 blocks escape in its own round.
        if (round_ >= 3 && round_ > escapeRefusedIn_ && !escaped_ &&
            !Platform::Settings::Get("demo.escape").empty() && TapUi(Hud("Escape"))) {
            escaped_ = true;
            Say("presses Escape in round " + std::to_string(round_));
            return true;
        }
        if (drags_ >= kDragsPerRound) return false;
        if (!zoneMoved_) {
            if (const auto move = NextZoneMove(data); move && Drag(data, *move, "moves card ")) {
                zoneMoved_ = true;
                return true;
            }
        }
        if (const auto move = NextHandPlay(data)) return Drag(data, *move, "plays card ");
        return false;
    }

    // Drags from the own king's portrait onto the zone's view by pointer.
    bool DragKing(int zoneIndex) {
        auto* scene = Battle::Presentation::BattleMainScene::Current();
        auto* zone = scene ? scene->zone(zoneIndex) : nullptr;
        const auto from = UiPoint(Hud("SelfKing/Portrait"));
        const auto to = zone ? WorldPoint(zone->transform()) : std::nullopt;
        if (!from || !to) return false;
        gestures_.Drag(*from, *to);
        wait_ = kActionPause;
        return true;
    }

    // While a king's information is open: its picture, then closed by its button.
    bool ReadKingInformation() {
        for (const char* cls : {Battle::Presentation::KingInfoBase::kBattleKingInfoUI,
                                Battle::Presentation::KingInfoBase::kHomeKingInfoUI}) {
            UI::SimpleModeUI* info = ShownWindow(cls);
            if (!info) continue;
            if (Picture(cls == std::string(Battle::Presentation::KingInfoBase::kBattleKingInfoUI)
                            ? "king-info"
                            : "enemy-king-info"))
                return true;
            Platform::Transform* close = info->transform()->Find("BtnClose");
            if (!close) close = FindDeep(info->transform(), "BtnClose");
            if (close && TapUi(close->gameObject())) Say(std::string("closes ") + cls);
            return true;
        }
        return false;
    }

    static Platform::Transform* FindDeep(Platform::Transform* at, const std::string& name) {
        for (int i = 0; i < at->childCount(); ++i) {
            Platform::Transform* c = at->GetChild(i);
            if (c->gameObject()->name() == name) return c;
            if (Platform::Transform* d = FindDeep(c, name)) return d;
        }
        return nullptr;
    }

    // Drags the card's view onto the zone's view by pointer.
    bool Drag(const BattleDataManager& data, const DemoMove& move, const std::string& what) {
        auto* scene = Battle::Presentation::BattleMainScene::Current();
        auto* view = ViewOf(data, move.card);
        auto* zone = scene ? scene->zone(move.zone) : nullptr;
        const auto from = view ? WorldPoint(view->transform()) : std::nullopt;
        const auto to = zone ? WorldPoint(zone->transform()) : std::nullopt;
        if (!from || !to) return false;
        ++drags_;
        Say(what + std::to_string(data.FindCard(move.card)->instanceId) + " on zone " +
            std::to_string(move.zone));
        const bool shot =
            !Platform::Settings::Get("demo.shots").empty() && !shotsTaken_.count("drag");
        if (shot) shotsTaken_.insert("drag");
        gestures_.Drag(*from, *to, shot ? "drag" : "");
        wait_ = kActionPause;
        return true;
    }

    // While the card information is open: closed by its button once its lists are built.
    bool ReadCardInformation() {
        using Battle::Presentation::BattleCardInfoUI;
        auto* info =
            ShownWindow<BattleCardInfoUI>(Battle::Presentation::CardInfoUI::kBattleCardInfoUI);
        if (!info) return false;
        const bool read = info->instanceId() == -1;
        if (!read && Platform::Time::unscaledTime() - infoOpenedAt_ < kInfoReadTime) return true;
        if (Picture("card-info")) return true;
        if (!info->closeButton || !TapUi(info->closeButton->gameObject())) return true;
        Say(std::string("closes the information of card ") + std::to_string(infoCard_) +
            (read ? " (its power and cost lists arrived)" : " (its lists did not arrive)"));
        return true;
    }

    // An open tip: escape's is confirmed (its second button), any other one closed (its first).
    bool AnswerTip() {
        if (!Lobby::CommonTipsOpenManager::Instance().IsShowTip()) return false;
        Platform::GameObject* confirm =
            escaped_ && !escapeConfirmed_ ? Platform::GameObject::Find("SecondBtn") : nullptr;
        if (confirm) {
            escapeConfirmed_ = true;
            Say("confirms the escape");
            TapUi(confirm);
            return true;
        }
        // A tip with one button (escape refused, or any other notice): closed.
        if (escaped_ && !escapeConfirmed_) {
            escaped_ = false;  // tried again in a later round
            escapeRefusedIn_ = round_;
            Say("finds escape refused (tip " + Lobby::CommonTipsOpenManager::Instance().ShowTip() +
                ")");
        }
        TapUi(Platform::GameObject::Find("FirstBtn"));
        return true;
    }

    // After the award, as a person leaves: a tap on the result panel, the leave button, then the
    // battle-over screen's close button.
    void Leave() {
        auto* scene = Battle::Presentation::BattleMainScene::Current();
        Platform::Transform* panel = scene ? scene->winOrLosePanel.get() : nullptr;
        if (panel && panel->gameObject()->activeInHierarchy()) {
            if (!resultSeen_) {
                resultSeen_ = true;
                const State state = BattleModelSource::dataRoot()->gameData->currentState;
                Say(std::string("sees the result: ") + (state == State::GAME_WIN    ? "a win"
                                                        : state == State::GAME_LOSE ? "a loss"
                                                                                    : "a draw"));
            }
            if (Picture("result")) return;
            if (const auto at = WorldPoint(panel)) {
                Say("taps the result panel");
                gestures_.Tap(*at);
                wait_ = kActionPause;
            }
            return;
        }
        if (Hud("EnterHome/Leave") && Picture("leave")) return;
        if (TapUi(Hud("EnterHome/Leave"))) {
            Say("presses the leave button");
            left_ = true;
            return;
        }
        if (auto* over = ShownWindow("Battle.BattleOverUI")) {
            Platform::Transform* close = over->transform()->Find("BtnClose");
            if (!close || !close->gameObject()->activeInHierarchy() || Picture("over")) return;
            if (TapUi(close->gameObject())) {
                Say("closes the battle-over screen");
                left_ = true;
            }
        }
    }

    Gestures gestures_;
    bool finished_ = false;
    float wait_ = 0;
    bool matchAsked_ = false;
    float matchAskedAt_ = 0;
    int32_t round_ = -1;
    int drags_ = 0;
    float endPressedAt_ = -1.0f;
    // Once per match.
    bool infoAsked_ = false, snapped_ = false, kingUsed_ = false, zoneMoved_ = false;
    int kingInfoAsked_ = 0;  // 0, 1 or 2 of the two kings' information popups opened
    bool escaped_ = false, escapeConfirmed_ = false, resultSeen_ = false;
    int32_t escapeRefusedIn_ = -1;
    int32_t infoCard_ = 0;
    float infoOpenedAt_ = 0;
    bool left_ = false;  // one match per run: the battle has been left
    std::set<std::string> shotsTaken_;
    std::string settling_;  // the picture waiting for its screen to settle
};

}  // namespace

void InstallDemoPlayer() {
    if (Platform::Settings::Get("demo.autoPlay").empty()) return;
    auto* go = Platform::GameObject::Create("DemoPlayer");
    Platform::DontDestroyOnLoad(go);
    go->AddComponent<DemoPlayer>();
}

}  // namespace App
