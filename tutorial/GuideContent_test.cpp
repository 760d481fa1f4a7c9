// The shipped guide tables: the first battle, login and home series and the lobby's other events
// use every event the client raises, every action kind with an effect and every next-action
// condition; every link names a row, every trigger names a node or screen the content has, and
// every guide text exists in both Chinese tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/log/Log.h"

#include "tutorial/GuideContent_testutil.h"

namespace Tutorial {
namespace {

using Event = Config::TutorialTriggerConfig::EEventType;
using Action = Config::TutorialActionConfig::EActionType;
using Condition = Config::TutorialActionConfig::ECondition;

using TestContent::ConfigText;

const std::set<int> kGuideSeries = {101, 102, 103, 199};

TEST(GuideContent, TheGuideSeriesCoverEveryEventActionAndConditionAndEveryLinkHolds) {
    Platform::LogCapture log;
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
    triggers.ProcessCSV(ConfigText("教学触发表GuideTrigger.csv"));
    actions.ProcessCSV(ConfigText("教学动作表GuideAction.csv"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);

    std::set<Event> events;
    std::set<Action> kinds;
    std::set<Condition> conditions;
    std::set<int> actionIds;
    for (const auto& [series, ids] : triggers.seriesIdMap()) {
        if (!kGuideSeries.count(series)) continue;
        for (int id : ids) {
            const auto& row = *triggers.dataIdMap().Find(id);
            events.insert(row.eEventType);
            EXPECT_TRUE(row.eventParamsValid) << "trigger " << id;
            actionIds.insert(row.ActionID);
        }
    }
    // Follow the chains: every action a trigger queues, and every next action.
    std::set<int> seen;
    while (!actionIds.empty()) {
        const int id = *actionIds.begin();
        actionIds.erase(actionIds.begin());
        if (!seen.insert(id).second) continue;
        const auto* row = actions.dataIdMap().Find(id);
        ASSERT_NE(row, nullptr) << "action " << id << " is not in the action table";
        kinds.insert(row->eActionType);
        if (row->NextActionID > 0) {
            EXPECT_EQ(row->CheckType, 1) << "action " << id;
            conditions.insert(row->eNextCondition);
            actionIds.insert(row->NextActionID);
        }
        if (row->eActionType == Action::CLIENT_OPEN_TRIGGER_WITH_ID ||
            row->eActionType == Action::CLIENT_CLOSE_TRIGGER_WITH_ID)
            for (int trigger : *row->actionParam1.intValue)
                EXPECT_NE(triggers.dataIdMap().Find(trigger), nullptr) << "action " << id;
    }
    for (Event e : {Event::BATTLE_LOADING,
                    Event::BATTLE_START,
                    Event::BATTLE_SELF_GET_HAND_CARD,
                    Event::BATTLE_BEFORE_ROUND_START,
                    Event::BATTLE_CARD_REVAL_COMPLETE,
                    Event::BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE,
                    Event::BATTLE_ROUND_START,
                    Event::BATTLE_CARD_PLACE_WAR_ZONE,
                    Event::BATTLE_GAME_RESULT_PLAY_COMPLETE,
                    Event::USER_LOGIN_COMPLETE,
                    Event::CLICK_GAME_OBJECT,
                    Event::BATTLE_CARD_REVERT_TO_HAND,
                    Event::BATTLE_GUIDE_LAST_ROUND_LOSE,
                    Event::ENTER_HOME_STATE,
                    Event::CLICK_ROUND_END_CHECK,
                    Event::UI_OPEN_OR_CLOSE,
                    Event::MMR_CHANGED,
                    Event::ITEMS_CHANGED,
                    Event::PLAYER_LEVEL_CHANGED,
                    Event::TASK_ITEM_CHANGED,
                    Event::PLAYER_CLICK_SNAP})
        EXPECT_TRUE(events.count(e)) << "event " << static_cast<int>(e);
    for (Action a :
         {Action::REQ_SERVER_RUN, Action::CLIENT_OPEN_TRIGGER_WITH_ID,
          Action::CLIENT_CLOSE_TRIGGER_WITH_ID, Action::SET_BATTLE_SCENE_INFO,
          Action::SET_BATTLE_MAIN_UI_INFO, Action::BATTLE_PLAYER_CHAT, Action::BATTLE_CARD_CHAT,
          Action::BATTLE_HAND_CARD_TO_WARZONE_GUIDE, Action::SET_TOP_SCENE, Action::BATTLE_MATCH,
          Action::SHOW_OBTAIN_CARD_ITEM_UI, Action::SET_HOME_MAIN, Action::SET_HOME_CARD_UI_INFO,
          Action::SET_COMMON_UI_INFO, Action::SET_UI_TO_GUIDE_TOP,
          Action::CHANGE_CURRENT_USED_DECK_TO_FIRST_POS, Action::CHANGE_STRATEGIST_TO_FIRST_POS,
          Action::TASK_WINDOW_CHANGE_TO_PAGE})
        EXPECT_TRUE(kinds.count(a)) << "action kind " << static_cast<int>(a);
    // The first win's award is the player's to see: no guide step skips the award screen.
    EXPECT_FALSE(kinds.count(Action::SKIP_BATTLE_AWEAR_UI));
    EXPECT_EQ(conditions,
              (std::set<Condition>{Condition::NONE, Condition::TIME_DELAY, Condition::MOUSE_CLICK,
                                   Condition::CLICK_UI_OBJECT}));
}

// The card bag re-orders read the open card bag panel and wait three seconds for it: a trigger
// that queues one while the bag is closed only holds the lobby's guided flow until the wait gives
// up. Every trigger whose actions reach a re-order waits for the card bag to open.
TEST(GuideContent, TheCardBagReordersRunWhenTheCardBagOpens) {
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
    triggers.ProcessCSV(ConfigText("教学触发表GuideTrigger.csv"));
    actions.ProcessCSV(ConfigText("教学动作表GuideAction.csv"));
    const std::string bag = "UI/Home/Card/CardBagUI.prefab";
    ASSERT_FALSE(TestContent::ContentText(bag).empty());
    std::set<Action> reached;
    for (const auto& [series, ids] : triggers.seriesIdMap()) {
        if (!kGuideSeries.count(series)) continue;
        for (int id : ids) {
            const auto& trigger = *triggers.dataIdMap().Find(id);
            bool reorders = false;
            std::set<int> seen;
            for (int a = trigger.ActionID; a > 0 && seen.insert(a).second;) {
                const auto* row = actions.dataIdMap().Find(a);
                if (!row) break;
                if (row->eActionType == Action::CHANGE_CURRENT_USED_DECK_TO_FIRST_POS ||
                    row->eActionType == Action::CHANGE_STRATEGIST_TO_FIRST_POS) {
                    reorders = true;
                    reached.insert(row->eActionType);
                }
                a = row->NextActionID;
            }
            if (!reorders) continue;
            EXPECT_EQ(trigger.eEventType, Event::UI_OPEN_OR_CLOSE) << "trigger " << id;
            const auto& mode = trigger.eventParam1.intValue;
            const auto& names = trigger.eventParam2.strValue;
            EXPECT_TRUE(mode && !mode->empty() && mode->front() == 1) << "trigger " << id;
            EXPECT_TRUE(names && !names->empty() && names->front() == bag) << "trigger " << id;
        }
    }
    EXPECT_EQ(reached, (std::set<Action>{Action::CHANGE_CURRENT_USED_DECK_TO_FIRST_POS,
                                         Action::CHANGE_STRATEGIST_TO_FIRST_POS}));
}

// The names of the shipped scenes' and templates' nodes that report their clicks to the guide
// (the kit's buttons and toggles): the only objects a click trigger of the lobby can hear.
std::set<std::string> ClickReportingNodes() {
    std::set<std::string> names;
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
                for (const auto& c : *comps)
                    if (c.is_object() && (c.value("type", "") == "Framework.UI.DefButton" ||
                                          c.value("type", "") == "Framework.UI.DefToggle"))
                        names.insert(node.value("name", ""));
            for (const auto& [key, value] : node.items()) walk(value);
        } else if (node.is_array()) {
            for (const auto& value : node) walk(value);
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CLIENT_CONTENT_DIR)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".prefab" && ext != ".json")) continue;
        std::ifstream in(entry.path());
        walk(nlohmann::json::parse(in, nullptr, false));
    }
    return names;
}

TEST(GuideContent, EveryTriggerNamesANodeOrScreenTheContentHas) {
    Config::TutorialTriggerTemplateManager triggers;
    triggers.ProcessCSV(ConfigText("教学触发表GuideTrigger.csv"));
    const std::set<std::string> clickable = ClickReportingNodes();
    ASSERT_TRUE(clickable.count("MatchBtn"));  // the scan reads the home scene
    size_t checked = 0;
    for (const auto& [series, ids] : triggers.seriesIdMap()) {
        for (int id : ids) {
            const auto& row = *triggers.dataIdMap().Find(id);
            if (row.eEventType == Event::CLICK_GAME_OBJECT) {
                ASSERT_TRUE(row.eventParam1.strValue) << "trigger " << id;
                for (const std::string& name : *row.eventParam1.strValue)
                    EXPECT_TRUE(clickable.count(name))
                        << "trigger " << id << " waits for a click on \"" << name
                        << "\", which no scene or template has as a reporting button";
                ++checked;
            } else if (row.eEventType == Event::UI_OPEN_OR_CLOSE) {
                ASSERT_TRUE(row.eventParam2.strValue) << "trigger " << id;
                for (const std::string& address : *row.eventParam2.strValue)
                    EXPECT_FALSE(TestContent::ContentText(address).empty())
                        << "trigger " << id << " watches \"" << address
                        << "\", which is not a template of the content";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

TEST(GuideContent, EveryGuideTextIsInBothChineseTables) {
    for (const char* file : {"语言中文简体表LanguageZhCN.csv", "语言中文繁体表LanguageZhTC.csv"}) {
        const std::string text = ConfigText(file);
        for (int n = 1; n <= 6; ++n) {
            const std::string key = "guide_battle_chat_" + std::to_string(n);
            EXPECT_NE(text.find("\t" + key + "\t"), std::string::npos) << file << " " << key;
        }
    }
}

// The actions a trigger row queues, with every next action after them, in chain order.
std::vector<const Config::TutorialActionConfig*> Chain(
    const Config::TutorialActionTemplateManager& actions, int first) {
    std::vector<const Config::TutorialActionConfig*> out;
    for (int id = first; id > 0 && out.size() < 32;) {
        const auto* row = actions.dataIdMap().Find(id);
        if (!row) break;
        out.push_back(row);
        id = row->NextActionID;
    }
    return out;
}

// The names a chain's node switches turn on (flag 1) or off (flag 0), in order.
std::vector<std::string> Switched(const std::vector<const Config::TutorialActionConfig*>& chain,
                                  Action kind, int flag) {
    std::vector<std::string> names;
    for (const auto* row : chain)
        if (row->eActionType == kind && row->actionParam2.intValue &&
            !row->actionParam2.intValue->empty() && (*row->actionParam2.intValue)[0] == flag &&
            row->actionParam1.strValue)
            for (const auto& name : *row->actionParam1.strValue) names.push_back(name);
    return names;
}

// The object named `name` below `node` in a shipped scene or template, with its parent.
const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name,
                               const nlohmann::json** parent = nullptr,
                               const nlohmann::json* up = nullptr) {
    if (node.is_object()) {
        if (node.value("name", "") == name) {
            if (parent) *parent = up;
            return &node;
        }
        if (auto c = node.find("children"); c != node.end())
            for (const auto& child : *c)
                if (const auto* hit = FindNode(child, name, parent, &node)) return hit;
        if (auto o = node.find("objects"); o != node.end())
            for (const auto& child : *o)
                if (const auto* hit = FindNode(child, name, parent, &node)) return hit;
    }
    return nullptr;
}

nlohmann::json Content(const std::string& path) {
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/" + path);
    return nlohmann::json::parse(in, nullptr, false);
}

// A person new to the game is shown what to tap at every step of the first login: on the home
// screen a dimmed overlay with the match button above it, a pointer and a tip at it, and the card
// bag's button out of reach; in the first battle a second step when the card lands in another
// zone than the guide's, and a pointer at the end-turn button once it is in the right one. The
// nodes the steps switch are in the shipped scene and template.
TEST(GuideContent, TheFirstLoginPointsAtEveryControlItWaitsFor) {
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
    triggers.ProcessCSV(ConfigText("教学触发表GuideTrigger.csv"));
    actions.ProcessCSV(ConfigText("教学动作表GuideAction.csv"));
    auto chainOf = [&](int series, Event event, auto matches) {
        for (int id : triggers.seriesIdMap().at(series)) {
            const auto& row = *triggers.dataIdMap().Find(id);
            if (row.eEventType == event && matches(row)) return Chain(actions, row.ActionID);
        }
        return std::vector<const Config::TutorialActionConfig*>{};
    };
    const auto any = [](const auto&) { return true; };

    // Home: overlay and pointer on, the card bag off, before the wait for the match button.
    const auto home = chainOf(102, Event::ENTER_HOME_STATE, any);
    ASSERT_FALSE(home.empty());
    const auto wait = std::find_if(home.begin(), home.end(), [](const auto* row) {
        return row->eNextCondition == Condition::CLICK_UI_OBJECT;
    });
    ASSERT_NE(wait, home.end());
    const std::vector<const Config::TutorialActionConfig*> before(home.begin(), wait + 1);
    const auto on = Switched(before, Action::SET_HOME_MAIN, 1);
    for (const char* name : {"GuideMask", "GuideHandMatch", "MatchBtn"})
        EXPECT_NE(std::find(on.begin(), on.end(), name), on.end()) << name;
    const auto off = Switched(before, Action::SET_HOME_MAIN, 0);
    EXPECT_NE(std::find(off.begin(), off.end(), "CardBagBtn"), off.end());
    // ...and off again once the match button was tapped.
    const std::vector<const Config::TutorialActionConfig*> after(wait + 1, home.end());
    const auto offAfter = Switched(after, Action::SET_HOME_MAIN, 0);
    EXPECT_NE(std::find(offAfter.begin(), offAfter.end(), "GuideHandMatch"), offAfter.end());
    const nlohmann::json scene = Content("Resources/Scenes/HomeScene.json");
    const nlohmann::json* parent = nullptr;
    const auto* mask = FindNode(scene, "GuideMask", &parent);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(parent, nullptr);
    // The overlay comes right before the match button among its siblings: drawn under it.
    const auto& siblings = (*parent)["children"];
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].value("name", "") == "GuideMask")
            EXPECT_EQ(siblings[i + 1].value("name", ""), "MatchBtn");
    const auto* match = FindNode(scene, "MatchBtn");
    ASSERT_NE(match, nullptr);
    EXPECT_NE(FindNode(*match, "GuideHandMatch"), nullptr);

    // The battle: a drop of the guide's card on zone 1 or 2 hides the pointer and says why.
    for (int zone : {1, 2}) {
        SCOPED_TRACE(zone);
        const auto wrong = chainOf(101, Event::BATTLE_CARD_PLACE_WAR_ZONE, [zone](const auto& row) {
            const auto& zones = row.eventParam2.intValue;
            return (*row.eventParam1.intValue)[0] == 1011 && zones &&
                   std::find(zones->begin(), zones->end(), zone) != zones->end();
        });
        ASSERT_FALSE(wrong.empty());
        const auto hidden = Switched(wrong, Action::SET_BATTLE_MAIN_UI_INFO, 0);
        EXPECT_NE(std::find(hidden.begin(), hidden.end(), "obj_guide_hand"), hidden.end());
        EXPECT_TRUE(std::any_of(wrong.begin(), wrong.end(), [](const auto* row) {
            return row->eActionType == Action::BATTLE_CARD_CHAT ||
                   row->eActionType == Action::BATTLE_PLAYER_CHAT;
        }));
    }
    // ...and the drop on zone 0 points at the end-turn button, which the HUD holds.
    const auto right = chainOf(101, Event::BATTLE_CARD_PLACE_WAR_ZONE, [](const auto& row) {
        const auto& zones = row.eventParam2.intValue;
        return (*row.eventParam1.intValue)[0] == 1011 && zones &&
               std::find(zones->begin(), zones->end(), 0) != zones->end();
    });
    const auto shown = Switched(right, Action::SET_BATTLE_MAIN_UI_INFO, 1);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "GuideHandEndTurn"), shown.end());
    // ...until round 2 opens (the event before the round banner carries the rounds played).
    const auto nextRound = chainOf(101, Event::BATTLE_BEFORE_ROUND_START, [](const auto& row) {
        return (*row.eventParam1.intValue)[0] == 1;
    });
    const auto hiddenLater = Switched(nextRound, Action::SET_BATTLE_MAIN_UI_INFO, 0);
    EXPECT_NE(std::find(hiddenLater.begin(), hiddenLater.end(), "GuideHandEndTurn"),
              hiddenLater.end());
    const nlohmann::json hud = Content("UI/Battle/BattleMainUI.prefab");
    const auto* endTurn = FindNode(hud, "EndTurn");
    ASSERT_NE(endTurn, nullptr);
    EXPECT_NE(FindNode(*endTurn, "GuideHandEndTurn"), nullptr);
    // The board is dimmed while the pointer is at the button: the overlay covers the screen under
    // every control of the HUD and lets the pointer through.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "GuideMask"), shown.end());
    EXPECT_NE(std::find(hiddenLater.begin(), hiddenLater.end(), "GuideMask"), hiddenLater.end());
    ASSERT_TRUE(hud.contains("children") && !hud["children"].empty());
    const auto& overlay = hud["children"][0];
    EXPECT_EQ(overlay.value("name", ""), "GuideMask");
    EXPECT_FALSE(overlay.value("active", true));
    EXPECT_EQ(overlay.value("anchorMax", nlohmann::json()), nlohmann::json::array({1, 1}));
    for (const auto& c : overlay.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Platform.Image") EXPECT_FALSE(c.value("raycastTarget", true));
}

}  // namespace
}  // namespace Tutorial
