#pragma once
// The king pager's records: one page of the strip (`KingPage`, set in the scene) and the card
// bag's entry for it (`KingModel`: the page's king with its row and owned count).
#include <cstdint>
#include <memory>

#include "platform/core/Ref.h"
#include "shell/framework/ObservableList.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Config {
struct KingConfig;
}
namespace Platform {
class GameObject;
}

namespace Lobby {

struct KingPage {
    Platform::Ref<Platform::GameObject> KingObj;
    int32_t KingID = 0;
    int32_t KingIndex = 0;
};

// Plain fields: nothing announces.
class KingModel : public Framework::Core::ViewModel {
  public:
    int32_t KingIndex = 0;
    int32_t KingID = 0;
    const Config::KingConfig* KingConfig = nullptr;
    int32_t KingCount = 0;
    bool KingHave() const { return KingCount > 0; }
};

using KingModelPtr = std::shared_ptr<KingModel>;

}  // namespace Lobby
