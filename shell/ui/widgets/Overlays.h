#pragma once
// Overlays shown above every screen: a short message that fades out (Toast) and the wait panel
// that appears only when something pending lasts (UIWait). Each publishes itself as the static
// instance when created.
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"

namespace Framework::UI {

class Toast : public Platform::Component {
  public:
    static Toast* Instance() { return instance_.get(); }

    Platform::Ref<Platform::Image> TipBG;
    Platform::Ref<Platform::Text> TipText;
    Platform::Ref<Platform::CanvasGroup> TipGroup;

    // Shows the text and fades it out over rTimeLength seconds; a running toast restarts.
    void Show(const std::string& rTextTip, float rTimeLength);
    [[nodiscard]] bool isShowing() const { return running_.isRunning(); }

  protected:
    void Awake() override;

  private:
    Platform::Routine Fade(float timeLength);
    static inline Platform::Ref<Toast> instance_;
    Platform::RoutineHandle running_;
};

// A context menu placed next to the pointer on the side where it fits.
class ClickMenu : public Platform::Component {
  public:
    static ClickMenu* Instance() { return instance_.get(); }

    // The menu's pivot when it opens to each side of the point (the template may change them).
    glm::vec2 mLeftTop{1.0f, 0.0f};
    glm::vec2 mRightTop{0.0f, 0.0f};
    glm::vec2 mRightBottom{0.0f, 1.0f};
    glm::vec2 mLeftBottom{1.0f, 1.0f};
    Platform::Ref<Platform::Canvas> mCanvas;  // the scene's canvas when not set

    // Shows rNewObj at the screen point, sized (fWidth, fHeight) in canvas units.
    void CreateMenu(glm::vec2 rCurMousePositon, Platform::GameObject* rNewObj, float fWidth,
                    float fHeight);
    void CloseMenu();
    [[nodiscard]] glm::vec2 localPosition() const { return mLocalPosition; }

  protected:
    void Awake() override { instance_ = Platform::Ref<ClickMenu>(this); }
    void Start() override;

  private:
    void SetMenu(glm::vec2 pivot, glm::vec2 size);
    static inline Platform::Ref<ClickMenu> instance_;
    Platform::Ref<Platform::GameObject> kNewMenu;
    Platform::Ref<Platform::RectTransform> mMenuRect;
    std::array<glm::vec2, 4> mMenus{};
    float mScaleWidth = 0.0f;
    float mScaleHeight = 0.0f;
    glm::vec2 mLocalPosition{0.0f};
};

class UIWait : public Platform::Component {
  public:
    static UIWait* Instance() { return instance_.get(); }

    Platform::Ref<Platform::GameObject> WaitPanelGO;
    Platform::Ref<Platform::Text> TxtWaitTips;
    float MinWaitTime = 1.0f;
    float CurWaitTime = 0.0f;
    std::vector<std::string> WaitItems;

    // Adds the name (once); with bImmediately the panel shows at once.
    void StartWait(const std::string& rWaitName, bool bImmediately);
    void EndWait(const std::string& rWaitName);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void ShowPanel(bool on);
    static inline Platform::Ref<UIWait> instance_;
};

}  // namespace Framework::UI
