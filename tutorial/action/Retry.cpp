#include "tutorial/action/Retry.h"

#include "containers/GLog.h"
#include "platform/time/Time.h"

namespace Tutorial {

Platform::Routine RetryForThreeSeconds(std::function<bool()> attempt, std::string timeoutLog) {
    // Frame times summed as floats drift by a few ulps: 30 frames of 0.1 s use up the budget.
    constexpr float kSlack = 1e-4f;
    float budget = kRetrySeconds;
    for (;;) {
        if (attempt()) co_return;
        if (budget <= kSlack) break;
        co_await Platform::NextFrame();
        budget -= Platform::Time::deltaTime();
    }
    Qk::GLog::LogError(timeoutLog);
}

}  // namespace Tutorial
