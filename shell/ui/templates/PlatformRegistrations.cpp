// Class-registry entries of the engine's components and of this kit's own, so that object
// templates and scene files can make them by name and set their fields.
#include "platform/audio/AudioSource.h"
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

CLIENT_CLASS_NAMED(AudioSource, AudioSource, "Platform.AudioSource", void) {
    c.Mark(ComponentClass::Of<AudioSource>());
    c.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    c.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
}
CLIENT_CLASS_NAMED(AudioListener, AudioListener, "Platform.AudioListener", void) {
    c.Mark(ComponentClass::Of<AudioListener>());
}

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
    FieldTypes::RegisterReference<AudioSource>();
    FieldTypes::RegisterReference<UI::SimpleModeUI>();
    return true;
}();

}  // namespace UI::Registrations

namespace UI::detail {
void LinkPlatformRegistrations() {}
}  // namespace UI::detail
