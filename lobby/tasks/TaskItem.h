#pragma once
// One row of the task screen (guide, daily and pass tasks) and the list a row goes to.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/tasks/BaseTaskItem.h"

namespace Lobby {

// The list a task entry is built into.
enum class TaskType : int32_t {
    GuideTask1 = 0,
    GuideTask2 = 1,
    GuideTask3 = 2,
    GuideTask4 = 3,
    DailyTask = 4,
    WeekTask = 5,
    BPTask = 6,
};

class TaskItem : public BaseTaskItem {
  public:
    bool IsCanRefresh() const { return isCanRefresh_; }
    void SetIsCanRefresh(bool v);

    // Progress as a fraction, 1 once complete.
    float TaskProgress() const;
    // The refresh button shows: a daily task neither complete nor claimed, with refreshes left.
    bool IsRefresh() const;
    // The row's prepared description.
    std::string TaskDesc() const;

  private:
    bool isCanRefresh_ = true;
};

using TaskItemPtr = std::shared_ptr<TaskItem>;
using TaskItemList = Framework::Core::ObservableList<TaskItemPtr>;

}  // namespace Lobby
