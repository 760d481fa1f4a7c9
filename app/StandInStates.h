#pragma once
// Stand-ins for the client states whose layers are not part of the client yet (login, home,
// battle). The login stand-in does what the rest of the client relies on of the login state's
// first entry: on a cold start it loads every data table before its entry ends. The composition
// root replaces each one with the real state as its layer lands.
#include <any>
#include <memory>

#include "shell/states/StateBase.h"
#include "shell/states/StateParameters.h"

namespace App {

class StandInProxy : public Net::MsgHandler<StandInProxy, Game::StateMsgProxy> {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers() { return {}; }
};

class StandInLoginState : public Game::IGameStateNode {
  public:
    Platform::Routine OnEnter(std::any paramter) override;
    Platform::Routine OnExit() override;
    std::unique_ptr<Game::StateMsgProxy> CreateMsgProxy() override {
        return std::make_unique<StandInProxy>();
    }
    // Entries so far, and the type of the latest one.
    int entries() const { return entries_; }
    Game::LoginStateParameter::Type lastType() const { return lastType_; }
    bool tablesLoaded() const { return tablesLoaded_; }

  private:
    int entries_ = 0;
    Game::LoginStateParameter::Type lastType_ = Game::LoginStateParameter::Type::NONE;
    bool tablesLoaded_ = false;
};

// A scene-backed state with no behaviour of its own (home, battle until they exist). Its entry
// prints "client: <name> state entered" once the scene is loaded, so a run shows where it got to.
class StandInSceneState : public Game::StateBase<StandInProxy, StandInSceneState> {
  public:
    StandInSceneState(std::string scene, std::string name)
        : scene_(std::move(scene)), name_(std::move(name)) {}
    Platform::Routine OnEnter(std::any paramter) override;

  protected:
    std::string GetSceneRes() const override { return scene_; }

  private:
    std::string scene_;
    std::string name_;
};

}  // namespace App
