#pragma once
// Where the reveal's card pages get their detail-card view: a maker that builds the view of a
// card row under a parent (the lobby's card views once they are linked in), handing it over with
// the way to set its drawing depth and to give it back. With no maker a page shows no card view
// (its skill text and lights still follow the card row).
#include <cstdint>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Config {
struct CardConfig;
}
namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Lobby {

struct PackCardView {
    Platform::Ref<Platform::GameObject> object;
    // Draw on the sorting layer from the order on.
    std::function<void(int sortingLayer, int startOrder)> setDepth;
    // Gives the view back to its pool.
    std::function<void()> free;
};

class PackCardViews {
  public:
    using Receiver = std::function<void(PackCardView)>;
    using Maker = std::function<Platform::Routine(
        const Config::CardConfig& row, Platform::Ref<Platform::Transform> parent, Receiver done)>;

    // The routine ends once the view was handed over (or none could be made).
    static Platform::Routine Create(const Config::CardConfig& row,
                                    Platform::Ref<Platform::Transform> parent, Receiver done);
    // An empty maker: pages make no card view.
    static void Set(Maker maker);
};

}  // namespace Lobby
