/*
 * Passes item, card and king count notices on to the one RedPointDataManager with their arguments
 * unchanged, and hooks both this store and a first-login receiver into the lobby. Nothing is
 * connected until InstallRedPointData has run.
 */
#include "lobby/redpoint/RedPointDataStore.h"

#include <memory>

#include "lobby/core/HomeReceivers.h"
#include "lobby/redpoint/RedPointDataManager.h"

namespace RedPoint {

void RedPointDataStore::UpdateItemBaseRedPoint(const Config::ItemConfig& rItemConfig,
                                               int32_t nCount) {
    RedPointDataManager::Instance().UpdateItemBaseRedPoint(rItemConfig, nCount);
}
void RedPointDataStore::UpdatCardRedPoint(const Config::CardConfig& rCardConfig, int32_t nCount) {
    RedPointDataManager::Instance().UpdatCardRedPoint(rCardConfig, nCount);
}
void RedPointDataStore::UpdatKingRedPoint(const Config::KingConfig& rKingConfig, int32_t nCount) {
    RedPointDataManager::Instance().UpdatKingRedPoint(rKingConfig, nCount);
}

namespace {

// The last first-login step of the lobby entry.
class RedPointDataReceivers : public Lobby::IHomeReceivers {
  public:
    void InitRedPoint() override { RedPointDataManager::Instance().InitRedPoint(); }
};

}  // namespace

void InstallRedPointData() {
    // Static, so the address handed to the seam stays valid after this function returns, and a
    // second call passes the same object.
    static RedPointDataStore store;
    LogicData::LobbySeams::SetRedPoints(&store);
    static const auto receivers = std::make_shared<RedPointDataReceivers>();
    Lobby::HomeReceivers::Add(receivers);  // adding it again does nothing
}

}  // namespace RedPoint
