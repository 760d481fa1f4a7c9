// The guide-following demo player (GuidePlayer.h).
//
// Sections: pointer gestures - the screens' nodes - the player (pictures of the guide steps,
// the first home visit, the battle, the way home, the second login) - installation
#include "app/GuidePlayer.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/net/BattleMsgProxy.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/SmallComponents.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "lobby/home/HomeMainUI.h"
#include "platform/app/Settings.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/input/InputDevice.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/controls/Button.h"
#include "shell/GameRoot.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/ui/windows/UIRoot.h"
#include "tutorial/TutorialSystem.h"
#include "tutorial/action/GuideSpace.h"

namespace App {

namespace {

using Battle::Data::BattleDataManager;
using Battle::Presentation::BattleMainScene;
using Battle::Presentation::BattleModelSource;
using State = Battle::Data::BattleGameData::State;

// The series the new player's first login opens; the server closes them after the first battle.
constexpr int kTutorialSeries[] = {101, 102, 103};
GuideShotTaker& ShotTaker() {
    static GuideShotTaker taker;
    return taker;
}

// How long one step may wait for the game before the run counts as failed (unscaled seconds).
constexpr float kStepTimeout = 60.0f;

// ---- pointer gestures: one input change per frame, as a hand on the screen makes them ---------

class PointerHand {
  public:
    [[nodiscard]] bool busy() const { return !steps_.empty(); }
    // Feeds the next change of the pointer into the input system.
    void Step() {
        if (steps_.empty()) return;
        const Change c = steps_.front();
        steps_.pop_front();
        Platform::InputDevice& input = Platform::InputDevice::Current();
        input.MoveMouse(c.at);
        if (c.kind == Change::PRESS) input.PressMouse();
        if (c.kind == Change::RELEASE) input.ReleaseMouse();
    }
    void Tap(glm::vec2 at) {
        steps_.push_back({Change::MOVE, at});
        steps_.push_back({Change::PRESS, at});
        steps_.push_back({Change::RELEASE, at});
    }
    // Pressed at `from`, moved along the straight path to `to` in `frames` frames, released.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 12) {
        steps_.push_back({Change::MOVE, from});
        steps_.push_back({Change::PRESS, from});
        for (int i = 1; i <= frames; ++i)
            steps_.push_back({Change::MOVE, from + (to - from) * (float(i) / float(frames))});
        steps_.push_back({Change::RELEASE, to});
    }

  private:
    struct Change {
        enum Kind { MOVE, PRESS, RELEASE } kind;
        glm::vec2 at;
    };
    std::deque<Change> steps_;
};

// ---- the screens' nodes ------------------------------------------------------------------------

// The screen point in the middle of an interface object, or none when it is hidden.
bool ScreenMiddle(Platform::GameObject* go, glm::vec2& out) {
    auto* rect = go ? go->rectTransform() : nullptr;
    if (!rect || !go->activeInHierarchy()) return false;
    const auto corners = rect->GetWorldCorners();
    out = Platform::RectTransformUtility::WorldToScreenPoint(nullptr,
                                                             (corners[0] + corners[2]) * 0.5f);
    return true;
}

glm::vec2 SceneScreenPoint(const Platform::Transform& t) {
    return Tutorial::SceneToScreen(t.position());
}

Tutorial::TutorialSystem* CurrentTutorial(const Game::GameRoot& root) {
    return static_cast<Tutorial::TutorialSystem*>(root.tutorialSystem());
}

std::string SeriesText(const std::vector<int>& series) {
    std::string out;
    for (int s : series) out += (out.empty() ? "" : ", ") + std::to_string(s);
    return out.empty() ? "none" : out;
}

bool AnyTutorialSeries(const std::vector<int>& open) {
    return std::any_of(std::begin(kTutorialSeries), std::end(kTutorialSeries),
                       [&](int s) { return std::find(open.begin(), open.end(), s) != open.end(); });
}

// A node of the live battle screen by name.
Platform::GameObject* BattleScreenNode(const char* name) {
    BattleMainScene* scene = BattleMainScene::Current();
    if (!scene || !scene->mainUI) return nullptr;
    Platform::Transform* t =
        Platform::SceneObjectExtension::FindChildDeep(scene->mainUI->transform(), name);
    return t ? t->gameObject() : nullptr;
}

Platform::GameObject* HomeNode(const char* name) {
    Platform::GameObject* home = Platform::GameObject::Find("HomeMainUI");
    Platform::Transform* t =
        home ? Platform::SceneObjectExtension::FindChildDeep(home->transform(), name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

bool Shown(Platform::GameObject* go) {
    return go && go->activeInHierarchy();
}

Battle::Presentation::BattleResultUI* ResultPanel() {
    Platform::Engine* engine = Platform::Engine::TryCurrent();
    if (!engine) return nullptr;
    for (Platform::Scene* scene : engine->sceneManager().SearchOrder())
        for (Platform::GameObject* root :
             scene ? scene->GetRootGameObjects() : std::vector<Platform::GameObject*>{})
            if (auto* panel = root->GetComponentInChildren<Battle::Presentation::BattleResultUI>())
                return panel;
    return nullptr;
}

// ---- the player ---------------------------------------------------------------------------------

class GuidePlayer : public Platform::Component {
  protected:
    void Update() override {
        if (phase_ == Phase::DONE) return;
        if (hand_.busy()) {
            hand_.Step();
            if (ShotTaker()) Look();  // the guide hand on the drag's way
            return;
        }
        if (ShotTaker() && Look()) return;  // a frame to picture: go on in the next one
        const float dt = Platform::Time::unscaledDeltaTime();
        waited_ += dt;
        wait_ -= dt;
        if (waited_ > kStepTimeout) return Fail("nothing to do for a minute in " + PhaseName());
        Game::GameRoot* root = Game::GameRoot::s_instance();
        if (!root || root->pendingStateChanges() != 0 || wait_ > 0) return;
        const Game::StateType state = root->currentStateType();
        if (state == Game::StateType::LOGIN) sawLogin_ = true;
        switch (phase_) {
            case Phase::FIRST_HOME:
                if (state == Game::StateType::HOME) FirstHome(*root);
                break;
            case Phase::BATTLE:
                if (state == Game::StateType::BATTLE) Battle();
                break;
            case Phase::HOME_AGAIN:
                if (state == Game::StateType::BATTLE) CloseAward();
                if (state == Game::StateType::HOME) HomeAgain(*root);
                break;
            case Phase::SECOND_LOGIN:
                if (state == Game::StateType::HOME && sawLogin_) SecondHome(*root);
                break;
            case Phase::DONE:
                break;
        }
    }

  private:
    enum class Phase { FIRST_HOME, BATTLE, HOME_AGAIN, SECOND_LOGIN, DONE };

    std::string PhaseName() const {
        switch (phase_) {
            case Phase::FIRST_HOME:
                return "the first home visit";
            case Phase::BATTLE:
                return "the first battle";
            case Phase::HOME_AGAIN:
                return "the way home";
            case Phase::SECOND_LOGIN:
                return "the second login";
            case Phase::DONE:
                break;
        }
        return "the end";
    }
    void Next(Phase phase) {
        phase_ = phase;
        waited_ = 0;
    }
    void Say(const std::string& what) {
        Qk::GLog::Log("client: guide run " + what);
        waited_ = 0;
    }
    void Finish(const std::string& line) {
        Qk::GLog::Log("client: guide run " + line);
        phase_ = Phase::DONE;
        if (!Platform::Settings::Get("demo.quitAfterMatch").empty())
            Platform::Engine::Current().RequestQuit();
    }
    void Fail(const std::string& why) { Finish("FAILED: " + why); }
    void Tap(Platform::GameObject* go, const std::string& what) {
        glm::vec2 at;
        if (!ScreenMiddle(go, at)) return;
        Say("taps " + what);
        hand_.Tap(at);
    }

    // ---- pictures of the guide steps (with a shot taker) ----------------------------------

    // Names the frame's guide step for a picture once; true when one was named.
    bool Shot(const std::string& step) {
        if (!shots_.insert(step).second) return false;
        char number[8];
        std::snprintf(number, sizeof number, "%02zu-", shots_.size());
        ShotTaker()(number + step);
        return true;
    }
    // A shown node that has been shown for a few frames (its fade and layout settled).
    bool Settled(const char* key, bool shown) {
        int& frames = shownFor_[key];
        frames = shown ? frames + 1 : 0;
        return frames >= 6;
    }
    // Looks for a guide step worth a picture in this frame.
    bool Look() {
        Game::GameRoot* root = Game::GameRoot::s_instance();
        if (!root) return false;
        const Game::StateType state = root->currentStateType();
        if (state == Game::StateType::HOME && phase_ == Phase::FIRST_HOME &&
            Settled("home", Shown(HomeNode("MatchBtn")) && !Shown(HomeNode("ShopGroup")) &&
                                Shown(HomeNode("GuideHandMatch"))) &&
            Shot("home-guided"))
            return true;
        if (auto* canvas = Battle::Presentation::GuideUICanvas::s_instance) {
            bool lifted = false;
            for (Platform::Transform* c : canvas->transform()->children())
                lifted = lifted || c->gameObject()->activeInHierarchy();
            if (Settled("lifted", lifted) && Shot("panel-lifted")) return true;
        }
        if (state != Game::StateType::BATTLE) return false;
        for (const char* bubble :
             {"obj_chat_player", "obj_chat_player_enemy", "obj_chat_card_l", "obj_chat_card_r"})
            if (Settled(bubble, Shown(BattleScreenNode(bubble))) &&
                Shot(std::string("bubble-") + bubble))
                return true;
        if (Settled("end-turn", Shown(BattleScreenNode("GuideHandEndTurn"))) &&
            Shot("end-turn-pointer"))
            return true;
        // The guide hand at the start, the middle and the end of its path (each 0.6 s apart).
        if (Shown(BattleScreenNode("obj_guide_hand"))) {
            handSeconds_ += Platform::Time::unscaledDeltaTime();
            for (int i = 0; i < 3; ++i)
                if (handSeconds_ >= 0.1f + 0.6f * float(i) &&
                    Shot("guide-hand-" + std::to_string(i + 1)))
                    return true;
        }
        return false;
    }
    // The hand pictured at its three points (or no pictures taken): the drag may start.
    bool HandPictured() const { return !ShotTaker() || shots_.count("guide-hand-3") > 0; }

    // The first home visit: the guide lays the home screen out and waits for the match button.
    void FirstHome(Game::GameRoot& root) {
        Tutorial::TutorialSystem* tutorial = CurrentTutorial(root);
        if (!tutorial) return;
        if (!announced_) {
            announced_ = true;
            Say("is home with the guide series " +
                SeriesText(tutorial->triggerSystem().OpenSeries()) + " open");
        }
        Platform::GameObject* match = HomeNode("MatchBtn");
        if (!tutorial->actionSystem().isCatchClickEvent() || !Shown(match)) return;
        if (ShotTaker() && !shots_.count("home-guided")) return;  // pictured first
        Tap(match, "the match button the guide waits for");
        Next(Phase::BATTLE);
    }

    // The battle: the guide's card along the guide hand, the other cards, the round ends, the
    // result panel and the leave button.
    void Battle() {
        BattleDataManager* data = BattleModelSource::dataRoot();
        if (!data || !data->gameData || !data->commandManager) return;
        auto* proxy = BattleModelSource::proxy();
        const bool idle = data->commandManager->commandQueue.empty() &&
                          !data->commandManager->isBusy && (!proxy || proxy->heldIds().empty()) &&
                          Game::GameRoot::IsTutorialIdle();
        if (!idle) return;
        if (data->gameData->isReceiveAward > 0) return Leave();
        if (data->gameData->currentState != State::ROUNDING) return;
        const int32_t round = data->gameData->round;
        if (round != round_) {  // a new round: let its opening settle as a person looks first
            round_ = round;
            endPresses_ = 0;
            tried_.clear();
            wait_ = 1.0f;
            return;
        }
        if (FollowGuideHand()) return;
        if (PlayACard(*data)) return;
        if (endPresses_ >= 3) return Fail("round " + std::to_string(round) + " does not end");
        auto* ui = BattleMainScene::Current() ? dynamic_cast<Battle::Presentation::BattleMainUI*>(
                                                    BattleMainScene::Current()->mainUI.get())
                                              : nullptr;
        Platform::GameObject* endTurn = ui && ui->uiEndTurn ? ui->uiEndTurn->gameObject() : nullptr;
        if (!Shown(endTurn)) return;
        Tap(endTurn, "the end-turn button in round " + std::to_string(round));
        ++endPresses_;
        wait_ = 1.5f;
    }

    // The guide hand shown and moving: drag the card it starts on along its path to its end.
    bool FollowGuideHand() {
        Game::GameRoot* root = Game::GameRoot::s_instance();
        Tutorial::TutorialSystem* tutorial = root ? CurrentTutorial(*root) : nullptr;
        if (!tutorial || !Shown(BattleScreenNode("obj_guide_hand"))) return false;
        const auto& guide = tutorial->actionSystem().contextData().cmwzGuideContext;
        if (!guide || !guide->runner || !guide->runner->currentTween()) return false;
        if (!HandPictured()) return true;  // the hand on its path is pictured first
        const auto& tween = guide->runner->currentTween();
        const Platform::Transform* hand = guide->uiNode.get();
        const glm::vec2 from = Tutorial::InterfaceWorldToScreen(tween->startValue(), hand);
        const glm::vec2 to = Tutorial::InterfaceWorldToScreen(tween->endValue(), hand);
        if (guideDrags_ >= 3) {
            Fail("the card under the guide hand did not land where the hand points");
            return true;
        }
        ++guideDrags_;
        Say("drags the card under the guide hand along its path (" + Point(from) + " to " +
            Point(to) + ")");
        hand_.Drag(from, to, 30);
        wait_ = 1.0f;
        return true;
    }

    // A hand card the energy allows, dragged to the next zone not tried for it.
    bool PlayACard(BattleDataManager& data) {
        const int32_t energy = data.playerDataManager->playerDataArray[0].energy;
        auto* performer = Battle::Presentation::BattleSceneContext::performer();
        BattleMainScene* scene = BattleMainScene::Current();
        if (!performer || !scene) return false;
        for (uint64_t card : data.handCardData->handAreaCards) {
            const auto* record = data.FindCard(card);
            if (!record || record->cost > energy) continue;
            int& zone = tried_[record->instanceId];
            if (zone >= 3 || !performer->previewCardArray->Exists(record->performerHandle))
                continue;
            auto* view = Battle::Presentation::CardPreview::FromKey(
                performer->previewCardArray->Get(record->performerHandle));
            auto* target = scene->zone(zone);
            if (!view || !target) {
                zone = 3;
                continue;
            }
            Say("drags card " + std::to_string(record->instanceId) + " onto zone " +
                std::to_string(zone));
            hand_.Drag(SceneScreenPoint(*view->transform()),
                       SceneScreenPoint(*target->transform()));
            ++zone;
            wait_ = 0.5f;
            return true;
        }
        return false;
    }

    // The award is in: tap the result panel, then the leave button.
    void Leave() {
        if (Platform::GameObject* leave = BattleScreenNode("Leave"); Shown(leave)) {
            Tap(leave, "the leave button");
            Next(Phase::HOME_AGAIN);
            return;
        }
        auto* panel = ResultPanel();
        if (!panel || resultTaps_ >= 3 || wait_ > 0) return;
        ++resultTaps_;
        Say("taps the result panel");
        hand_.Tap(SceneScreenPoint(*panel->transform()));
        wait_ = 1.0f;
    }

    // The first win's award screen (over the battle): pictured, then closed by its close button.
    void CloseAward() {
        if (UI::SimpleModeUI* over = UI::UIRoot::FindWindow("Battle.BattleOverUI");
            over && over->gameObject()->activeInHierarchy()) {
            Platform::Transform* close = over->transform()->Find("BtnClose");
            if (!close || !Shown(close->gameObject()) || wait_ > 0) return;
            // A second for the reward icons to load before the screen is pictured and closed.
            if (!awardSeen_) {
                awardSeen_ = true;
                wait_ = 1.0f;
                return;
            }
            if (ShotTaker() && Shot("award")) return;
            if (awardTaps_ >= 3) return Fail("the award screen does not close");
            ++awardTaps_;
            Tap(close->gameObject(), "the award screen's close button");
            wait_ = 1.0f;
            return;
        }
    }

    // Home after the battle: the server has closed the series, the guide switched the home
    // screen back; then the logout.
    void HomeAgain(Game::GameRoot& root) {
        if (!settled_) {  // let the home entry and the guide's way-home step play out
            settled_ = true;
            wait_ = 2.0f;
            return;
        }
        Tutorial::TutorialSystem* tutorial = CurrentTutorial(root);
        if (!Game::GameRoot::IsTutorialIdle() || !Shown(HomeNode("ShopGroup"))) return;
        const std::vector<int> open =
            tutorial ? tutorial->triggerSystem().OpenSeries() : std::vector<int>{};
        if (AnyTutorialSeries(open)) return;
        if (ShotTaker() && Shot("home-again")) return;
        if (!announcedHome_) {
            announcedHome_ = true;
            Say("is home again: the guide switched the home screen back, the server closed the "
                "tutorial's series (open now: " +
                SeriesText(open) + ")");
        }
        UI::SimpleModeUI* settings = UI::UIRoot::FindWindow("Lobby.SettingUI");
        Platform::Transform* logout = settings
                                          ? Platform::SceneObjectExtension::FindChildDeep(
                                                settings->gameObject()->transform(), "BtnLogout")
                                          : nullptr;
        if (!logout || !Shown(logout->gameObject())) {
            if (settingTaps_ >= 3) return Fail("the settings window does not open");
            ++settingTaps_;
            Tap(HomeNode("SettingBtn"), "the settings button");
            wait_ = 2.0f;
            return;
        }
        Tap(logout->gameObject(), "the logout button");
        sawLogin_ = false;
        settled_ = false;
        Next(Phase::SECOND_LOGIN);
    }

    // The second login: no series open, straight home.
    void SecondHome(Game::GameRoot& root) {
        if (!Platform::GameObject::Find("HomeMainUI")) return;
        if (!settled_) {  // let the guide list and the home entry play out
            settled_ = true;
            wait_ = 2.0f;
            return;
        }
        Tutorial::TutorialSystem* tutorial = CurrentTutorial(root);
        const std::vector<int> open =
            tutorial ? tutorial->triggerSystem().OpenSeries() : std::vector<int>{};
        if (!open.empty())
            return Fail("the second login opened the guide series " + SeriesText(open));
        if (!Shown(HomeNode("ShopGroup")) || !Shown(HomeNode("MatchBtn")))
            return Fail("the second login's home screen is not whole");
        if (ShotTaker() && Shot("second-login-home")) return;
        Say("logged in again: no guide series open, straight home");
        Finish("followed the guide to its end");
    }

    static std::string Point(glm::vec2 p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }

    PointerHand hand_;
    Phase phase_ = Phase::FIRST_HOME;
    float wait_ = 0;
    float waited_ = 0;
    bool announced_ = false;
    bool sawLogin_ = false;
    bool announcedHome_ = false;
    int awardTaps_ = 0;
    bool awardSeen_ = false;
    int settingTaps_ = 0;
    bool settled_ = false;
    int32_t round_ = -1;
    int endPresses_ = 0;
    int guideDrags_ = 0;
    int resultTaps_ = 0;
    std::map<int32_t, int> tried_;  // card instance id -> the next zone to try
    std::set<std::string> shots_;
    std::map<std::string, int> shownFor_;
    float handSeconds_ = 0;
};

}  // namespace

// ---- installation -------------------------------------------------------------------------------

void SetGuideShotTaker(GuideShotTaker taker) {
    ShotTaker() = std::move(taker);
}

void InstallGuidePlayer() {
    if (Platform::Settings::Get("demo.followGuide").empty()) return;
    auto* go = Platform::GameObject::Create("GuidePlayer");
    Platform::DontDestroyOnLoad(go);
    go->AddComponent<GuidePlayer>();
}

}  // namespace App
