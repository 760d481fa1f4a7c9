// The reward popup (items one at a time, cards first, the delay after a close, a new reward
// replacing the old) and the item window (card previews, the close event before the window
// leaves), with the windows recorded.
#include "lobby/dialogs/RewardPopup.h"

#include <gtest/gtest.h>

#include "data/player/GameEvents.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Lobby {
namespace {

using Framework::Core::EventManager;
using Framework::Core::ViewModelManager;
using Log = std::vector<std::string>;

// Writes each window call to the test's log in order. It does not own the log, which must outlive
// it.
struct RecordingWindows : IItemWindows {
    Log* log;
    explicit RecordingWindows(Log* l) : log(l) {}
    void ShowRewardWindow() override {
        // Reads the item at the moment the window opens, so the entry is right only if the model
        // was filled before the window was requested.
        auto model = ViewModelManager::Instance().GetViewModel<CommonGetItemsModel>();
        log->push_back("reward:" + std::to_string(model->CurrItem[0]->ItemId()));
    }
    void CloseRewardWindow() override { log->push_back("reward:close"); }
    void ShowItemWindow() override { log->push_back("item-window"); }
    void CloseItemWindow() override { log->push_back("item-window:close"); }
    void ShowRewardCard(int32_t id) override { log->push_back("card:" + std::to_string(id)); }
    void ShowCardPreview(int32_t id, bool preview) override {
        log->push_back("preview:" + std::to_string(id) + (preview ? ":preview" : ":owned"));
    }
};

msg::Item Item(int id, int count) {
    msg::Item item;
    item.set_id(id);
    item.set_count(count);
    return item;
}

class RewardPopupTest : public ::testing::Test {
  protected:
    // The registries are singletons that outlive a test; initialising them again gives fresh
    // models and drops old event bindings.
    void SetUp() override {
        ViewModelManager::Instance().Initialize();
        EventManager::Instance().Initialize();
        Framework::Core::CoroutineManager::Instance().Initialize();
        ItemWindows::Set(std::make_shared<RecordingWindows>(&log));
        // Item 5003 leads to card 5003, which has a row in the card table below. Item 5004 leads
        // to card 7777, which has none.
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tQuality\n"
            "1\t99\t9902\tn_gold\t4\n"
            "2\t99\t9901\tn_gem\t5\n"
            "5003\t1\t5003\tn_card\t2\n"
            "5004\t1\t7777\tn_lost\t2\n");
        cards.ProcessCSV("ID\n5003\n");
    }
    void TearDown() override {
        // The recorder points at this fixture's log, so it must be uninstalled before the log is
        // destroyed.
        ItemWindows::Set(nullptr);
        Framework::Core::CoroutineManager::Instance().Destroy();
    }
    static GetItemsOpenManager& popup() { return GetItemsOpenManager::Instance(); }
    // Closes as the window's button does, so the log gets the close entry and the event starts the
    // delay. A failed ASSERT leaves only this helper, not the test that called it.
    void Close() {
        auto view = Framework::Core::CreateViewController("Lobby.CommonGetItemsView");
        ASSERT_NE(view, nullptr);
        static_cast<CommonGetItemsView&>(*view).CloseUI();
    }
    // Frames until the log grows; the number of frames it took (-1: never within `limit`).
    int FramesUntilShown(double dt, int limit = 20) {
        // Only growth after this point counts, so entries made by the close itself are not taken
        // for a newly shown item.
        const size_t before = log.size();
        for (int i = 1; i <= limit; ++i) {
            engine.Tick(dt);
            if (log.size() > before) return i;
        }
        return -1;
    }

    Platform::Engine engine;
    Log log;
    Config::ItemTemplateManager items;
    Config::CardTemplateManager cards;
};

TEST_F(RewardPopupTest, ItemsShowOneAtATimeCardsFirstEachAfterTheCloseAndTheDelay) {
    // The card is second in the list but shows first; items 1 and 2 then follow in their own
    // order.
    popup().Open(std::vector<msg::Item>{Item(1, 100), Item(5003, 1), Item(2, 20)});
    EXPECT_EQ(log, Log{"card:5003"});
    EventManager::Instance().Distribute(GameEvent::kEventGetItemUIClose);  // the card panel closes
    EXPECT_EQ(FramesUntilShown(0.02), 5);  // 100 ms at 20 ms a frame
    EXPECT_EQ(log.back(), "reward:1");
    auto model = ViewModelManager::Instance().GetViewModel<CommonGetItemsModel>();
    EXPECT_EQ(model->CurrItem.Count(), 1);
    EXPECT_EQ(model->CurrItem[0]->ItemNum(), 100);
    Close();
    EXPECT_EQ(FramesUntilShown(0.5), 3);  // three frames even when 100 ms passed sooner
    EXPECT_EQ(log.back(), "reward:2");
    Close();
    // The queue is empty, so the routine ends without waiting and all 20 frames pass with no new
    // entry.
    EXPECT_EQ(FramesUntilShown(0.1), -1);  // nothing pending: nothing opens
    EXPECT_EQ(log, (Log{"card:5003", "reward:1", "reward:close", "reward:2", "reward:close"}));
}

TEST_F(RewardPopupTest, ANewRewardReplacesThePendingItemsAtOnce) {
    // Item 1 shows and item 2 waits. The second reward discards that waiting item, shows its own
    // item 2 and leaves item 1 pending, which is why the count below is 1.
    popup().Open(std::vector<msg::Item>{Item(1, 100), Item(2, 20)});
    popup().Open(std::vector<msg::Item>{Item(2, 5), Item(1, 7)});
    EXPECT_EQ(log, (Log{"reward:1", "reward:2"}));
    EXPECT_EQ(popup().pendingCount(), 1);
    Close();
    EXPECT_NE(FramesUntilShown(0.1), -1);
    EXPECT_EQ(log.back(), "reward:1");
    auto model = ViewModelManager::Instance().GetViewModel<CommonGetItemsModel>();
    // Item 1 comes in both rewards, with counts 100 and 7; the 7 proves that it belongs to the
    // second.
    EXPECT_EQ(model->CurrItem[0]->ItemNum(), 7);
    // An empty reward opens nothing.
    log.clear();
    popup().Open(std::vector<msg::Item>{});
    EXPECT_TRUE(log.empty());
}

TEST_F(RewardPopupTest, ACardWithoutACardRowIsLoggedAndSkipped) {
    Platform::LogCapture capture;
    // The lost card is first in the queue, yet item 1 shows with no frame run: skipping it needs
    // neither a close nor a delay.
    popup().Open(std::vector<msg::Item>{Item(5004, 1), Item(1, 3)});
    EXPECT_EQ(log, Log{"reward:1"});
    EXPECT_TRUE(capture.Contains("card 7777 has no card row"));
}

TEST_F(RewardPopupTest, AfterARegistryRestartTheWindowsShowTheFreshModels) {
    ViewModelManager::Instance().Initialize();  // a return to login renews every instance
    // A manager still holding the model from before the restart would fill that one, and the fresh
    // model read below would have no item.
    popup().Open(1, 40);
    auto model = ViewModelManager::Instance().GetViewModel<CommonGetItemsModel>();
    ASSERT_EQ(model->CurrItem.Count(), 1);
    EXPECT_EQ(model->CurrItem[0]->ItemNum(), 40);
    CommonItemManager::Instance().ShowCommonItemInfo(2, 9, true);
    auto info = ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
    ASSERT_NE(info->ItemInfo(), nullptr);
    EXPECT_EQ(info->ItemInfo()->ItemNum(), 9);
}

TEST_F(RewardPopupTest, TheItemWindowPreviewsCardsAndRaisesItsCloseBeforeLeaving) {
    auto& manager = CommonItemManager::Instance();
    // The flag changes only which card panel is asked for; item 1 is no card, so for it the flag
    // has no effect.
    manager.ShowCommonItemInfo(5003, 1, true);
    manager.ShowCommonItemInfo(5003, 1, false);
    manager.ShowCommonItemInfo(1, 12, true);
    EXPECT_EQ(log, (Log{"preview:5003:preview", "preview:5003:owned", "item-window"}));
    auto info = ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
    const auto* cls = Framework::Core::ClassRegistry::Global().Find<CommonItemInfoModel>();
    ASSERT_NE(cls, nullptr);
    // Reads the count through the registered property, as a binding would, and so covers the
    // wrapper around the item as well as the model.
    EXPECT_EQ(Framework::Core::ValueAs<int32_t>(cls->FindProperty("ItemNum")->getter(info.get())),
              12);

    EventManager::Instance().Binding(
        GameEvent::kEventPreviewItemUIClose,
        [&](const Framework::Core::EventArg&) { log.push_back("event:20014"); });
    auto view = Framework::Core::CreateViewController("Lobby.CommonItemInfoView");
    ASSERT_NE(view, nullptr);
    static_cast<CommonItemInfoView&>(*view).CloseUI();
    // Compares only the last two entries, since the three windows opened above are still in the
    // log.
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"event:20014", "item-window:close"}));
}

}  // namespace
}  // namespace Lobby
