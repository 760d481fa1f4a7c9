// The collection: the owned items of kinds 2 and 3 by kind, quality and id, counts of 0 hidden,
// the empty state, a tap showing the item, and the close forgetting the new-item markers.
#include "lobby/profile/CollectionModel.h"

#include "data/tables/ItemTemplateManager.h"
#include "lobby/core/RoleFixtures_testutil.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/redpoint/RedPointManager.h"

namespace Lobby {
namespace {

// Reads the identifier out of the shared CommonItemInfoModel at the moment of the call, so the
// model must already hold the tapped item when the window is asked to show.
struct RecordingItemWindows : IItemWindows {
    std::vector<int32_t> shown;
    void ShowItemWindow() override {
        auto model =
            Framework::Core::ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
        shown.push_back(model->ItemInfo()->ItemId());
    }
};

class CollectionTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        ItemWindows::Set(windows);
        RedPoint::RedPointManager::Instance().ClearAll();
        // 2001 and 2002 tie on kind 2 and quality 3, so the identifier decides between them. 2005
        // has quality 1 and follows them, and 3001 comes last for its kind although its quality
        // beats that of 2005. 2009 has the highest quality but is owned 0 times below, and item 1
        // is of neither kind.
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tQuality\n3001\t3\t1\tn\t2\n2005\t2\t1\tn\t1\n"
            "2002\t2\t1\tn\t3\n2001\t2\t1\tn\t3\n2009\t2\t1\tn\t5\n1\t99\t9902\tn_gold\t4\n");
        player().userId = "u7";
    }
    void TearDown() override {
        // Takes the recorder out again, so that a later test does not write into this fixture's
        // list.
        ItemWindows::Set(nullptr);
        RoleScreenTest::TearDown();
    }
    std::vector<int32_t> Shown(const CollectionModel& model) {
        std::vector<int32_t> ids;
        for (const auto& cell : model.CurrItemList) ids.push_back(cell->ItemId());
        return ids;
    }
    std::shared_ptr<RecordingItemWindows> windows = std::make_shared<RecordingItemWindows>();
    Config::ItemTemplateManager items;
};

TEST_F(CollectionTest, KindThenHigherQualityThenIdAndEmptyCountsHidden) {
    auto view = Framework::Core::CreateViewController("Lobby.CollectionView");
    auto& collection = static_cast<CollectionView&>(*view);
    collection.model().InitializeByView();
    EXPECT_TRUE(collection.model().IsEmpty());
    Own({{3001, 1}, {2005, 2}, {2002, 3}, {2001, 4}, {2009, 0}, {1, 500}});
    collection.model().InitializeByView();
    EXPECT_FALSE(collection.model().IsEmpty());
    EXPECT_EQ(Shown(collection.model()), (std::vector<int32_t>{2001, 2002, 2005, 3001}));
    EXPECT_EQ(collection.model().CurrItemList[0]->ItemNum(), 4);
    // Index 2 is the third cell, 2005. The list has four cells, so index 4 is out of range and
    // must record nothing.
    collection.OnBtnItem_Clicked(2, {});
    collection.OnBtnItem_Clicked(4, {});  // beyond the list
    EXPECT_EQ(windows->shown, (std::vector<int32_t>{2005}));
}

TEST_F(CollectionTest, ClosingEmptiesTheStoredItemRecordAndTheBagTab) {
    // The key ends in the user id set in SetUp, which is why the check below can spell it out as
    // u7.
    Platform::PlayerPrefs::SetString("ZEMB_RedPointItems" + player().userId,
                                     R"({"RedPointData":{"2001":"4"}})");
    auto& redPoints = RedPoint::RedPointManager::Instance();
    // The count is set on the leaf ItemListNew and is expected to add up to 4 at its parent
    // BagTab.
    redPoints.UpdateCount("HomeMain/Collection/BagTab/ItemListNew", "2001", 4);
    EXPECT_EQ(redPoints.GetCount("HomeMain/Collection/BagTab"), 4);
    auto view = Framework::Core::CreateViewController("Lobby.CollectionView");
    view->Closing();
    EXPECT_EQ(Platform::PlayerPrefs::GetString("ZEMB_RedPointItemsu7"), R"({"RedPointData":{}})");
    EXPECT_EQ(redPoints.GetCount("HomeMain/Collection/BagTab"), 0);
}

}  // namespace
}  // namespace Lobby
