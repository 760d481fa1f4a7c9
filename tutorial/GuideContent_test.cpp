// The shipped guide tables: the first battle, login and home series and the lobby's other events
// use every event the client raises, every action kind with an effect and every next-action
// condition; every link names a row, every trigger names a node or screen the content has, and
// every guide text exists in both Chinese tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/log/Log.h"

#include "tutorial/GuideTestContent.h"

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
          Action::SKIP_BATTLE_AWEAR_UI, Action::SHOW_OBTAIN_CARD_ITEM_UI, Action::SET_HOME_MAIN,
          Action::SET_HOME_CARD_UI_INFO, Action::SET_COMMON_UI_INFO, Action::SET_UI_TO_GUIDE_TOP,
          Action::CHANGE_CURRENT_USED_DECK_TO_FIRST_POS, Action::CHANGE_STRATEGIST_TO_FIRST_POS,
          Action::TASK_WINDOW_CHANGE_TO_PAGE})
        EXPECT_TRUE(kinds.count(a)) << "action kind " << static_cast<int>(a);
    EXPECT_EQ(conditions,
              (std::set<Condition>{Condition::NONE, Condition::TIME_DELAY, Condition::MOUSE_CLICK,
                                   Condition::CLICK_UI_OBJECT}));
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

}  // namespace
}  // namespace Tutorial
