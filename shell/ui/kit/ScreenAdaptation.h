#pragma once
// Components that fit the interface to the device:
//  - AnchorSafeArea keeps its rect inside the screen's safe area (clear of notches and cut-outs):
//    its anchors become the safe area's corners as fractions of the screen, applied when enabled
//    and started and again in the first frame after the safe area changes; applying also asks
//    for full screen (Screen::SetFullScreen), which the desktop window follows only when the
//    client was started with --fullscreen;
//  - AutoUIRootMatch makes the canvas scaler match the height on screens relatively wider than the
//    root canvas's design size and the width otherwise, when started and re-checked every 2 s.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/CanvasScaler.h"

namespace Game {

// One device's screen additions, as the safe-area component's scene data lists them.
struct SpecialScreen {
    std::string DeviceName;
    int32_t WidthPlus = 0;
    int32_t HightPlus = 0;
};

// A per-device table of screen width and height additions. Scenes carry it on the safe-area
// component; nothing reads it yet (the safe area comes from the device).
struct SpcialScreenData {
    std::vector<SpecialScreen> Data;
};

}  // namespace Game

namespace Framework::UI {

class AnchorSafeArea : public Platform::Component {
  public:
    AnchorSafeArea() = default;
    AnchorSafeArea(const AnchorSafeArea& other) : Component(other), mSuitData(other.mSuitData) {}

    // Per-device additions carried as scene data; applying the safe area does not read them.
    Game::SpcialScreenData mSuitData;

    void ApplySafeArea();
    const Platform::Rect& lastSafeArea() const { return mLastSafeArea; }

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    Platform::Rect mLastSafeArea;
    Platform::Ref<Platform::RectTransform> mAnchorTransform;
};

class AutoUIRootMatch : public Platform::Component {
  public:
    AutoUIRootMatch() = default;
    AutoUIRootMatch(const AutoUIRootMatch& other)
        : Component(other), mCanvasScaler(other.mCanvasScaler) {}

    static constexpr float kCheckInterval = 2.0f;
    Platform::Ref<Platform::CanvasScaler> mCanvasScaler;

    float rootAspect() const { return mRootAspect; }
    float currentAspect() const { return mCurrAspect; }

  protected:
    void Start() override;
    void Update() override;
    void OnCloned(const Platform::CloneMap& map) override {
        mCanvasScaler = map.Map(mCanvasScaler);
    }

  private:
    void ChooseMatch();
    float mRootAspect = 0.0f;
    float mCurrAspect = 0.0f;
    float rate = kCheckInterval;
};

}  // namespace Framework::UI
