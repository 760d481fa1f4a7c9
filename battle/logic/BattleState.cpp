/*
 * Takes the client into a battle and out again in two coroutines. Enter builds the logic root,
 * waits for the loading popup, chooses the music and background, enters the base state, starts the
 * presentation and sends the ready request last. Exit frees the logic root before the presentation
 * stops, then starts the home music. Each routine makes its calls to the upper layers through one
 * set of ports that it holds to its end.
 */
#include "battle/logic/BattleState.h"

#include "battle/logic/BattlePorts.h"
#include "battle/logic/BattleStateFactory.h"
#include "battle/logic/process/TargetData.h"
#include "containers/GLog.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/GameEvents.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/MapTemplateManager.h"
#include "platform/core/Random.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"

namespace Battle {

namespace {

int64_t RootInstanceId() {
    Game::GameRoot* root = Game::GameRoot::s_instance();
    return root ? root->GetInstanceID() : 0;
}

const Game::GlobalParamater& Keys() {
    static const Game::GlobalParamater none;
    Game::GameRoot* root = Game::GameRoot::s_instance();
    return root ? root->globalParamater : none;
}

// Raises a tutorial event and waits until the tutorial is idle.
Platform::Routine YieldDispatch(GameEvents::EEventType type, int parameter) {
    LogicData::QueueGameEvent(GameEvents::SingleParaEvent<int>{type, parameter});
    co_await Game::GameRoot::WaitForTutorial();
}

}  // namespace

std::unique_ptr<Game::IGameStateNode> CreateBattleState() {
    return std::make_unique<BattleState>();
}

Platform::Routine BattleState::OnEnter(std::any paramter) {
    return Enter(std::move(paramter));
}

Platform::Routine BattleState::OnExit() {
    return Exit();
}

// Sets musicKey_ on every path but bgSceneImage_ only from a king's row, so the caller must have
// put the default background there first. A map with music of its own keeps that default
// background, whatever kings the match has.
void BattleState::ChooseMusicAndBackground(const msg::SCRspMatchSuccess& match,
                                           int32_t defaultMusic) {
    const auto* maps = Config::MapTemplateManager::instance();
    const Config::MapConfig* map = maps ? maps->dataIdMap().Find(match.mapid()) : nullptr;
    musicKey_ = map ? map->BattleSceneBGMIndex : defaultMusic;  // no map row: logged by Init
    // Without a map row musicKey_ is already the default and the kings are not asked, even if the
    // match lists some.
    if (musicKey_ > 0 || !map) return;
    if (match.king_size() == 0) {
        musicKey_ = defaultMusic;
        return;
    }
    const int32_t kingId = match.king(Platform::Random::Range(0, match.king_size()));
    const auto* kings = Config::KingTemplateManager::instance();
    const Config::KingConfig* king = kings ? kings->dataIdMap().Find(kingId) : nullptr;
    if (!king) {
        Qk::GLog::LogError(std::to_string(kingId) + " 君主ID找不到");
        musicKey_ = defaultMusic;
        return;
    }
    musicKey_ = king->BattleSceneBGMIndex;
    bgSceneImage_ = king->BattleSceneBgIndex;
}

Platform::Routine BattleState::Enter(std::any paramter) {
    // Keeps the set alive over the waits below, even if another one is installed meanwhile.
    const std::shared_ptr<IBattlePorts> held = BattlePorts::Shared();
    IBattlePorts& ports = *held;
    // 1. The camera, the logic root with its world and data root, the loading popup.
    ports.SetCameraSettings();
    Process::TargetDataHelper::Init();
    BattleMainLogic* logic = BattleMainLogic::Create();
    mainLogic_ = logic;
    msg::SCRspMatchSuccess matchSuccessMsg;
    // The pointer form of any_cast gives null for an empty or different value instead of throwing.
    // The match then stays empty, with room "" and map id 0.
    if (const auto* data = std::any_cast<Game::BattleStateUserData>(&paramter))
        matchSuccessMsg = data->msg;
    else
        Qk::GLog::LogError("BattleState entered without a match; an empty match is used");
    logic->Init(matchSuccessMsg.roomid(), matchSuccessMsg.mapid());
    logic->InitBattleInfo(matchSuccessMsg);
    reconnectEnable_ = matchSuccessMsg.isreconnect();
    ports.ShowBattleLoading();

    // 2. Until the loading popup is shown; then the match-wait popup goes.
    while (!ports.IsBattleLoadingShown()) co_await Platform::NextFrame();
    if (ports.IsMatchWaitShown()) ports.CloseMatchWait();
    co_await Platform::NextFrame();

    // 3. Music, background and the scene.
    const Game::GlobalParamater& keys = Keys();
    // Set afresh on each entry: the state object is reused, and a king's background from the last
    // match would otherwise stay.
    bgSceneImage_ = keys.defaultBattleBGPNGIndex;
    const int32_t defaultMusic = keys.defaultBattleBGMIndex;
    ChooseMusicAndBackground(matchSuccessMsg, defaultMusic);
    Game::ShellHooks::audio().PlayBGM(musicKey_, RootInstanceId(), musicKey_ == defaultMusic);
    co_await StateBase::OnEnter(paramter);

    // 4. to 6. The presentation's start-up, the background, the effect cameras, the tutorial.
    hasPresentation_ = true;
    // A local copy, because StartPresentation takes a reference and its routine may still read the
    // ids after a wait.
    const std::vector<int32_t> cardIds(matchSuccessMsg.cardids().begin(),
                                       matchSuccessMsg.cardids().end());
    Platform::Routine start = ports.StartPresentation(cardIds);
    // Looked up between the call and the await, so that performerManager() can already answer
    // while the start-up is being waited for. The lookup is not repeated later.
    performerManager_ = s_performerLookup ? s_performerLookup() : nullptr;
    co_await std::move(start);
    co_await ports.LoadBackground(bgSceneImage_);
    ports.AttachEffectCameras();
    co_await YieldDispatch(GameEvents::EEventType::BATTLE_LOADING, matchSuccessMsg.mapid());

    // 7. Ready.
    if (BattleMsgProxy* proxy = Game::GameRoot::GetProxy<BattleMsgProxy>()) {
        proxy->ReqBattleReady();
        proxy->ReqGetBattleGmList();
    } else {
        Qk::GLog::LogError("BattleState: no battle proxy; the ready request is not sent");
    }
    Qk::GLog::LogError(std::string("req room ready withReconnectEnable: ") +
                       (reconnectEnable_ ? "True" : "False"));
}

Platform::Routine BattleState::Exit() {
    const std::shared_ptr<IBattlePorts> held = BattlePorts::Shared();
    IBattlePorts& ports = *held;
    // The ref is empty if the object has already gone. The world and data root are freed here, so
    // the presentation's shut-down below runs without them.
    if (BattleMainLogic* logic = mainLogic_.get()) logic->Destroy();
    mainLogic_ = nullptr;
    if (hasPresentation_) {
        co_await ports.StopPresentation();
        hasPresentation_ = false;
    }
    performerManager_ = nullptr;
    co_await StateBase::OnExit();
    ports.ClearAttachedCameras();
    Game::ShellHooks::audio().PlayBGM(Keys().homeAudioUrlIndex, RootInstanceId(), true);
    // Holds back the next state's entry; at frames of 0.1 s this is three frames.
    co_await Platform::SceneObjectExtension::WaitForSeconds(0.3f);
}

}  // namespace Battle
