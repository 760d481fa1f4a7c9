#pragma once
// Connects the stored markers to the lobby: the player records' red-point seam (the plain tree
// store, whose item, card and king notices now reach RedPointDataManager) and the lobby entry's
// first-login step that loads the markers into the tree.
#include "lobby/redpoint/RedPointStore.h"

namespace RedPoint {

class RedPointDataStore : public RedPointStore {
  public:
    void UpdateItemBaseRedPoint(const Config::ItemConfig& rItemConfig, int32_t nCount) override;
    void UpdatCardRedPoint(const Config::CardConfig& rCardConfig, int32_t nCount) override;
    void UpdatKingRedPoint(const Config::KingConfig& rKingConfig, int32_t nCount) override;
};

// Installs the seam and adds the lobby entry's receiver for `InitRedPoint` (once per process).
void InstallRedPointData();

}  // namespace RedPoint
