#pragma once
// Sets the scale factor of the root canvas on its object, once per frame before layout:
//  - ConstantPixelSize: scaleFactor as given;
//  - ScaleWithScreenSize: against a reference resolution (1080 x 1920 by default). With
//    MatchWidthOrHeight the scale is 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight):
//    0 follows the width, 1 the height. Expand takes the smaller ratio, Shrink the larger;
//  - ConstantPhysicalSize: screen dpi over the chosen physical unit's dots (fallback dpi when the
//    screen reports none).
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class Canvas;

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    enum class Unit { Centimeters, Millimeters, Inches, Points, Picas };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler& other) = default;

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    // Components below 0.00001 are raised to it.
    void SetReferenceResolution(glm::vec2 r);
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
    // Clamped to 0..1.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float v);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
    Unit physicalUnit() const { return physicalUnit_; }
    void SetPhysicalUnit(Unit u) { physicalUnit_ = u; }
    float fallbackScreenDPI() const { return fallbackScreenDPI_; }
    void SetFallbackScreenDPI(float v) { fallbackScreenDPI_ = v; }

    // The scale factor for a screen of the given size (what Apply gives the canvas).
    [[nodiscard]] float ComputeScaleFactor(glm::vec2 screenSize, float dpi) const;
    // Sets the root canvas's scale factor (the rebuild calls it every frame; cheap and
    // change-free when nothing changed).
    void Apply();

  private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
    Unit physicalUnit_ = Unit::Points;
    float fallbackScreenDPI_ = 96.0f;
};

}  // namespace Platform
