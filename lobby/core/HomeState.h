#pragma once
// The lobby client state (HOME): loads "HomeScene", requests the developer command list on every
// entry and the player's lobby data once per login, then hands control to the tutorial. Leaving
// it empties the resource pools, waits a second of game time and closes every fixed window.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/core/HomeManager.h"
#include "lobby/core/HomeMsgProxy.h"
#include "platform/core/Ref.h"
#include "shell/states/StateBase.h"

namespace Lobby {

class HomeState : public Game::StateBase<HomeMsgProxy, HomeState> {
  public:
    static constexpr std::string_view RES_NAME = "HomeScene";

    Platform::Routine OnEnter(std::any paramter) override;
    Platform::Routine OnExit() override;

    // The lobby scene's component; reads as none once that scene is unloaded.
    HomeManager* homeManager() const { return homeManager_.get(); }

  protected:
    std::string GetSceneRes() const override { return std::string(RES_NAME); }

  private:
    Platform::Routine Enter(std::any paramter);
    Platform::Routine Exit();
    // The requests and model steps of the first entry after a login.
    void LoginInitData();
    // Sends the first-entry requests that a lost connection dropped (entry after a re-login).
    void SendUnsentInitRequests(HomeMsgProxy* proxy);

    Platform::Ref<HomeManager> homeManager_;
    // First-entry requests dropped because the connection was down; kept across entries.
    std::vector<Net::MsgNode> unsentInitRequests_;
};

std::unique_ptr<Game::IGameStateNode> CreateHomeState();

}  // namespace Lobby
