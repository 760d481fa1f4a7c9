// The per-player preference keys: formed once, from the player identifier of that moment.
#include "shell/utility/PlayerPrefsKey.h"

#include <gtest/gtest.h>

#include "shell/ShellFixtures_testutil.h"

namespace UtilitySet {
namespace {

TEST(PlayerPrefsKey, KeysAreFormedOnceFromTheIdentifierOfTheirFirstUse) {
    Game::Testing::ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    // Drops names that start-up or an earlier test may have formed, so that the identifier set
    // next is the one read.
    PlayerPrefsKey::ResetForTests();
    // Has to precede the first getter, because that single call fixes all eleven names.
    h.playerData->data->id = "u42";
    EXPECT_EQ(PlayerPrefsKey::PlayerUID(), "u42");
    EXPECT_EQ(PlayerPrefsKey::CurrSelectDeck(), "ZEMB_CurrSelectDeck_u42");
    EXPECT_EQ(PlayerPrefsKey::ServiceToggle(), "ZEMB_ServiceToggleu42");
    EXPECT_EQ(PlayerPrefsKey::PrivacyToggle(), "ZEMB_PrivacyToggleu42");
    EXPECT_EQ(PlayerPrefsKey::RedPointItems(), "ZEMB_RedPointItemsu42");
    EXPECT_EQ(PlayerPrefsKey::RedPointCards(), "ZEMB_RedPointCardsu42");
    EXPECT_EQ(PlayerPrefsKey::RedPointKings(), "ZEMB_RedPointKingsu42");
    EXPECT_EQ(PlayerPrefsKey::RedPointKingShows(), "ZEMB_RedPointKingShowsu42");
    EXPECT_EQ(PlayerPrefsKey::RedPointHeadIcons(), "ZEMB_RedPointHeadIconsu42");
    EXPECT_EQ(PlayerPrefsKey::RedPointHeadFrames(), "ZEMB_RedPointHeadFramesu42");
    EXPECT_EQ(PlayerPrefsKey::FunctionRecord(), "ZEMB_FunctionRecordu42");
    // Another account later keeps the same names.
    h.playerData->data->id = "other";
    // The stored set is returned without another look at the player record, so the new identifier
    // has no effect until a reset.
    EXPECT_EQ(PlayerPrefsKey::CurrSelectDeck(), "ZEMB_CurrSelectDeck_u42");
    // Nothing stored: the deck read back is 1.
    EXPECT_EQ(
        static_cast<int>(Platform::PlayerPrefs::GetFloat(PlayerPrefsKey::CurrSelectDeck(), 1.0f)),
        1);
    // The names live in a static and would carry u42 into the next test of the same process.
    PlayerPrefsKey::ResetForTests();
}

TEST(PlayerPrefsKey, BeforeAnyLoginTheKeysAreTheBarePrefixes) {
    Game::Testing::ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    PlayerPrefsKey::ResetForTests();
    // The record is expected to hold an empty identifier at this stage, so nothing follows the
    // prefix; the deck key keeps its underscore.
    EXPECT_EQ(PlayerPrefsKey::ServiceToggle(), "ZEMB_ServiceToggle");
    EXPECT_EQ(PlayerPrefsKey::CurrSelectDeck(), "ZEMB_CurrSelectDeck_");
    PlayerPrefsKey::ResetForTests();
}

}  // namespace
}  // namespace UtilitySet
