#pragma once
// Test support for runs that go from the lobby into a real battle (header only; include it from
// tests that link the lobby, the battle's logic and presentation): the battle state's factory and
// presentation installed, the tables loaded and the battle scene registered from the content,
// with frames of the lobby fixture, and the match found for the script's REQ_MATCH.
#include <memory>

#include "battle/logic/BattlePorts.h"
#include "battle/logic/BattleStateFactory.h"
#include "battle/presentation/BattleSceneLoader.h"
#include "battle/presentation/BattleScenePorts.h"
#include "battle/presentation/BattleWorldPorts.h"
#include "data/tables/ConfigLoader.h"
#include "testing/LobbyFixture.h"
#include "testing/match/MatchScript.h"

namespace Testing {

// Before the login (the game root takes the state factories when it is made): the battle state
// and its presentation.
inline void InstallBattleForLobby() {
    Game::GameRoot::SetStateFactory(Game::StateType::BATTLE, Battle::CreateBattleState);
    Battle::Presentation::InstallBattlePresentation();
    Battle::Presentation::InstallBattleScene();
}
// After the run: the battle's ports back to their defaults and the tables unloaded.
inline void ResetBattleForLobby() {
    Battle::Presentation::PresentationPorts::Reset();
    Battle::BattlePorts::Reset();
    Config::ConfigLoader::Unload();
}
// True when the tables loaded and the battle scene registered within 200 frames.
[[nodiscard]] inline bool LoadBattleContent(LobbyFixture& f) {
    Platform::RoutineHost host;
    auto tables = host.StartRoutine(Config::ConfigLoader::LoadAllConfigs());
    auto registered = std::make_shared<bool>(false);
    auto scene = host.StartRoutine(Battle::Presentation::RegisterBattleSceneFromContent(
        Battle::Presentation::kBattleSceneAddress, registered));
    for (int i = 0; i < 200 && !(tables.isDone() && scene.isDone()); ++i) f.Frames(1);
    return *registered;
}
// The script's match on the server, found for the client's match request.
inline void ServeMatch(const Match::MatchScript& script, ScriptedGameServer& server) {
    script.Install(server);
    server.OnRequest(msg::REQ_MATCH,
                     {Match::Wire::MatchFound(script.roomId, script.mapId, script.players, false)});
}

}  // namespace Testing
