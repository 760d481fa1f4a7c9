#pragma once
// The guide's 3-second retry: an attempt made in the current frame and then once per frame while
// it fails, each frame's scaled time taken from a budget of three seconds; once the budget is used
// up the timeout text is logged once and the retry ends.
#include <functional>
#include <string>

#include "platform/routine/Routine.h"

namespace Tutorial {

inline constexpr float kRetrySeconds = 3.0f;

// `attempt` returns true when it found its target and acted.
Platform::Routine RetryForThreeSeconds(std::function<bool()> attempt, std::string timeoutLog);

}  // namespace Tutorial
