#pragma once
// The choices a binding can be given, as the template author sees them: every widget property and
// widget event of an object's components, every view-model property offered for binding, every
// converter and every controller handler, each as a record and as the path text that templates
// store (see BindingPath.h). The template checks run these lists over every shipped binding.
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "shell/framework/ClassRegistry.h"

namespace Framework::Core {

// One member a binding can name: a property, method or event of a class.
struct BindableMember {
    const ClassInfo* Owner = nullptr;  // the component, view-model, converter or controller class
    std::string Member;                // the property, method or event name
    std::string TypeName;              // a property's type name; empty for methods and events
    std::type_index Type = typeid(void);
    // The path text: "Class/Member : Type" for properties, "Class/Member" otherwise.
    [[nodiscard]] std::string Path() const;
};

namespace DataBindingTypeResolve {

// Component classes never offered as binding targets.
[[nodiscard]] const std::vector<std::string>& ViewComponentBlackList();
// Whether `type` is `baseType` or derives from it.
[[nodiscard]] bool IsBaseTypeEquals(const ClassInfo& type, const ClassInfo& baseType);
// The properties of the class and its bases that can be read and written.
[[nodiscard]] std::vector<const PropertyInfo*> GetProperties(const ClassInfo& cls);

// Widget side: the properties (read and written) and the events of every registered component of
// the object, blacklisted classes left out.
[[nodiscard]] std::vector<BindableMember> GetViewProperties(Platform::GameObject* object);
[[nodiscard]] std::vector<std::string> GetAllViewPaths(Platform::GameObject* object);
[[nodiscard]] std::vector<BindableMember> GetBindableEvents(Platform::GameObject* object);
[[nodiscard]] std::vector<std::string> GetBindableEventPaths(Platform::GameObject* object);

// View-model side: the properties marked for binding (DataBinding or DataBindingRelated) of every
// view-model class; with a widget property's type, only those of that type. List item paths carry
// the "ListTemplate@" prefix; list sources may name any marked property.
[[nodiscard]] std::vector<BindableMember> GetViewModelProperties(
    std::type_index widgetType = typeid(void));
[[nodiscard]] std::vector<std::string> GetAllViewModelPaths(
    std::type_index widgetType = typeid(void));
[[nodiscard]] std::vector<BindableMember> GetListItemViewModelProperties(
    std::type_index widgetType = typeid(void));
[[nodiscard]] std::vector<std::string> GetListItemAllViewModelPaths(
    std::type_index widgetType = typeid(void));
[[nodiscard]] std::vector<BindableMember> GetListViewModelProperties();

// The converters: static one-argument methods marked DataBindingConvert.
[[nodiscard]] std::vector<BindableMember> GetViewModelConvertMethods();
[[nodiscard]] std::vector<std::string> GetAllConvertMethodPaths();

// The handlers of a controller class: its methods (and its bases') taking (EventArg),
// (int, EventArg) or (int, ViewModel, EventArg).
[[nodiscard]] std::vector<BindableMember> GetViewModelBindingEvents(const ClassInfo& controller);

// Class full names: every view-model class and every controller class.
[[nodiscard]] const std::vector<std::string>& GetAllViewModels();
[[nodiscard]] const std::vector<std::string>& GetAllViews();

}  // namespace DataBindingTypeResolve
}  // namespace Framework::Core
