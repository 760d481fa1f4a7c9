#include "shell/states/StateMsgProxy.h"

namespace Game {

StateMsgProxy::~StateMsgProxy() = default;

void StateMsgProxy::OnInit(Net::GameConnector* connector) {
    connector_ = connector;
    if (connector_ && !registered_) {
        connector_->RegisterMsgDispatcher(this);
        registered_ = true;
    }
}

// Only a registered proxy unregisters, so a second disposal cannot remove another object's
// binding of the same class.
void StateMsgProxy::OnDispose() {
    if (connector_ && registered_) connector_->UnRegisterMsgDispathcer(this);
    registered_ = false;
}

}  // namespace Game
