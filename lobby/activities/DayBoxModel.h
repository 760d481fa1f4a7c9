#pragma once
// One daily box: its row, the collected count of the item it needs, and whether it was claimed.
#include <cstdint>
#include <memory>

#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct DailyBoxConfig;
}

namespace Lobby {

class DayBoxModel : public Framework::Core::ViewModel {
  public:
    int32_t DailyBoxId() const { return dailyBoxId_; }
    void SetDailyBoxId(int32_t v);
    int32_t NeedItemCount() const { return needItemCount_; }
    void SetNeedItemCount(int32_t v);
    bool IsGet() const { return isGet_; }
    void SetIsGet(bool v);

    // The daily box row, or none for an id of 0 or below or without a row.
    const Config::DailyBoxConfig* DailyBoxConfig() const;
    int32_t NeedItemID() const;
    int32_t NeedItemTotal() const;
    // Collected over needed, not clamped; 0 when the row needs nothing (or is missing).
    float Progress() const;
    // Sprite key of the box picture; -1 without a row.
    int32_t BoxIamge() const;

  private:
    int32_t dailyBoxId_ = 0, needItemCount_ = 0;
    bool isGet_ = false;
};

using DayBoxModelPtr = std::shared_ptr<DayBoxModel>;

}  // namespace Lobby
