/*
 * Builds the connection logic through a factory and passes each connection hook to it, doing
 * nothing when there is none.
 */
#include "shell/net/GameConnector.h"

namespace Net {

// A function-local static is constructed on first use, so the factory can be set even during
// static initialisation.
GameConnector::LogicFactory& GameConnector::DefaultFactory() {
    static LogicFactory factory;
    return factory;
}

void GameConnector::SetConnectLogicFactory(LogicFactory factory) {
    DefaultFactory() = std::move(factory);
}

GameConnector::GameConnector() : GameConnector(DefaultFactory()) {}

GameConnector::GameConnector(const LogicFactory& factory)
    : ProtoBufConnector(kReconnectNum, kReconnectTime, true) {
    // The base is already constructed here, so the logic can register handlers on it.
    if (factory) connectMainLogic_ = factory(*this);
}

GameConnector::~GameConnector() {
    // The logic unregisters its handlers from this connector while it still exists.
    connectMainLogic_.reset();
}

void GameConnector::OnConnectOK(bool isRetry) {
    if (connectMainLogic_) connectMainLogic_->OnConnectOK(isRetry);
}
void GameConnector::OnDisConnect() {
    if (connectMainLogic_) connectMainLogic_->OnDisConnect();
}
void GameConnector::OnReconnectedCompleteError() {
    if (connectMainLogic_) connectMainLogic_->OnReconnectedCompleteError();
}
void GameConnector::OnReconnected(int tryIndex) {
    if (connectMainLogic_) connectMainLogic_->OnReconnect(tryIndex);
}

}  // namespace Net
