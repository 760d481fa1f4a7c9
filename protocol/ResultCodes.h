#pragma once

#include <string>

#include "protocol/Messages.h"

namespace Protocol {

// What a handler does with the result code of a reply. Codes are open on the wire: a number
// that RESULT does not define is a failure like any other.
enum class ResultAction {
    Proceed,       // SUCCESS (or no body at all): apply the reply
    ShowTip,       // show common tip `tipId`; its button only closes it, or it has no button action
    ShowTipQuit,   // show common tip `tipId`; its one button quits the application
    SwitchServer,  // login only: connect to LoginResp.LoginFailed's address and log in there
    Ignore,        // a failure the client does not tell apart: keep the data, show nothing
};

// Whether the tip's buttons carry an action of their own (some tips are shown with one button
// that merely closes them, others without button actions at all).
enum class TipButtons { None, CloseOnly, Quit };

struct ResultReaction {
    ResultAction action = ResultAction::Ignore;
    int tipId = 0;
    TipButtons buttons = TipButtons::None;

    friend bool operator==(const ResultReaction&, const ResultReaction&) = default;
};

inline bool IsSuccess(int code) {
    return code == msg::SUCCESS;
}

// The schema name of a result code ("DECK_NAME"), or its number as text when RESULT does not
// define it.
std::string ResultName(int code);

// Reaction to the login reply (RSP_LOGIN) in the login state. hasLoginFailed tells whether the
// reply carries LoginResp.LoginFailed; VERSION_JUMP_ADDR without it does nothing.
ResultReaction LoginResultReaction(int code, bool hasLoginFailed);

// Reaction to the matchmaking reply (RSP_MATCH): SUCCESS opens the match-wait popup.
ResultReaction MatchResultReaction(int code);

// Reaction to the save-deck reply (RSP_SET_DECK); DECK_NAME also marks the deck name refused.
ResultReaction SaveDeckResultReaction(int code);

// Reaction to the rename reply (RSP_CHANGE_NAME).
ResultReaction RenameResultReaction(int code);

// Reaction to the purchase reply (RSP_SHOP_BUY).
ResultReaction PurchaseResultReaction(int code);

// The end state of a battle from SCRspGameOver.Result. Every game over counts one ranked game;
// only WIN counts a ranked win. A result the enumeration does not define (NULL included) names
// no end state: the battle decides how to close.
enum class BattleEnd { Won, Lost, Drawn, Unknown };
BattleEnd BattleEndOf(int result);
inline bool CountsRankedWin(int result) {
    return result == msg::WIN;
}

}  // namespace Protocol
