/*
 * Pins the reaction to reply codes, the battle end states and the naming of codes by calling the
 * mapping functions directly and comparing what they return. The login mapping is driven by a
 * table because it takes two inputs; the shorter mappings are checked call by call. Undefined
 * numbers are mixed in with defined ones to hold the fallbacks in place.
 */
#include "protocol/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

using Protocol::ResultAction;
using Protocol::ResultReaction;
using Protocol::TipButtons;

TEST(ResultCodes, LoginReply) {
    struct Case {
        int code;
        bool hasLoginFailed;
        ResultReaction expected;
    };
    // Members left out of an expected reaction take their defaults, so {ResultAction::Ignore} also
    // demands tip 0 and no buttons. VERSION_JUMP_ADDR appears twice because hasLoginFailed changes
    // its outcome, and 12345 stands for a number outside the enumeration.
    const Case cases[] = {
        {msg::SUCCESS, false, {ResultAction::Proceed}},
        {msg::FAIL, false, {ResultAction::Ignore}},
        {msg::ERR_PARAMS, false, {ResultAction::Ignore}},
        {msg::ERR_SDK_VERIFY, false, {ResultAction::ShowTip, 10001, TipButtons::CloseOnly}},
        {msg::REPEATED_LOGIN, false, {ResultAction::ShowTip, 10001, TipButtons::CloseOnly}},
        {msg::FORBID, false, {ResultAction::ShowTip, 10002, TipButtons::CloseOnly}},
        {msg::MAX_LOGIN_LIMIT, false, {ResultAction::ShowTip, 10003, TipButtons::CloseOnly}},
        {msg::WHITELIST_LIMIT, false, {ResultAction::ShowTip, 10004, TipButtons::CloseOnly}},
        {msg::MULTIPLE_LOGIN, false, {ResultAction::ShowTip, 10001, TipButtons::CloseOnly}},
        {msg::CHECK_VERSION_FAILED, false, {ResultAction::ShowTipQuit, 10007, TipButtons::Quit}},
        {msg::VERSION_JUMP_ADDR, true, {ResultAction::SwitchServer}},
        {msg::VERSION_JUMP_ADDR, false, {ResultAction::Ignore}},
        {12345, false, {ResultAction::Ignore}},
    };
    for (const Case& c : cases) {
        // Adds the code to a failure message, since the comparison below is the same line for each
        // row.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Protocol::LoginResultReaction(c.code, c.hasLoginFailed), c.expected);
    }
}

TEST(ResultCodes, LobbyReplies) {
    EXPECT_EQ(Protocol::MatchResultReaction(msg::SUCCESS).action, ResultAction::Proceed);
    EXPECT_EQ(Protocol::MatchResultReaction(msg::MATCH_DECK),
              (ResultReaction{ResultAction::ShowTip, 2020001, TipButtons::CloseOnly}));
    EXPECT_EQ(Protocol::MatchResultReaction(msg::NOT_MATCH_SVR),
              (ResultReaction{ResultAction::ShowTip, 2060001, TipButtons::None}));
    // MATCH_STATUS is a defined failure without a case of its own, so it must end up ignored like
    // an undefined number.
    EXPECT_EQ(Protocol::MatchResultReaction(msg::MATCH_STATUS).action, ResultAction::Ignore);

    // The deck and rename mappings use the same tip, so each is checked with the one code that
    // shows it and with a neighbouring failure that does not.
    EXPECT_EQ(Protocol::SaveDeckResultReaction(msg::DECK_NAME).tipId, 10012);
    EXPECT_EQ(Protocol::SaveDeckResultReaction(msg::DECK_MAX_NUM).action, ResultAction::Ignore);
    EXPECT_EQ(Protocol::RenameResultReaction(msg::DIRTY_WORD).tipId, 10012);
    EXPECT_EQ(Protocol::RenameResultReaction(msg::NAME_MAX_LEN).action, ResultAction::Ignore);

    // Walks the whole range, both ends included, so a code dropped from either end of the purchase
    // mapping fails here.
    for (int code = msg::SHOP_GOODS_NOT_OPEN; code <= msg::SHOP_CONSUME_LIMIT; ++code) {
        EXPECT_EQ(Protocol::PurchaseResultReaction(code),
                  (ResultReaction{ResultAction::ShowTip, 2090002, TipButtons::None}));
    }
    // The first code after the range, 2070007, must already be ignored, which fixes the upper
    // limit.
    EXPECT_EQ(Protocol::PurchaseResultReaction(msg::TASK_REFRESH_NUM).action, ResultAction::Ignore);
}

TEST(ResultCodes, BattleEnds) {
    EXPECT_EQ(Protocol::BattleEndOf(msg::WIN), Protocol::BattleEnd::Won);
    EXPECT_EQ(Protocol::BattleEndOf(msg::LOSE), Protocol::BattleEnd::Lost);
    EXPECT_EQ(Protocol::BattleEndOf(msg::DRAW), Protocol::BattleEnd::Drawn);
    // Zero is the default of the enumeration and 7 lies beyond its last value; both must stay
    // apart from a real end state.
    EXPECT_EQ(Protocol::BattleEndOf(msg::NULL_), Protocol::BattleEnd::Unknown);
    EXPECT_EQ(Protocol::BattleEndOf(7), Protocol::BattleEnd::Unknown);
    EXPECT_TRUE(Protocol::CountsRankedWin(msg::WIN));
    EXPECT_FALSE(Protocol::CountsRankedWin(msg::DRAW));
}

TEST(ResultCodes, Names) {
    EXPECT_EQ(Protocol::ResultName(msg::BATTLE_PASS_NOT_PAY), "BATTLE_PASS_NOT_PAY");
    EXPECT_EQ(Protocol::ResultName(0), "SUCCESS");
    // A negative number has no name either, and its sign must survive in the text.
    EXPECT_EQ(Protocol::ResultName(-5), "-5");
    EXPECT_TRUE(Protocol::IsSuccess(0));
    EXPECT_FALSE(Protocol::IsSuccess(msg::FAIL));
}

}  // namespace
