// Class-registry entries of the effect components, the timeline director and the path component,
// so that effect and cut-in templates can make them by name and set their fields.
#include "battle/presentation/effects/EffectPreview.h"
#include "battle/presentation/effects/EffectTimelineClips.h"
#include "platform/timeline/PathMagic.h"
#include "platform/timeline/Timeline.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Battle::Presentation::Registrations {

using UI::ComponentClass;
using Director = Platform::Timeline::PlayableDirector;

// The name string is what a template uses to ask for the component. The Director alias only
// shortens the C++ type.
CLIENT_CLASS_NAMED(PlayableDirector, Director, "Platform.PlayableDirector", void) {
    c.Mark(ComponentClass::Of<Director>());
    c.Property("timelineJson", &Director::timelineJson);
    c.Property("playOnAwake", &Director::playOnAwake);
    c.Property("extrapolationMode", &Director::extrapolationMode);
}
// Templates can set the duration and the start flag here, but not the waypoints or the target. The
// path clips set the target and change waypoints on the live component.
CLIENT_CLASS_NAMED(PathMagic, Platform::PathMagic, "Platform.PathMagic", void) {
    c.Mark(ComponentClass::Of<Platform::PathMagic>());
    c.Property("duration", &Platform::PathMagic::duration);
    c.Property("playOnStart", &Platform::PathMagic::playOnStart);
}
// Only the template fields are listed. isTrackSelf, attachNode and logicData belong to one running
// effect and are left out. The two enum fields have their types registered in kEnums below.
CLIENT_CLASS_NAMED(EffectPreview, EffectPreview, "Battle.EffectPreview", void) {
    c.Mark(ComponentClass::Of<EffectPreview>());
    c.Property("currentType", &EffectPreview::currentType);
    c.Property("tinyAttachType", &EffectPreview::tinyAttachType);
    c.Property("isKeepWorld", &EffectPreview::isKeepWorld);
}
// playCompleteTime is a position on the timeline, not an elapsed time: with 0.5 on a 2 second
// timeline, completion comes after 1.5 seconds of backward play.
CLIENT_CLASS_NAMED(TimeLineInvertPlay, TimeLineInvertPlay, "Battle.TimeLineInvertPlay", void) {
    c.Mark(ComponentClass::Of<TimeLineInvertPlay>());
    c.Property("playCompleteTime", &TimeLineInvertPlay::playCompleteTime);
}
CLIENT_CLASS_NAMED(EffectPlayTime, EffectPlayTime, "Battle.EffectPlayTime", void) {
    c.Mark(ComponentClass::Of<EffectPlayTime>());
    c.Property("playTime", &EffectPlayTime::playTime);
}
// There are no fields to set, because Awake finds the fly clip itself and Play receives the
// target.
CLIENT_CLASS_NAMED(EffectFlyComponent, EffectFlyComponent, "Battle.EffectFlyComponent", void) {
    c.Mark(ComponentClass::Of<EffectFlyComponent>());
}

// The lambda runs during static initialisation, and the constant exists only for that side effect.
// EffectPreview::AttachType is a different enum from EffectPreviewAttachNode::AttachType, which is
// not registered here.
[[maybe_unused]] const bool kEnums = [] {
    UI::FieldTypes::RegisterEnum<Platform::Timeline::DirectorWrapMode>();
    UI::FieldTypes::RegisterEnum<EffectPreview::EffectType>();
    UI::FieldTypes::RegisterEnum<EffectPreview::AttachType>();
    return true;
}();

}  // namespace Battle::Presentation::Registrations

namespace Battle::Presentation::detail {
// Referenced by RegisterEffectTimelineTypes so that these entries are linked.
void LinkEffectRegistrations() {}
}  // namespace Battle::Presentation::detail
