#pragma once
// The first battle of a new player, as the guide's first-battle series expects it: two rounds on
// the tutorial map (map 1) with the shipped content's ids (cards 1011 and 1012, kings 201 and
// 202, war zones 301 and 302).
//  1. One draw (1011, cost 1, power 2). The guide holds the end of a round with nothing staged;
//     the card goes to zone 0 and the round ends with it. The opponent's 1021 lands in zone 0.
//  2. One draw (1012, cost 1, power 3) played to zone 1, the round ends. Game over (a win) and
//     the award.
#include <string>

#include "testing/match/MatchScript.h"

namespace Testing::Match {

// `ownId` is the player id of the own side (the login answer's player id).
[[nodiscard]] MatchScript FirstBattleMatch(const std::string& ownId = "me");

}  // namespace Testing::Match
