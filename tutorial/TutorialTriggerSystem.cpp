/*
 * Matches game events against the opened trigger rows and queues the action of each row whose
 * condition holds. Opening a series looks up its rows and files a node for each in one of two
 * maps, split by whether a one-value or a two-value event drives the kind. The event centre then
 * calls the matching OnRun, which walks the list for that event, tests the rows and hands hits to
 * Fire. Nodes point at table rows, so the tables must outlive them. Init comes first, as Fire does
 * nothing without the action queue.
 */
#include "tutorial/TutorialTriggerSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleSystems.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "data/player/LogicDataManager.h"
#include "platform/core/GameObject.h"
#include "shell/GameRoot.h"
#include "tutorial/TutorialActionQueue.h"
#include "tutorial/TutorialActionSystem.h"
#include "tutorial/TutorialNames.h"

// Sections: switch and tables - start and subscription - opening and closing - one-value events -
// UI tracking - two-value events - the win check

namespace Tutorial {

using Config::FirstInt;
using Config::FirstText;
using Config::TutorialTriggerConfig;
using Qk::GLog;
using E = TutorialTriggerConfig::EEventType;

// ---- switch and tables ------------------------------------------------------------------------

namespace {

// Read afresh at each call, so flipping the switch affects the next opening or closing. Without a
// game root the guide counts as off.
bool GuideOn() {
    const Game::GameRoot* root = Game::GameRoot::s_instance();
    return root && root->isRunGuide;
}

// Returns the table's own row, and its address later identifies the node in RemoveTrigger. A
// missing table and a missing row both give null.
const TutorialTriggerConfig* TriggerRow(int32_t id) {
    const auto* table = Config::TutorialTriggerTemplateManager::instance();
    const TutorialTriggerConfig* row = table ? table->dataIdMap().Find(id) : nullptr;
    if (!row)
        GLog::LogErrorFormat("tutorial: trigger {0} is not in the trigger table; skipped", id);
    return row;
}

// Null covers both a missing table and an unknown series, so the caller drops this series and goes
// on with the next.
const std::vector<int32_t>* SeriesRows(int32_t seriesId) {
    const auto* table = Config::TutorialTriggerTemplateManager::instance();
    const std::vector<int32_t>* ids = table ? table->FindSeries(seriesId) : nullptr;
    if (!ids)
        GLog::LogErrorFormat("tutorial: series {0} has no rows in the trigger table; skipped",
                             seriesId);
    return ids;
}

// A parameter without an integer list holds no value, so the row does not match.
bool IntListHolds(const Qk::RuntimeValue& list, int32_t value) {
    return list.intValue &&
           std::find(list.intValue->begin(), list.intValue->end(), value) != list.intValue->end();
}

}  // namespace

// ---- start and subscription -------------------------------------------------------------------

TutorialTriggerSystem::~TutorialTriggerSystem() {
    // The dispatcher was given this object's address. The object has to be destroyed outside
    // delivery, because Unsubscribe refuses to remove handlers during one.
    Unsubscribe();
}

void TutorialTriggerSystem::Init(TutorialActionQueue& actionSystem,
                                 const msg::GuideList& guideList) {
    // Emptied first so that a second Init replaces the open triggers instead of adding a second
    // node for each row.
    singlePaMap_.clear();
    twoPaMap_.clear();
    actionSystem_ = &actionSystem;
    // With the switch off each call returns at once and both maps stay empty.
    for (int32_t seriesId : guideList.openlist()) OpenTrigger(seriesId);
    // Subscribed whenever the guide runs, even with nothing opened yet: a series opened later by a
    // guide sync must receive its events (the handlers can only be added outside delivery).
    if (GuideOn())
        Subscribe();
    else
        Unsubscribe();
}

void TutorialTriggerSystem::Subscribe() {
    // Makes repeated calls harmless: a second registration would have the same event handled
    // twice.
    if (subscribed_) return;
    auto* centre = LogicData::GameEventCenterSystem::s_instance;
    if (!centre) {
        GLog::LogError("tutorial: no game event centre; the triggers receive no events");
        return;
    }
    Qk::EventDispatcher& dispatcher = centre->dispatcher();
    if (dispatcher.isRunning()) {
        GLog::LogError("tutorial: cannot subscribe the triggers while events are delivered");
        // The flag stays false after a refusal, so a later Init can try again.
        return;
    }
    dispatcher.AddEventHandler<OneValueEvent>(this);
    dispatcher.AddEventHandler<TwoValueEvent>(this);
    // Remembers which centre holds the handlers, since the static instance may be a different one
    // by the time they are removed.
    subscribedCentre_ = centre;
    subscribed_ = true;
}

void TutorialTriggerSystem::Unsubscribe() {
    if (!subscribed_) return;
    auto* centre = LogicData::GameEventCenterSystem::s_instance;
    // A centre that was destroyed since took its handler lists with it.
    if (centre && centre == subscribedCentre_) {
        Qk::EventDispatcher& dispatcher = centre->dispatcher();
        if (dispatcher.isRunning()) {
            GLog::LogError("tutorial: cannot unsubscribe the triggers while events are delivered");
            // Both fields are kept, so a later call outside delivery still performs the removal.
            return;
        }
        dispatcher.Remove<OneValueEvent>(this);
        dispatcher.Remove<TwoValueEvent>(this);
    }
    // Also reached when the centre is gone or replaced: there is nothing left to remove, and
    // Subscribe may register with the new one.
    subscribedCentre_ = nullptr;
    subscribed_ = false;
}

// ---- opening and closing ----------------------------------------------------------------------

TutorialTriggerSystem::NodeMap& TutorialTriggerSystem::GetMap(EEventType type) {
    // Must agree with the OnRun overloads: a kind filed in the wrong map would never be visited by
    // its event.
    return type == E::BATTLE_CARD_PLACE_WAR_ZONE || type == E::BATTLE_GUIDE_LAST_ROUND_LOSE
               ? twoPaMap_
               : singlePaMap_;
}

TutorialTriggerSystem::EEventType TutorialTriggerSystem::GetEventType(
    const TutorialTriggerConfig& config) {
    // A last-round row waits for the same event as a card-placed row, so both share the key
    // BATTLE_CARD_PLACE_WAR_ZONE. The row keeps its own kind, by which the two-value OnRun tells
    // them apart.
    return config.eEventType == E::BATTLE_GUIDE_LAST_ROUND_LOSE ? E::BATTLE_CARD_PLACE_WAR_ZONE
                                                                : config.eEventType;
}

void TutorialTriggerSystem::PushTrigger(const TutorialTriggerConfig& config) {
    if (!GuideOn()) return;
    GLog::LogError("OpenTrigger " + std::to_string(config.ID) + " " +
                   EventTypeName(config.eEventType));
    // The node stores the row's address and starts as not yet fired with last state 0. Nothing
    // checks for duplicates: a row opened twice gets two nodes, and both fire.
    GetMap(config.eEventType)[GetEventType(config)].push_back(Node{&config, false, 0});
}

bool TutorialTriggerSystem::RemoveTrigger(const TutorialTriggerConfig& config) {
    NodeMap& map = GetMap(config.eEventType);
    auto list = map.find(GetEventType(config));
    if (list == map.end()) return false;
    NodeList& nodes = list->second;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Rows are compared by address, not by ID, which works because nodes and callers take them
        // from the same table.
        if (nodes[i].config != &config) continue;
        // The last node takes the freed slot, so later events visit it earlier.
        nodes[i] = nodes.back();
        // Removing B from [A, B, C, D] leaves [A, D, C]. If the match is already last, it is
        // copied onto itself and then dropped.
        nodes.pop_back();
        // One node goes per call, so a row opened twice has to be closed twice.
        break;
    }
    return true;
}

// Files the rows in the order the series lists them; an id without a row is logged and skipped
// while the rest still open.
void TutorialTriggerSystem::OpenTrigger(int32_t seriesId) {
    if (!GuideOn()) return;
    const std::vector<int32_t>* ids = SeriesRows(seriesId);
    if (!ids) return;
    for (int32_t id : *ids)
        if (const TutorialTriggerConfig* row = TriggerRow(id)) PushTrigger(*row);
}

void TutorialTriggerSystem::CloseTrigger(int32_t seriesId) {
    if (!GuideOn()) return;
    const std::vector<int32_t>* ids = SeriesRows(seriesId);
    if (!ids) return;
    // Rows of the series that are not open are passed over silently, so closing a partly open
    // series is fine.
    for (int32_t id : *ids)
        if (const TutorialTriggerConfig* row = TriggerRow(id)) (void)RemoveTrigger(*row);
}

void TutorialTriggerSystem::OpenTriggerId(int32_t id) {
    if (!GuideOn()) return;
    if (const TutorialTriggerConfig* row = TriggerRow(id)) PushTrigger(*row);
}

void TutorialTriggerSystem::CloseTriggerId(int32_t id) {
    if (!GuideOn()) return;
    const TutorialTriggerConfig* row = TriggerRow(id);
    if (row && !RemoveTrigger(*row))
        GLog::LogErrorFormat("tutorial: trigger {0} is not open; nothing closed", id);
}

// Takes a list key, not a row's kind: asking for BATTLE_GUIDE_LAST_ROUND_LOSE gives null, because
// those rows are filed under BATTLE_CARD_PLACE_WAR_ZONE. A list whose nodes were all closed is
// still returned, empty.
const TutorialTriggerSystem::NodeList* TutorialTriggerSystem::NodesOf(EEventType listKey) const {
    const NodeMap& map = listKey == E::BATTLE_CARD_PLACE_WAR_ZONE ? twoPaMap_ : singlePaMap_;
    auto it = map.find(listKey);
    return it == map.end() ? nullptr : &it->second;
}

std::vector<int> TutorialTriggerSystem::OpenSeries() const {
    std::vector<int> series;
    for (const NodeMap* map : {&singlePaMap_, &twoPaMap_})
        for (const auto& [key, nodes] : *map)
            for (const Node& node : nodes)
                if (node.config) series.push_back(node.config->SeriesID);
    std::sort(series.begin(), series.end());
    // Needs the sort above, since unique drops only neighbouring repeats: rows of series 2, 1, 2
    // sort to 1, 2, 2 and end as 1, 2.
    series.erase(std::unique(series.begin(), series.end()), series.end());
    return series;
}

// Checks that the action exists before queueing it, so a wrong id in the trigger table is reported
// with the trigger that names it. The trigger stays open after firing.
void TutorialTriggerSystem::Fire(const TutorialTriggerConfig& config) {
    if (!actionSystem_) return;
    const auto* actions = Config::TutorialActionTemplateManager::instance();
    if (!actions || !actions->dataIdMap().Find(config.ActionID)) {
        GLog::LogErrorFormat(
            "tutorial: trigger {0} names action {1}, which the action table "
            "lacks; skipped",
            config.ID, config.ActionID);
        return;
    }
    actionSystem_->AddAction(config.ActionID);
}

// ---- one-value events -------------------------------------------------------------------------

void TutorialTriggerSystem::OnRun(OneValueEvent event) {
    // Looked up with find rather than the index operator, so events nobody waits for add no empty
    // lists to the map.
    auto list = singlePaMap_.find(event.eEventType);
    if (list == singlePaMap_.end()) return;
    NodeList& nodes = list->second;
    // The event's value is not used: it only prompts each node to look at its own window again. In
    // the login state nothing is looked up and the nodes keep their state.
    if (event.eEventType == E::UI_OPEN_OR_CLOSE) {
        const Game::GameRoot* root = Game::GameRoot::s_instance();
        if (!root || root->currentStateType() == Game::StateType::LOGIN) return;
        for (size_t i = 0; i < nodes.size(); ++i) TrackUI(nodes[i]);
        return;
    }
    const std::string name = EventTypeName(event.eEventType);
    // By index: a fired action never changes the lists, but the index keeps that harmless.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TutorialTriggerConfig& config = *nodes[i].config;
        // Written before the row is tested, so the log also shows triggers that were reached but
        // did not match.
        GLog::LogError("run event " + name + " trigger " + std::to_string(config.ID));
        if (!Matches(config, event.eventPara)) continue;
        if (config.eEventType == E::CLICK_ROUND_END_CHECK) {
            // The end-round step sends its request only while it stays enabled.
            if (auto* data = Battle::Presentation::BattleModelSource::dataRoot())
                data->SetReqRoundEnable(false);
        }
        Fire(config);
    }
}

namespace {

// The row's mode picks the condition: 1 needs an empty input stack, 2 needs the first player in
// the array to have energy left, 3 needs at least one card in the hand area. Battle data that is
// not there counts as not holding.
bool RoundEndModeHolds(int32_t mode) {
    const auto* data = Battle::Presentation::BattleModelSource::dataRoot();
    if (!data) return false;
    switch (mode) {
        case 1:
            return data->inputData && data->inputData->inputStackCount() == 0;
        case 2:
            return data->playerDataManager && !data->playerDataManager->playerDataArray.empty() &&
                   data->playerDataManager->playerDataArray.front().energy > 0;
        case 3:
            return data->handCardData && !data->handCardData->handAreaCards.empty();
        default:
            return false;
    }
}

// Mode 2 holds for a finished task and mode 1 for an unfinished one: progress 3 of 5 satisfies
// mode 1, 5 of 5 satisfies mode 2. Other modes never hold.
bool TaskModeHolds(int32_t taskId, int32_t mode) {
    auto* logic = LogicData::LogicDataManager::s_instance;
    if (!logic) return false;
    try {
        // The lookup reports an unlisted id by throwing; the catch below turns that into no match,
        // so the exception does not leave the event handler.
        const LogicData::TaskItemData task = logic->taskItemManager().GetTaskItemById(taskId);
        if (mode == 2) return task.progress == task.maxProgress;
        if (mode == 1) return task.progress != task.maxProgress;
    } catch (const std::out_of_range&) {
        GLog::LogWarningFormat("tutorial: task {0} is not in the task list; no trigger fires",
                               taskId);
    }
    return false;
}

bool ClickedNameIs(int32_t key, const std::string& wanted) {
    // The event carries the name's key in the string map, not its text. Accepted keys run from 1
    // to the count: with 5 strings, 5 is looked up, while 0 and 6 are rejected before GetView.
    if (key <= 0 || key > Qk::StringMap::instance().count()) return false;
    return Qk::StringMap::instance().GetView(key) == wanted;
}

}  // namespace

bool TutorialTriggerSystem::Matches(const TutorialTriggerConfig& config, int32_t value) const {
    // Rows whose parameters are marked invalid never match, not even the kinds below that read
    // none.
    if (!config.eventParamsValid) return false;
    int32_t p1 = 0;
    switch (config.eEventType) {
        case E::BATTLE_LOADING:
        case E::BATTLE_START:
        case E::BATTLE_BEFORE_ROUND_START:
        case E::BATTLE_ROUND_START:
        case E::BATTLE_GAME_RESULT_PLAY_COMPLETE:
        case E::BATTLE_CARD_REVAL_COMPLETE:
        case E::BATTLE_CARD_REVERT_TO_HAND:
        case E::PLAYER_LEVEL_CHANGED:
        case E::ITEMS_CHANGED:
            // Exact match. FirstInt comes first in the condition because p1 is meaningful only
            // when it succeeds; a row without an integer there does not fire.
            return FirstInt(config.eventParam1, p1) && p1 == value;
        case E::BATTLE_SELF_GET_HAND_CARD:
            // Here 0 in the row stands for whatever value arrives: p1 = 0 accepts 12 and 40, p1 =
            // 12 accepts 12 alone.
            return FirstInt(config.eventParam1, p1) && (p1 == 0 || p1 == value);
        case E::BATTLE_WAR_ZONE_ANIMATION_PLAY_COMPLETE:
            return IntListHolds(config.eventParam1, value);
        case E::MMR_CHANGED:
            // A threshold rather than an exact value: with p1 = 100, both 100 and 250 match and 99
            // does not. It fires again at each such event while the row is open.
            return FirstInt(config.eventParam1, p1) && value >= p1;
        case E::CLICK_ROUND_END_CHECK:
            // The row's parameter is a mode here, not a value to compare with; what the event
            // carries is ignored.
            return FirstInt(config.eventParam1, p1) && RoundEndModeHolds(p1);
        case E::TASK_ITEM_CHANGED: {
            int32_t mode = 0;
            // The id is compared before the task is looked up, so the warning about an unlisted
            // task appears only for a task this row names.
            return FirstInt(config.eventParam1, p1) && p1 == value &&
                   FirstInt(config.eventParam2, mode) && TaskModeHolds(value, mode);
        }
        case E::CLICK_GAME_OBJECT: {
            const std::string* name = FirstText(config.eventParam1);
            return name && ClickedNameIs(value, *name);
        }
        case E::USER_LOGIN_COMPLETE:
        case E::ENTER_HOME_STATE:
        case E::PLAYER_CLICK_SNAP:
            // Every event of these kinds fires the row; its parameters are not compared.
            return true;
        default:  // BATTLE_GAME_END and anything outside the kinds never fire
            return false;
    }
}

// ---- UI tracking ------------------------------------------------------------------------------

void TutorialTriggerSystem::TrackUI(Node& node) {
    // Turns a polled window state into single firings: isSendComplete blocks repeats until the
    // window leaves the wanted state, which arms the node again.
    const TutorialTriggerConfig& config = *node.config;
    int32_t mode = 0;
    const std::string* name = FirstText(config.eventParam2);
    if (!config.eventParamsValid || !FirstInt(config.eventParam1, mode) || !name) return;
    // A finder set in s_findUI replaces the usual search by name.
    const Platform::GameObject* ui =
        s_findUI ? s_findUI(*name) : TutorialActionSystem::FindUIWithName(*name);
    switch (mode) {
        case 1:  // opened
            // Being found is enough for this mode; whether the object is active is not asked.
            if (!ui) {
                node.isSendComplete = false;
            } else if (!node.isSendComplete) {
                Fire(config);
                GLog::LogError("UI_OPEN_OR_CLOSE 开启：" + *name);
                node.isSendComplete = true;
            }
            break;
        case 2:  // closed: fires on the first inactive tick after an absent or active one
            if (!ui || ui->activeSelf()) {
                node.lastState = 1;
                node.isSendComplete = false;
            } else {
                // A new node has last state 0, so a window first seen inactive does not fire.
                // Active, inactive, inactive gives one firing, at the second look; becoming active
                // again clears the mark for another.
                if (node.lastState == 1 && !node.isSendComplete) {
                    Fire(config);
                    GLog::LogError("UI_OPEN_OR_CLOSE 关闭：" + *name);
                    node.isSendComplete = true;
                }
                node.lastState = 0;
            }
            break;
        case 3:  // absent
            // A new node has not fired yet, so a window that is missing at the first look fires
            // straight away.
            if (ui) {
                node.isSendComplete = false;
            } else if (!node.isSendComplete) {
                Fire(config);
                GLog::LogError("UI_OPEN_OR_CLOSE 不存在：" + *name);
                node.isSendComplete = true;
            }
            break;
        default:
            break;
    }
}

// ---- two-value events -------------------------------------------------------------------------

void TutorialTriggerSystem::OnRun(TwoValueEvent event) {
    GLog::LogError("run trigger " + EventTypeName(event.eEventType));
    auto list = twoPaMap_.find(event.eEventType);
    // Last-round rows are reached through the card-placed event too, because they share its list.
    if (list == twoPaMap_.end() || event.eEventType != E::BATTLE_CARD_PLACE_WAR_ZONE) return;
    auto* data = Battle::Presentation::BattleModelSource::dataRoot();
    if (!data) return;
    NodeList& nodes = list->second;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TutorialTriggerConfig& config = *nodes[i].config;
        if (!config.eventParamsValid) continue;
        int32_t p1 = 0;
        if (!FirstInt(config.eventParam1, p1)) continue;
        if (config.eEventType == E::BATTLE_CARD_PLACE_WAR_ZONE) {
            // The event's first value is a card handle, while the row names a card by its config
            // ID, so the card has to be resolved first. The second value must be in the row's
            // list.
            const Battle::Data::CardRoleData* card = data->FindCard(event.eventPara1);
            if (card && card->config && card->config->ID == p1 &&
                IntListHolds(config.eventParam2, event.eventPara2))
                Fire(config);
        } else if (config.eEventType == E::BATTLE_GUIDE_LAST_ROUND_LOSE) {
            // Here p1 is a map id. CheckSelfWin stands last so that it runs, and writes its log
            // line, only on the right map in the final round.
            if (p1 == data->mapId() && data->gameData &&
                data->gameData->round == data->gameData->maxGameRound &&
                !CheckSelfWin(event.eventPara1))
                Fire(config);
        }
    }
}

// ---- the win check ----------------------------------------------------------------------------

int32_t TutorialTriggerSystem::GetCardPower(uint64_t cardHandle) {
    auto* data = Battle::Presentation::BattleModelSource::dataRoot();
    const Battle::Data::CardRoleData* card = data ? data->FindCard(cardHandle) : nullptr;
    if (!card) return 0;
    // Power is doubled when the card's zone holds a SHIPO_ID card: 3 becomes 6. A card outside the
    // valid zones keeps its plain power, and an unknown handle counts as 0.
    int32_t power = card->power;
    const int zone = card->warZoneIndex;
    if (zone >= 0 && data->warZoneDataManager && zone < data->warZoneDataManager->zoneCount() &&
        data->warZoneDataManager->FindCardFirstIndex(zone, 0, SHIPO_ID, *data) != -1)
        power *= 2;
    return power;
}

// Estimates the result with the placed card counted in: its power is added to the score of its own
// zone, and the scores are compared with the fixed list s_enemyScores.
bool TutorialTriggerSystem::CheckSelfWin(uint64_t cardHandle) {
    auto* data = Battle::Presentation::BattleModelSource::dataRoot();
    const Battle::Data::CardRoleData* card = data ? data->FindCard(cardHandle) : nullptr;
    int won = 0;
    if (data && data->warZoneDataManager) {
        auto& zones = *data->warZoneDataManager;
        // Bounded by both arrays, so neither a zone nor an enemy score is read past its end.
        const int count = std::min<int>(zones.zoneCount(), int(s_enemyScores.size()));
        for (int j = 0; j < count; ++j) {
            int32_t score = zones.zoneDataArray[size_t(j)].scores[0];
            if (card && card->warZoneIndex == j) {
                score += GetCardPower(cardHandle);
                // Doubles the whole sum, not just the card: score 4 plus power 3 gives 7, then 14
                // with the strategist card in the zone.
                if (zones.FindCardFirstIndex(j, 0, STRATEGIST_CARD_ID, *data) != -1) score *= 2;
            }
            // A tie is not a win: 14 against 14 does not count.
            if (score > s_enemyScores[size_t(j)]) ++won;
        }
    }
    // Takes at least two won zones. Without battle data none are won, so the result is false.
    const bool win = won > 1;
    GLog::LogError(std::string("run CheckSelfWin ") + (win ? "True" : "False"));
    return win;
}

}  // namespace Tutorial
