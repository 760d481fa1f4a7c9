/*
 * Resolves one-byte indexes to linked objects and their components, and turns button clicks into
 * calls on a receiver. The typed getters and setters of the table go through Get, so a bad index
 * ends in null rather than an out-of-range read. A node finds buttons through its table, stamps
 * each with its index as key and listens to it; a click then runs through TriggerClickHandle,
 * which also keeps the radio state. Listeners hold the node's address, so OnDestroy has to take
 * them off again. The registrations at the end expose these types to templates by name.
 */
#include "shell/ui/links/UILink.h"

#include <cxxabi.h>
#include <memory>
#include <stdexcept>

#include "containers/StringMap.h"
#include "platform/text/DecimalText.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/InputField.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventSystem.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/kit/DefWidgets.h"
#include "shell/ui/kit/TextFitting.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Framework::UI {

using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// UILink

Platform::GameObject* UILink::Get(std::uint8_t index) const {
    // The own object is tested before the length, so 255 works even for an empty table. With three
    // entries, 0 to 2 reach the table and 3 to 254 give null.
    if (index == SELF_INDEX) return gameObject();
    if (index >= links.size()) return nullptr;
    return links[index].gamobject.get();
}

void UILink::LogNoLink(std::uint8_t index) const {
    GLog::LogErrorFormat("UILink error:{0} not find gameObject link key {1}", name(),
                         static_cast<int>(index));
}

void UILink::LogNoComponent(const Platform::GameObject* go, const std::string& type) {
    GLog::LogErrorFormat("UILink error:{0} not find {1}", go->name(), type);
}

std::string UILink::ShortTypeName(std::type_index type) {
    int status = 0;
    // The demangler returns a buffer from malloc, which the caller must release with free, hence
    // the custom deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails the raw type name is used, so the error line still names something.
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    const auto colon = full.rfind("::");
    // In "Framework::UI::DefText" the last "::" is at 13, so the text from 15 on, "DefText", is
    // kept.
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void UILink::SetVisible(std::uint8_t index, bool visible) const {
    Platform::GameObject* go = Get(index);
    // SetActive is called only on a real change. An empty or out-of-range link is skipped without
    // a log line.
    if (go && go->activeSelf() != visible) go->SetActive(visible);
}

void UILink::SetVisible(bool visible, const std::vector<std::uint8_t>& indexes) const {
    for (std::uint8_t i : indexes) SetVisible(i, visible);
}

// This getter and its siblings below are defined here because the header only forward-declares the
// widgets, while the Get template needs their complete types. They pass false, so a missing
// component is logged and never added.
DefImage* UILink::GetDefImage(std::uint8_t i) const {
    return Get<DefImage>(i, false);
}
DefButton* UILink::GetDefButton(std::uint8_t i) const {
    return Get<DefButton>(i, false);
}
DefText* UILink::GetDefText(std::uint8_t i) const {
    return Get<DefText>(i, false);
}
DefImageText* UILink::GetDefImageText(std::uint8_t i) const {
    return Get<DefImageText>(i, false);
}
DefToggle* UILink::GetDefToggle(std::uint8_t i) const {
    return Get<DefToggle>(i, false);
}
DefTextSizeFitter* UILink::GetDefTextFitter(std::uint8_t i) const {
    return Get<DefTextSizeFitter>(i, false);
}
Platform::Image* UILink::GetImage(std::uint8_t i) const {
    return Get<Platform::Image>(i, false);
}
Platform::Button* UILink::GetButton(std::uint8_t i) const {
    return Get<Platform::Button>(i, false);
}
Platform::Text* UILink::GetText(std::uint8_t i) const {
    return Get<Platform::Text>(i, false);
}
// Asks the object for its rect transform directly instead of through the template, and repeats the
// template's two error lines by hand.
Platform::RectTransform* UILink::GetRectTransform(std::uint8_t i) const {
    Platform::GameObject* go = Get(i);
    if (!go) {
        LogNoLink(i);
        return nullptr;
    }
    Platform::RectTransform* rect = go->rectTransform();
    if (!rect) LogNoComponent(go, "RectTransform");
    return rect;
}
Platform::InputField* UILink::GetInput(std::uint8_t i) const {
    return Get<Platform::InputField>(i, false);
}
Platform::Toggle* UILink::GetToggle(std::uint8_t i) const {
    return Get<Platform::Toggle>(i, false);
}
Platform::ScrollRect* UILink::GetScrollRect(std::uint8_t i) const {
    return Get<Platform::ScrollRect>(i, false);
}
::UI::ScrollViewFiller* UILink::GetScrollViewFiller(std::uint8_t i) const {
    return Get<::UI::ScrollViewFiller>(i, false);
}
// Unlike the other typed getters, this one gives null for a missing link without logging.
Platform::Transform* UILink::GetTransform(std::uint8_t i) const {
    Platform::GameObject* go = Get(i);
    return go ? go->transform() : nullptr;
}

void UILink::SetDefText(std::uint8_t index, std::string value) const {
    if (DefText* text = GetDefText(index)) text->SetText(std::move(value));
}

// The number is turned into text first, so both numeric overloads end in the string one and share
// its handling of a missing widget.
void UILink::SetDefText(std::uint8_t index, int value) const {
    SetDefText(index, std::to_string(value));
}

void UILink::SetDefText(std::uint8_t index, float value) const {
    SetDefText(index, Platform::DecimalText(value));
}

void UILink::SetDefTextWithStringKey(std::uint8_t index, int stringMapkey) const {
    DefText* text = GetDefText(index);
    // Returns before the key is looked at, so a missing widget logs just its own line.
    if (!text) return;
    // A key from a table that was never interned is logged and leaves the text as it was.
    if (stringMapkey > Qk::StringMap::instance().count()) {
        GLog::LogErrorFormat("UILink error:{0} unknown string key {1}", name(), stringMapkey);
        return;
    }
    text->SetText(Qk::StringMap::instance().GetValue(stringMapkey));
}

void UILink::SetDefImage(std::uint8_t index, const std::string& assetbundle,
                         bool setNativeSize) const {
    if (DefImage* image = GetDefImage(index)) image->SetSprite(assetbundle, setNativeSize);
}

void UILink::SetDefButtonIcon(std::uint8_t index, const std::string& assetbundle,
                              bool setNativeSize) const {
    DefButton* button = GetDefButton(index);
    // A button without an icon is left alone silently; the missing button itself was already
    // logged by the getter.
    if (!button || !button->icon) return;
    DefImage* icon = button->icon.get();
    // Returns before SetSprite, so no sprite is requested for an empty address.
    if (assetbundle.empty()) {
        icon->gameObject()->SetActive(false);
        return;
    }
    // An earlier empty address may have hidden the icon, so it is shown again here.
    icon->gameObject()->SetActive(true);
    icon->SetSprite(assetbundle, setNativeSize);
}

void UILink::SetDefButtonLabel(std::uint8_t index, std::string value) const {
    DefButton* button = GetDefButton(index);
    if (button && button->label) button->label->SetText(std::move(value));
}

void UILink::SetDefButtonEnable(std::uint8_t index, bool enable) const {
    if (DefButton* button = GetDefButton(index)) button->SetInteractable(enable);
}

void UILink::SetDefTextSizeFit(std::uint8_t index) const {
    if (DefTextSizeFitter* fitter = GetDefTextFitter(index)) fitter->Refresh();
}

// ---------------------------------------------------------------------------------------------
// UILinkNode

void UILinkNode::Awake() {
    rectTransform_ = gameObject()->rectTransform();
    // A link already set, by a template or by code, wins over the table on the same object.
    if (!link) link = GetComponent<UILink>();
}

UILink* UILinkNode::Table() {
    // Looked up again on demand, so registering works before Awake has run or when the table was
    // added later.
    if (!link) link = GetComponent<UILink>();
    return link.get();
}

void UILinkNode::SetActivity(bool value) {
    if (gameObject()->activeSelf() != value) gameObject()->SetActive(value);
}

void UILinkNode::RegisterButtonClick(DefButton* btn, std::uint8_t id) {
    if (!btn) return;
    // The key lives on the button, not in the listener: registering the button under another id
    // changes what its earlier listener reports too.
    btn->key = id;
    // The click names its own button: the key is read from the button that was clicked.
    Platform::Ref<DefButton> ref(btn);
    // The weak point is the captured node address, which stays valid only because OnDestroy
    // removes the listener. The button is held by reference and checked at each click.
    const auto token = btn->onClick.Add([this, ref] {
        if (DefButton* b = ref.get()) TriggerClickHandle(b->key);
    });
    registered_.push_back({ref, token});
}

void UILinkNode::RegisterButtonClick(std::uint8_t id) {
    UILink* table = Table();
    Platform::GameObject* go = table ? table->Get(id) : nullptr;
    DefButton* btn = go ? go->GetComponent<DefButton>() : nullptr;
    if (!btn) {
        // typeid of the object gives its actual class, so a derived node is named by its own type.
        // A class that isn't registered falls back to the name derived from its type.
        const Core::ClassInfo* cls = Core::ClassRegistry::Global().Find(typeid(*this));
        const std::string typeName =
            cls ? cls->fullName() : Core::TypeNameOf(std::type_index(typeid(*this)));
        throw Core::InvalidOperationError(
            std::to_string(id) + "_RegisterButtonClick Error DefButton Not Find In" + typeName);
    }
    RegisterButtonClick(btn, id);
}

void UILinkNode::RegisterButtonsClick(const std::vector<std::uint8_t>& ids) {
    // A missing button throws out of the loop; the ids before it stay registered.
    for (std::uint8_t id : ids) RegisterButtonClick(id);
}

void UILinkNode::RegisterRadioGroup(std::vector<std::uint8_t> ids) {
    // Replaces any earlier group but keeps lastRadioId_, so a key clicked before this call still
    // counts as the previous selection.
    radioGroups_ = std::move(ids);
    radioOpen_ = true;
}

void UILinkNode::OnButtonClick() {
    Platform::EventSystem* events = Platform::EventSystem::current();
    Platform::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (DefButton* b = selected ? selected->GetComponent<DefButton>() : nullptr)
        TriggerClickHandle(b->key);
}

void UILinkNode::TriggerClickHandle(std::uint8_t key) {
    // Previous key and change are settled before any receiver runs. With group {1, 2, 3}, clicks
    // 1, 1, 2 give: click 1 and 1 on, since the initial 255 is not in the group; click 1 alone;
    // then 1 off, click 2, 2 on.
    const std::uint8_t previous = lastRadioId_;
    const bool changed = radioOpen_ && key != previous;
    if (changed && IsInRadioGroup(previous) && radioReceiver)
        radioReceiver->OnRadioChange(previous, false);
    if (btnReceiver) btnReceiver->OnClickHandle(key);
    if (changed && IsInRadioGroup(key) && radioReceiver) radioReceiver->OnRadioChange(key, true);
    // Written last, so receivers asking for lastRadioId still see the previous key. Keys outside
    // the group are stored too: after 2 and 9, another 2 counts as a change and turns on again.
    lastRadioId_ = key;
}

bool UILinkNode::IsInRadioGroup(std::uint8_t id) const {
    for (std::uint8_t g : radioGroups_)
        if (g == id) return true;
    return false;
}

void UILinkNode::OnDestroy() {
    for (auto& r : registered_)
        if (DefButton* b = r.button.get()) b->onClick.Remove(r.token);
    registered_.clear();
}

// The property names here are the keys templates use, so "gamobject" must keep its spelling for
// stored tables to load.
CLIENT_CLASS(Link, "Framework.UI.Link", void) {
    c.Property("gamobject", &Link::gamobject);
}
CLIENT_CLASS(UILink, "Framework.UI.UILink", void) {
    c.Mark(::UI::ComponentClass::Of<UILink>());
    c.Property("links", &UILink::links);
}
CLIENT_CLASS(UILinkNode, "Framework.UI.UILinkNode", void) {
    c.Mark(::UI::ComponentClass::Of<UILinkNode>());
    c.Property("link", &UILinkNode::link);
    // Given as a getter and setter pair, so writing the property switches the object on or off
    // instead of storing a flag.
    c.Property("Activity", &UILinkNode::Activity, &UILinkNode::SetActivity);
}

// The constant exists for its initializer, which registers the field types during static
// initialization. The array form serves the table's links, the reference form the node's link.
[[maybe_unused]] const bool kLinkFields = [] {
    ::UI::FieldTypes::RegisterRecord<Link>();
    ::UI::FieldTypes::RegisterArray<Link>();
    ::UI::FieldTypes::RegisterReference<UILink>();
    return true;
}();

}  // namespace Framework::UI
