#pragma once
// The root component from which the client runs: one per process, published as s_instance. On
// creation it prepares the process and starts the state loop; its start-up routine brings the
// client up in five steps and ends by requesting the login state; every frame it ticks the
// connector manager; on quit it disposes the always-on proxy and the connections.
//
// The state table is filled by the composition root (SetStateFactory) and by test fixtures; the
// spine never includes the states of the layers above it. A state type without a factory gets a
// state that only waits a frame on enter and exit (logged), so the loop still runs.
//
// Sections: values the scene gives - state machine - lookups - tutorial - connection - engine
// entry points - internals
#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/helpers/StaticSubCanvasParent.h"
#include "shell/ShellHooks.h"
#include "shell/net/ConnectorManager.h"
#include "shell/net/GameConnector.h"
#include "shell/states/IGameStateNode.h"
#include "shell/states/StateMsgProxy.h"
#include "shell/states/StateType.h"

namespace Game {

class CommonMsgProxy;

// Start-up values of audio and the battle background, edited in the scene.
struct GlobalParamater {
    std::string homeAudioUrl;
    // The battle's background where the map has its own music
    // (content "Battlefield/<name>/<name>.png").
    std::string defaultBattleBGPNG = "battle_board";
    std::string defaultBattleBGM;
    int32_t homeAudioUrlIndex = 0;
    int32_t defaultBattleBGPNGIndex = 0;
    int32_t defaultBattleBGMIndex = 0;
};

// One requested state change.
struct ActionNode {
    StateType nextType = StateType::COUNT;
    std::any paramter;
};

class GameRoot : public Platform::Component {
  public:
    static constexpr float kDefaultCanvasWidth = 1080.0f;
    static constexpr float kDefaultCanvasHeight = 1920.0f;
    using StateFactory = std::function<std::unique_ptr<IGameStateNode>()>;

    GameRoot();
    GameRoot(const GameRoot&) = delete;  // one per process: never part of a copy
    ~GameRoot() override;

    // The root, or null before it is created and after it is destroyed.
    static GameRoot* s_instance() { return instance_.get(); }
    // Test-package mode: set by the content-server set-up when the marker file exists.
    static inline bool mIsInternalUpdate = false;

    // ---- values the scene gives -----------------------------------------------------------
    float canvasWidth = kDefaultCanvasWidth;
    float canvasHeight = kDefaultCanvasHeight;
    bool isRunGuide = false;
    GlobalParamater globalParamater;
    Platform::Ref<Platform::StaticSubCanvasParent> staticCanvas;
    Platform::Ref<Platform::RectTransform> dynamicCanvas;
    // The camera that renders the interface (a camera component once the UI platform has one).
    Platform::Ref<Platform::Component> uiCamera;

    // ---- state machine --------------------------------------------------------------------
    // Filled by the composition root before the root starts; read in start-up step 5.
    static void SetStateFactory(StateType type, StateFactory factory);
    static void ClearStateFactories();

    // Pauses dispatch and queues the change; the state loop carries it out later.
    void EnterState(StateType state, std::any data = {});
    StateType currentStateType() const { return currentType_; }
    size_t pendingStateChanges() const { return actionNodes_.size(); }

    // ---- lookups --------------------------------------------------------------------------
    IGameStateNode* GetState(StateType type) const;
    template <typename T>
    T* GetState(StateType type) const {
        return dynamic_cast<T*>(GetState(type));
    }
    // The current state as T; none while no state is current (COUNT).
    template <typename T>
    T* GetCurrentState() const {
        return dynamic_cast<T*>(GetState(currentType_));
    }
    template <typename T>
    static T* GetState() {
        GameRoot* root = s_instance();
        return root ? root->GetCurrentState<T>() : nullptr;
    }
    // The current state's proxy as T; none also while a state's exit routine runs.
    template <typename T>
    static T* GetProxy() {
        GameRoot* root = s_instance();
        return root ? dynamic_cast<T*>(root->currentMsgProxy_.get()) : nullptr;
    }
    static CommonMsgProxy* GetCommonProxy();
    void InitCommonMsgProxy();

    // ---- tutorial -------------------------------------------------------------------------
    ITutorialSystem* tutorialSystem() const { return tutorialSystem_.get(); }
    // Replaces the tutorial system by a new one from the installed factory (none: stays none).
    void CreateTutorialSystem();
    // Drops the tutorial system: it stops its routines and leaves the event centre at once, or at
    // the root's next update when the centre is delivering events now (handlers cannot leave
    // during a delivery). Either way it is gone from tutorialSystem() at once.
    void ClearTutorialSystem();
    // No tutorial system, or one that is idle.
    static bool IsTutorialIdle();
    // Waits, a frame at a time, until the tutorial is idle (at once when it already is).
    static Platform::Routine WaitForTutorial();

    // ---- connection -----------------------------------------------------------------------
    Net::ConnectorManager* connectorManager() const { return connectorManager_.get(); }
    Net::GameConnector* connector() const { return connector_; }
    // The player-data root made in start-up step 5, or null (none made, or before step 5).
    static IPlayerData* PlayerDataRoot();

    // ---- engine entry points --------------------------------------------------------------
    // The application is closing: forget the connector, dispose the always-on proxy, then the
    // connector manager. The current state is not exited.
    void OnApplicationQuit();
    // Start-up steps finished so far (0 to 5).
    int startupStep() const { return startupStep_; }
    // Called at the end of each start-up step with its number (the cold-start benchmark).
    static void SetStartupStepObserver(std::function<void(int step)> observer);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Platform::Routine RunUpdate();
    Platform::Routine StartupRoutine();
    void CreateClient();
    void FinishStep(int step);
    void DisposeCurrentProxy();
    void InitNewProxy(StateType type);
    void ResumeDispatch();
    void FinishDroppedTutorials();
    IGameStateNode* StateOrNull(StateType type) const;

    static inline Platform::Ref<GameRoot> instance_;

    std::unique_ptr<Net::ConnectorManager> connectorManager_;
    Net::GameConnector* connector_ = nullptr;
    IPlayerData* playerData_ = nullptr;
    std::unique_ptr<ITutorialSystem> tutorialSystem_;
    std::vector<std::unique_ptr<ITutorialSystem>> droppedTutorials_;  // shut down next update
    StateType currentType_ = StateType::LOGIN;
    std::unique_ptr<StateMsgProxy> currentMsgProxy_;
    std::array<std::unique_ptr<IGameStateNode>, kStateCount> stateNodes_;
    std::deque<ActionNode> actionNodes_;
    std::unique_ptr<CommonMsgProxy> commonMsgProxy_;
    uint64_t quitListener_ = 0;
    int startupStep_ = 0;
    bool quitDone_ = false;
};

}  // namespace Game
