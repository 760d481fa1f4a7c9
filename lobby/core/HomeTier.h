#pragma once
// The home screen's rank tier and score, once it has computed them from the player's record.
// The rank ladder reads them through this base of the home model, so it needs no include of the
// home screen.
#include <cstdint>
#include <optional>

namespace Lobby {

struct HomeTier {
    int32_t rankId = 0;
    int32_t matchScore = 0;
};

class HomeTierReading {
  public:
    virtual ~HomeTierReading() = default;
    // None until the home model has computed its tiers.
    [[nodiscard]] virtual std::optional<HomeTier> ComputedTier() const = 0;
};

}  // namespace Lobby
