#pragma once
// A client state: an enter routine with the parameter of the change, an exit routine, and the
// making of its message proxy (one per entry, or none).
#include <any>
#include <memory>

#include "platform/routine/Routine.h"

namespace Game {

class StateMsgProxy;

class IGameStateNode {
  public:
    virtual ~IGameStateNode() = default;
    virtual Platform::Routine OnEnter(std::any paramter) = 0;
    virtual Platform::Routine OnExit() = 0;
    virtual std::unique_ptr<StateMsgProxy> CreateMsgProxy() = 0;
};

}  // namespace Game
