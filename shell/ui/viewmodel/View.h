#pragma once
// A light host for a view controller: an object tree whose root carries the screen's container,
// run without a panel. It finds the container, creates the controller the container names, fetches
// its view models, initialises it and then connects the bindings; showing and hiding switch the
// root object. The client's screens are hosted by panels, not by this.
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shell/framework/Task.h"

namespace Framework::Core {

class ViewController;
class ViewControllerContainer;

class View {
  public:
    enum class State { Fixing = 0, Frame = 1, Popup = 2, PageSwitch = 3, PageOverlap = 4 };

    // A host for the tree under `rootObject`; none for no object.
    [[nodiscard]] static std::unique_ptr<View> CreateView(Platform::GameObject* rootObject);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Stores the name, id and state, then runs InitializeViewModel.
    TaskPtr Initialize(std::string name, std::string guid, State state);
    // Finds the container and creates its controller (logging "Prefab <name> has not ViewContainer
    // Component.." or "Can not find ViewModel Type: <class>" when it cannot), fetches the view
    // models, initialises the controller and, once that completes, connects the bindings.
    TaskPtr InitializeViewModel();
    TaskPtr Open();
    void Show();
    void Hide();
    void Update(float deltaTime);
    // Disconnects the bindings, then disposes the controller.
    void Dispose();
    void Close();
    // The root object's own active flag.
    [[nodiscard]] bool IsActived() const;

    std::string GUID;
    std::string ViewName;
    State CurState = State::Fixing;
    bool IsBackCache = false;
    Platform::Ref<Platform::GameObject> GameObject;
    Platform::Ref<ViewControllerContainer> ViewModelContainer;
    std::unique_ptr<Framework::Core::ViewController> ViewController;

  private:
    View() = default;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a pending initialisation checks it
};

}  // namespace Framework::Core
