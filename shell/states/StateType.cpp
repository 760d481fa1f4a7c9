/*
 * Turns a client state into its fixed upper-case name; a value outside the enum falls through the
 * switch and yields "UNKNOWN".
 */
#include "shell/states/StateType.h"

namespace Game {

std::string_view StateTypeName(StateType type) {
    switch (type) {
        case StateType::LOGIN:
            return "LOGIN";
        case StateType::HOME:
            return "HOME";
        case StateType::BATTLE:
            return "BATTLE";
        case StateType::EMPTY:
            return "EMPTY";
        case StateType::COUNT:
            return "COUNT";
    }
    return "UNKNOWN";
}

}  // namespace Game
