#pragma once
// Button and input aids, drag relays, tab strips, the item pool of array data sources, show-or-hide
// switches for bindings, a size follower and the camera letterbox adaptor. Their properties and
// events are registered in the class registry so that binding paths in templates reach them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventHandlers.h"
#include "shell/framework/SceneObjectPool.h"

namespace Framework::UI {

// Plays a click sound and relays the button's click; an invalid button only sounds "invalid".
class ButtonAssist : public Platform::Component {
  public:
    ButtonAssist() = default;
    ButtonAssist(const ButtonAssist& o)
        : Platform::Component(o),
          IsInValid(o.IsInValid),
          AudioClipName(o.AudioClipName),
          AudioDisableClipName(o.AudioDisableClipName),
          Button(o.Button),
          UIAudioClips(o.UIAudioClips) {}

    bool IsInValid = false;
    std::string AudioClipName = "click";
    std::string AudioDisableClipName = "click_invalid";
    Platform::Ref<Platform::Button> Button;
    Platform::Event<> onClick;
    std::vector<std::string> UIAudioClips;

    void OnClick();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override { Button = map.Map(Button); }
};

// Relays every text change of the input field on its object.
class InputFieldAssist : public Platform::Component {
  public:
    InputFieldAssist() = default;
    InputFieldAssist(const InputFieldAssist& o) : Platform::Component(o) {}
    Platform::Ref<Platform::InputField> InputField;
    Platform::Event<const std::string&> OnChangedFunc;

    [[nodiscard]] std::string Content() const;
    void SetContent(std::string value);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Platform::ListenerToken token_ = 0;
};

// A button that also tells, on release, whether the press lasted the long-click limit.
class DelayClickEvent : public Platform::Button {
  public:
    DelayClickEvent() = default;
    DelayClickEvent(const DelayClickEvent& o)
        : Platform::Button(o), mLongClickLimitTime(o.mLongClickLimitTime) {}
    Platform::Event<bool> OnLongClick;
    float mLongClickLimitTime = 0.0f;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnPointerExit(Platform::PointerEventData& eventData) override;

  private:
    double pressTime_ = -1.0;
};

// Relays drags over its area and drops onto it.
class DragPanel : public Platform::Component,
                  public Platform::IBeginDragHandler,
                  public Platform::IDragHandler,
                  public Platform::IDropHandler {
  public:
    std::function<void(Platform::PointerEventData&)> OnDragBeginEvent;
    std::function<void(Platform::PointerEventData&)> OnDragEvent;
    Platform::Event<Platform::GameObject*> OnDropHandler;

    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnDrop(Platform::PointerEventData& e) override;
};

// Forwards drags to a scroll list, then tells its own callbacks.
class ScrollRectOnDrag : public Platform::Component,
                         public Platform::IBeginDragHandler,
                         public Platform::IDragHandler,
                         public Platform::IEndDragHandler {
  public:
    Platform::Ref<Platform::ScrollRect> ScrollRect;
    std::function<void(Platform::GameObject*)> OnDragHandler;
    std::function<void(Platform::GameObject*)> OnBeginDragHandler;
    std::function<void(Platform::GameObject*)> OnEndDragHandler;

    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;
};

// The scene's shared drag settings.
class ScrollDragManager : public Platform::Component {
  public:
    static ScrollDragManager* Instance() { return instance_.get(); }
    glm::vec2 DragMinValue{0.0f};

  protected:
    void Awake() override { instance_ = Platform::Ref<ScrollDragManager>(this); }

  private:
    static inline Platform::Ref<ScrollDragManager> instance_;
};

class TabButton;

// A strip of tab buttons: tells which tab was switched on.
class TabView : public Platform::ToggleGroup {
  public:
    TabView() = default;
    TabView(const TabView& o) : Platform::ToggleGroup(o), TabTemplateGo(o.TabTemplateGo) {}

    Platform::Ref<Platform::GameObject> TabTemplateGo;
    Platform::Ref<TabButton> CurTabBtn;
    Platform::Event<int> OnTabChangedFunc;
    std::vector<Platform::Ref<TabButton>> TabButtons;

    void OnTabChanged(TabButton* button);
    // The position in TabButtons of the first button switched on (-1: none).
    [[nodiscard]] int CurTabIndex() const;
    // Switches the button at `index` on and every other off (all off for an index outside).
    void SetCurTabIndex(int index);
};

// A tab: shows its contents while on (and hides the others listed).
class TabButton : public Platform::Toggle {
  public:
    TabButton() = default;
    TabButton(const TabButton& o)
        : Platform::Toggle(o),
          TabIndex(o.TabIndex),
          TabContents(o.TabContents),
          DeactiveTabContents(o.DeactiveTabContents) {}

    int TabIndex = 0;
    std::vector<Platform::Ref<Platform::GameObject>> TabContents;
    std::vector<Platform::Ref<Platform::GameObject>> DeactiveTabContents;

  protected:
    void Awake() override;
    void OnCloned(const Platform::CloneMap& map) override;

  private:
    void Apply(bool on);
};

// The item pool an array data source takes its items from.
class UIArrayPool : public Platform::Component {
  public:
    UIArrayPool() = default;
    UIArrayPool(const UIArrayPool& o)
        : Platform::Component(o), RootPoolObj(o.RootPoolObj), PrefabObj(o.PrefabObj) {}

    Platform::Ref<Platform::GameObject> RootPoolObj;
    Platform::Ref<Platform::GameObject> PrefabObj;

    // Null (logged) without a prefab.
    [[nodiscard]] Platform::GameObject* GetObject();
    void Free(Platform::GameObject* go);
    // Takes nCount instances, keeps the first nUseCount under rTrans and returns the others.
    std::vector<Platform::GameObject*> Preload(int nCount, int nUseCount,
                                               Platform::Transform* rTrans);

  protected:
    void OnDestroy() override;

  private:
    std::unique_ptr<Core::SceneObjectPool> mObjectPool;
    bool mIsInited = false;
};

// A bindable switch of its object's own active flag.
class SceneObjectActive : public Platform::Component {
  public:
    [[nodiscard]] bool IsActive() const { return gameObject()->activeSelf(); }
    void SetIsActive(bool value);
    [[nodiscard]] bool IsDeActive() const { return !IsActive(); }
    void SetIsDeActive(bool value) { SetIsActive(!value); }

  private:
    bool mIsActive = false;
};

// Hides or destroys its object when a bound name differs from the object's own.
class SceneObjectActiveOrDel : public Platform::Component {
  public:
    enum class SceneObjectHandle { Active = 0, Delete = 1 };
    SceneObjectHandle mSceneObjectHandle = SceneObjectHandle::Active;

    [[nodiscard]] const std::string& SceneObjectName() const { return mSceneObjectName; }
    void SetSceneObjectName(std::string value);

  private:
    std::string mSceneObjectName;
};

// Keeps its size at a target's size plus margins, optionally capped.
class RectTransformSizeFollow : public Platform::Component {
  public:
    Platform::Ref<Platform::RectTransform> FollowTarget;
    Platform::Rect PaddingRect;
    bool LimitMaxWidth = false;
    int MaxWidth = 0;
    bool LimitMaxHeight = false;
    int MaxHeight = 0;

    void Follow();

  protected:
    void OnEnable() override { Follow(); }
    void OnDisable() override { Follow(); }
    void Update() override { Follow(); }
};

// Letterboxes the camera on its object to screen ratios between 0.56 and 0.61 (height ÷ width).
class UIScreenAdaptor : public Platform::Component {
  public:
    float screenHeight = 0.0f;
    float screenWidth = 0.0f;

    // The viewport (fractions of the screen) for a screen of this size.
    [[nodiscard]] static Platform::Rect ViewportFor(float width, float height);

  protected:
    void Start() override;
};

}  // namespace Framework::UI
