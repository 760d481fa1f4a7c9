#pragma once
// The parameters that the spine hands to the states of the layers above it, and what it reads of
// the battle state. The login state and the battle state themselves live above the spine.
#include <cstdint>

#include "protocol/Messages.h"

namespace Game {

// LoginState.Parameter: why the login state is entered.
struct LoginStateParameter {
    enum class Type : int32_t { NONE = 0, INIT = 1, RESTART_GAME = 2 };
    Type type = Type::NONE;
};

// BattleState.UserData: the match that the battle state enters.
struct BattleStateUserData {
    msg::SCRspMatchSuccess msg;
};

// What the connection logic reads of the current battle state: whether the battle was entered
// from a match-success message that was itself a reconnection.
class IBattleStateInfo {
  public:
    virtual ~IBattleStateInfo() = default;
    virtual bool reconnectEnable() const = 0;
};

// What the connection logic tells the login flow (the login proxy implements it): the game
// connection is up (true) or closed with no reconnection to follow (false).
class ILoginConnectListener {
  public:
    virtual ~ILoginConnectListener() = default;
    virtual void OnConnectCallback(bool isOK) = 0;
};

}  // namespace Game
