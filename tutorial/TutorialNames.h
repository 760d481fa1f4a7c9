#pragma once
// The names of the guide's event and action kinds as its progress log lines write them; a value
// outside the kinds is written as its number.
#include <string>

#include "data/tables/TutorialTriggerTemplateManager.h"

namespace Tutorial {

[[nodiscard]] std::string EventTypeName(Config::TutorialTriggerConfig::EEventType type);
[[nodiscard]] std::string ActionTypeName(Config::TutorialActionConfig::EActionType type);

}  // namespace Tutorial
