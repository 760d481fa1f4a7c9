#pragma once
// A world of systems updated once per frame in the late phase: LateUpdateSystem is the base of
// its systems (each concrete one marked with QK_UPDATE_ORDER), LateUpdateWorld the component
// that makes the world when it starts and updates it late in every frame. Made on demand by
// Create(), it stays across scene loads.
#include <memory>

#include "containers/SimpleWorld.h"
#include "platform/core/Component.h"

namespace Battle::Presentation {

class LateUpdateSystem : public Qk::WorldSystemBase<LateUpdateSystem> {};

class LateUpdateWorld : public Platform::Component {
  public:
    using World = Qk::SimpleWorld<LateUpdateSystem>;

    LateUpdateWorld() = default;
    LateUpdateWorld(const LateUpdateWorld& other) : Component(other) {}
    ~LateUpdateWorld() override;

    // An object "LateUpdateWorld" kept across scene loads, with the component, published as
    // the instance.
    static LateUpdateWorld* Create();
    [[nodiscard]] static LateUpdateWorld* instance() { return s_instance; }
    // None until the component has started.
    [[nodiscard]] World* logicWorld() const { return logicWorld_.get(); }

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<World> logicWorld_;
    static inline LateUpdateWorld* s_instance = nullptr;
};

}  // namespace Battle::Presentation
