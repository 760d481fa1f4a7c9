// A card's change log: changes fold into one item per record (the later values win), removals
// are noted and discarded, and the items fold into one entry per owner of their records.
#include "battle/logic/process/BattleCardInfoChangedDataManager.h"

#include <gtest/gtest.h>

#include "containers/LeakChecked_testutil.h"

namespace Battle::Process {
namespace {

using Data::ProcessOwnerType;
using Item = BattleCardInfoChangedData::ChangedInfoSourceItem;
using Owner = BattleCardInfoChangedData::CardSourceItem;

// The stores sit behind pointers so that ReleaseAll can destroy them before the fixture itself
// goes. The change log is separate and knows records only by handle.
class CardInfoTest : public Qk::LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        skills = std::make_unique<BattleSkillDataManager>();
        buffs = std::make_unique<BattleBuffDataManager>();
    }
    void ReleaseAll() override {
        skills.reset();
        buffs.reset();
    }
    // Works for both stores because each has a nested Record with the same three fields. The
    // returned handle is what the tests report as the changing record.
    template <typename Store>
    uint64_t Record(Store& store, int32_t guid, uint64_t source, ProcessOwnerType type) {
        typename Store::Record r;
        r.instanceId = guid;
        r.source = source;
        r.sourceType = type;
        return store.PushData(r);
    }
    // The item struct has no equality operator, so its fields are copied into tuples that
    // EXPECT_EQ can compare and that keep the item order.
    static std::vector<std::tuple<uint64_t, bool, int32_t, int32_t>> Items(
        const BattleCardInfoChangedData& data) {
        std::vector<std::tuple<uint64_t, bool, int32_t, int32_t>> out;
        for (const Item& i : data.targetHandles)
            out.emplace_back(i.changedHandle, i.isSkill, i.power, i.cost);
        return out;
    }
    static std::vector<std::tuple<uint64_t, ProcessOwnerType, int32_t, int32_t>> Owners(
        const std::vector<Owner>& owners) {
        std::vector<std::tuple<uint64_t, ProcessOwnerType, int32_t, int32_t>> out;
        for (const Owner& o : owners) out.emplace_back(o.ownerHandle, o.ownerType, o.power, o.cost);
        return out;
    }

    std::unique_ptr<BattleSkillDataManager> skills;
    std::unique_ptr<BattleBuffDataManager> buffs;
    BattleCardInfoChangedDataManager changes;
};

// The second card never gets a change, so it shows that one card's log does not appear under
// another.
constexpr uint64_t kCard = 42, kOtherCard = 43;

TEST_F(CardInfoTest, ChangesFoldPerRecordAndRemovalsAreDiscarded) {
    const uint64_t skill = Record(*skills, 900, 7, ProcessOwnerType::CARD);
    const uint64_t buff = Record(*buffs, 950, 1, ProcessOwnerType::PLAYER);
    EXPECT_EQ(changes.GetData(kCard), nullptr);
    changes.OnInfoHandleRemoved(kCard, skill);  // no log yet: nothing made
    EXPECT_EQ(changes.GetData(kCard), nullptr);

    changes.OnInfoChanged(kCard, skill, 2, 0, true);
    changes.OnInfoChanged(kCard, buff, 0, -1, false);
    // The skill item goes from 2/0 to 3/1 and is not added up to 5/1. It also stays ahead of the
    // buff, because its place dates from its first change.
    changes.OnInfoChanged(kCard, skill, 3, 1, true);  // the same record again: overwritten
    BattleCardInfoChangedData* data = changes.GetData(kCard);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->msgNodes.empty());
    using Row = std::tuple<uint64_t, bool, int32_t, int32_t>;
    EXPECT_EQ(Items(*data), (std::vector<Row>{{skill, true, 3, 1}, {buff, false, 0, -1}}));

    changes.OnInfoHandleRemoved(kCard, skill);
    // The size is 0 because GetData consumed the removal node; the next check shows that the
    // skill's item is still there with its values.
    ASSERT_EQ(changes.GetData(kCard)->msgNodes.size(), 0u);  // folded: noted and dropped
    EXPECT_EQ(Items(*changes.GetData(kCard)),
              (std::vector<Row>{{skill, true, 3, 1}, {buff, false, 0, -1}}));
    EXPECT_EQ(changes.GetData(kOtherCard), nullptr);

    // The first record of each store: the same handle number in two stores, two sources.
    EXPECT_EQ(skill, buff);
}

// Records first and second both belong to card 7, so 5/-2 replaces 2/0 in one entry, which keeps
// its place at the front. The zone record also has source 7 but another owner type, and therefore
// gets its own entry.
TEST_F(CardInfoTest, OneEntryPerOwnerWithItsLastRecordsValues) {
    const uint64_t first = Record(*skills, 900, 7, ProcessOwnerType::CARD);
    const uint64_t second = Record(*skills, 901, 7, ProcessOwnerType::CARD);
    const uint64_t zone =
        Record(*skills, 902, 7, ProcessOwnerType::WAR_ZONE);  // same number, a zone
    const uint64_t buff = Record(*buffs, 950, 1, ProcessOwnerType::PLAYER);
    // Its source is 0 while the other buff's is 1, so if it were not skipped it would add a fourth
    // row with 9/9.
    const uint64_t gone = Record(*buffs, 951, 0, ProcessOwnerType::PLAYER);
    changes.OnInfoChanged(kCard, first, 2, 0, true);
    changes.OnInfoChanged(kCard, buff, 1, 0, false);
    changes.OnInfoChanged(kCard, zone, 4, 4, true);
    changes.OnInfoChanged(kCard, second, 5, -2, true);
    changes.OnInfoChanged(kCard, gone, 9, 9, false);
    // Only the store forgets the record; the card's log is not told.
    buffs->dataMap().RemoveItem(gone);  // removed at a round show: skipped
    BattleCardInfoChangedData* data = changes.GetData(kCard);
    ASSERT_NE(data, nullptr);
    // Folding does not consult the stores, so the item of the removed buff still counts among the
    // five. ConvertTo leaves it out, and the other four items make three owners.
    EXPECT_EQ(data->targetHandles.size(), 5u);
    using Row = std::tuple<uint64_t, ProcessOwnerType, int32_t, int32_t>;
    EXPECT_EQ(Owners(data->ConvertTo(*skills, *buffs)),
              (std::vector<Row>{{7, ProcessOwnerType::CARD, 5, -2},
                                {1, ProcessOwnerType::PLAYER, 1, 0},
                                {7, ProcessOwnerType::WAR_ZONE, 4, 4}}));
}

}  // namespace
}  // namespace Battle::Process
