/*
 * Keeps one dot in step with one path of the red-point tree. Switching on shows the current count
 * and then registers for changes; UpdateCount is the single entry for both and decides between
 * removing the dot, updating it and starting a load. EnableTemplate runs as a coroutine and
 * DisableTemplate undoes whatever it has reached, so the two share the load flag, the handle and
 * the list of objects. Changing the path or the suffix runs a full switch off and on.
 */
#include "lobby/redpoint/RedPointBinding.h"

#include "containers/StringMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Text.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/framework/UtilTool.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace RedPoint {

namespace {

constexpr std::string_view kTemplateFolder = "UI/Common/RedPointTemplate/";

// Both parameters are taken by value, because the caller's arguments may be gone once the
// coroutine has suspended.
Platform::Routine LoadPooledTemplate(std::string type,
                                     std::function<void(Platform::GameObject*)> receiver) {
    // An empty type ends without calling the receiver, which EnableTemplate treats as nothing
    // delivered.
    if (type.empty()) co_return;
    std::string address(kTemplateFolder);
    address.append(type).append(UI::kObjectTemplateSuffix);
    const int32_t key = Qk::StringMap::instance().GetKey(address);
    co_await UI::PoolResProcessor::LoadNode(
        key, [receiver](UI::PoolGameNode node) { receiver(node.get()); });
}

RedPointBinding::TemplateSource& templateSource() {
    static RedPointBinding::TemplateSource source;
    return source;
}

}  // namespace

// ---- templates ----------------------------------------------------------------------------------

void RedPointSimple::UpdateCount(int32_t count) {
    Framework::Core::UtilTool::SwitchDisplay(CanvasGroup.get(), count > 0);
}

void RedPointSimpleCount::UpdateCount(int32_t count) {
    Framework::Core::UtilTool::SwitchDisplay(CanvasGroup.get(), count > 0);
    // At 0 the old number stays in the label, hidden along with the dot.
    if (count > 0)
        if (Platform::Text* label = CountLable.get()) label->SetText(std::to_string(count));
}

// ---- the binding --------------------------------------------------------------------------------

void RedPointBinding::SetTemplateSource(TemplateSource source) {
    // Storing an empty function brings back the pooled loading, since EnableTemplate tests the
    // source before using it.
    templateSource() = std::move(source);
}

void RedPointBinding::SetRedPointPosition(Platform::Ref<Platform::Transform> position) {
    // A null position is stored as well but leaves the dots under their present parent.
    RedPointPosition = std::move(position);
    if (Platform::Transform* parent = RedPointPosition.get())
        for (const auto& object : mRedPointObjects)
            if (Platform::GameObject* o = object.get()) o->transform()->SetParent(parent, false);
}

void RedPointBinding::OnCloned(const Platform::CloneMap& map) {
    RedPointPosition = map.Map(RedPointPosition);
    // Only the dots inside the copied tree have copies; the others stay the original's.
    std::vector<Platform::Ref<Platform::GameObject>> copies;
    for (const auto& object : mRedPointObjects)
        if (auto* copy = static_cast<Platform::GameObject*>(map.Find(object.get())))
            copies.emplace_back(copy);
    mRedPointObjects = std::move(copies);
    // Stays null if the original's template lies outside the copied tree, so the copy loads its
    // own dot at the next positive count.
    RedPointTemplate* shown = mTemplate.get();
    mTemplate = shown ? static_cast<RedPointTemplate*>(map.Find(shown)) : nullptr;
    // These are only forgotten, not stopped or unregistered: handle and token were copied from the
    // original, and releasing them here would cut off the original's dot.
    mCoroutine = nullptr;
    loading_ = false;
    registeredPath_.clear();
    token_ = 0;
}

std::string RedPointBinding::GetPath() const {
    return HasSuffix ? RedPointManager::CombineSuffix(mRedPointPath, mSuffix) : mRedPointPath;
}

void RedPointBinding::SetRedPointPath(std::string path) {
    // An unchanged path returns early, which spares destroying and reloading the dot.
    if (path == mRedPointPath) return;
    SwitchOff();
    mRedPointPath = std::move(path);
    SwitchOn();
}

void RedPointBinding::SetSuffix(std::string suffix) {
    if (suffix == mSuffix) return;
    SwitchOff();
    mSuffix = std::move(suffix);
    SwitchOn();
}

void RedPointBinding::SetDynamicTemplateType(std::string type) {
    if (type == TemplateType) return;
    TemplateType = std::move(type);
    // With no dot shown there is nothing to replace; the next load picks up the new type.
    if (!mTemplate) return;
    DisableTemplate();
    // The count is read again from the tree because the binding does not store the last one.
    UpdateCount(RedPointManager::Instance().GetCount(GetPath()));
}

void RedPointBinding::Unregister() {
    // Uses the path stored at registration, since the current path may have changed. Token 0 means
    // not registered, so calling this twice does no harm.
    if (token_) RedPointManager::Instance().UnRegister(registeredPath_, token_);
    token_ = 0;
    registeredPath_.clear();
}

void RedPointBinding::SwitchOn() {
    if (HasSuffix && mSuffix.empty()) return;  // nothing to watch until a suffix arrives
    // Drops any earlier registration, so switching on repeatedly still leaves a single callback.
    Unregister();
    auto& tree = RedPointManager::Instance();
    const std::string path = GetPath();
    UpdateCount(tree.GetCount(path));
    // The callback holds a bare pointer to this binding, so it must be removed before the object
    // goes; SwitchOff and the destructor both do so.
    token_ = tree.Register(path, [this](int32_t count) { UpdateCount(count); });
    if (token_) registeredPath_ = path;
}

void RedPointBinding::SwitchOff() {
    // Unregistered first, so that no further count can start a load after the dot has been
    // removed.
    Unregister();
    DisableTemplate();
}

void RedPointBinding::UpdateCount(int32_t count) {
    // A count that falls to 0 while the instance loads ends the load: a screen that clears its
    // points as it shows the element (the card book's close) must not get a dot for nothing.
    if (count <= 0) return DisableTemplate();
    if (loading_) return;  // the instance being loaded shows the count that started the load
    if (RedPointTemplate* shown = mTemplate.get()) return shown->UpdateCount(count);
    // Getting here means no live template, though an object may remain, for example one delivered
    // without a RedPointTemplate component. It is destroyed before the next load.
    DisableTemplate();
    auto& routines = Framework::Core::CoroutineManager::Instance();
    if (!routines.IsInitialized()) routines.Initialize();
    // Set before the routine starts, because a pooled dot can be delivered within StartHandler
    // itself. Set afterwards, the flag would stay true and every later positive count would be
    // dropped.
    loading_ = true;
    mCoroutine = routines.StartHandler(EnableTemplate(count));
}

Platform::Routine RedPointBinding::EnableTemplate(int32_t count) {
    if (mTemplate) {
        loading_ = false;
        co_return;
    }
    Platform::GameObject* delivered = nullptr;
    const TemplateSource& source = templateSource();
    // The object goes into the list at the moment of delivery, so DisableTemplate can destroy it
    // even if the routine is stopped before it continues. The captured local lives in the
    // coroutine's frame, which outlasts the awaited load.
    auto receiver = [this, &delivered](Platform::GameObject* object) {
        delivered = object;
        if (object) mRedPointObjects.emplace_back(object);
    };
    if (source)
        co_await source(TemplateType, receiver);
    else
        co_await LoadPooledTemplate(TemplateType, receiver);
    loading_ = false;
    // With nothing delivered, the flag is already down and the next positive count tries again.
    if (!delivered) co_return;
    if (Platform::Transform* parent = RedPointPosition.get())
        delivered->transform()->SetParent(parent, false);
    // Activated only after it has its parent, so the dot does not appear elsewhere first.
    delivered->SetActive(true);
    mTemplate = delivered->GetComponent<RedPointTemplate>();
    if (RedPointTemplate* shown = mTemplate.get()) shown->UpdateCount(count);
}

void RedPointBinding::DisableTemplate() {
    // The load is stopped before the objects are destroyed, so it cannot go on with one of them or
    // deliver another. Calling this with nothing shown or loading changes nothing.
    if (mCoroutine) Framework::Core::CoroutineManager::Instance().Stop(mCoroutine);
    mCoroutine = nullptr;
    loading_ = false;
    for (const auto& object : mRedPointObjects)
        if (Platform::GameObject* o = object.get()) Platform::Destroy(o);
    mRedPointObjects.clear();
    mTemplate = nullptr;
}

CLIENT_CLASS(RedPointBinding, "RedPoint.RedPointBinding", void) {
    using B = RedPointBinding;
    c.Mark(UI::ComponentClass::Of<RedPointBinding>());
    UI::FieldTypes::RegisterReference<Platform::Transform>();
    // Registered with the setter, so assigning the property also moves a dot already shown.
    c.Property(
        "RedPointPosition", [](const B& b) { return b.RedPointPosition; }, &B::SetRedPointPosition);
    // A plain field, so setting it does not register anew. In name order it is set before the
    // path, and SwitchOn then waits for the suffix instead of watching the bare path.
    c.Property("HasSuffix", &B::HasSuffix);
    c.Property(
        "RedPointPath", [](const B& b) { return b.RedPointPath(); }, &B::SetRedPointPath);
    c.Property(
        "Suffix", [](const B& b) { return b.Suffix(); }, &B::SetSuffix);
    c.Property(
        "DynamicTemplateType", [](const B& b) { return b.DynamicTemplateType(); },
        &B::SetDynamicTemplateType);
}
CLIENT_CLASS(RedPointSimple, "RedPoint.RedPointSimple", void) {
    c.Mark(UI::ComponentClass::Of<RedPointSimple>());
    UI::FieldTypes::RegisterReference<Platform::CanvasGroup>();
    c.Property("CanvasGroup", &RedPointSimple::CanvasGroup);
}
CLIENT_CLASS(RedPointSimpleCount, "RedPoint.RedPointSimpleCount", void) {
    c.Mark(UI::ComponentClass::Of<RedPointSimpleCount>());
    UI::FieldTypes::RegisterReference<Platform::CanvasGroup>();
    UI::FieldTypes::RegisterReference<Platform::Text>();
    c.Property("CanvasGroup", &RedPointSimpleCount::CanvasGroup);
    // May be left unset: UpdateCount checks the label, and the dot then shows without a number.
    c.Property("CountLable", &RedPointSimpleCount::CountLable);
}

// Referenced by the lobby's install so that the registrations above are linked into the client.
void LinkRedPointBindings() {}

}  // namespace RedPoint
