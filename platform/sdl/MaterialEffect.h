#pragma once
// What a 2D renderer can show of a material: a grey conversion with a darkness factor, and an
// extra alpha. The interface's shaders reduce to these:
//   "UI/Default"                  nothing
//   "UI/Default_Gray"             with the keyword "UI_GRAY": grey (luminance), times "_Darkness"
//                                 when set (1 otherwise); without the keyword: nothing
//   "DusklineRP/UI/UIAlphaAdjust" alpha times "_Alpha" (clamped to 0..1; 1 when unset); its blend
//                                 factors are not modelled (drawn with ordinary alpha blending)
//   "DusklineRP/Effect/Dissolve"  alpha times 1 - "_DissolveFactor" (the part dissolved away;
//                                 clamped to 0..1; 0 when unset), its noise pattern not modelled
// Any other shader is drawn as "UI/Default", with one log line per shader name.
#include <string>
#include <unordered_set>

#include "platform/render/Color.h"

namespace Platform {

class Material;

struct QuadEffect {
    bool grey = false;
    float darkness = 1.0f;
    float alpha = 1.0f;
};

class MaterialEffects {
  public:
    static constexpr const char* kGrayShader = "UI/Default_Gray";
    static constexpr const char* kGrayKeyword = "UI_GRAY";
    static constexpr const char* kDarkness = "_Darkness";
    static constexpr const char* kAlphaShader = "DusklineRP/UI/UIAlphaAdjust";
    static constexpr const char* kAlpha = "_Alpha";
    static constexpr const char* kDissolveShader = "DusklineRP/Effect/Dissolve";
    static constexpr const char* kDissolveFactor = "_DissolveFactor";

    // Null material: the default.
    [[nodiscard]] QuadEffect Reduce(const Material* material);
    // The vertex colour with the effect applied (grey luminance, darkness, alpha), clamped to 0..1.
    [[nodiscard]] static Color Apply(const QuadEffect& effect, const Color& color);
    // Shader names already reported as not drawn.
    const std::unordered_set<std::string>& ignoredShaders() const { return ignored_; }

  private:
    std::unordered_set<std::string> ignored_;
};

}  // namespace Platform
