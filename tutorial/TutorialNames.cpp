/*
 * Turns an event or action kind into text by walking a constant table of value and name pairs.
 * Both public functions hold their own table and pass it to one shared template, which returns a
 * fresh string, so callers keep nothing that points into the tables. There is no state to set up
 * and no order of calls to keep.
 */
#include "tutorial/TutorialNames.h"

#include <string_view>
#include <utility>

namespace Tutorial {

namespace {
// The array is taken by reference so that N is deduced from the table itself; adding a pair needs
// no count to be updated beside it.
template <typename E, size_t N>
std::string NameIn(const std::pair<E, std::string_view> (&names)[N], E value) {
    // A linear search in table order: if two pairs held the same value, the earlier name would be
    // returned.
    for (const auto& [v, name] : names)
        if (v == value) return std::string(name);
    // A kind without a pair still gives a usable log line instead of an empty one: if no pair
    // holds 7, the result is "7".
    return std::to_string(static_cast<int32_t>(value));
}
}  // namespace

// The trigger matcher calls this for each two-value event it receives, before it knows whether a
// row waits for it, so an unlisted kind must not fail here. The spelling matters beyond reading:
// the root's tests search the log for ENTER_HOME_STATE.
std::string EventTypeName(Config::TutorialTriggerConfig::EEventType type) {
    using E = Config::TutorialTriggerConfig::EEventType;
    // The views point at string literals, which live as long as the program, so the static table
    // never dangles.
    static constexpr std::pair<E, std::string_view> kNames[] = {
        {E::BATTLE_LOADING, "BATTLE_LOADING"},
        {E::BATTLE_START, "BATTLE_START"},
        {E::BATTLE_SELF_GET_HAND_CARD, "BATTLE_SELF_GET_HAND_CARD"},
        {E::BATTLE_BEFORE_ROUND_START, "BATTLE_BEFORE_ROUND_START"},
        {E::BATTLE_CARD_REVAL_COMPLETE, "BATTLE_CARD_REVAL_COMPLETE"},
        {E::BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE, "BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE"},
        {E::BATTLE_ROUND_START, "BATTLE_ROUND_START"},
        {E::BATTLE_CARD_PLACE_WAR_ZONE, "BATTLE_CARD_PLACE_WAR_ZONE"},
        {E::BATTLE_GAME_RESULT_PLAY_COMPLETE, "BATTLE_GAME_RESULT_PLAY_COMPLETE"},
        {E::BATTLE_GAME_END, "BATTLE_GAME_END"},
        {E::USER_LOGIN_COMPLETE, "USER_LOGIN_COMPLETE"},
        {E::CLICK_GAME_OBJECT, "CLICK_GAME_OBJECT"},
        {E::BATTLE_CARD_REVERT_TO_HAND, "BATTLE_CARD_REVERT_TO_HAND"},
        {E::BATTLE_GUIDE_LAST_ROUND_LOSE, "BATTLE_GUIDE_LAST_ROUND_LOSE"},
        {E::ENTER_HOME_STATE, "ENTER_HOME_STATE"},
        {E::CLICK_ROUND_END_CHECK, "CLICK_ROUND_END_CHECK"},
        {E::UI_OPEN_OR_CLOSE, "UI_OPEN_OR_CLOSE"},
        {E::MMR_CHANGED, "MMR_CHANGED"},
        {E::ITEMS_CHANGED, "ITEMS_CHANGED"},
        {E::PLAYER_LEVEL_CHANGED, "PLAYER_LEVEL_CHANGED"},
        {E::TASK_ITEM_CHANGED, "TASK_ITEM_CHANGED"},
        {E::PLAYER_CLICK_SNAP, "PLAYER_CLICK_SNAP"},
    };
    return NameIn(kNames, type);
}

std::string ActionTypeName(Config::TutorialActionConfig::EActionType type) {
    using A = Config::TutorialActionConfig::EActionType;
    // A kind added to the enum needs its pair here as well, or the log shows its number.
    static constexpr std::pair<A, std::string_view> kNames[] = {
        {A::OPEN_TRIGGER, "OPEN_TRIGGER"},
        {A::CLOSE_TRIGGER, "CLOSE_TRIGGER"},
        {A::REQ_SERVER_RUN, "REQ_SERVER_RUN"},
        {A::CLIENT_OPEN_TRIGGER_WITH_ID, "CLIENT_OPEN_TRIGGER_WITH_ID"},
        {A::CLIENT_CLOSE_TRIGGER_WITH_ID, "CLIENT_CLOSE_TRIGGER_WITH_ID"},
        {A::SET_BATTLE_SCENE_INFO, "SET_BATTLE_SCENE_INFO"},
        {A::SET_BATTLE_MAIN_UI_INFO, "SET_BATTLE_MAIN_UI_INFO"},
        {A::BATTLE_PLAYER_CHAT, "BATTLE_PLAYER_CHAT"},
        {A::BATTLE_CARD_CHAT, "BATTLE_CARD_CHAT"},
        {A::BATTLE_HAND_CARD_TO_WARZONE_GUIDE, "BATTLE_HAND_CARD_TO_WARZONE_GUIDE"},
        {A::SET_TOP_SCENE, "SET_TOP_SCENE"},
        {A::SET_TOP_UI, "SET_TOP_UI"},
        {A::BATTLE_MATCH, "BATTLE_MATCH"},
        {A::SKIP_BATTLE_AWEAR_UI, "SKIP_BATTLE_AWEAR_UI"},
        {A::SHOW_OBTAIN_CARD_ITEM_UI, "SHOW_OBTAIN_CARD_ITEM_UI"},
        {A::SET_HOME_MAIN, "SET_HOME_MAIN"},
        {A::SET_HOME_CARD_UI_INFO, "SET_HOME_CARD_UI_INFO"},
        {A::SET_COMMON_UI_INFO, "SET_COMMON_UI_INFO"},
        {A::SET_UI_TO_GUIDE_TOP, "SET_UI_TO_GUIDE_TOP"},
        {A::CHANGE_CURRENT_USED_DECK_TO_FIRST_POS, "CHANGE_CURRENT_USED_DECK_TO_FIRST_POS"},
        {A::CHANGE_STRATEGIST_TO_FIRST_POS, "CHANGE_STRATEGIST_TO_FIRST_POS"},
        {A::TASK_WINDOW_CHANGE_TO_PAGE, "TASK_WINDOW_CHANGE_TO_PAGE"},
    };
    return NameIn(kNames, type);
}

}  // namespace Tutorial
