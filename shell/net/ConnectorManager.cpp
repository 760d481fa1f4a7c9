/*
 * Owns a list of connectors, finds them by exact runtime class and ticks them from Run. A removal
 * asked for while Run is looping is only noted and is carried out after the loop, so the list
 * keeps its places under the iteration. Dispose empties the list first and then disposes what it
 * held.
 */
#include "shell/net/ConnectorManager.h"

namespace Net {

ConnectorManager::~ConnectorManager() {
    Dispose();
}

ProtoBufConnector* ConnectorManager::Find(std::type_index type) const {
    for (const auto& c : connectorLists_) {
        if (!c) continue;
        const ProtoBufConnector& connector = *c;
        if (std::type_index(typeid(connector)) == type) return c.get();
    }
    return nullptr;
}

void ConnectorManager::RemoveConnector(std::type_index type) {
    if (isLocking_) {
        delayRemoveList_.push_back(type);
        return;
    }
    for (size_t i = 0; i < connectorLists_.size(); ++i) {
        const ProtoBufConnector& connector = *connectorLists_[i];
        if (std::type_index(typeid(connector)) != type) continue;
        std::unique_ptr<ProtoBufConnector> removed = std::move(connectorLists_[i]);
        connectorLists_[i] = std::move(connectorLists_.back());
        connectorLists_.pop_back();
        removed->Dispose();
        return;
    }
}

void ConnectorManager::Run(float unscaledDeltaTime) {
    isLocking_ = true;
    // Connectors added during the pass wait for the next one.
    const size_t count = connectorLists_.size();
    for (size_t i = 0; i < count && i < connectorLists_.size(); ++i)
        connectorLists_[i]->OnUpdate(unscaledDeltaTime);
    isLocking_ = false;
    // The flag is already down, so these calls remove at once; with it still up they would only be
    // noted again.
    auto pending = std::move(delayRemoveList_);
    delayRemoveList_.clear();
    for (const auto& type : pending) RemoveConnector(type);
}

void ConnectorManager::Dispose() {
    auto list = std::move(connectorLists_);
    connectorLists_.clear();
    for (auto& c : list) c->Dispose();
}

}  // namespace Net
