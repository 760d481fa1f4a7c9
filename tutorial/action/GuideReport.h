#pragma once
// The analytics report of marked guide actions: the custom event "guide" with the player, the
// action's guide name, tag, type, its id and the id before it, and the whole seconds since the
// previous report (0 for the first one of a runner).
#include <string>
#include <utility>
#include <vector>

#include "data/tables/TutorialTriggerTemplateManager.h"

namespace Tutorial {

struct DataCenterAction {
    int id = 0;
    float time = 0.0f;  // game time in seconds when it was reported
};

class GuideReport {
  public:
    static constexpr const char* kEventName = "guide";

    // Sends the event for the row and remembers when it was sent.
    void Report(const Config::TutorialActionConfig& row);

    const std::vector<DataCenterAction>& dataCenterTimeNodes() const {
        return dataCenterTimeNodes_;
    }
    // The keys and values of the last event, in the order they were sent.
    const std::vector<std::pair<std::string, std::string>>& tempDataMap() const {
        return tempDataMap_;
    }

  private:
    std::vector<DataCenterAction> dataCenterTimeNodes_;
    std::vector<std::pair<std::string, std::string>> tempDataMap_;
};

}  // namespace Tutorial
