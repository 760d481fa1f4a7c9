/*
 * Ties a screen's root object to the controller named by the container component on it.
 * Initialization creates that controller, gives it its view models and connects the bindings once
 * its own initialization completes. The later lifecycle calls are forwarded to it and skip it when
 * none was created.
 */
#include "shell/ui/viewmodel/View.h"

#include "containers/GLog.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Framework::Core {

using Qk::GLog;

std::unique_ptr<View> View::CreateView(Platform::GameObject* rootObject) {
    if (!rootObject) return nullptr;
    std::unique_ptr<View> view(new View());
    view->GameObject = rootObject;
    return view;
}

View::~View() = default;

TaskPtr View::Initialize(std::string name, std::string guid, State state) {
    ViewName = std::move(name);
    GUID = std::move(guid);
    CurState = state;
    return InitializeViewModel();
}

TaskPtr View::InitializeViewModel() {
    Platform::GameObject* root = GameObject.get();
    ViewControllerContainer* container =
        root ? root->GetComponent<ViewControllerContainer>() : nullptr;
    ViewModelContainer = container;
    // A missing container is logged and still gives a completed task, so the task alone does not
    // tell the caller that there is no controller.
    if (!container) {
        GLog::LogError("Prefab " + ViewName + " has not ViewContainer Component..");
        return Task::Completed();
    }
    ViewController = CreateViewController(container->ViewControllerClass);
    if (!ViewController) return Task::Completed();  // logged by the factory
    // The back pointer and the view models are set before Initialize, so the controller can use
    // them while it starts.
    ViewController->View = this;
    ViewController->BindingViewModels(container);
    TaskPtr done = Task::Create();
    TaskPtr init = ViewController->Initialize();
    // The bindings connect once the controller is initialised, whenever that is.
    std::weak_ptr<int> alive = alive_;
    // This may run after the view is destroyed or its controller replaced. The alive token is
    // tested first because reading ViewController goes through this.
    init->OnCompleted([this, alive, done, controller = ViewController.get()](auto&) {
        if (!alive.expired() && ViewController.get() == controller)
            controller->DataBindingConnect(ViewModelContainer.get());
        // Completed even when connecting was skipped, so that a waiter is not left hanging.
        done->SetResult();
    });
    return done;
}

TaskPtr View::Open() {
    return ViewController ? ViewController->Open() : Task::Completed();
}

void View::Show() {
    if (Platform::GameObject* root = GameObject.get()) root->SetActive(true);
    if (ViewController) ViewController->Show();
}

void View::Hide() {
    if (Platform::GameObject* root = GameObject.get()) root->SetActive(false);
    if (ViewController) ViewController->Hide();
}

void View::Update(float deltaTime) {
    if (ViewController) ViewController->Update(deltaTime);
}

void View::Dispose() {
    if (!ViewController) return;
    // The bindings are disconnected before the controller is disposed, so no change reaches it
    // through them afterwards.
    ViewController->DataBindingDisconnect(ViewModelContainer.get());
    ViewController->Dispose();
}

void View::Close() {
    if (ViewController) ViewController->Closing();
}

bool View::IsActived() const {
    const Platform::GameObject* root = GameObject.get();
    return root && root->activeSelf();
}

}  // namespace Framework::Core
