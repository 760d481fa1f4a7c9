/*
 * Plays one battle effect and gives it back when it is done. PlayTimeLine runs the director
 * forwards, or leaves it to TimeLineInvertPlay, which steps the time backwards and reports
 * completion to the EffectPreview on the same object. FreeSelf returns a pooled effect to its pool
 * and destroys any other.
 */
#include "battle/presentation/effects/EffectPreview.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/timeline/Timeline.h"

namespace Battle::Presentation {

// Copies just the configured settings. The pool handle is left out, since two effects must not
// free the same node.
EffectPreview::EffectPreview(const EffectPreview& other)
    : Component(other),
      currentType(other.currentType),
      tinyAttachType(other.tinyAttachType),
      isKeepWorld(other.isKeepWorld) {}

void EffectPreview::Awake() {
    attachNode = EffectPreviewAttachNode{};
}

// A reused instance is enabled again, so leftovers of its last run are cleared here; callers set
// isTrackSelf afterwards.
void EffectPreview::OnEnable() {
    isTrackSelf = false;
    isPlayComplete_ = false;
}

Platform::Timeline::PlayableDirector* EffectPreview::director() const {
    return GetComponent<Platform::Timeline::PlayableDirector>();
}

bool EffectPreview::isInvertPlay() const {
    return GetComponent<TimeLineInvertPlay>() != nullptr;
}

void EffectPreview::PlayTimeLine() {
    isPlayComplete_ = false;
    if (auto* invert = GetComponent<TimeLineInvertPlay>()) {
        invert->Play();
        return;
    }
    if (auto* d = director()) d->Play();
}

void EffectPreview::FreeSelf() {
    if (logicData.valid()) {
        UI::PoolGameNode node = logicData;
        logicData = {};
        node.FreeSelf();
        return;
    }
    Platform::Destroy(gameObject());
}

// ---- backward play --------------------------------------------------------------------------

EffectPreview* TimeLineInvertPlay::owner() {
    if (!owner_) owner_ = Platform::Ref<EffectPreview>(GetComponent<EffectPreview>());
    return owner_.get();
}

void TimeLineInvertPlay::OnEnable() {
    isPlay_ = false;
    owner();
}

void TimeLineInvertPlay::Play() {
    isPlay_ = true;
    isSendComplete_ = false;
    auto* director = GetComponent<Platform::Timeline::PlayableDirector>();
    if (!director) return;
    // Paused, the director does not advance by itself, and LateUpdate alone moves the time down
    // from the end.
    director->Pause();
    director->SetTime(director->duration());
}

void TimeLineInvertPlay::LateUpdate() {
    if (!isPlay_) return;
    auto* director = GetComponent<Platform::Timeline::PlayableDirector>();
    if (!director) {
        isPlay_ = false;
        return;
    }
    double time = director->time() - Platform::Time::deltaTime();
    if (time < 0.0) {
        time = 0.0;
        isPlay_ = false;
    }
    // Completion is sent once and may come before the end: the time keeps falling to 0 afterwards.
    if (!isSendComplete_ && time <= playCompleteTime) {
        isSendComplete_ = true;
        if (EffectPreview* effect = owner()) effect->OnTimeLinePlayComplete();
    }
    director->SetTime(time);
    // Setting the time of a paused director does not pose the objects; Evaluate does.
    director->Evaluate();
}

}  // namespace Battle::Presentation
