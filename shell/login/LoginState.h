#pragma once
// The LOGIN client state: from a cold start or any return to the login screen to the moment the
// client may leave for the home state or a running match. Each visit builds a login logic object
// with its own world of systems (whose event system carries the login road's events) and a queue
// of login steps that a routine takes one after another.
#include <any>
#include <deque>
#include <memory>

#include "containers/EventDispatcher.h"
#include "containers/SimpleWorld.h"
#include "platform/core/Component.h"
#include "shell/states/IGameStateNode.h"
#include "shell/states/StateParameters.h"

namespace Login {

namespace Data {
// The game connection opened (true) or closed with no reconnection to follow (false).
struct VersionCheck {
    bool isOK = false;
};
}  // namespace Data

class LoginSystemBase : public Qk::WorldSystemBase<LoginSystemBase> {
  public:
    enum Order : int32_t { DATA_UPDATE = 0, EVENT = 1 };
};
using LoginWorld = Qk::SimpleWorld<LoginSystemBase>;

// The login world's event system: its dispatcher delivers the queued events every frame.
class LogineEventSystem final : public LoginSystemBase {
  public:
    void OnCreate() override;
    void OnDestroy() override;
    Qk::EventDispatcher dispatcher;

  protected:
    void RunUpdate() override { dispatcher.OnUpdate(); }
};
QK_UPDATE_ORDER(Login::LogineEventSystem, Login::LoginSystemBase::EVENT);

// The login logic of one visit of the LOGIN state.
class LoginMain : public Platform::Component {
  public:
    enum class MsgType { LOGIN_OK = 0, ENTER_HOME = 1 };
    struct MsgItem {
        MsgType msgId;
    };

    // A new object "LoginMainLogic" (kept across scene loads) with a LoginMain.
    static LoginMain* Create();
    void Init(const std::any& parameter);
    // Queues the tutorial's login event, then the move to the home state.
    void ApplyLoginOK();
    void ClearMsgItem() { queue_.clear(); }
    // Destroys the world, then the object.
    void Dispose();
    [[nodiscard]] size_t queued() const { return queue_.size(); }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    Platform::Routine RunMsg();
    std::unique_ptr<LoginWorld> loginWorld_;
    std::deque<MsgItem> queue_;
};

class LoginState : public Game::IGameStateNode {
  public:
    using Parameter = Game::LoginStateParameter;

    Platform::Routine OnEnter(std::any parameter) override;
    Platform::Routine OnExit() override;
    std::unique_ptr<Game::StateMsgProxy> CreateMsgProxy() override;

    LoginMain* mainLogic() const { return mainLogic_.get(); }
    // The login logic of the current LOGIN state, or null.
    static LoginMain* Current();

  private:
    Platform::Ref<LoginMain> mainLogic_;
};

}  // namespace Login
