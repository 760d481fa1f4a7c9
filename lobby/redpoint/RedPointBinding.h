#pragma once
// A red point on a user-interface element: the binding watches one node of the red-point tree
// while the element is switched on, loads its template the first time a positive count arrives,
// places it under RedPointPosition and hands every later count to it. A count of 0 or less
// destroys the instance, or stops the load of one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lobby/redpoint/RedPointManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/framework/CoroutineManager.h"

namespace Platform {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace Platform

namespace RedPoint {

class RedPointTemplate : public Platform::Component {
  public:
    virtual void UpdateCount(int32_t count) = 0;
};

// A plain dot.
class RedPointSimple : public RedPointTemplate {
  public:
    Platform::Ref<Platform::CanvasGroup> CanvasGroup;
    void UpdateCount(int32_t count) override;
};

// A dot with the count on it.
class RedPointSimpleCount : public RedPointTemplate {
  public:
    Platform::Ref<Platform::CanvasGroup> CanvasGroup;
    Platform::Ref<Platform::Text> CountLable;
    void UpdateCount(int32_t count) override;
};

class RedPointBinding : public Platform::Component {
  public:
    // Loads the template object of a type and hands it over (or nothing). The default loads the
    // pooled instance of "UI/Common/RedPointTemplate/<type>.prefab".
    using TemplateSource = std::function<Platform::Routine(
        std::string type, std::function<void(Platform::GameObject*)> receiver)>;
    static void SetTemplateSource(TemplateSource source);
    // The tree outlives every element: a binding that goes without being switched off (its
    // engine torn down) must not leave its callback behind.
    ~RedPointBinding() override { Unregister(); }

    Platform::Ref<Platform::Transform> RedPointPosition;
    bool HasSuffix = false;

    // Moves a dot already shown to the new place: a template sets its fields in name order, so
    // the path comes before the position, and a pooled dot is delivered at once.
    void SetRedPointPosition(Platform::Ref<Platform::Transform> position);

    const std::string& RedPointPath() const { return mRedPointPath; }
    void SetRedPointPath(std::string path);
    const std::string& Suffix() const { return mSuffix; }
    void SetSuffix(std::string suffix);
    const std::string& DynamicTemplateType() const { return TemplateType; }
    void SetDynamicTemplateType(std::string type);

    [[nodiscard]] std::string GetPath() const;
    // The tree's callback.
    void UpdateCount(int32_t count);
    void DisableTemplate();

    RedPointTemplate* shownTemplate() const { return mTemplate.get(); }
    bool isLoading() const { return loading_; }

  protected:
    void OnEnable() override { SwitchOn(); }
    void OnDisable() override { SwitchOff(); }
    // A copy (a list cell made from its template) places its dots in its own tree and has not
    // registered: the original's registration and load stay the original's.
    void OnCloned(const Platform::CloneMap& map) override;

  private:
    void SwitchOn();
    void SwitchOff();
    void Unregister();
    Platform::Routine EnableTemplate(int32_t count);

    std::string mRedPointPath, TemplateType, mSuffix;
    Platform::Ref<RedPointTemplate> mTemplate;
    std::vector<Platform::Ref<Platform::GameObject>> mRedPointObjects;
    Framework::Core::CoroutineHandlerRef mCoroutine;
    bool loading_ = false;
    // The registration in force: its path and token.
    std::string registeredPath_;
    RedPointManager::Token token_ = 0;
};

}  // namespace RedPoint
