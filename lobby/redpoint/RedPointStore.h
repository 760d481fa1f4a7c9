#pragma once
// The player records' red-point seam over the tree: counts set and cleared by path and suffix.
// The new-content markers of items, cards and kings are kept by the stored markers, which are not
// part of the lobby yet; until then those notices change nothing.
#include "data/player/LobbySeams.h"

namespace RedPoint {

class RedPointStore : public LogicData::IRedPointStore {
  public:
    void UpdateCount(std::string_view path, std::string_view rSuffix, int32_t nCount) override;
    void ClearCount(std::string_view path, std::string_view rSuffix) override;
};

}  // namespace RedPoint
