/*
 * Computes how many pixels one canvas unit covers and sets that factor on the canvas of the same
 * object. ComputeScaleFactor works from the settings and its arguments without changing anything;
 * Apply feeds it the canvas's pixel size and the screen's dpi, then stores a usable result.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace Platform {

void CanvasScaler::SetReferenceResolution(glm::vec2 r) {
    // The lower bound keeps the later division by the reference size away from zero.
    referenceResolution_ = glm::max(r, glm::vec2(0.00001f));
}

void CanvasScaler::SetMatchWidthOrHeight(float v) {
    matchWidthOrHeight_ = std::clamp(v, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen, float dpi) const {
    switch (uiScaleMode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ScaleWithScreenSize: {
            const glm::vec2 ratio = screen / referenceResolution_;
            switch (screenMatchMode_) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Averaged in log space, so that halving one side and doubling the other
                    // cancels out at a match of 0.5.
                    const float logW = std::log2(ratio.x), logH = std::log2(ratio.y);
                    // Ratios of 2 and 1 have logs 1 and 0: a match of 0 gives 2, a match of 1
                    // gives 1, and 0.5 gives about 1.41.
                    return std::exp2(logW + (logH - logW) * matchWidthOrHeight_);
                }
                case ScreenMatchMode::Expand:
                    // The smaller ratio lets the whole reference area fit, with spare units along
                    // the other side.
                    return std::min(ratio.x, ratio.y);
                case ScreenMatchMode::Shrink:
                    // The larger ratio keeps the canvas within the reference size, so one side may
                    // have fewer units than the reference.
                    return std::max(ratio.x, ratio.y);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            // A dpi of zero or less counts as unknown.
            const float d = dpi > 0.0f ? dpi : fallbackScreenDPI_;
            float perInch = 72.0f;
            switch (physicalUnit_) {
                case Unit::Centimeters:
                    perInch = 2.54f;
                    break;
                case Unit::Millimeters:
                    perInch = 25.4f;
                    break;
                case Unit::Inches:
                    perInch = 1.0f;
                    break;
                case Unit::Points:
                    perInch = 72.0f;
                    break;
                case Unit::Picas:
                    perInch = 6.0f;
                    break;
            }
            // Pixels per unit: at 96 dpi a point is 96 / 72, about 1.33 pixels, and a millimetre
            // 96 / 25.4, about 3.78.
            return d / perInch;
        }
    }
    return 1.0f;
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    // Nested canvases are left alone, so the factor is set on roots.
    if (!canvas || !canvas->isRootCanvas()) return;
    const Rect px = canvas->pixelRect();
    const float f = ComputeScaleFactor(px.size(), Screen::dpi());
    // A screen of zero width gives 0 under Expand; the canvas then keeps its last factor and
    // SetScaleFactor logs no error.
    if (f > 0.0f && std::isfinite(f)) canvas->SetScaleFactor(f);
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

}  // namespace Platform
