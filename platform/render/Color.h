#pragma once
// Colours are RGBA floats in 0..1, the same glm::vec4 that colour tweens animate.
#include <glm/glm.hpp>

namespace Platform {

using Color = glm::vec4;

namespace Colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace Colors

}  // namespace Platform
