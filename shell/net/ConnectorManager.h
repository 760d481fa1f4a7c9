#pragma once
// The connectors of the process, ticked once per frame in order of addition. Removing a connector
// during the pass takes effect when the pass ends.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "shell/net/ProtoBufConnector.h"

namespace Net {

class ConnectorManager {
  public:
    ConnectorManager() = default;
    ~ConnectorManager();
    ConnectorManager(const ConnectorManager&) = delete;
    ConnectorManager& operator=(const ConnectorManager&) = delete;

    template <typename T, typename... Args>
    T& AddConnector(Args&&... args) {
        auto connector = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *connector;
        connectorLists_.push_back(std::move(connector));
        return ref;
    }
    // The first connector whose class is exactly T, or nullptr.
    template <typename T>
    [[nodiscard]] T* GetConnector() const {
        return static_cast<T*>(Find(std::type_index(typeid(T))));
    }
    template <typename T>
    void RemoveConnector() {
        RemoveConnector(std::type_index(typeid(T)));
    }
    void RemoveConnector(std::type_index type);

    // One pass: every connector present when it starts gets OnUpdate(unscaledDeltaTime).
    void Run(float unscaledDeltaTime);
    // Disposes every connector in order and empties the list.
    void Dispose();

    size_t count() const { return connectorLists_.size(); }

  private:
    [[nodiscard]] ProtoBufConnector* Find(std::type_index type) const;

    bool isLocking_ = false;
    std::vector<std::type_index> delayRemoveList_;
    std::vector<std::unique_ptr<ProtoBufConnector>> connectorLists_;
};

}  // namespace Net
