#pragma once
// The base view model of every task entry: the pass, daily, weekly and guide rows of the task
// screen and the collection tasks of the activity window. It holds the task's record handle, its
// table row, progress, target and claimed flag, and the reward cells.
#include <cstdint>
#include <memory>

#include "lobby/core/ItemModel.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct TaskItemConfig;
}

namespace Lobby {

using ItemModelPtr = std::shared_ptr<ItemModel>;
using ItemModelList = Framework::Core::ObservableList<ItemModelPtr>;

class BaseTaskItem : public Framework::Core::ViewModel {
  public:
    // The task's record in the task list (0: none).
    uint64_t handle = 0;

    const Config::TaskItemConfig* TaskConfig() const { return taskConfig_; }
    void SetTaskConfig(const Config::TaskItemConfig* v);
    const std::shared_ptr<ItemModelList>& AwardList() const { return awardList_; }
    int32_t CurVal() const { return curVal_; }
    void SetCurVal(int32_t v);
    int32_t MaxVal() const { return maxVal_; }
    void SetMaxVal(int32_t v);
    bool IsPrize() const { return isPrize_; }
    void SetIsPrize(bool v);

    // Complete and not yet claimed.
    bool IsCanGet() const { return curVal_ >= maxVal_ && !isPrize_; }

  private:
    const Config::TaskItemConfig* taskConfig_ = nullptr;
    std::shared_ptr<ItemModelList> awardList_ = std::make_shared<ItemModelList>();
    int32_t curVal_ = 0, maxVal_ = 0;
    bool isPrize_ = false;
};

}  // namespace Lobby
