#pragma once
// The empty state: a scene and a proxy without handlers. Nothing in the client requests it.
#include "shell/states/StateBase.h"

namespace Game {

class EmptyMsgPorxy : public Net::MsgHandler<EmptyMsgPorxy, StateMsgProxy> {
  public:
    static Net::MsgHandlerTable BuildMsgHandlers() { return {}; }
};

class EmptyState : public StateBase<EmptyMsgPorxy, EmptyState> {
  public:
    static constexpr const char* RES_PATH = "EmptyScene";

  protected:
    std::string GetSceneRes() const override { return RES_PATH; }
};

}  // namespace Game
