// A buff record's type is its table row's effect identifier, named.
#include "battle/logic/process/TargetData.h"

#include <gtest/gtest.h>

namespace Battle::Process {
namespace {

using Type = BattleBuffData::Type;

TEST(BattleBuffDataType, TheRowsEffectIdentifierNamesTheBuffsType) {
    const std::pair<int32_t, Type> cases[] = {
        {1, Type::ADD_POWER},
        {7, Type::USE_2CARD_LIMIT},
        {11, Type::WAR_ZONE_ADD_POWER_WITH_CARD_COUNT},
        {13, Type::WAR_ZONE_2TIMES_WITH_KEEP},
        {14, Type::EFFECT_14},
        {28, Type::EFFECT_28},
    };
    for (const auto& [id, type] : cases) {
        SCOPED_TRACE(id);
        Config::BuffConfig row;
        row.BuffEffectID = id;
        BattleBuffData buff;
        buff.config = &row;
        EXPECT_EQ(buff.type(), type);
    }
    // A record without its row has no type.
    EXPECT_EQ(static_cast<int32_t>(BattleBuffData{}.type()), 0);
}

}  // namespace
}  // namespace Battle::Process
