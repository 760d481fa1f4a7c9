#pragma once
// The game server's connector: 20 reconnection attempts 3.0 s apart, heartbeat on, and its four
// hooks forwarded one to one to the connection logic. The connection logic lives in a higher
// layer; the composition root supplies how to make it (SetConnectLogicFactory), and the made
// object registers its own handlers with the connector.
#include <functional>
#include <memory>

#include "shell/net/ProtoBufConnector.h"

namespace Net {

class GameConnector;

// What the game connector forwards its hooks to.
class IGameConnectLogic {
  public:
    virtual ~IGameConnectLogic() = default;
    virtual void OnConnectOK(bool isRetry) = 0;
    virtual void OnDisConnect() = 0;
    virtual void OnReconnect(int tryIndex) = 0;
    virtual void OnReconnectedCompleteError() = 0;
};

class GameConnector : public ProtoBufConnector {
  public:
    static constexpr int kReconnectNum = 20;
    static constexpr float kReconnectTime = 3.0f;

    using LogicFactory = std::function<std::unique_ptr<IGameConnectLogic>(GameConnector&)>;

    // Uses the process-wide factory (none: no connection logic).
    GameConnector();
    explicit GameConnector(const LogicFactory& factory);
    ~GameConnector() override;

    // Set by the composition root before the connector is made.
    static void SetConnectLogicFactory(LogicFactory factory);

    IGameConnectLogic* connectMainLogic() const { return connectMainLogic_.get(); }

  private:
    void OnConnectOK(bool isRetry) override;
    void OnDisConnect() override;
    void OnReconnectedCompleteError() override;
    void OnReconnected(int tryIndex) override;

    static LogicFactory& DefaultFactory();
    std::unique_ptr<IGameConnectLogic> connectMainLogic_;
};

}  // namespace Net
