#pragma once
// A probe that lays copies of a template along a chain of cubic Hermite segments: one segment per
// pair of consecutive nodes, each node giving a position and the curve's slope (dy/dx) there.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace DevTools {

struct PachNode {
    Platform::Ref<Platform::Transform> pos;
    float gradient = 0.0f;
};

// The segment from (p0, g0) to (p1, g1) at t in [0, 1]: tangents (1, g, 0).
[[nodiscard]] glm::vec3 HermitePoint(const glm::vec3& p0, float g0, const glm::vec3& p1, float g1,
                                     float t);
// The sample parameters of one segment: 0, 0.05, 0.10, ... and a last one at 1.
[[nodiscard]] std::vector<float> SplineSampleParameters();

class TestSplinePatches : public Platform::Component {
  public:
    std::vector<PachNode> pPositions;
    Platform::Ref<Platform::GameObject> patchTemplate;

    // Destroys the patches made before, then places one per sample of every segment.
    void RefreshPatches();
    [[nodiscard]] const std::vector<Platform::Ref<Platform::GameObject>>& patches() const {
        return patches_;
    }

  protected:
    void Awake() override { patches_.clear(); }

  private:
    std::vector<Platform::Ref<Platform::GameObject>> patches_;
};

}  // namespace DevTools
