/*
 * Feeds small tab-separated tables to the managers through ProcessCSV, then checks the rows found
 * by ID and the errors caught by LogCapture. The skill and buff cases cover motion numbers, effect
 * keys and refused list columns; the last test covers the reward text of BonusShowManager.
 */
#include "data/tables/SkillTemplateManager.h"

#include <gtest/gtest.h>

#include "containers/StringMap.h"
#include "data/tables/BonusShowManager.h"
#include "platform/log/Log.h"

namespace Config {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// Row 7 carries the motion under test and row 8 a valid one, which shows that a bad row does not
// stop the table.
TEST(SkillTemplateManager, MotionIndices) {
    struct Case {
        const char* motion;
        int32_t self;
        int32_t enemy;
        bool fault;
    };
    // The faults cover both ends of the range, a leading zero and a leading space, which counts
    // because cells are not trimmed.
    const Case cases[] = {{"", -1, -1, false},   {"1", 5, 6, false},  {"3", 9, 10, false},
                          {"11", 25, 26, false}, {"0", -1, -1, true}, {"12", -1, -1, true},
                          {"01", -1, -1, true},  {" 3", -1, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        // A new capture and manager for each case keep the error count from adding up across
        // cases.
        LogCapture log;
        SkillTemplateManager m;
        m.ProcessCSV(std::string("ID\tCardMoveDisplay\tDesc\n7\t") + c.motion +
                     "\tskill_desc\n8\t2\n");
        const SkillConfig& row = *m.dataIdMap().Find(7);
        EXPECT_EQ(row.SelfCardMoveDisplayIndex, c.self);
        EXPECT_EQ(row.EnemeyCardMoveDisplayIndex, c.enemy);
        EXPECT_EQ(row.HasCardMotion(), c.self != -1);
        EXPECT_EQ(log.Count(LogLevel::Error), c.fault ? 1u : 0u);
        if (c.fault) {
            EXPECT_TRUE(log.Contains("表名SkillTemplateManager，ID:7，内容:"));
            // The row has a Desc, yet its key stays 0, because Parse threw before OnPostProcess
            // reached that step.
            EXPECT_EQ(row.descIndex, 0);
            EXPECT_EQ(row.CastDisplayResourceIndex, kNoDisplay);
        }
        EXPECT_EQ(m.dataIdMap().Find(8)->SelfCardMoveDisplayIndex,
                  7);  // the next row is still processed
    }
}

TEST(SkillTemplateManager, DisplayListsAndSharedKeys) {
    SkillTemplateManager skills;
    // Row 1 ends after its ID, so its other fields keep their defaults. Row 2 leaves section 0 of
    // the cast effects empty to show that section 1 does not move up.
    skills.ProcessCSV(
        "ID\tDesc\tCastDisplayResource0\tCastDisplayResource1\tTargetDisplayResource2\n"
        "1\n"
        "2\td2\t\tfx_a\tfx_b\n");
    const SkillConfig& bare = *skills.dataIdMap().Find(1);
    EXPECT_EQ(bare.SelfCardMoveDisplayIndex, -1);
    EXPECT_EQ(bare.descIndex, 0);
    EXPECT_EQ(bare.CastDisplayResourceIndex, kNoDisplay);
    EXPECT_EQ(bare.FlyDisplayResourceIndex, kNoDisplay);
    EXPECT_EQ(bare.TargetDisplayResourceIndex, kNoDisplay);
    const SkillConfig& two = *skills.dataIdMap().Find(2);
    const int32_t fxA = Qk::StringMap::instance().GetKey("TimeLine/fx_a.prefab");
    EXPECT_EQ(two.CastDisplayResourceIndex, (DisplayIndexList{-1, fxA, -1, -1, -1}));
    EXPECT_EQ(two.TargetDisplayResourceIndex[2],
              Qk::StringMap::instance().GetKey("TimeLine/fx_b.prefab"));
    EXPECT_EQ(two.descIndex, Qk::StringMap::instance().GetKey("d2"));

    BuffTemplateManager buffs;
    buffs.ProcessCSV(
        "ID\tBuffEffectID\tCardMoveDisplay\tTargetContinueDisplayResource1\tCastDisplayResource0\n"
        "9\t4\t6\tfx_a\tfx_c\n");
    const BuffConfig& buff = *buffs.dataIdMap().Find(9);
    EXPECT_EQ(buff.BuffEffectID, 4);
    // Motion 6 gives 3 + 2 * 6 = 15.
    EXPECT_EQ(buff.SelfCardMoveDisplayIndex, 15);
    // The buff table yields the same key for "fx_a" as the skill table did.
    EXPECT_EQ(buff.TargetContinueDisplayResourceIndex, (DisplayIndexList{-1, fxA, -1, -1, -1}));
    EXPECT_EQ(buff.CasterContinueDisplayResourceIndex, kNoDisplay);
    EXPECT_EQ(BuffTemplateManager::GetIndex(""), -1);
}

// A derived list cannot be given in the table: the cell is logged with its column and content, and
// row 3 still exists.
TEST(SkillTemplateManager, ListColumnIsACellFailure) {
    LogCapture log;
    SkillTemplateManager m;
    m.ProcessCSV("ID\tCastDisplayResourceIndex\n3\t1|2\n");
    EXPECT_NE(m.dataIdMap().Find(3), nullptr);
    EXPECT_TRUE(
        log.Has(LogLevel::Error,
                "表解析出错，类型名SkillTemplateManager，字段名CastDisplayResourceIndex,内容1|2"));
}

TEST(BonusShowManager, FixedRewards) {
    using Map = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* must;
        Map expected;
        bool fault;
    };
    // Counts of a repeated item are added at its first position: 5 + 3 = 8. Entries without
    // exactly three fields are skipped without an error, and the third field need not be a number.
    // An empty count logs one error and ends the reading, so 1002 stays and 1003 is lost.
    const Case cases[] = {
        {"1001,5,0;1002,1,0", {{1001, 5}, {1002, 1}}, false},
        {"1001,5,0;1002,1,0;1001,3,0", {{1001, 8}, {1002, 1}}, false},
        {"1001,5,0;", {{1001, 5}}, false},
        {"1001,5;1002,1,0,9;1003, 2 ,x", {{1003, 2}}, false},
        {"1001,-2,0;1001,0,0", {{1001, -2}}, false},
        {"1002,4,0;1001,,0;1003,1,0", {{1002, 4}}, true},
        {"null", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.must);
        LogCapture log;
        BonusShowManager m;
        m.ProcessCSV(std::string("ID\tMustBonus\n1\t") + c.must + "\n");
        EXPECT_EQ(m.dataIdMap().Find(1)->MustBonusMap, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), c.fault ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Config
