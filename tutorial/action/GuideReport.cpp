/*
 * Builds the key and value list of one guide event, sends it as JSON and then records the row's id
 * and time. That record is the starting point for the next report's elapsed time, so the history
 * grows by one entry per call.
 */
#include "tutorial/action/GuideReport.h"

#include <nlohmann/json.hpp>

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/time/Time.h"

namespace Tutorial {

void GuideReport::Report(const Config::TutorialActionConfig& row) {
    const float now = Platform::Time::time();
    const float since =
        dataCenterTimeNodes_.empty() ? 0.0f : now - dataCenterTimeNodes_.back().time;
    // Reports at 10.25 and 12.9 are 2.65 seconds apart and give 2.
    const int completionTime = static_cast<int>(since);  // toward zero, whole seconds

    std::string userName, playerId;
    // Without player data the event is still sent, with an empty name and id.
    if (LogicData::LogicDataManager* data = LogicData::LogicDataManager::s_instance) {
        userName = data->mainPlayer().nickName;
        playerId = data->mainPlayer().playerId;
    }
    // Clearing first keeps the list to this event alone, as the accessor promises.
    tempDataMap_.clear();
    tempDataMap_.emplace_back("userName", userName);
    tempDataMap_.emplace_back("playerId", playerId);
    tempDataMap_.emplace_back("guideName", std::string(row.GuideName));
    tempDataMap_.emplace_back("status", std::to_string(row.GuideTag));
    tempDataMap_.emplace_back("guideType", std::to_string(row.GuideType));
    tempDataMap_.emplace_back("sequence", std::to_string(row.ID));
    tempDataMap_.emplace_back("lastSequence", std::to_string(row.LastID));
    tempDataMap_.emplace_back("completionTime", std::to_string(completionTime));

    // The ordered variant keeps insertion order, where the plain json type would sort the keys.
    // Numbers go out as strings.
    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    for (const auto& [key, value] : tempDataMap_) properties[key] = value;
    Platform::Analytics::CustomEvent(kEventName, properties.dump());

    // Added after the elapsed time is taken; any earlier and the difference would be zero.
    dataCenterTimeNodes_.push_back({row.ID, now});
    Qk::GLog::LogError("打点数据: " + std::string(row.GuideName));
}

}  // namespace Tutorial
