// The attribute breakdown cache: one request per guid and round, replies as lists, the war-zone
// and card split at guid 100, and no unmanaged memory left after disposal.
#include "battle/logic/data/BattleAttributeInfoDataManager.h"

#include <gtest/gtest.h>

#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "containers/LeakChecked_testutil.h"

namespace Battle::Data {
namespace {

// Requests are recorded instead of sent, so a test can count them and deliver each reply by hand
// at the moment it chooses.
class AttributeInfoTest : public Qk::LeakCheckedTest {
  protected:
    void SetUp() override {
        // The base set-up comes before the cache exists, as the disposal test expects the starting
        // allocation count to exclude the cache's persistent lists.
        LeakCheckedTest::SetUp();
        cache = std::make_unique<BattleAttributeInfoDataManager>(
            [this](int32_t guid) { requests.push_back(guid); });
    }
    void ReleaseAll() override { cache.reset(); }
    // One message serves both kinds of guid: two self entries (a card source and a war zone
    // source), one enemy entry and no cost entries. Stored for guid 100 it gives lists of 2 and 0,
    // for guid 99 lists of 2 and 1.
    static msg::AttrDatas Reply(int32_t guid) {
        msg::AttrDatas r;
        r.set_guid(guid);
        auto add = [](auto* list, int src, int value, bool multi, bool zone) {
            msg::AttrData* d = list->Add();
            d->set_srcid(src);
            d->set_value(value);
            d->set_multi(multi);
            d->set_iswarzone(zone);
        };
        add(r.mutable_selfdatas(), 1001, 2, false, false);
        add(r.mutable_selfdatas(), 501, 3, true, true);
        add(r.mutable_enemydatas(), 1002, -1, false, false);
        return r;
    }

    Battle::Testing::BattleTables tables;
    std::vector<int32_t> requests;
    std::unique_ptr<BattleAttributeInfoDataManager> cache;
};

TEST_F(AttributeInfoTest, OneRequestPerRoundAndRepliesAsLists) {
    EXPECT_FALSE(cache->GetPowerInfoByCardInstanceId(100).dataArray0);
    // The guid is now marked as requested, so this query is empty too but adds no second request.
    EXPECT_FALSE(cache->GetPowerInfoByCardInstanceId(100).dataArray0);
    EXPECT_EQ(requests, std::vector<int32_t>{100});
    cache->RefreshCurrentCard(Reply(100));
    const BattleAttributeInfoRetData card = cache->GetPowerInfoByCardInstanceId(100);
    ASSERT_TRUE(card.dataArray0 && card.dataArray1);
    ASSERT_EQ(card.dataArray0->size(), 2u);
    EXPECT_EQ((*card.dataArray0)[0].nameIndex, tables.cards.dataIdMap().Find(1001)->nameIndex);
    EXPECT_EQ((*card.dataArray0)[1].operValue, BattleAttributeInfoData::Oper::MULTI);
    EXPECT_EQ((*card.dataArray0)[1].nameIndex, tables.zones.dataIdMap().Find(501)->nameIndex);
    EXPECT_TRUE(card.dataArray1->empty());  // no cost contributions: an empty list

    // Guid 99 is a war zone: own and opponent lists.
    cache->RefreshCurrentCard(Reply(99));  // never asked for: stored all the same
    // Served from the unrequested reply without a request, which is why the final list of requests
    // holds no 99.
    const BattleAttributeInfoRetData zone = cache->GetPowerInfoByCardInstanceId(99);
    ASSERT_TRUE(zone.dataArray1);
    EXPECT_EQ(zone.dataArray0->size(), 2u);
    EXPECT_EQ(zone.dataArray1->size(), 1u);
    EXPECT_EQ((*zone.dataArray1)[0].valueAdd, -1);

    cache->OnRoundChanged();
    EXPECT_FALSE(cache->GetPowerInfoByCardInstanceId(100).dataArray0);
    // The round change dropped the mark for 100, so the query just above asked again.
    EXPECT_EQ(requests, (std::vector<int32_t>{100, 100}));
}

TEST_F(AttributeInfoTest, DisposalReleasesEverythingAndLaterCallsDoNothing) {
    cache->RefreshCurrentCard(Reply(100));
    cache->Dispose();
    EXPECT_FALSE(cache->GetPowerInfoByCardInstanceId(100).dataArray0);
    // Must not allocate: the count below is taken while the cache object is still alive, so only
    // Dispose can have released the lists.
    cache->RefreshCurrentCard(Reply(100));
    cache->OnRoundChanged();
    EXPECT_EQ(Qk::Memory::LiveAllocations(Qk::Allocator::Persistent), liveAtStart());
}

}  // namespace
}  // namespace Battle::Data
