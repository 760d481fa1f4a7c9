// The trigger matcher: the event tests by kind, filing and closing order, the switch, the
// subscription, UI tracking, the round-end check with its veto and the last-round win check.
//
// Sections: fixture - event tests - filing and closing - switch and subscription - UI tracking -
// round end and the win check
#include "tutorial/TutorialTriggerSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/presentation/BattleSystems.h"
#include "containers/StringMap.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "platform/log/Log.h"
#include "shell/ShellFixtures_testutil.h"
#include "tutorial/TutorialActionQueue.h"

namespace Tutorial {
namespace {

using E = Config::TutorialTriggerConfig::EEventType;
using Battle::Data::BattleDataManager;
using Source = Battle::Data::CardRoleData::ProcessSource;
using Platform::LogCapture;

// ---- fixture ----------------------------------------------------------------------------------

struct RecordingQueue : TutorialActionQueue {
    // Action ids in the order the matcher queued them. Nothing is run, so a test can check firing
    // order and repeated firings from this list alone.
    std::vector<int> ids;
    void AddAction(int id) override { ids.push_back(id); }
    // Hands over the ids and leaves the list empty, so each expectation covers just the firings
    // since the previous Take.
    std::vector<int> Take() { return std::exchange(ids, {}); }
};

// Rows must keep these six tab-separated columns even when a parameter is empty:
// "1\t1\t201001\t\t\t555\n" is row 1 of series 1 waiting for event 201001 with no parameters and
// queueing action 555.
const char* kTriggerHeader = "ID\tSeriesID\tEventType\tEventPara_1\tEventPara_2\tActionID\n";

// Repeated ids are kept as given: {1, 1} yields a list that opens series 1 twice, which the
// double-opening test relies on.
msg::GuideList Guides(std::initializer_list<int> series) {
    msg::GuideList list;
    for (int s : series) list.add_openlist(s);
    return list;
}

// The root with the guide switch on, the player-data root with its event centre, a battle on
// map 1 after its game start, and the given trigger rows; every action id 1..99 exists.
class MatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.StartToLogin());
        // Must be on before a test calls Start: Init files and subscribes nothing while the switch
        // is off.
        h.root->isRunGuide = true;
        logic = LogicData::LogicDataManager::Create();
        std::string actionRows = "ID\tActionType\n";
        // The ids stop at 99, so a row naming 555 is the missing-action case. One action type
        // serves for every id because the recording queue never runs them.
        for (int id = 1; id < 100; ++id) actionRows += std::to_string(id) + "\t206001\n";
        actions.ProcessCSV(actionRows);
        tables.cards.ProcessCSV(
            "ID\tCost\tPower\tName\tArtResource\n1001\t1\t7\tc1\tf_c1\n1002\t1\t3\tc2\tf_c2\n"
            "400901\t2\t5\tshipo\tf_s\n"
            "510101\t3\t1\tstrategist\tf_t\n");
        data.Init("room", 1);
        Battle::Testing::StartGame(data);
        // The matcher's static checks take a card handle and no battle, so they reach the battle
        // through this global override. It points into the fixture and must not outlive it.
        Battle::Presentation::BattleModelSource::dataRootOverride = &data;
    }
    void TearDown() override {
        Battle::Presentation::BattleModelSource::dataRootOverride = nullptr;
        TutorialTriggerSystem::s_findUI = nullptr;
    }
    // Call before Start: opening a series looks its rows up in this table, and a series without
    // rows is only logged.
    void Triggers(const std::string& rows) { triggers.ProcessCSV(kTriggerHeader + rows); }
    // Init resets first, so a test may call this once per case and begin with just the rows of the
    // given series, with fresh tracking flags.
    void Start(std::initializer_list<int> series) { matcher.Init(queue, Guides(series)); }
    // State changes are queued, not immediate. The wait ends when the wanted state is current and
    // no further change is pending, so a later tick cannot move the root on again.
    void Enter(Game::StateType state) {
        h.root->EnterState(state);
        ASSERT_TRUE(h.TickUntil([&] {
            return h.root->currentStateType() == state && h.root->pendingStateChanges() == 0;
        }));
    }
    // Returns the card's handle, which is what placed-card events and the power check take. The
    // power comes from the argument, not from the card table.
    uint64_t ZoneCard(int32_t id, int zone, int32_t power) {
        return data.PushCardToWarZone(id, ++guid, power, 1, zone, 0, nullptr, 0, Source::SYNC_CARD);
    }

    // Members are destroyed in reverse order, so the matcher goes first, while the queue it points
    // to, the trigger rows its nodes refer to and the harness still exist. Keep it declared after
    // them.
    Game::Testing::ClientHarness h;
    LogicData::LogicDataManager* logic = nullptr;
    Battle::Testing::BattleTables tables;
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
    BattleDataManager data;
    RecordingQueue queue;
    TutorialTriggerSystem matcher;
    // Incremented before use, so the first card gets 901 and cards of one test never share a guid.
    int32_t guid = 900;
};

// ---- event tests ------------------------------------------------------------------------------

TEST_F(MatcherTest, EachOneValueEventFiresExactlyWhenItsRowsTestPasses) {
    // Task rows fire on progress, not just on the id, so the task table and the received list must
    // both be in place before the events are sent.
    Config::TaskItemTemplateManager tasks;
    tasks.ProcessCSV("ID\tClass1\n300101\t1\n300103\t1\n");
    msg::RspTaskInfo taskList;
    auto addTask = [&](int id, int cur, int max) {
        auto* t = taskList.add_tasks();
        t->set_taskid(id), t->set_curval(cur), t->set_maxval(max);
    };
    addTask(300101, 5, 5);  // complete
    addTask(300103, 1, 5);  // in progress
    logic->taskItemManager().OnTaskItemsReceive(taskList);
    // A click event carries the interned integer key of the object's name, while the trigger row
    // holds the name itself. Interning a second name gives a valid key that must still not match.
    const int battle = Qk::StringMap::instance().GetKey("BtnBattle");
    const int other = Qk::StringMap::instance().GetKey("BtnOther");

    struct Case {
        E type;
        const char* p1;
        const char* p2;
        int value;
        bool fires;
    };
    // A case's position becomes its row id, series id and action id. The 35 cases stay below the
    // 99 actions that exist; beyond that, a firing row would be skipped for its missing action and
    // look like a failed match.
    const Case cases[] = {
        {E::BATTLE_LOADING, "7", "", 7, true},
        {E::BATTLE_LOADING, "7", "", 8, false},
        {E::BATTLE_START, "7", "", 7, true},
        {E::BATTLE_BEFORE_ROUND_START, "2", "", 2, true},
        {E::BATTLE_BEFORE_ROUND_START, "2", "", 3, false},
        {E::BATTLE_ROUND_START, "2", "", 2, true},
        {E::BATTLE_GAME_RESULT_PLAY_COMPLETE, "7", "", 7, true},
        {E::BATTLE_GAME_END, "7", "", 7, false},  // never fires
        {E::PLAYER_CLICK_SNAP, "", "", 0, true},
        {E::BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE, "0|2", "", 2, true},  // the whole list
        {E::BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE, "0|2", "", 1, false},
        {E::BATTLE_SELF_GET_HAND_CARD, "0", "", 1234, true},  // 0: any card
        {E::BATTLE_SELF_GET_HAND_CARD, "1001", "", 1001, true},
        {E::BATTLE_SELF_GET_HAND_CARD, "1001", "", 1002, false},
        {E::BATTLE_CARD_REVAL_COMPLETE, "1001", "", 1001, true},
        {E::BATTLE_CARD_REVERT_TO_HAND, "1001", "", 1002, false},
        {E::BATTLE_CARD_REVERT_TO_HAND, "1001", "", 1001, true},
        {E::USER_LOGIN_COMPLETE, "", "", 0, true},
        {E::PLAYER_LEVEL_CHANGED, "5", "", 5, true},
        {E::PLAYER_LEVEL_CHANGED, "5", "", 4, false},
        {E::ITEMS_CHANGED, "3", "", 3, true},
        {E::MMR_CHANGED, "100", "", 100, true},  // at least the threshold
        {E::MMR_CHANGED, "100", "", 150, true},
        {E::MMR_CHANGED, "100", "", 99, false},
        {E::TASK_ITEM_CHANGED, "300101", "2", 300101, true},  // complete, mode 2
        {E::TASK_ITEM_CHANGED, "300101", "1", 300101, false},
        {E::TASK_ITEM_CHANGED, "300103", "1", 300103, true},  // in progress, mode 1
        {E::TASK_ITEM_CHANGED, "300103", "2", 300103, false},
        {E::TASK_ITEM_CHANGED, "300103", "3", 300103, false},  // no such mode
        {E::TASK_ITEM_CHANGED, "300101", "2", 300103, false},  // another task
        {E::TASK_ITEM_CHANGED, "300199", "2", 300199, false},  // not in the list
        {E::CLICK_GAME_OBJECT, "BtnBattle", "", battle, true},
        {E::CLICK_GAME_OBJECT, "BtnBattle", "", other, false},
        {E::CLICK_GAME_OBJECT, "BtnBattle", "", 999999, false},  // a key never interned
        {E::ENTER_HOME_STATE, "", "", 0, true},
    };
    std::string rows;
    int id = 1;
    for (const Case& c : cases) {
        // The first case becomes "1\t1\t<type>\t7\t\t1": row 1, series 1, parameter 7, action 1. A
        // result of {1} therefore names the exact case that fired.
        rows += std::to_string(id) + "\t" + std::to_string(id) + "\t" +
                std::to_string(static_cast<int>(c.type)) + "\t" + c.p1 + "\t" + c.p2 + "\t" +
                std::to_string(id) + "\n";
        ++id;
    }
    Triggers(rows);
    id = 1;
    for (const Case& c : cases) {
        // Opens this case's series alone. Several cases share an event type, and with their rows
        // open too, one event could queue more than one action.
        Start({id});
        // Calls the handler directly, so the result depends on the row's test and not on the event
        // centre's delivery.
        matcher.OnRun(TutorialTriggerSystem::OneValueEvent{c.type, c.value});
        EXPECT_EQ(queue.Take(), c.fires ? std::vector<int>{id} : std::vector<int>{})
            << "row " << id << " (event " << static_cast<int>(c.type) << ", value " << c.value
            << ")";
        ++id;
    }
}

TEST_F(MatcherTest, ItemsChangedCarriesTheNewItemsType1AndFiresOncePerNewItem) {
    Config::ItemTemplateManager items;
    // Items 20001 and 20002 have Type1 3 and match the row's parameter; 20003 has 4 and does not.
    // Three new items therefore give two firings of action 11.
    items.ProcessCSV("ID\tType1\n20001\t3\n20002\t3\n20003\t4\n");
    Triggers("1\t1\t203001\t3\t\t11\n");
    Start({1});
    msg::Items owned;
    for (int id : {20001, 20002, 20003}) {
        auto* item = owned.add_items();
        item->set_id(id), item->set_count(1);
    }
    logic->itemDataManager().ParseItems(owned, true);
    // The events raised by parsing are queued, and the tick delivers them to the subscribed
    // matcher. Without it nothing would have fired yet.
    h.Tick();
    EXPECT_EQ(queue.Take(), (std::vector<int>{11, 11}));
    logic->itemDataManager().ParseItems(owned, true);  // owned before: no event
    h.Tick();
    EXPECT_TRUE(queue.Take().empty());
}

TEST_F(MatcherTest, AMissingActionIdIsLoggedAndSkipped) {
    LogCapture log;
    // Both rows wait for the same event, with the bad action first, so action 7 in the result
    // shows that the missing one does not stop the rows after it.
    Triggers("1\t1\t201001\t\t\t555\n2\t1\t201001\t\t\t7\n");
    Start({1});
    matcher.OnRun(TutorialTriggerSystem::OneValueEvent{E::USER_LOGIN_COMPLETE, 0});
    EXPECT_EQ(queue.Take(), (std::vector<int>{7}));
    EXPECT_TRUE(log.Contains("names action 555, which the action table lacks"));
}

// ---- filing and closing -----------------------------------------------------------------------

std::vector<int> IdsOf(const TutorialTriggerSystem::NodeList* nodes) {
    std::vector<int> ids;
    // A null list gives an empty vector, the same as a list with no rows. Tests that must tell the
    // two apart compare NodesOf with nullptr themselves.
    if (nodes)
        for (const auto& n : *nodes) ids.push_back(n.config->ID);
    return ids;
}

TEST_F(MatcherTest, LastRoundRowsAreFiledWithPlacedCardsAndEveryOpeningIsLogged) {
    LogCapture log;
    Triggers("1\t1\t104003\t1001\t0\t1\n2\t1\t101007\t1\t\t2\n3\t1\t101002\t1\t\t3\n");
    Start({1});
    EXPECT_EQ(IdsOf(matcher.NodesOf(E::BATTLE_CARD_PLACE_WAR_ZONE)), (std::vector<int>{1, 2}));
    // Rows of this type get no list under their own key: row 2 is found in the placed-card list
    // above, because each placed card has to be checked against it.
    EXPECT_EQ(matcher.NodesOf(E::BATTLE_GUIDE_LAST_ROUND_LOSE), nullptr);
    EXPECT_EQ(IdsOf(matcher.NodesOf(E::BATTLE_START)), (std::vector<int>{3}));
    EXPECT_TRUE(log.Contains("OpenTrigger 2 BATTLE_GUIDE_LAST_ROUND_LOSE"));
    EXPECT_TRUE(log.Contains("OpenTrigger 3 BATTLE_START"));
}

TEST_F(MatcherTest, ClosingMovesTheLastNodeIntoTheFreedSlot) {
    Triggers(
        "1\t1\t201001\t\t\t1\n2\t2\t201001\t\t\t2\n3\t3\t201001\t\t\t3\n"
        "4\t4\t201001\t\t\t4\n");
    Start({1, 2, 3, 4});
    // The list {1, 2, 3, 4} loses slot 1, and the last row, 4, is moved into it, giving {1, 4, 3}.
    // Rows fire in list order, so closing one also changes the order of later actions.
    matcher.CloseTrigger(2);  // by series (a guide sync of type 0)
    EXPECT_EQ(IdsOf(matcher.NodesOf(E::USER_LOGIN_COMPLETE)), (std::vector<int>{1, 4, 3}));
    matcher.OnRun(TutorialTriggerSystem::OneValueEvent{E::USER_LOGIN_COMPLETE, 0});
    EXPECT_EQ(queue.Take(), (std::vector<int>{1, 4, 3}));  // D before C
    Start({1, 2, 3, 4});
    matcher.CloseTriggerId(2);  // by id (a close-trigger action)
    EXPECT_EQ(IdsOf(matcher.NodesOf(E::USER_LOGIN_COMPLETE)), (std::vector<int>{1, 4, 3}));
}

TEST_F(MatcherTest, ASeriesOpenedTwiceFiresTwiceUntilClosedTwice) {
    Triggers("1\t1\t308002\t\t\t5\n");
    // The series is filed as two separate nodes for the same row, so one event queues action 5
    // twice. Each close removes one of them, which is why a single close still leaves a firing.
    Start({1, 1});
    matcher.OnRun(TutorialTriggerSystem::OneValueEvent{E::ENTER_HOME_STATE, 0});
    EXPECT_EQ(queue.Take(), (std::vector<int>{5, 5}));
    matcher.CloseTrigger(1);
    matcher.OnRun(TutorialTriggerSystem::OneValueEvent{E::ENTER_HOME_STATE, 0});
    EXPECT_EQ(queue.Take(), (std::vector<int>{5}));
    EXPECT_EQ(matcher.OpenSeries(), (std::vector<int>{1}));
    matcher.CloseTrigger(1);
    matcher.OnRun(TutorialTriggerSystem::OneValueEvent{E::ENTER_HOME_STATE, 0});
    EXPECT_TRUE(queue.Take().empty());
    // Closed twice: nothing open, though the event's list is still there, empty.
    EXPECT_TRUE(matcher.OpenSeries().empty());
    EXPECT_FALSE(matcher.empty());
}

TEST_F(MatcherTest, MissingSeriesTriggersAndListsAreLoggedAndSkipped) {
    LogCapture log;
    Triggers("1\t1\t308002\t\t\t5\n2\t1\t201001\t\t\t6\n");
    Start({1, 77});  // 77 has no rows: the rest still opens
    EXPECT_TRUE(log.Contains("series 77 has no rows"));
    EXPECT_EQ(IdsOf(matcher.NodesOf(E::ENTER_HOME_STATE)), (std::vector<int>{1}));
    matcher.OpenTriggerId(404);
    EXPECT_TRUE(log.Contains("trigger 404 is not in the trigger table"));
    // Closing a series that has no rows must pass quietly, as opening it did above, and leave the
    // rest as it was.
    matcher.CloseTrigger(77);
    matcher.CloseTriggerId(2);
    matcher.CloseTriggerId(2);  // its list is now empty: nothing to remove, no failure
    // The reset drops the lists themselves, unlike closing, which leaves an empty list behind.
    // That makes the next close meet a missing list and log it.
    Start({});
    matcher.CloseTriggerId(1);  // no list at all
    EXPECT_TRUE(log.Contains("trigger 1 is not open"));
}

// ---- switch and subscription ------------------------------------------------------------------

TEST_F(MatcherTest, WithTheSwitchOffNothingIsFiledNorSubscribed) {
    Triggers("1\t1\t308002\t\t\t5\n");
    h.root->isRunGuide = false;
    Start({1});
    // Later openings do not pass through Init, so each of the two ways to open must respect the
    // switch by itself.
    matcher.OpenTrigger(1);
    matcher.OpenTriggerId(1);
    EXPECT_TRUE(matcher.empty());
    EXPECT_FALSE(matcher.subscribed());
    // Sent through the event centre, not straight to OnRun, so that a leftover subscription would
    // be exercised as well.
    LogicData::QueueGameEvent(TutorialTriggerSystem::OneValueEvent{E::ENTER_HOME_STATE, 0});
    h.Tick();
    EXPECT_TRUE(queue.Take().empty());
}

TEST_F(MatcherTest, AfterAnEmptyGuideListASeriesOpenedLaterReceivesEvents) {
    Triggers("1\t1\t308002\t\t\t5\n");
    Start({});
    EXPECT_TRUE(matcher.subscribed());
    matcher.OpenTrigger(1);  // the guide sync's opening
    LogicData::QueueGameEvent(TutorialTriggerSystem::OneValueEvent{E::ENTER_HOME_STATE, 0});
    h.Tick();
    EXPECT_EQ(queue.Take(), (std::vector<int>{5}));
    // A second start re-files without a second subscription: one event, one firing.
    Start({1});
    LogicData::QueueGameEvent(TutorialTriggerSystem::OneValueEvent{E::ENTER_HOME_STATE, 0});
    h.Tick();
    EXPECT_EQ(queue.Take(), (std::vector<int>{5}));
    matcher.Unsubscribe();
    // Series 1 is still filed at this point, so silence after the tick can only come from the
    // removed subscription, not from a missing row.
    LogicData::QueueGameEvent(TutorialTriggerSystem::OneValueEvent{E::ENTER_HOME_STATE, 0});
    h.Tick();
    EXPECT_TRUE(queue.Take().empty());
}

// ---- UI tracking ------------------------------------------------------------------------------

// Panels the stand-in finder reports: absent, or present and active or not.
struct Panels {
    // Shared between tests, so a test clears it before use. The transparent comparator lets Find
    // look up a string_view without building a string.
    static inline std::map<std::string, Platform::GameObject*, std::less<>> shown;
    static Platform::GameObject* Find(std::string_view name) {
        auto it = shown.find(name);
        return it == shown.end() ? nullptr : it->second;
    }
};

TEST_F(MatcherTest, UITrackingFiresByModeOncePerChangeAndNeverInTheLoginState) {
    Platform::GameObject* panel = Platform::GameObject::Create("TaskUI");
    Panels::shown.clear();
    TutorialTriggerSystem::s_findUI = &Panels::Find;
    // Row, series, mode and action share one number here: series 2 opens just the mode 2 row, so a
    // case's series also selects its mode.
    Triggers(
        "1\t1\t308003\t1\tTaskUI\t1\n2\t2\t308003\t2\tTaskUI\t2\n3\t3\t308003\t3\tTaskUI\t3\n");
    enum Seen { ABSENT, ACTIVE, INACTIVE };
    // Puts the panel into the wanted condition, sends one tracking event and returns how many
    // actions it queued. An absent panel is one the finder does not report; the object itself
    // still exists.
    auto tick = [&](Seen seen) {
        Panels::shown.erase("TaskUI");
        if (seen != ABSENT) Panels::shown["TaskUI"] = panel;
        panel->SetActive(seen != INACTIVE);
        matcher.OnRun(TutorialTriggerSystem::OneValueEvent{E::UI_OPEN_OR_CLOSE, 0});
        return queue.Take().size();
    };
    struct Case {
        int series;
        std::vector<Seen> ticks;
        std::vector<size_t> fired;
    };
    // The two lists run in step, one expected count per tick. In the mode 2 case the last tick
    // fires again although the panel was inactive two ticks earlier, because it was absent in
    // between.
    const Case cases[] = {
        // Opened: once while it stays open, again after it was gone.
        {1, {ABSENT, ACTIVE, ACTIVE, ABSENT, ACTIVE}, {0, 1, 0, 0, 1}},
        // Closed: inactive from the first tick never fires; after an active tick it does, once.
        {2,
         {INACTIVE, INACTIVE, ACTIVE, INACTIVE, INACTIVE, ABSENT, INACTIVE},
         {0, 0, 0, 1, 0, 0, 1}},
        // Absent: once while it stays away.
        {3, {ABSENT, ABSENT, ACTIVE, ABSENT}, {1, 0, 0, 1}},
    };
    // The harness starts in the login state, where tracking never fires, so the cases need another
    // state first.
    Enter(Game::StateType::HOME);
    for (const Case& c : cases) {
        // Opening anew gives the row a fresh node, so no state seen in the previous case counts as
        // a change here.
        Start({c.series});
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_EQ(tick(c.ticks[i]), c.fired[i]) << "mode " << c.series << " tick " << i;
    }
    Enter(Game::StateType::LOGIN);
    // In the home state mode 3 fires on a first absent tick and mode 1 on the active tick after
    // it. Zero for both here is therefore due to the login state alone.
    Start({1, 3});
    EXPECT_EQ(tick(ABSENT), 0u);
    EXPECT_EQ(tick(ACTIVE), 0u);
    Platform::DestroyImmediate(panel);
}

// ---- round end and the win check --------------------------------------------------------------

TEST_F(MatcherTest, RoundEndChecksFireByModeAndVetoTheRequest) {
    Triggers(
        "1\t1\t101008\t1\t\t1\n2\t2\t101008\t2\t\t2\n3\t3\t101008\t3\t\t3\n"
        "4\t4\t101008\t4\t\t4\n");
    struct Case {
        int mode;
        bool staged;
        int energy;
        bool handCard;
        bool fires;
    };
    // Mode 1 fires when no command is staged, mode 2 when energy is left and mode 3 when a hand
    // card remains. Mode 4 stays silent even with energy and a card present.
    const Case cases[] = {
        {1, false, 0, false, true},  {1, true, 0, false, false}, {2, false, 1, false, true},
        {2, false, 0, false, false}, {3, false, 0, true, true},  {3, false, 0, false, false},
        {4, false, 5, true, false},
    };
    for (const Case& c : cases) {
        // The cases share one battle, so every input is set again each time; a staged command or
        // hand card left from the case before would change the outcome.
        data.inputData->commandStack.clear();
        if (c.staged) data.inputData->commandStack.push_back({});
        data.playerDataManager->playerDataArray[0].energy = c.energy;
        data.handCardData->handAreaCards.clear();
        if (c.handCard) data.handCardData->handAreaCards.push_back(1);
        // A row that fires switches the request off. Without turning it back on, the veto of one
        // case would carry over into the next one that should not fire.
        data.SetReqRoundEnable(true);
        Start({c.mode});
        matcher.OnRun(TutorialTriggerSystem::OneValueEvent{E::CLICK_ROUND_END_CHECK, 0});
        EXPECT_EQ(queue.Take().size(), c.fires ? 1u : 0u) << "mode " << c.mode;
        EXPECT_EQ(data.isReqRoundEndEnable, !c.fires) << "mode " << c.mode;
    }
}

TEST_F(MatcherTest, PlacedCardRowsTestTheCardIdAndTheWholeZoneList) {
    Triggers("1\t1\t104003\t1001\t0|2\t1\n");
    Start({1});
    // The event carries a handle, not a card id, so the cards must really exist in the battle for
    // the row's card id to be compared.
    const uint64_t inZone2 = ZoneCard(1001, 2, 7);
    const uint64_t other = ZoneCard(1002, 0, 3);
    auto place = [&](uint64_t card, int zone) {
        matcher.OnRun(
            TutorialTriggerSystem::TwoValueEvent{E::BATTLE_CARD_PLACE_WAR_ZONE, card, zone});
        return queue.Take().size();
    };
    EXPECT_EQ(place(inZone2, 2), 1u);
    // The card lies in zone 2, which the row lists, yet the event says zone 1 and nothing fires:
    // the zone is taken from the event, not from the card.
    EXPECT_EQ(place(inZone2, 1), 0u);
    // Here the zone matches the list "0|2" and the card id does not, so both tests have to pass.
    EXPECT_EQ(place(other, 0), 0u);
}

TEST_F(MatcherTest, ShipoDoublesTheCardsPowerItselfIncluded) {
    // Shipo sits in zone 1, so its own 5 becomes 10 and its neighbour's 7 becomes 14. The same
    // card in zone 0 keeps 7, as the doubling does not reach other zones.
    const uint64_t shipo = ZoneCard(400901, 1, 5);
    const uint64_t beside = ZoneCard(1001, 1, 7);
    const uint64_t alone = ZoneCard(1001, 0, 7);
    EXPECT_EQ(TutorialTriggerSystem::GetCardPower(shipo), 10);
    EXPECT_EQ(TutorialTriggerSystem::GetCardPower(beside), 14);
    EXPECT_EQ(TutorialTriggerSystem::GetCardPower(alone), 7);
}

TEST_F(MatcherTest, TheLastRoundRowFiresWhenThePlacedCardWouldNotWinTwoZones) {
    Triggers("1\t1\t101007\t1\t\t9\n2\t2\t101007\t2\t\t9\n");
    struct Case {
        const char* name;
        int series;  // 1 is on this battle's map, 2 on another
        int round;
        std::array<int, 3> own;  // own zone scores before the card is scored
        int zone;                // where the power-7 card lands
        bool strategistInZone2;
        bool fires;
    };
    // Own scores face the assumed 11, 1 and 16. In the second case 5 + 7 = 12 beats 11, but 0 and
    // 10 lose, so one zone is won and the row fires. With the strategist, (10 + 7) * 2 = 34 beats
    // 16, and zone 0 at 12 makes it two.
    const Case cases[] = {
        {"not the last round", 1, 5, {5, 0, 10}, 0, false, false},
        {"{12, 0, 10}: one zone won", 1, 6, {5, 0, 10}, 0, false, true},
        {"another map", 2, 6, {5, 0, 10}, 0, false, false},
        {"strategist: 34 > 16, 5 < 11: one zone won", 1, 6, {5, 0, 10}, 2, true, true},
        {"strategist and zone 0 at 12: two zones won", 1, 6, {12, 0, 10}, 2, true, false},
    };
    for (const Case& c : cases) {
        // A new battle for each case, so cards placed earlier, the strategist above all, cannot
        // affect the next score.
        BattleDataManager battle;
        battle.Init("room", 1);
        Battle::Testing::StartGame(battle);
        Battle::Presentation::BattleModelSource::dataRootOverride = &battle;
        // Set after the game start. Round 6 is then the last one, and the first case differs from
        // the second only in being at round 5.
        battle.gameData->maxGameRound = 6;
        battle.gameData->round = c.round;
        for (int j = 0; j < 3; ++j)
            battle.warZoneDataManager->zoneDataArray[size_t(j)].scores = {c.own[size_t(j)], 0};
        if (c.strategistInZone2)
            (void)battle.PushCardToWarZone(510101, 801, 1, 1, 2, 0, nullptr, 0, Source::SYNC_CARD);
        const uint64_t card =
            battle.PushCardToWarZone(1001, 802, 7, 1, c.zone, 0, nullptr, 0, Source::SYNC_CARD);
        Start({c.series});
        matcher.OnRun(
            TutorialTriggerSystem::TwoValueEvent{E::BATTLE_CARD_PLACE_WAR_ZONE, card, c.zone});
        EXPECT_EQ(queue.Take().size(), c.fires ? 1u : 0u) << c.name;
    }
    // The battles above live for one pass of the loop, so the override goes back to the fixture's
    // data, which is valid until TearDown clears it.
    Battle::Presentation::BattleModelSource::dataRootOverride = &data;
}

}  // namespace
}  // namespace Tutorial
