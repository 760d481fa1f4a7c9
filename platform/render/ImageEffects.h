#pragma once
// Camera image effects, headless and recorded:
//  - ImageEffect: a component on a camera's object whose OnRenderImage turns the camera's image
//    (source) into the destination; the enabled effects of a camera run in component order, each
//    one's destination being the next one's source;
//  - Graphics::Blit: draws a source into a destination (null: the screen) through a material's
//    pass (-1: all passes; no material: a plain copy); every blit is logged with its source,
//    destination, material, pass and the material's values at that moment, so tests can check the
//    sequence of passes and shader values;
//  - temporary render textures from a shared pool (GetTemporary / ReleaseTemporary), counted so
//    tests can see that every one taken is given back;
//  - RenderCameraByHand: a camera (usually disabled) rendered once into its target texture with its
//    culling mask; the render is logged and runs the camera's image effects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace Platform {

class Camera;

class ImageEffect : public Component {
  public:
    // Whether the platform runs image effects at all (true headless; tests may switch it off).
    static inline bool supportsImageEffects = true;

    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;

  protected:
    ImageEffect() = default;
    ImageEffect(const ImageEffect& other) : Component(other) {}
};

struct BlitRecord {
    std::uint64_t sourceId = 0;       // 0: none
    std::uint64_t destinationId = 0;  // 0: the screen
    int sourceWidth = 0, sourceHeight = 0;
    int destinationWidth = 0, destinationHeight = 0;  // 0 for the screen
    std::string shaderName;                           // empty: a plain copy
    int pass = -1;
    MaterialProperties values;  // the material's values when the blit ran
};

struct CameraRenderRecord {
    const Camera* camera = nullptr;
    std::uint64_t targetId = 0;  // 0: the screen
    int cullingMask = 0;
};

namespace Graphics {
// Records kept at most (the older half goes when full).
inline constexpr size_t kBlitLogLimit = 4096;
// With pictures (RenderTexture::pixels) in the source and a destination texture, also runs the
// material's pass on them (ImagePasses.h) into the destination's picture.
void Blit(const std::shared_ptr<RenderTexture>& source,
          const std::shared_ptr<RenderTexture>& destination, const Material* material = nullptr,
          int pass = -1);
// What has been drawn since the last Clear.
[[nodiscard]] const std::vector<BlitRecord>& blitLog();
[[nodiscard]] const std::vector<CameraRenderRecord>& cameraRenderLog();
void ClearLogs();
}  // namespace Graphics

class TemporaryRenderTextures {
  public:
    // A pooled texture of that size (reused when one is free), filtering as asked. Sizes below 1
    // are clamped to 1.
    [[nodiscard]] static std::shared_ptr<RenderTexture> Get(
        int width, int height, int depthBits = 0, FilterMode filter = FilterMode::Bilinear);
    // Gives a texture taken with Get back; anything else (null, twice) is ignored with a warning.
    static void Release(const std::shared_ptr<RenderTexture>& texture);
    // Taken and not given back.
    [[nodiscard]] static int inUse();
    // Forgets the free ones (textures still in use stay counted).
    static void ClearPool();
};

// Runs the enabled image effects of the camera's object from `source` into `destination`; with no
// effect (or no support) the source is copied plainly.
void RunImageEffects(const Camera& camera, const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination);

// Renders the camera once into its target texture (or the screen) with its culling mask, enabled
// or not, and runs its image effects on the picture.
void RenderCameraByHand(Camera& camera);

}  // namespace Platform
