#pragma once
// One weekly task group of the season pass on the task screen: the tasks of one task sub-class,
// titled by the pass week whose series it is. The group can be folded (its rows parked).
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/tasks/TaskItem.h"

namespace Lobby {

class BPTaskItem : public Framework::Core::ViewModel {
  public:
    int32_t Season() const { return season_; }
    void SetSeason(int32_t v);
    int32_t Class2() const { return class2_; }
    void SetClass2(int32_t v);
    // Which of the pass row's series (1..6) holds this sub-class; 0 when none.
    int32_t BPWeek() const { return bpWeek_; }
    void SetBPWeek(int32_t v);
    bool IsHaveTask() const { return isHaveTask_; }
    void SetIsHaveTask(bool v);
    const std::string& Title() const { return title_; }
    void SetTitle(std::string v);
    const std::shared_ptr<TaskItemList>& BPTaskList() const { return bpTaskList_; }
    const std::shared_ptr<TaskItemList>& TempTaskList() const { return tempTaskList_; }

  private:
    int32_t season_ = 0, class2_ = 0, bpWeek_ = 0;
    bool isHaveTask_ = false;
    std::string title_;
    std::shared_ptr<TaskItemList> bpTaskList_ = std::make_shared<TaskItemList>();
    std::shared_ptr<TaskItemList> tempTaskList_ = std::make_shared<TaskItemList>();
};

using BPTaskItemPtr = std::shared_ptr<BPTaskItem>;

}  // namespace Lobby
