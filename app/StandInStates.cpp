/*
 * Entry coroutines that log a state only after its awaited work ends: table loading for login, the
 * base entry for scenes.
 */
#include "app/StandInStates.h"

#include "containers/GLog.h"
#include "data/tables/ConfigLoader.h"

namespace App {

// An empty or differently typed argument makes the pointer any_cast null, so the type becomes NONE
// and nothing loads.
Platform::Routine StandInLoginState::OnEnter(std::any paramter) {
    ++entries_;
    const auto* parameter = std::any_cast<Game::LoginStateParameter>(&paramter);
    lastType_ = parameter ? parameter->type : Game::LoginStateParameter::Type::NONE;
    if (lastType_ == Game::LoginStateParameter::Type::INIT && !tablesLoaded_) {
        co_await Config::ConfigLoader::LoadAllConfigs();
        tablesLoaded_ = true;
    }
    Qk::GLog::LogFormat("client: login state entered (type {0})", static_cast<int>(lastType_));
}

// The await makes this a coroutine; without it, a Routine would have to be returned explicitly.
Platform::Routine StandInLoginState::OnExit() {
    co_await Platform::NextFrame();
}

Platform::Routine StandInSceneState::OnEnter(std::any paramter) {
    co_await StateBase::OnEnter(std::move(paramter));
    Qk::GLog::LogFormat("client: {0} state entered", name_);
}

}  // namespace App
