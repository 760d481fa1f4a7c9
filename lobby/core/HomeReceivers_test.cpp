/*
 * Checks forwarding, the two queries, duplicate adds, removal and clearing in one run through the
 * process-wide list, using receivers that count their calls.
 */
#include "lobby/core/HomeReceivers.h"

#include <gtest/gtest.h>

namespace Lobby {
namespace {

// With `gm` and `ids` left at their defaults it answers the queries as the base class would.
struct CountingReceiver : IHomeReceivers {
    int opened = 0;
    bool gm = false;
    std::vector<int32_t> ids;
    void OpenMatchWait() override { ++opened; }
    bool GMEnable() const override { return gm; }
    std::vector<int32_t> CardBagCardIds() const override { return ids; }
};

TEST(HomeReceivers, EachAddedScreenGetsTheAnswersItOverrides) {
    HomeReceivers::Set(nullptr);  // the receivers live for the process: start from none
    auto match = std::make_shared<CountingReceiver>();
    auto console = std::make_shared<CountingReceiver>();
    console->gm = true;
    console->ids = {7, 3};
    HomeReceivers::Add(match);
    HomeReceivers::Add(console);
    // Were this stored twice, the next call would raise `match->opened` to 2 instead of 1.
    HomeReceivers::Add(match);  // added once only

    HomeReceivers::get().OpenMatchWait();
    EXPECT_EQ(match->opened, 1);
    EXPECT_EQ(console->opened, 1);
    EXPECT_TRUE(HomeReceivers::get().GMEnable());
    // `match` was added first but its ids are empty, so the list comes from `console`.
    EXPECT_EQ(HomeReceivers::get().CardBagCardIds(), (std::vector<int32_t>{7, 3}));

    HomeReceivers::Remove(console);
    HomeReceivers::get().OpenMatchWait();
    EXPECT_EQ(match->opened, 2);
    EXPECT_EQ(console->opened, 1);
    // Only `match` is left, and its `gm` is false.
    EXPECT_FALSE(HomeReceivers::get().GMEnable());

    // Leaves no receivers behind for later tests in the same process.
    HomeReceivers::Set(nullptr);
    HomeReceivers::get().OpenMatchWait();
    EXPECT_EQ(match->opened, 2);
    EXPECT_TRUE(HomeReceivers::get().CardBagCardIds().empty());
}

}  // namespace
}  // namespace Lobby
