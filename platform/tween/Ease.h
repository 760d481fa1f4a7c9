#pragma once
// Easing curves: each maps the linear progress t in [0, 1] to the eased progress (0 at 0, 1 at 1;
// the back and elastic curves overshoot in between).
namespace Platform {

enum class Ease {
    Unset,  // the tween library's default (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress; t is clamped to [0, 1]. Unset counts as OutQuad.
float EaseEvaluate(Ease ease, float t);

}  // namespace Platform
