#pragma once
// A match bot for soak tests: in the lobby it asks for a match with deck 1; in the match it plays
// at most one hand card per half second on a zone drawn from the engine's seeded random source,
// ends the round when no card can be placed, and after the game's result goes back to the lobby
// for the next match. It plays until it is removed. Scenes and tests place it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace Battle::Data {
class BattleDataManager;
}

namespace DevTools {

class AutoTestFrame : public Platform::Component {
  public:
    // Read by tests: the matches asked for and the cards placed so far.
    int matchesRequested() const { return matchesRequested_; }
    int cardsPlaced() const { return static_cast<int>(placedAt_.size()); }
    // Game time of each placement.
    const std::vector<double>& placedAt() const { return placedAt_; }
    int roundsEnded() const { return roundsEnded_; }

  protected:
    void Start() override;

  private:
    Platform::Routine Run();
    Platform::Routine PlayBattle();
    // One pass over the hand: true when a card was placed.
    bool PlaceOneCard(Battle::Data::BattleDataManager& data);

    int matchesRequested_ = 0;
    std::vector<double> placedAt_;
    int roundsEnded_ = 0;
};

}  // namespace DevTools
