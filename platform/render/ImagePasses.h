#pragma once
// Benchmark: BM_BlurredFrame in bench/sdl/FrameBench.cpp (a frame with the camera blur on and off).
//
// The CPU passes behind Graphics::Blit when its textures hold pictures (RenderTexture::pixels):
// RGBA8 pictures, rows top-down, edges clamped. The camera effects' shaders, by name:
//   "Hidden/BackgroundBlur"  pass 0: down-sample (each target pixel the mean of the source pixels
//                            it covers); pass 1 and pass 2: one blur iteration, vertical then
//                            horizontal, seven weighted taps spaced "_DownSampleValue" texels apart
//                            (the spread; fractional spacing samples between texels)
//   "Unlit/CameraGray"       "_GraySize" (0..1): how far each colour goes to its luminance;
//                            "_GrayGraphSize" (0..1): how much the result is darkened (0: not)
// A plain copy, an unknown shader or a pass whose target differs in size from its source (other
// than the down-sample) resamples the source bilinearly to the target's size.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

class MaterialProperties;

namespace ImagePasses {

inline constexpr std::string_view kBlurShader = "Hidden/BackgroundBlur";
inline constexpr std::string_view kGrayShader = "Unlit/CameraGray";

// The luminance every grey of the renderer uses (camera grey, grey materials, grey textures), in
// the units of its arguments.
[[nodiscard]] constexpr float Luminance(float r, float g, float b) {
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

// `dst` (dw x dh, sized here) = `src` (sw x sh) scaled bilinearly; an equal size copies.
void Resample(const std::vector<std::uint8_t>& src, int sw, int sh, std::vector<std::uint8_t>& dst,
              int dw, int dh);
// `dst` (dw x dh, sized here): each pixel the mean of the source block it covers.
void DownSample(const std::vector<std::uint8_t>& src, int sw, int sh,
                std::vector<std::uint8_t>& dst, int dw, int dh);
// One direction of a blur iteration, taps `spread` texels apart; `dst` is sized here.
void BlurAxis(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst,
              float spread, bool vertical);
// `dst` = `src` turned towards grey by `amount` and darkened by `darken` (both 0..1).
void Grey(const std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, float amount,
          float darken);

// Runs `pass` of the named shader from `src` (sw x sh) into `dst` (dw x dh); unknown shaders and
// passes resample. False when the shader is not one of the above (the caller may log it once).
bool RunShaderPass(std::string_view shader, int pass, const MaterialProperties& values,
                   const std::vector<std::uint8_t>& src, int sw, int sh,
                   std::vector<std::uint8_t>& dst, int dw, int dh);

}  // namespace ImagePasses
}  // namespace Platform
