#pragma once
// One weekly box of the task screen: a weekly task with its progress; the box picture is left to
// the window.
#include <cstdint>
#include <memory>

#include "lobby/tasks/BaseTaskItem.h"

namespace Lobby {

class WeekTask : public BaseTaskItem {
  public:
    int32_t TaskID() const;
    int32_t BoxIamge() const { return boxImage_; }
    void SetBoxIamge(int32_t v);

  private:
    int32_t boxImage_ = 0;
};

using WeekTaskPtr = std::shared_ptr<WeekTask>;

}  // namespace Lobby
