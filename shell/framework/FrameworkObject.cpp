/*
 * Ties an object's event handlers to its lifetime. Initialize walks the methods of the registered
 * class, binds the marked ones to the event bus and records each binding; Dispose unbinds what was
 * recorded. FrameworkObject adds the subclass hooks around this and turns a failing OnInitialize
 * into a log line, while a failing scan comes back as a faulted task before OnInitialize is
 * called.
 */
#include "shell/framework/FrameworkObject.h"

#include "containers/GLog.h"

namespace Framework::Core {

CLIENT_CLASS(TFrameworkObject, "Framework.Core.TFrameworkObject", void) {}
CLIENT_CLASS(FrameworkObject, "Framework.Core.FrameworkObject", TFrameworkObject) {}

void TFrameworkObject::Bind() {
    events_.clear();
    netEvents_.clear();
    InstanceRef self = InstanceRef::Of(this);
    if (!self) return;
    for (const MethodInfo& m : self.classInfo()->Methods()) {
        const EventAttribute* mark = m.marks.Find<EventAttribute>();
        if (!mark) continue;
        auto fn = BindMethod<void, const EventArg&>(self, m);
        if (!fn)
            throw InvalidOperationError(self.classInfo()->fullName() + "." + m.name +
                                        " is marked for an event but does not take one EventArg");
        FrameworkEvent e;
        e.EventCode = static_cast<int>(mark->MsgCode);
        // A std::function cannot be compared, so the object and the address of its method record
        // serve as identity. Two marked methods of one object thus stay distinct even on the same
        // code.
        e.EventHandler = EventCallback::WithIdentity(std::move(fn), this, &m);
        // Recorded before it is bound, so if a later method makes the scan throw, Dispose can
        // still release the earlier ones.
        events_.push_back(e);
        EventManager::Instance().Binding(e.EventCode, e.EventHandler);
    }
}

TaskPtr TFrameworkObject::Initialize() {
    try {
        Bind();
    } catch (...) {
        return Task::Faulted(std::current_exception());
    }
    return Task::Completed();
}

void TFrameworkObject::Dispose() {
    for (auto* list : {&events_, &netEvents_}) {
        for (auto& e : *list) {
            EventManager::Instance().Unbinding(e.EventCode, e.EventHandler);
            e.EventHandler = EventCallback();
        }
        list->clear();
    }
}

namespace {
void LogInitializeError(std::exception_ptr error) {
    std::string message;
    try {
        // Rethrowing is the way to get at the message behind an exception_ptr.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    Qk::GLog::LogError("OnInitialize报错：" + message + ", StackTrace:");
}
}  // namespace

TaskPtr FrameworkObject::Initialize() {
    TaskPtr base = TFrameworkObject::Initialize();
    if (base->isFaulted()) return base;
    TaskPtr result = Task::Create();
    TaskPtr own;
    try {
        own = OnInitialize();
    } catch (...) {
        LogInitializeError(std::current_exception());
    }
    // Empty when OnInitialize threw, which is already logged, or when it returned no task; both
    // count as completed.
    if (!own) {
        result->SetResult();
        return result;
    }
    own->OnCompleted([result](Platform::AsyncOperation& op) {
        auto& task = static_cast<Task&>(op);
        if (task.isFaulted()) LogInitializeError(task.exception());
        result->SetResult();
    });
    return result;
}

void FrameworkObject::Update(float fDeltaTime) {
    TFrameworkObject::Update(fDeltaTime);
    OnUpdate(fDeltaTime);
}

void FrameworkObject::LateUpdate(float fDeltaTime) {
    TFrameworkObject::LateUpdate(fDeltaTime);
    OnLateUpdate(fDeltaTime);
}

void FrameworkObject::Dispose() {
    OnDispose();
    TFrameworkObject::Dispose();
}

}  // namespace Framework::Core
