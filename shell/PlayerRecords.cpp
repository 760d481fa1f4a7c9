/*
 * Passes the spine's player-record calls through to one player-data root: pushed items, cards and
 * kings go to its item manager for parsing, while level, mmr and season values are read or written
 * on its main player record. The records hold no copy, so a read gives the root's present value.
 */
#include "shell/PlayerRecords.h"

#include "data/player/ItemDataManager.h"
#include "data/player/LogicDataManager.h"

namespace Game {

void PlayerRecords::ParseItems(const msg::Items& items, bool isUpdate) {
    root_->itemDataManager().ParseItems(items, isUpdate);
}

void PlayerRecords::ParseCards(const msg::PlrCards& cards, bool isUpdate) {
    root_->itemDataManager().ParseCards(cards, isUpdate);
}

void PlayerRecords::ParseKings(const msg::SyncKing& kings, bool isUpdate) {
    root_->itemDataManager().ParseKings(kings, isUpdate);
}

int PlayerRecords::MaxLevelCardCount() const {
    return static_cast<int>(root_->itemDataManager().GetMaxLevelCards().size());
}

std::string PlayerRecords::userId() const {
    return root_->mainPlayer().userId;
}

void PlayerRecords::SetLvAndExp(int32_t lv, int32_t exp) {
    root_->mainPlayer().currLv = lv;
    root_->mainPlayer().currLvExp = exp;
}

int32_t PlayerRecords::mmr() const {
    return root_->mainPlayer().statInfo.mmr;
}
int32_t PlayerRecords::maxMmr() const {
    return root_->mainPlayer().statInfo.maxMmr;
}
void PlayerRecords::SetMmr(int32_t v) {
    root_->mainPlayer().statInfo.mmr = v;
}
void PlayerRecords::SetMaxMmr(int32_t v) {
    root_->mainPlayer().statInfo.maxMmr = v;
}
void PlayerRecords::SetSeasonId(int32_t v) {
    root_->mainPlayer().SeasonId = v;
}
void PlayerRecords::SetUnlockCardNum(int32_t v) {
    root_->mainPlayer().statInfo.unlockCardNum = v;
}

IPlayerData* PlayerRecordsHook::Create() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::Create();
    // New records are built only on the first call or when the root's address has changed;
    // otherwise the same pointer is returned. Replacing them ends the life of the pointer handed
    // out before.
    if (!records_ || records_->root() != root) records_ = std::make_unique<PlayerRecords>(root);
    return records_.get();
}

}  // namespace Game
