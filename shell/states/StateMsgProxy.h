#pragma once
// Base of the per-state message proxies (and of the always-on one): on initialisation it registers
// the handler table of its class with the connector, on disposal it removes it. Derived proxies
// call the base first, then do their own set-up (or undo it).
//
//   class HomeMsgProxy : public Net::MsgHandler<HomeMsgProxy, Game::StateMsgProxy> {
//     public:
//       static Net::MsgHandlerTable BuildMsgHandlers() {
//           return Net::MsgHandlerTable().On(msg::RSP_MATCH_SUCCESS, &HomeMsgProxy::OnMatch);
//       }
//   };
#include "shell/net/GameConnector.h"
#include "shell/net/MsgHandler.h"

namespace Game {

class StateMsgProxy : public Net::IMsgHandler {
  public:
    ~StateMsgProxy() override;

    virtual void OnInit(Net::GameConnector* connector);
    virtual void OnDispose();

    Net::GameConnector* connector() const { return connector_; }

  private:
    Net::GameConnector* connector_ = nullptr;
    bool registered_ = false;
};

}  // namespace Game
