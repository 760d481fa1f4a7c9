// The player records behind the spine's seam write the live player-data root, and a root made
// again after the old one went (a new engine in the same process) gets records of its own.
#include "shell/PlayerRecords.h"

#include <gtest/gtest.h>

#include "data/player/LogicDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Game {
namespace {

TEST(PlayerRecordsHook, WritesTheLiveRootAndFollowsARootMadeAgain) {
    Platform::Engine engine;
    PlayerRecordsHook hook;
    IPlayerData* records = hook.Create();
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(hook.Create(), records);  // the start-up step may run again: one root, one record

    records->SetLvAndExp(7, 30);
    records->SetMmr(900);
    records->SetMaxMmr(950);
    records->SetSeasonId(4);
    records->SetUnlockCardNum(12);
    const LogicData::PlayerData& player = root->mainPlayer();
    EXPECT_EQ(player.currLv, 7);
    EXPECT_EQ(player.currLvExp, 30);
    EXPECT_EQ(records->mmr(), 900);
    EXPECT_EQ(records->maxMmr(), 950);
    EXPECT_EQ(player.SeasonId, 4);
    EXPECT_EQ(player.statInfo.unlockCardNum, 12);

    Platform::DestroyImmediate(root->gameObject());
    ASSERT_EQ(LogicData::LogicDataManager::s_instance, nullptr);
    records = hook.Create();
    LogicData::LogicDataManager* again = LogicData::LogicDataManager::s_instance;
    ASSERT_NE(again, nullptr);
    records->SetMmr(5);
    EXPECT_EQ(again->mainPlayer().statInfo.mmr, 5);
    EXPECT_EQ(records->mmr(), 5);
}

}  // namespace
}  // namespace Game
