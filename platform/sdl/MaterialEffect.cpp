/*
 * Materials are boiled down to a grey flag, a darkness and an alpha by matching the shader's name,
 * and that result is then applied to a vertex colour. Reduce keeps state only to report each
 * unmodelled shader once; Apply is a pure function of its arguments.
 */
#include "platform/sdl/MaterialEffect.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/ImagePasses.h"
#include "platform/render/Material.h"

namespace Platform {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

QuadEffect MaterialEffects::Reduce(const Material* material) {
    QuadEffect effect;
    if (!material) return effect;
    const std::string& shader = material->shaderName();
    if (shader == Material::kDefaultUiShader) return effect;
    if (shader == kGrayShader) {
        if (material->IsKeywordEnabled(kGrayKeyword)) {
            effect.grey = true;
            // Only negative values are cut here. A darkness above 1 passes, and Apply clamps the
            // product: luminance 0.6 times 2 gives 1.2, drawn as 1.
            if (material->HasProperty(kDarkness))
                effect.darkness = std::max(0.0f, material->GetFloat(kDarkness));
        }
        return effect;
    }
    if (shader == kAlphaShader) {
        if (material->HasProperty(kAlpha)) effect.alpha = Clamp01(material->GetFloat(kAlpha));
        return effect;
    }
    if (shader == kDissolveShader) {
        if (material->HasProperty(kDissolveFactor))
            effect.alpha = 1.0f - Clamp01(material->GetFloat(kDissolveFactor));
        return effect;
    }
    if (ignored_.insert(shader).second)
        Debug::LogWarning("renderer: shader \"" + shader +
                          "\" is not drawn; drawing as UI/Default");
    return effect;
}

Color MaterialEffects::Apply(const QuadEffect& effect, const Color& color) {
    Color c = color;
    if (effect.grey) {
        const float y = ImagePasses::Luminance(c.r, c.g, c.b) * effect.darkness;
        c.r = c.g = c.b = y;
    }
    // Multiplies the colour's own alpha: a dissolve factor of 0.3 leaves 0.7, so a colour at 0.5
    // ends at 0.35.
    c.a *= effect.alpha;
    return Color(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a));
}

}  // namespace Platform
