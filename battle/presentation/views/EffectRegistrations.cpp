// Class-registry entries of the camera effects, shader drivers, render to quad and the small
// template components, so that scene files and templates can make them by name and set their
// settings. Linked through LinkEffectRegistrations (called by the views' own link function).
#include "battle/presentation/views/EffectRegistrations.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include "battle/presentation/views/CameraEffects.h"
#include "battle/presentation/views/RTQuadSystem.h"
#include "battle/presentation/views/ShaderDrivers.h"
#include "battle/presentation/views/SmallComponents.h"

#include "containers/GLog.h"
#include "platform/animation/SkeletonAnimation.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation::Registrations {

using UI::ComponentClass;

// ---- camera effects and the blurred background ------------------------------------------------

CLIENT_CLASS(Blur, "Battle.Blur", void) {
    // Mark ties the registered name to the component class, and each Property ties a setting's
    // text key to a member. Template data refers to these texts, so a member can be renamed freely
    // while a changed text would no longer match the data.
    c.Mark(ComponentClass::Of<Blur>());
    c.Property("_downSample", &Blur::_downSample);
    c.Property("_blurSpreadSize", &Blur::_blurSpreadSize);
    c.Property("_blurIterations", &Blur::_blurIterations);
    c.Property("_blurShader", &Blur::_blurShader);
}
// The keys carry no underscore here, unlike the matching settings of Blur, because each key is
// spelled as its member is.
CLIENT_CLASS(VirtualEffectScr, "Battle.VirtualEffectScr", void) {
    c.Mark(ComponentClass::Of<VirtualEffectScr>());
    c.Property("CurShader", &VirtualEffectScr::CurShader);
    c.Property("DownSampleNum", &VirtualEffectScr::DownSampleNum);
    c.Property("BlurSpreadSize", &VirtualEffectScr::BlurSpreadSize);
    c.Property("BlurIterations", &VirtualEffectScr::BlurIterations);
}
CLIENT_CLASS(CameraGrayEffectScr, "Battle.CameraGrayEffectScr", void) {
    c.Mark(ComponentClass::Of<CameraGrayEffectScr>());
    c.Property("ShaderName", &CameraGrayEffectScr::ShaderName);
    c.Property("graySize", &CameraGrayEffectScr::graySize);
    c.Property("grayGraphSize", &CameraGrayEffectScr::grayGraphSize);
}
// The class can be made by name but takes no settings; its topAttach is not offered to templates.
CLIENT_CLASS(BackgroundBlurManager, "Battle.BackgroundBlurManager", void) {
    c.Mark(ComponentClass::Of<BackgroundBlurManager>());
}
CLIENT_CLASS(UIBackgroundBlur, "Battle.UIBackgroundBlur", void) {
    c.Mark(ComponentClass::Of<UIBackgroundBlur>());
}
CLIENT_CLASS(CardRTSystem, "Battle.CardRTSystem", void) {
    // quadTemplate is not offered as a setting, only the sizes and the update switch are.
    c.Mark(ComponentClass::Of<CardRTSystem>());
    c.Property("quadWidth", &CardRTSystem::quadWidth);
    c.Property("quadHeight", &CardRTSystem::quadHeight);
    c.Property("rtSize", &CardRTSystem::rtSize);
    c.Property("isUpdate", &CardRTSystem::isUpdate);
}

// ---- shader drivers ---------------------------------------------------------------------------

CLIENT_CLASS(ReflectImage, "Battle.ReflectImage", void) {
    c.Mark(ComponentClass::Of<ReflectImage>());
}
CLIENT_CLASS(ReflectUIImage, "Battle.ReflectUIImage", void) {
    c.Mark(ComponentClass::Of<ReflectUIImage>());
}
CLIENT_CLASS(HighLightShaderAlphaCtrl, "Battle.HighLightShaderAlphaCtrl", void) {
    c.Mark(ComponentClass::Of<HighLightShaderAlphaCtrl>());
    // A negative delayTime starts the fade at once, while 0 still costs one step of waiting before
    // the fade.
    c.Property("timeLong", &HighLightShaderAlphaCtrl::timeLong);
    c.Property("delayTime", &HighLightShaderAlphaCtrl::delayTime);
    c.Property("StartAlpha", &HighLightShaderAlphaCtrl::StartAlpha);
    c.Property("EndAlpha", &HighLightShaderAlphaCtrl::EndAlpha);
    c.Property("loopPlay", &HighLightShaderAlphaCtrl::loopPlay);
    c.Property("IsComplete", &HighLightShaderAlphaCtrl::IsComplete);
    c.Property("CancleFirstDelay", &HighLightShaderAlphaCtrl::CancleFirstDelay);
    c.Property("dissolvemat", &HighLightShaderAlphaCtrl::dissolvemat);
}
CLIENT_CLASS(DissolveEffectCtrl, "Battle.DissolveEffectCtrl", void) {
    c.Mark(ComponentClass::Of<DissolveEffectCtrl>());
    // A time of 0 is allowed and takes the dissolve to its end value on the first update.
    c.Property("time", &DissolveEffectCtrl::time);
    c.Property("dissolvemat", &DissolveEffectCtrl::dissolvemat);
}

// ---- small components -------------------------------------------------------------------------

namespace {
// This writes the text that SetSkeletonAnimationsText reads. Animations of 1 and 1.5 seconds named
// Vectory and Defeat give "Vectory:1.000000;Defeat:1.500000", since std::to_string prints six
// decimals. A component without skeleton data gives an empty text. Names must not contain ':' or
// ';', because both are separators.
std::string SkeletonAnimationsText(const Platform::SkeletonAnimation& s) {
    std::string out;
    if (const auto& data = s.skeletonData())
        for (const auto& a : data->animations())
            out += (out.empty() ? "" : ";") + a.name + ":" + std::to_string(a.duration);
    return out;
}
// A malformed entry (no name, or a length that is not a number) is skipped with a warning.
void SetSkeletonAnimationsText(Platform::SkeletonAnimation& s, std::string text) {
    // The list is built from nothing, so the new text replaces the old animations and does not add
    // to them. An empty text leaves a skeleton without animations.
    auto data = std::make_shared<Platform::SkeletonData>();
    size_t start = 0;
    // For "Win:1;Lose:2.5", 14 characters long, the first entry ends at 5 and the next starts at
    // 6. No further ';' is found, so the second entry ends at 14, start becomes 15 and the loop
    // stops.
    while (start <= text.size()) {
        // npos is the largest size_t, so the minimum turns "not found" into the end of the text.
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Empty pieces, such as the one after a trailing ';', are passed over without a warning.
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        char* rest = nullptr;
        const std::string seconds = colon == std::string::npos ? "" : entry.substr(colon + 1);
        // strtof leaves rest at the first character it could not use. In "1.5s" that is the 's',
        // which makes the entry malformed.
        const float duration = std::strtof(seconds.c_str(), &rest);
        // An empty length needs its own test: strtof then stops at the terminating zero, which
        // would look like a fully read number.
        if (colon == 0 || colon == std::string::npos || seconds.empty() || *rest != '\0') {
            Qk::GLog::LogWarning("skeleton animation: entry \"" + entry + "\" is not name:seconds");
            continue;
        }
        data->AddAnimation(entry.substr(0, colon), duration);
    }
    // The component receives the finished list in one step, never a half-read one.
    s.SetSkeletonData(std::move(data));
}
}  // namespace

CLIENT_CLASS_NAMED(SkeletonAnimation, Platform::SkeletonAnimation, "Platform.SkeletonAnimation",
                   void) {
    // This class lives in the Platform namespace, so its identifier, its type and its registered
    // name are given separately.
    c.Mark(ComponentClass::Of<Platform::SkeletonAnimation>());
    c.Property("timeScale", &Platform::SkeletonAnimation::timeScale);
    // The skeleton's animations as template data: "name:seconds" entries separated by ';'.
    c.Property("animations", &SkeletonAnimationsText, &SetSkeletonAnimationsText);
}
CLIENT_CLASS(SpineControl, "Battle.SpineControl", void) {
    c.Mark(ComponentClass::Of<SpineControl>());
    // The value goes through a setter because a new value has to start the matching animation and
    // switch the pictures, which a plain write to a member would not do.
    c.Property("SpineAnimation", &SpineControl::SpineAnimation, &SpineControl::SetSpineAnimation);
}
CLIENT_CLASS(AutoAttachPopup, "Battle.AutoAttachPopup", void) {
    c.Mark(ComponentClass::Of<AutoAttachPopup>());
}
CLIENT_CLASS(DynamicCanvasAutoAttach, "Battle.DynamicCanvasAutoAttach", void) {
    // No settings are needed, as the target canvas is taken from the game root when the component
    // wakes.
    c.Mark(ComponentClass::Of<DynamicCanvasAutoAttach>());
}
CLIENT_CLASS(StaticCanvasAutoAttach, "Battle.StaticCanvasAutoAttach", void) {
    c.Mark(ComponentClass::Of<StaticCanvasAutoAttach>());
}
CLIENT_CLASS(UICameraAttached, "Battle.UICameraAttached", void) {
    // The target camera likewise comes from the game root.
    c.Mark(ComponentClass::Of<UICameraAttached>());
}
CLIENT_CLASS(GuideUICanvas, "Battle.GuideUICanvas", void) {
    c.Mark(ComponentClass::Of<GuideUICanvas>());
}
CLIENT_CLASS(ButtonPlaySound, "Battle.ButtonPlaySound", void) {
    c.Mark(ComponentClass::Of<ButtonPlaySound>());
    c.Property("clip", &ButtonPlaySound::clip);
}
CLIENT_CLASS(TogglePlaySound, "Battle.TogglePlaySound", void) {
    c.Mark(ComponentClass::Of<TogglePlaySound>());
    // In spite of its name, clip refers to an audio source that is told to play, not to the sound
    // data.
    c.Property("clip", &TogglePlaySound::clip);
}
CLIENT_CLASS(AutoHideEffect, "Battle.AutoHideEffect", void) {
    c.Mark(ComponentClass::Of<AutoHideEffect>());
    // The time counts from each enabling, so an effect that is shown again gets its full time
    // again.
    c.Property("hideTime", &AutoHideEffect::hideTime);
}
CLIENT_CLASS(Delay, "Battle.Delay", void) {
    c.Mark(ComponentClass::Of<Delay>());
    // The object is hidden first and shown again after this time.
    c.Property("delayTime", &Delay::delayTime);
}
CLIENT_CLASS(Eff_Rotation, "Battle.Eff_Rotation", void) {
    c.Mark(ComponentClass::Of<Eff_Rotation>());
    // These speeds are degrees per second, so the turn does not depend on the frame rate.
    c.Property("RotationSpeedX", &Eff_Rotation::RotationSpeedX);
    c.Property("RotationSpeedY", &Eff_Rotation::RotationSpeedY);
    c.Property("RotationSpeedZ", &Eff_Rotation::RotationSpeedZ);
}
CLIENT_CLASS(FX_Rotate, "Battle.FX_Rotate", void) {
    c.Mark(ComponentClass::Of<FX_Rotate>());
    // These angles are added once per frame and not scaled by time, so more frames turn the object
    // faster.
    c.Property("m_Angles", &FX_Rotate::m_Angles);
}
CLIENT_CLASS(AutoTextDisable, "Battle.AutoTextDisable", void) {
    c.Mark(ComponentClass::Of<AutoTextDisable>());
}
CLIENT_CLASS(AutoTextEditData, "Battle.AutoTextEditData", void) {
    c.Mark(ComponentClass::Of<AutoTextEditData>());
    c.Property("currentGenerateIndex", &AutoTextEditData::currentGenerateIndex);
}
CLIENT_CLASS(QuillEffectInfo, "Battle.QuillEffectInfo", void) {
    c.Mark(ComponentClass::Of<QuillEffectInfo>());
    c.Property("sourceLocal", &QuillEffectInfo::sourceLocal);
}

}  // namespace Battle::Presentation::Registrations

namespace Battle::Presentation {
// The empty body is enough. A linker takes an object file out of a static library only when
// something refers to it, so the call to this function brings in the registrations above; without
// it their names could be missing at run time.
void LinkEffectRegistrations() {}
}  // namespace Battle::Presentation
