#pragma once
// Objects with an explicit lifecycle (the view controllers): an asynchronous Initialize, per-frame
// Update and LateUpdate, and Dispose. Initialising binds every method of the object's registered
// class (and its bases) that carries an EventAttribute to the event bus; disposing releases those
// bindings. A marked method has the signature void(const EventArg&) and is registered with the
// class registry:
//
//   CLIENT_CLASS(ShopView, "Home.UI.ShopView", FrameworkObject) {
//       c.Method("OnCoins", &ShopView::OnCoins).Mark(EventAttribute{20009});
//   }
#include <vector>

#include "shell/framework/ClassRegistry.h"
#include "shell/framework/EventManager.h"
#include "shell/framework/Task.h"

namespace Framework::Core {

struct FrameworkEvent {
    int EventCode = 0;
    EventCallback EventHandler;
};

class TFrameworkObject {
  public:
    TFrameworkObject() = default;
    virtual ~TFrameworkObject() = default;
    TFrameworkObject(const TFrameworkObject&) = delete;
    TFrameworkObject& operator=(const TFrameworkObject&) = delete;

    // Binds the marked methods; completes at once, faulted when the scan failed.
    virtual TaskPtr Initialize();
    virtual void Update(float fDeltaTime) {}
    virtual void LateUpdate(float fDeltaTime) {}
    // Releases every binding made by Initialize.
    virtual void Dispose();

    const std::vector<FrameworkEvent>& events() const { return events_; }

  private:
    void Bind();
    std::vector<FrameworkEvent> events_;
    std::vector<FrameworkEvent> netEvents_;  // released like events_; nothing adds to it yet
};

class FrameworkObject : public TFrameworkObject {
  public:
    // The base initialisation, then OnInitialize. A failing OnInitialize (thrown or a faulted
    // task) is logged as "OnInitialize报错：<message>, StackTrace:" and the task completes
    // normally; a failing base initialisation faults the task.
    TaskPtr Initialize() override;
    void Update(float fDeltaTime) override;
    void LateUpdate(float fDeltaTime) override;
    // OnDispose first, so that a subclass still sees its bindings, then the base's release.
    void Dispose() override;

  protected:
    virtual TaskPtr OnInitialize() { return Task::Completed(); }
    virtual void OnUpdate(float fDeltaTime) {}
    virtual void OnLateUpdate(float fDeltaTime) {}
    virtual void OnDispose() {}
};

}  // namespace Framework::Core
