/*
 * Supplies the one-frame default routines and the lookups that lead from a C++ type, a class name
 * or a live window to its registered class.
 */
#include "shell/ui/windows/SimpleModeUI.h"

#include "containers/GLog.h"

namespace UI {

Platform::Routine SimpleModeUI::OnShow(std::any) {
    co_await Platform::NextFrame();
}

Platform::Routine SimpleModeUI::OnLeave() {
    co_await Platform::NextFrame();
}

namespace WindowTypes {

const Framework::Core::ClassInfo* Of(std::type_index type) {
    const auto* cls = Framework::Core::ClassRegistry::Global().Find(type);
    if (!cls)
        Qk::GLog::LogError("window type " + Framework::Core::TypeNameOf(type) +
                           " is not registered in the class registry");
    return cls;
}

const Framework::Core::ClassInfo* Named(std::string_view fullName) {
    const auto* cls = Framework::Core::ClassRegistry::Global().Find(fullName);
    if (!cls) Qk::GLog::LogError("no window class is named \"" + std::string(fullName) + "\"");
    return cls;
}

const Framework::Core::ClassInfo* OfInstance(const SimpleModeUI* ui) {
    if (!ui) return nullptr;
    // typeid on a dereferenced polymorphic object gives its dynamic type, so a panel passed as
    // SimpleModeUI* is looked up as its own class.
    return Framework::Core::ClassRegistry::Global().Find(std::type_index(typeid(*ui)));
}

const std::string* TemplatePath(const Framework::Core::ClassInfo& cls) {
    // The result points into the mark itself, so it is borrowed from the class data and not owned
    // by the caller.
    const auto* mark = cls.FindMark<UIResConfigAttribute>(true);
    return mark ? &mark->path : nullptr;
}

}  // namespace WindowTypes
}  // namespace UI
