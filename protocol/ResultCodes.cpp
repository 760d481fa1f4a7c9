/*
 * Turns the numeric result codes of server replies into values that tell the caller how to react:
 * apply the reply, show a tip, quit after a tip, switch server or ignore the failure. The reply
 * mappings test success first, then the codes that have a reaction of their own, and let the rest
 * fall through to Ignore; the battle mapping falls through to Unknown instead. The functions
 * depend on nothing but their arguments, so they can be called in any order.
 */
#include "protocol/ResultCodes.h"

namespace Protocol {
namespace {

constexpr ResultReaction kProceed{ResultAction::Proceed, 0, TipButtons::None};
constexpr ResultReaction kIgnore{ResultAction::Ignore, 0, TipButtons::None};

constexpr ResultReaction Tip(int tipId, TipButtons buttons) {
    return {ResultAction::ShowTip, tipId, buttons};
}

}  // namespace

std::string ResultName(int code) {
    // The lookup gives null for a number that the enumeration lacks, hence the test before name()
    // is read.
    if (const auto* value = msg::RESULT_descriptor()->FindValueByNumber(code)) return value->name();
    return std::to_string(code);
}

ResultReaction LoginResultReaction(int code, bool hasLoginFailed) {
    switch (code) {
        case msg::SUCCESS:
            return kProceed;
        case msg::ERR_SDK_VERIFY:
        case msg::REPEATED_LOGIN:
        case msg::MULTIPLE_LOGIN:
            return Tip(10001, TipButtons::CloseOnly);
        case msg::FORBID:
            return Tip(10002, TipButtons::CloseOnly);
        case msg::MAX_LOGIN_LIMIT:
            return Tip(10003, TipButtons::CloseOnly);
        case msg::WHITELIST_LIMIT:
            return Tip(10004, TipButtons::CloseOnly);
        case msg::CHECK_VERSION_FAILED:
            return {ResultAction::ShowTipQuit, 10007, TipButtons::Quit};
        case msg::VERSION_JUMP_ADDR:
            // The members left out of the braces keep their defaults, so tipId is 0 and no button
            // is set.
            return hasLoginFailed ? ResultReaction{ResultAction::SwitchServer} : kIgnore;
        default:
            return kIgnore;
    }
}

ResultReaction MatchResultReaction(int code) {
    switch (code) {
        case msg::SUCCESS:
            return kProceed;
        case msg::MATCH_DECK:
            return Tip(2020001, TipButtons::CloseOnly);
        case msg::NOT_MATCH_SVR:
            return Tip(2060001, TipButtons::None);
        default:
            return kIgnore;
    }
}

ResultReaction SaveDeckResultReaction(int code) {
    if (code == msg::SUCCESS) return kProceed;
    return code == msg::DECK_NAME ? Tip(10012, TipButtons::None) : kIgnore;
}

ResultReaction RenameResultReaction(int code) {
    if (code == msg::SUCCESS) return kProceed;
    return code == msg::DIRTY_WORD ? Tip(10012, TipButtons::None) : kIgnore;
}

ResultReaction PurchaseResultReaction(int code) {
    if (code == msg::SUCCESS) return kProceed;
    // The shop failures are matched as one range with both ends included, so their numbers must
    // stay together in the schema: 2070003 lies between 2070001 and 2070006 and shows the tip,
    // while 2070007 is ignored.
    return code >= msg::SHOP_GOODS_NOT_OPEN && code <= msg::SHOP_CONSUME_LIMIT
               ? Tip(2090002, TipButtons::None)
               : kIgnore;
}

BattleEnd BattleEndOf(int result) {
    // A proto3 message that leaves its enum field unset reads as 0, which has no case here and
    // comes out as Unknown.
    switch (result) {
        case msg::WIN:
            return BattleEnd::Won;
        case msg::LOSE:
            return BattleEnd::Lost;
        case msg::DRAW:
            return BattleEnd::Drawn;
        default:
            return BattleEnd::Unknown;
    }
}

}  // namespace Protocol
