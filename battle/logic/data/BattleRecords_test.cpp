// Cards, players, hands and kings; the game state, play commands and tiny-step records.
#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "platform/log/Log.h"

namespace Battle::Data {
namespace {

using Battle::Testing::BattleTables;
using Battle::Testing::GameStart;
using Platform::LogCapture;
using Platform::LogLevel;
using StepType = BattleTinyProcessData::Type;

// The fixture lists "them" before "me", so the first case needs a reorder and the other two do
// not.
TEST(BattlePlayers, OwnPlayerComesFirstWhateverTheWireOrder) {
    struct Case {
        const char* ownId;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{"me", {"me", "them"}},       // own entry second on the wire
                          {"them", {"them", "me"}},     // own entry already first
                          {"nobody", {"them", "me"}}};  // no own entry: wire order
    // Built once outside the loop and kept alive, since indexMap points at player records inside
    // this message.
    const msg::SCRspGameStart start = GameStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownId);
        BattlePlayerDataManager players;
        std::vector<const msg::BltPlr*> indexMap;
        players.Init(start.players(), c.ownId, indexMap);
        ASSERT_EQ(players.playerDataArray.size(), 2u);
        EXPECT_EQ(players.playerDataArray[0].playerId, c.expected[0]);
        EXPECT_EQ(players.playerDataArray[1].playerId, c.expected[1]);
        // The map follows the reordered players, not the wire: index 0 must give the own record
        // even when it came second.
        EXPECT_EQ(indexMap[0]->nickname(), c.expected[0] == "me" ? "Me" : "Them");
        EXPECT_EQ(players.GetPlayerIndex(c.expected[1]), 1);
        // "Me" is the nickname of the player whose id is "me", so this also shows that nicknames
        // are not searched.
        EXPECT_EQ(players.GetPlayerIndex("Me"), -1);  // exact, case-sensitive
    }
}

// Applies two game starts to the same data, so the second also has to replace what the first left
// in the king records.
TEST(BattleKings, FilledFromTheGameStartWithUsedStateAndLookups) {
    BattleTables tables;
    BattleDataManager data;
    data.Init("room", 1);
    // A miss gives 0, the same value as a match on the first king, so the result alone cannot tell
    // the two apart.
    EXPECT_EQ(data.kingDataManager->FindIndexByInstanceId(70), 0);  // no kings yet
    // Has to be set before the game start is applied, because it decides which player, and so
    // which king, gets index 0.
    data.ownPlayerId = "me";
    msg::SCRspGameStart start = GameStart();
    // Wire entry 0 is the opponent, who ends up at index 1 after the reorder; the empty king is
    // therefore expected in kings[1].
    start.mutable_players(0)->mutable_value()->clear_king();  // the opponent has no king
    data.ApplyGameStart(0, 2, 3, 1, start.players(), Battle::Testing::ShowRounds(start));
    // A reference to the vector, not a copy, so the checks after the second game start read the
    // refilled kings.
    const auto& kings = data.kingDataManager->kingDataArray;
    ASSERT_EQ(kings.size(), 2u);
    EXPECT_EQ(kings[0].instanceId, 70);
    EXPECT_EQ(kings[0].isUsed, 0);  // king 11 has a skill
    EXPECT_EQ(kings[1].instanceId, -1);
    EXPECT_EQ(kings[1].config, nullptr);
    // Still 0 with kings present: guid 999 belongs to neither of them.
    EXPECT_EQ(data.kingDataManager->FindIndexByInstanceId(999), 0);

    // A king without a skill counts as used; an unknown king id is logged and stays empty.
    start = GameStart();
    // Wire entry 1 is the own player, so king 12 is checked at kings[0] and the unknown 404 at
    // kings[1].
    start.mutable_players(1)->mutable_value()->mutable_king()->set_id(12);
    start.mutable_players(0)->mutable_value()->mutable_king()->set_id(404);
    // Must exist before the call below, or the message about the unknown king would not be
    // captured.
    LogCapture log;
    data.ApplyGameStart(0, 2, 3, 1, start.players(), Battle::Testing::ShowRounds(start));
    EXPECT_EQ(kings[0].isUsed, 1);
    EXPECT_EQ(kings[1].instanceId, -1);
    EXPECT_TRUE(log.Contains("king id 404"));
}

// From the hand (-1) a card needs the hand-to-zone flag, while in a zone either single flag will
// do; flag 0 blocks both places.
TEST(CardRoleData, InputValidityAndCurrentConfig) {
    struct Case {
        int zone;
        int32_t flag;
        bool enabled;
    };
    const Case cases[] = {{-1, CardRoleData::WAR_ZONE_TO_WAR_ZONE, false},
                          {-1, CardRoleData::HAND_AREA_TO_WAR_ZONE, true},
                          {-1, CardRoleData::ALL, true},
                          {1, CardRoleData::HAND_AREA_TO_WAR_ZONE, true},
                          {1, CardRoleData::WAR_ZONE_TO_WAR_ZONE, true},
                          {1, 0, false},
                          {-1, 0, false}};
    for (const Case& c : cases) {
        CardRoleData card;
        card.warZoneIndex = c.zone;
        card.inputFlag = c.flag;
        EXPECT_EQ(card.inputEnable(), c.enabled) << c.zone << " " << c.flag;
    }
    // Both the 0 and the -1 instance id mark a card as invalid.
    for (int32_t id : {0, -1}) {
        CardRoleData card;
        card.instanceId = id;
        EXPECT_TRUE(card.isInvalid());
    }
    EXPECT_TRUE(CardRoleData::Invalid().isInvalid());
    BattleTables tables;
    CardRoleData hidden = CardRoleData::Create(1001, 300);
    EXPECT_FALSE(hidden.isInvalid());
    EXPECT_EQ(hidden.needRefresh, 1);
    // Moves the config to the backup and empties the main pointer; currentConfig must then fall
    // back to the backup and still give 1001.
    hidden.backupConfig = hidden.config;
    hidden.config = nullptr;
    ASSERT_NE(hidden.currentConfig(), nullptr);
    EXPECT_EQ(hidden.currentConfig()->ID, 1001);
}

// Count -1 stands for no list and 0 for an empty one, yet both read back as no scores. Of four
// pairs the first three are kept and one error is logged.
TEST(BattleCommands, ScoresComeBackAsPushedAndAtMostThree) {
    struct Case {
        std::optional<ZoneScores> pushed;
        int32_t count;
        std::optional<ZoneScores> back;
    };
    const ZoneScores three{{1, 2}, {3, 4}, {5, 6}};
    const Case cases[] = {{std::nullopt, -1, std::nullopt},
                          {ZoneScores{}, 0, std::nullopt},
                          {three, 3, three},
                          {ZoneScores{{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 3, three}};
    for (const Case& c : cases) {
        // A new capture for each case, so the error count at the end covers a single push.
        LogCapture log;
        BattleCommandDataManager commands;
        commands.PushSkillMsg(9, c.pushed ? &*c.pushed : nullptr);
        const BattleCommandData& command = commands.commandQueue.front();
        EXPECT_EQ(command.zoneDataCount, c.count);
        EXPECT_EQ(command.GetZoneInfo(), c.back);
        // Starts with a stale pair so that the cases without scores prove the list is emptied even
        // when the call returns false.
        ZoneScores kept{{9, 9}};  // a list kept by the caller: emptied, then filled
        EXPECT_EQ(command.GetZoneInfo(kept), c.back.has_value());
        EXPECT_EQ(kept, c.back.value_or(ZoneScores{}));
        EXPECT_EQ(log.Count(LogLevel::Error), c.pushed && c.pushed->size() > 3 ? 1u : 0u);
    }
}

// Queue entries hold a handle into the tiny-step pool, so the steps are read back through
// tiny.dataPool.
TEST(BattleCommands, KindsLeaveInPushOrderAndLongHandleListsBecomeConsecutiveSteps) {
    BattleTinyProcessDataManager tiny;
    BattleCommandDataManager commands;
    commands.PushBuffMsg(5);
    commands.PushEmptyTinyMsg(tiny, uint64_t(77), StepType::SELF_DRAW_CARD);
    // Exactly 64 handles still fit one step; this is the upper edge before splitting begins.
    std::vector<uint64_t> handles(64);
    for (size_t i = 0; i < handles.size(); ++i) handles[i] = i + 1;
    commands.PushEmptyTinyMsg(tiny, handles, StepType::BACK_SIDE_CREATE);
    std::vector<uint64_t> many(130);
    for (size_t i = 0; i < many.size(); ++i) many[i] = 1000 + i;
    const ZoneScores scores{{1, 1}};
    // Created after the 64-handle push, so the single warning expected below belongs to the
    // 130-handle push alone.
    LogCapture log;
    commands.PushEmptyTinyMsg(tiny, many, StepType::CLIENT_MOVE_CARD, &scores);

    // One buff, one single-handle step, one full step and three steps from the split make 6.
    ASSERT_EQ(commands.commandQueue.size(), 6u);
    EXPECT_EQ(commands.commandQueue[0].type, BattleCommandData::Type::BUFF);
    const BattleTinyProcessData& one = tiny.dataPool.Get(commands.commandQueue[1].handle);
    EXPECT_EQ(one.type, StepType::SELF_DRAW_CARD);
    EXPECT_EQ(one.handArrayCount, 1);
    EXPECT_EQ(one.GetHandle(0), 77u);
    const BattleTinyProcessData& full = tiny.dataPool.Get(commands.commandQueue[2].handle);
    EXPECT_EQ(full.handArrayCount, 64);
    // Handles start at 1, so the last slot, 63, holds 64.
    EXPECT_EQ(full.GetHandle(63), 64u);
    // 130 handles: steps of 64, 64 and 2, in order, the scores with the last.
    std::vector<uint64_t> replayed;
    for (size_t i = 3; i < 6; ++i) {
        const BattleCommandData& command = commands.commandQueue[i];
        const BattleTinyProcessData& step = tiny.dataPool.Get(command.handle);
        EXPECT_EQ(step.type, StepType::CLIENT_MOVE_CARD);
        for (int h = 0; h < step.handArrayCount; ++h) replayed.push_back(step.GetHandle(h));
        // Only the last part, at queue index 5, carries the one score pair; the parts before it
        // report -1, meaning no list.
        EXPECT_EQ(command.zoneDataCount, i == 5 ? 1 : -1);
    }
    // The values 1000 to 1129 are all different, so a lost, repeated or swapped handle at a step
    // border would show.
    EXPECT_EQ(replayed, many);
    // One warning for the whole split, not one per step.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace Battle::Data
