#pragma once
// Listeners: restrictions that a card effect puts on the player's staging for as long as the
// effect lasts. Each watches which card the player picks up and changes the model's input limits
// in response; it is found and removed by the guid of the skill or buff that created it.
// Listener objects are pooled by concrete class and reused by later battles.
#include <cstdint>
#include <memory>
#include <vector>

#include "containers/ObjectPool.h"

namespace Battle::Data {
class BattleDataManager;
}

namespace Battle {

class ListenerNode {
  public:
    virtual ~ListenerNode() = default;

    int32_t bindHandle = 0;  // the guid of the skill or buff that created the listener

    // Takes a T from its pool (or makes one) bound to `instanceId`.
    template <typename T>
    static std::unique_ptr<T> CreateListenerNode(int32_t instanceId) {
        std::unique_ptr<T> node = Qk::RuntimeClassPool<ListenerNode>::s_instance().Allocate<T>();
        node->OnInit(instanceId);
        return node;
    }
    // The node's OnDispose, then back to its pool.
    static void FreeListenerNode(std::unique_ptr<ListenerNode> node);
    // Back to its pool without OnDispose (the battle ends).
    static void DropListenerNode(std::unique_ptr<ListenerNode> node);

    void OnInit(int32_t instanceId) { bindHandle = instanceId; }
    virtual void OnEnable() {}
    virtual void OnDispose() {}
    // The player has just picked up own card `handle`.
    virtual void OnCurrentInputChanged(uint64_t handle) {}

    // The data root the listener acts on (set when it is added).
    Data::BattleDataManager* dataRoot = nullptr;
};

class ListenerManager {
  public:
    explicit ListenerManager(Data::BattleDataManager* owner) : owner_(owner) {}
    ~ListenerManager();

    void AddListenerNode(std::unique_ptr<ListenerNode> node);
    // The first listener bound to `handle` is freed; the last one takes its place.
    void RemoveListenerNode(int32_t handle);
    void OnCurrentInputChanged(uint64_t handle);
    // Frees every listener in list order.
    void Dispose();

    [[nodiscard]] size_t count() const { return nodes_.size(); }
    [[nodiscard]] const ListenerNode* at(size_t i) const { return nodes_[i].get(); }

  private:
    Data::BattleDataManager* owner_;
    std::vector<std::unique_ptr<ListenerNode>> nodes_;
};

// Forces the first card the player stages into one zone: every other zone is disabled until a
// second card is picked up.
class FirstCardToZoneListener final : public ListenerNode {
  public:
    void SetInfo(int zoneId) {
        isSet_ = false;
        zoneId_ = zoneId;
    }
    void OnEnable() override;
    void OnDispose() override;
    void OnCurrentInputChanged(uint64_t handle) override;

    [[nodiscard]] int zoneId() const { return zoneId_; }
    [[nodiscard]] bool isSet() const { return isSet_; }

  private:
    void Apply(bool isSet);

    int zoneId_ = 0;
    bool isSet_ = false;
};

}  // namespace Battle
