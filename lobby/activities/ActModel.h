#pragma once
// One server-side activity (`ActModel`: its id and state, its row's content kind and display
// order) and one VIP card as the server reports it (`ActVipCardInfo`, plain fields).
#include <cstdint>
#include <memory>

#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct ActivityConfig;
}

namespace Lobby {

class ActModel : public Framework::Core::ViewModel {
  public:
    static constexpr int32_t kOpen = 1;

    int32_t ActId() const { return actId_; }
    void SetActId(int32_t v);
    // The server's state; 1 is open.
    int32_t ActState() const { return actState_; }
    void SetActState(int32_t v);
    // The activity's row when ActId is above 0 and the row exists.
    const Config::ActivityConfig* ActivityConfig() const;
    int32_t ActivityContentID() const;
    int32_t DisplaySort() const;

  private:
    int32_t actId_ = 0, actState_ = 0;
};

using ActModelPtr = std::shared_ptr<ActModel>;

class ActVipCardInfo : public Framework::Core::ViewModel {
  public:
    int32_t CardID = 0;
    bool Active = false;
    // End of the card's term, Unix seconds (UTC).
    int64_t EndTime = 0;
};

using ActVipCardInfoPtr = std::shared_ptr<ActVipCardInfo>;

}  // namespace Lobby
