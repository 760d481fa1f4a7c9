#pragma once
// A window template names its important child objects once, in a table of numbered links on its
// root, so that code reaches them by a one-byte index instead of searching the tree by name.
//  - UILink: the table, with typed accessors and shorthand setters for the kit's widgets;
//  - UILinkNode: routes the clicks of linked buttons to one receiver by the buttons' indexes and
//    runs a radio group over some of them.
#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "containers/GLog.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Ref.h"
#include "shell/framework/Value.h"

namespace Platform {
class Image;
class Button;
class Text;
class InputField;
class Toggle;
class ScrollRect;
}  // namespace Platform
namespace UI {
class ScrollViewFiller;
}

namespace Framework::UI {

class DefImage;
class DefButton;
class DefText;
class DefImageText;
class DefToggle;
class DefTextSizeFitter;

// One entry of the table: the linked object (may be empty).
struct Link {
    Platform::Ref<Platform::GameObject> gamobject;
};

class UILink : public Platform::Component {
  public:
    // The index that stands for the table's own object.
    static constexpr std::uint8_t SELF_INDEX = 255;

    UILink() = default;
    UILink(const UILink& o) : Platform::Component(o), links(o.links) {}

    std::vector<Link> links;  // indexes 0 … 254 are usable

    // The table's own object for 255; null at or beyond the table's length; else the entry's
    // object (which may be empty).
    [[nodiscard]] Platform::GameObject* Get(std::uint8_t index) const;
    // The T on the linked object; with addIfNull one is added when there is none. Logs and gives
    // null when there is no linked object or no T.
    template <typename T>
    T* Get(std::uint8_t index, bool addIfNull) const;
    // A copy of the linked object, active, under `parent` (null: under the linked object's
    // parent), keeping its local layout; its T, or null when the link is empty.
    template <typename T>
    T* Clone(std::uint8_t index, Platform::Transform* parent) const;

    void SetVisible(std::uint8_t index, bool visible) const;
    void SetVisible(bool visible, const std::vector<std::uint8_t>& indexes) const;

    [[nodiscard]] UILink* GetLink(std::uint8_t i) const { return Get<UILink>(i, false); }
    [[nodiscard]] DefImage* GetDefImage(std::uint8_t i) const;
    [[nodiscard]] DefButton* GetDefButton(std::uint8_t i) const;
    [[nodiscard]] DefText* GetDefText(std::uint8_t i) const;
    [[nodiscard]] DefImageText* GetDefImageText(std::uint8_t i) const;
    [[nodiscard]] DefToggle* GetDefToggle(std::uint8_t i) const;
    [[nodiscard]] DefTextSizeFitter* GetDefTextFitter(std::uint8_t i) const;
    [[nodiscard]] Platform::Image* GetImage(std::uint8_t i) const;
    [[nodiscard]] Platform::Button* GetButton(std::uint8_t i) const;
    [[nodiscard]] Platform::Text* GetText(std::uint8_t i) const;
    [[nodiscard]] Platform::RectTransform* GetRectTransform(std::uint8_t i) const;
    [[nodiscard]] Platform::InputField* GetInput(std::uint8_t i) const;
    [[nodiscard]] Platform::Toggle* GetToggle(std::uint8_t i) const;
    [[nodiscard]] Platform::ScrollRect* GetScrollRect(std::uint8_t i) const;
    [[nodiscard]] ::UI::ScrollViewFiller* GetScrollViewFiller(std::uint8_t i) const;
    [[nodiscard]] Platform::Transform* GetTransform(std::uint8_t i) const;

    // Shorthand setters: each does nothing when the widget is missing (after the error line).
    void SetDefText(std::uint8_t index, std::string value) const;
    void SetDefText(std::uint8_t index, int value) const;
    void SetDefText(std::uint8_t index, float value) const;
    void SetDefTextWithStringKey(std::uint8_t index, int stringMapkey) const;
    void SetDefImage(std::uint8_t index, const std::string& assetbundle, bool setNativeSize) const;
    // An empty address hides the button's icon; any other shows it and loads that sprite.
    void SetDefButtonIcon(std::uint8_t index, const std::string& assetbundle,
                          bool setNativeSize) const;
    void SetDefButtonLabel(std::uint8_t index, std::string value) const;
    void SetDefButtonEnable(std::uint8_t index, bool enable) const;
    void SetDefTextSizeFit(std::uint8_t index) const;

  private:
    void LogNoLink(std::uint8_t index) const;
    static void LogNoComponent(const Platform::GameObject* go, const std::string& type);
    // The class name without its namespaces ("DefText").
    static std::string ShortTypeName(std::type_index type);
};

class UILinkNode : public Platform::Component {
  public:
    class IButtonReceiver {
      public:
        virtual ~IButtonReceiver() = default;
        virtual void OnClickHandle(std::uint8_t key) = 0;
    };
    class IRadioReceiver {
      public:
        virtual ~IRadioReceiver() = default;
        virtual void OnRadioChange(std::uint8_t key, bool isOn) = 0;
    };

    UILinkNode() = default;
    // A copy keeps the table it works on (mapped into the copied tree), never the receivers.
    UILinkNode(const UILinkNode& o) : Platform::Component(o), link(o.link) {}

    Platform::Ref<UILink> link;  // taken from the same object when not set
    // The receivers are not owned: whoever sets one clears it before it goes away.
    IButtonReceiver* btnReceiver = nullptr;
    IRadioReceiver* radioReceiver = nullptr;

    [[nodiscard]] Platform::RectTransform* rectTransform() const { return rectTransform_.get(); }
    [[nodiscard]] bool Activity() const { return gameObject()->activeSelf(); }
    void SetActivity(bool value);

    void RegisterButtonClick(DefButton* btn, std::uint8_t id);
    // InvalidOperationError "<id>_RegisterButtonClick Error DefButton Not Find In<full type name>"
    // when no DefButton is linked at `id`.
    void RegisterButtonClick(std::uint8_t id);
    void RegisterButtonsClick(const std::vector<std::uint8_t>& ids);
    void RegisterRadioGroup(std::vector<std::uint8_t> ids);

    // A click of the event system's selected object, when that carries a DefButton (the buttons
    // registered here report their own key without going through the selection).
    void OnButtonClick();
    // Clicks the receivers see: the previous radio selection off, the click, the new one on.
    void TriggerClickHandle(std::uint8_t key);
    [[nodiscard]] bool IsInRadioGroup(std::uint8_t id) const;
    [[nodiscard]] std::uint8_t lastRadioId() const { return lastRadioId_; }

  protected:
    void Awake() override;
    void OnCloned(const Platform::CloneMap& map) override { link = map.Map(link); }
    void OnDestroy() override;

  private:
    struct Registered {
        Platform::Ref<DefButton> button;
        Platform::ListenerToken token = 0;
    };
    UILink* Table();
    Platform::Ref<Platform::RectTransform> rectTransform_;
    std::vector<std::uint8_t> radioGroups_;
    bool radioOpen_ = false;
    std::uint8_t lastRadioId_ = 255;
    std::vector<Registered> registered_;
};

// ---- template definitions ---------------------------------------------------------------------

template <typename T>
T* UILink::Get(std::uint8_t index, bool addIfNull) const {
    Platform::GameObject* go = Get(index);
    if (!go) {
        LogNoLink(index);
        return nullptr;
    }
    T* found = go->GetComponent<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        if (!found && addIfNull) found = go->AddComponent<T>();
    }
    if (!found) LogNoComponent(go, ShortTypeName(typeid(T)));
    return found;
}

template <typename T>
T* UILink::Clone(std::uint8_t index, Platform::Transform* parent) const {
    Platform::GameObject* go = Get(index);
    if (!go) return nullptr;
    Platform::Transform* under = parent ? parent : go->transform()->parent();
    Platform::GameObject* copy = Platform::Instantiate(go, under, false);
    if (!copy) return nullptr;
    copy->SetActive(true);
    if constexpr (std::is_same_v<T, Platform::GameObject>) {
        return copy;
    } else {
        return copy->GetComponent<T>();
    }
}

}  // namespace Framework::UI
