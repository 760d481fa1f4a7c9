#pragma once
// Steps registered routines once per frame, late in the frame (LateUpdate), whatever they await:
// each is resumed exactly once per pass. Handles count up from 0. A routine that has finished is
// removed by moving the last one into its place, and the moved one is stepped next in the same
// pass. A routine that throws is logged and removed; the pass goes on with the others.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace Platform {

class CoroutineExtension : public Component {
  public:
    CoroutineExtension() = default;
    // Routines are not copied: a copy starts empty.
    CoroutineExtension(const CoroutineExtension& other) : Component(other) {}

    // The instance most recently created (null once it is destroyed).
    static CoroutineExtension* instance() { return s_instance; }

    std::uint64_t AddFun(Routine fun);
    // Unregisters the routine of `handle`; unknown handles are ignored.
    void RemoveFun(std::uint64_t handle);
    size_t count() const { return nodes_.size(); }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Node {
        std::uint64_t hashKey;
        Routine fun;
    };
    static CoroutineExtension* s_instance;
    std::uint64_t currentHandle_ = 0;
    std::vector<Node> nodes_;
};

}  // namespace Platform
