/*
 * Lays copies of a template object along a smooth curve through a list of nodes. RefreshPatches
 * removes the copies of the previous call, then walks neighbouring node pairs and puts one copy at
 * each sample parameter, with HermitePoint giving the position.
 */
#include "devtools/testkit/TestSplinePatches.h"

#include "platform/core/GameObject.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace DevTools {

// A cubic with a0 to a3 as coefficients. The gradient is the slope in the x-y plane, as each
// tangent is (1, g, 0). At t = 0 only a0 = p0 is left; at t = 1 the terms sum to p1, so segments
// meet at their shared node.
glm::vec3 HermitePoint(const glm::vec3& p0, float g0, const glm::vec3& p1, float g1, float t) {
    const glm::vec3 t0{1.0f, g0, 0.0f};
    const glm::vec3 t1{1.0f, g1, 0.0f};
    const glm::vec3 a0 = p0;
    const glm::vec3 a1 = t0;
    const glm::vec3 a3 = 2.0f * (p0 - p1) + t0 + t1;
    const glm::vec3 a2 = p1 - p0 - t0 - a3;
    return a0 + a1 * t + a2 * (t * t) + a3 * (t * t * t);
}

std::vector<float> SplineSampleParameters() {
    // Counted in steps rather than summed, so rounding never adds a sample just short of 1.
    std::vector<float> ts;
    for (int i = 0;; ++i) {
        const float t = static_cast<float>(i) * 0.05f;
        // Steps 0 to 19 give 0 to 0.95 and step 20 ends the list with exactly 1, so there are 21
        // samples.
        if (t >= 1.0f - 1e-6f) {
            ts.push_back(1.0f);
            return ts;
        }
        ts.push_back(t);
    }
}

void TestSplinePatches::RefreshPatches() {
    for (auto& patch : patches_)
        if (Platform::GameObject* go = patch.get()) Platform::DestroyImmediate(go);
    patches_.clear();
    Platform::GameObject* original = patchTemplate.get();
    // Checked after the clearing, so a call without a template still removes the old patches.
    if (!original) return;
    // Written as i + 1 because size() - 1 would wrap around on an empty list. Three nodes give two
    // segments, hence 42 patches, two of them on the middle node.
    for (size_t i = 0; i + 1 < pPositions.size(); ++i) {
        const Platform::Transform* a = pPositions[i].pos.get();
        const Platform::Transform* b = pPositions[i + 1].pos.get();
        if (!a || !b) continue;  // a node without its object gives no segment
        for (float t : SplineSampleParameters()) {
            Platform::GameObject* patch = Platform::Instantiate(original);
            patch->transform()->SetPosition(HermitePoint(a->position(), pPositions[i].gradient,
                                                         b->position(), pPositions[i + 1].gradient,
                                                         t));
            patches_.emplace_back(patch);
        }
    }
}

CLIENT_CLASS(TestSplinePatches, "DevTools.TestSplinePatches", void) {
    c.Mark(UI::ComponentClass::Of<TestSplinePatches>());
    c.Property("patchTemplate", &TestSplinePatches::patchTemplate);
}

}  // namespace DevTools
