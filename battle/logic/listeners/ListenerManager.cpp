/*
 * Looks after listeners from being added to going back to their pool, and holds the listener that
 * confines the first staged card to one zone. Adding gives a node its data root and enables it;
 * removing or disposing lets it undo its effect first. `FirstCardToZoneListener` works through the
 * zones' TEMP_DISABLE flag and keeps in `isSet_` whether it has set it.
 */
#include "battle/logic/listeners/ListenerManager.h"

#include "battle/logic/data/BattleDataManager.h"

namespace Battle {

void ListenerNode::FreeListenerNode(std::unique_ptr<ListenerNode> node) {
    if (!node) return;
    // Must come before the drop, which clears `dataRoot`: the undo in `FirstCardToZoneListener`
    // reaches the zones through it.
    node->OnDispose();
    DropListenerNode(std::move(node));
}

void ListenerNode::DropListenerNode(std::unique_ptr<ListenerNode> node) {
    if (!node) return;
    node->dataRoot = nullptr;
    Qk::RuntimeClassPool<ListenerNode>::s_instance().Free(std::move(node));
}

ListenerManager::~ListenerManager() {
    // Listeners still present when the battle ends go with it, without their OnDispose.
    for (auto& node : nodes_) ListenerNode::DropListenerNode(std::move(node));
}

void ListenerManager::AddListenerNode(std::unique_ptr<ListenerNode> node) {
    if (!node) return;
    // Set before `OnEnable`, which may already act on the data.
    node->dataRoot = owner_;
    nodes_.push_back(std::move(node));
    nodes_.back()->OnEnable();
}

void ListenerManager::RemoveListenerNode(int32_t handle) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->bindHandle != handle) continue;
        std::unique_ptr<ListenerNode> node = std::move(nodes_[i]);
        nodes_[i] = std::move(nodes_.back());
        nodes_.pop_back();
        ListenerNode::FreeListenerNode(std::move(node));
        return;
    }
}

void ListenerManager::OnCurrentInputChanged(uint64_t handle) {
    // A listener must not add or remove listeners from this call, as that would change the list
    // being walked.
    for (auto& node : nodes_) node->OnCurrentInputChanged(handle);
}

void ListenerManager::Dispose() {
    for (auto& node : nodes_) ListenerNode::FreeListenerNode(std::move(node));
    nodes_.clear();
}

void FirstCardToZoneListener::Apply(bool isSet) {
    if (!dataRoot || !dataRoot->warZoneDataManager) return;
    Data::WarZoneDataManager& zones = *dataRoot->warZoneDataManager;
    for (int i = 0; i < zones.zoneCount(); ++i)
        if (i != zoneId_) zones.SetWarZoneTempDisable(i, isSet);
}

void FirstCardToZoneListener::OnEnable() {
    Apply(true);
    isSet_ = true;
}

void FirstCardToZoneListener::OnDispose() {
    if (!isSet_) return;
    Apply(false);
    isSet_ = false;
}

void FirstCardToZoneListener::OnCurrentInputChanged(uint64_t) {
    // Missing input data counts as no staged card. Zones change only when the limit is crossed: 1
    // to 2 opens them, 2 to 1 closes them again.
    const int count = dataRoot && dataRoot->inputData ? dataRoot->inputData->inputStackCount() : 0;
    if (count <= 1 && !isSet_) {
        Apply(true);
        isSet_ = true;
    } else if (count >= 2 && isSet_) {
        Apply(false);
        isSet_ = false;
    }
}

}  // namespace Battle
