// Class-registry entries of the engine's components and of this kit's own, so that object
// templates and scene files can make them by name and set their fields.
#include "platform/audio/AudioSource.h"
#include "platform/helpers/CoroutineExtension.h"
#include "platform/helpers/DontDestroy.h"
#include "platform/helpers/StaticSubCanvasParent.h"
#include "platform/tween/TweenAnimation.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/audio/AudioPlaySystem.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/ui/windows/SingleModeUIManager.h"

namespace UI::Registrations {

using Platform::AudioListener;
using Platform::AudioSource;

// The string is the name a template writes under "type", so changing it breaks stored templates
// even if the C++ class keeps its name. The last argument is the base whose entry this one
// extends, or void when there is none.
CLIENT_CLASS_NAMED(AudioSource, AudioSource, "Platform.AudioSource", void) {
    // Ties the entry to the component class, so that making the entry by name can add the
    // component to an object.
    c.Mark(ComponentClass::Of<AudioSource>());
    // Volume and loop go through the setters, so a value from a template takes the same path as
    // one set by code.
    c.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    c.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
    // The clip by its content address ("Audio/Effects/click.wav"), read when the template loads.
    c.Property(
        "clip", [](AudioSource& s) { return s.clip() ? s.clip()->name() : std::string(); },
        [](AudioSource& s, std::string address) {
            // An empty address clears the clip. The getter gives an empty string for a null clip,
            // so a source without a clip reads and writes back unchanged.
            s.SetClip(address.empty() ? nullptr : Platform::LoadContentClip(address));
        });
}
CLIENT_CLASS_NAMED(AudioListener, AudioListener, "Platform.AudioListener", void) {
    c.Mark(ComponentClass::Of<AudioListener>());
}

// The scene-object helpers a scene or template may carry: the parent of sub-canvases that live
// until the next scene unload, the keep-across-scene-loads mark and the late routine stepper.
using Platform::CoroutineExtension;
using Platform::DontDestroy;
using Platform::StaticSubCanvasParent;
// These three helpers have no properties, so naming one in a template is enough and there is
// nothing to configure.
CLIENT_CLASS_NAMED(StaticSubCanvasParent, StaticSubCanvasParent, "Platform.StaticSubCanvasParent",
                   void) {
    c.Mark(ComponentClass::Of<StaticSubCanvasParent>());
}
CLIENT_CLASS_NAMED(DontDestroy, DontDestroy, "Platform.DontDestroy", void) {
    c.Mark(ComponentClass::Of<DontDestroy>());
}
CLIENT_CLASS_NAMED(CoroutineExtension, CoroutineExtension, "Platform.CoroutineExtension", void) {
    c.Mark(ComponentClass::Of<CoroutineExtension>());
}

using Platform::TweenAnimation;
// Show and hide tweens of panels are set up in their templates.
CLIENT_CLASS_NAMED(TweenAnimation, TweenAnimation, "Platform.TweenAnimation", void) {
    // The fields below are given as bare members without setters. Loading a template just stores
    // the values, and no tween code runs on assignment.
    c.Mark(ComponentClass::Of<TweenAnimation>());
    c.Property("id", &TweenAnimation::id);
    // An enum kept as its integer, like ease and loopType below. Renumbering its enumerators would
    // change what existing templates mean.
    c.Property("animationType", &TweenAnimation::animationType);
    c.Property("duration", &TweenAnimation::duration);
    c.Property("delay", &TweenAnimation::delay);
    c.Property("ease", &TweenAnimation::ease);
    c.Property("loops", &TweenAnimation::loops);
    c.Property("loopType", &TweenAnimation::loopType);
    c.Property("isRelative", &TweenAnimation::isRelative);
    c.Property("isFrom", &TweenAnimation::isFrom);
    c.Property("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
    c.Property("autoGenerate", &TweenAnimation::autoGenerate);
    c.Property("autoPlay", &TweenAnimation::autoPlay);
    c.Property("autoKill", &TweenAnimation::autoKill);
    // The three end values have different types and sit side by side. Nothing in this entry checks
    // that the one a template fills in suits its animationType.
    c.Property("endValueV3", &TweenAnimation::endValueV3);
    c.Property("endValueColor", &TweenAnimation::endValueColor);
    c.Property("endValueFloat", &TweenAnimation::endValueFloat);
    c.Property("target", &TweenAnimation::target);
}

// It has no fields of its own, but kReferences below registers it as a reference type, so fields
// of other components can point at it.
CLIENT_CLASS_NAMED(SimpleModeUI, UI::SimpleModeUI, "UI.SimpleModeUI", void) {
    c.Mark(ComponentClass::Of<UI::SimpleModeUI>());
}
CLIENT_CLASS_NAMED(FixedUIManager, UI::FixedUIManager, "UI.FixedUIManager", void) {
    c.Mark(ComponentClass::Of<UI::FixedUIManager>());
}
CLIENT_CLASS_NAMED(PopupUIManager, UI::PopupUIManager, "UI.PopupUIManager", void) {
    c.Mark(ComponentClass::Of<UI::PopupUIManager>());
}
CLIENT_CLASS_NAMED(SingleModeUIManager, UI::SingleModeUIManager, "UI.SingleModeUIManager", void) {
    c.Mark(ComponentClass::Of<UI::SingleModeUIManager>());
}
CLIENT_CLASS_NAMED(SplitResAutoReleasePool, UI::SplitResAutoReleasePool,
                   "UI.SplitResAutoReleasePool", void) {
    c.Mark(ComponentClass::Of<UI::SplitResAutoReleasePool>());
    // Both release settings are stored directly, without a setter that would react to the change.
    c.Property("autoReleaseTime", &UI::SplitResAutoReleasePool::autoReleaseTime);
    c.Property("isAutoRelease", &UI::SplitResAutoReleasePool::isAutoRelease);
}
CLIENT_CLASS_NAMED(AudioPlaySystem, UI::AudioPlaySystem, "UI.AudioPlaySystem", void) {
    c.Mark(ComponentClass::Of<UI::AudioPlaySystem>());
    c.Property("fadeDurationTime", &UI::AudioPlaySystem::fadeDurationTime);
}
CLIENT_CLASS_NAMED(AudioEffectAttach, UI::AudioEffectAttach, "UI.AudioEffectAttach", void) {
    c.Mark(ComponentClass::Of<UI::AudioEffectAttach>());
}

// References to the kit's components in serialized fields.
[[maybe_unused]] const bool kReferences = [] {
    // The lambda runs once while this file's statics are initialised; the bool exists just to give
    // it a place to run. The order against statics of other source files is unspecified, so
    // nothing here may rely on those being ready.
    FieldTypes::RegisterReference<AudioSource>();
    // The three enums serve the animationType, ease and loopType fields of TweenAnimation.
    FieldTypes::RegisterEnum<Platform::TweenAnimationType>();
    FieldTypes::RegisterEnum<Platform::Ease>();
    FieldTypes::RegisterEnum<Platform::LoopType>();
    FieldTypes::RegisterReference<UI::SimpleModeUI>();
    return true;
}();

}  // namespace UI::Registrations

namespace UI::detail {
// Empty on purpose. The entries above are reached through static initialisation, so a linker may
// drop this object file from a static library when nothing refers to it. A call to this function
// is such a reference and keeps the registrations in the program.
void LinkPlatformRegistrations() {}
}  // namespace UI::detail
