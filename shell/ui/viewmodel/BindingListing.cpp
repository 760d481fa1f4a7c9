/*
 * Builds the lists of choices for binding texts by walking the class registry and an object's
 * components. Each query gathers BindableMember records, and its path variant turns them into text
 * through Paths, in the form that the parsers in BindingPath.cpp read back. The second half holds
 * the authoring methods of the binding components: they store these lists in their own fields and
 * resolve the texts already set, so that the choices can be narrowed to a fitting type or to the
 * right controller.
 */
#include "shell/ui/viewmodel/BindingListing.h"

#include <algorithm>

#include "shell/framework/TypeSearch.h"
#include "shell/ui/viewmodel/BindingComponents.h"
#include "shell/ui/viewmodel/BindingPath.h"
#include "shell/ui/viewmodel/DataBinding.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/viewmodel/ViewModel.h"
#include "shell/ui/viewmodel/WidgetEvent.h"

namespace Framework::Core {

// A property Text of type string in class A.B gives "A.B/Text : string"; an event Click gives
// "A.B/Click". Without an owner the class part is empty and the text starts with the slash.
std::string BindableMember::Path() const {
    std::string path = (Owner ? Owner->fullName() : std::string()) + "/" + Member;
    if (!TypeName.empty()) path += " : " + TypeName;
    return path;
}

namespace DataBindingTypeResolve {
namespace {

ClassRegistry& Registry() {
    return ClassRegistry::Global();
}

}  // namespace
}  // namespace DataBindingTypeResolve

namespace {
// The prefix goes in front of the class name, which is where the path parser looks for the list
// marker.
std::vector<std::string> Paths(const std::vector<BindableMember>& members,
                               const std::string& prefix = {}) {
    std::vector<std::string> out;
    out.reserve(members.size());
    for (const auto& m : members) out.push_back(prefix + m.Path());
    return out;
}
}  // namespace

namespace DataBindingTypeResolve {
namespace {

BindableMember OfProperty(const ClassInfo& owner, const PropertyInfo& p) {
    return BindableMember{&owner, p.name, p.typeName, p.type};
}

bool Blacklisted(const ClassInfo& cls) {
    const auto& list = ViewComponentBlackList();
    // Matches exact full names, so a class derived from a listed one is still offered unless it is
    // listed too. That is why the list names the member-binding base and both of its subclasses.
    return std::find(list.begin(), list.end(), cls.fullName()) != list.end();
}

// The registered classes of the object's components, in component order.
std::vector<const ClassInfo*> ComponentClasses(Platform::GameObject* object) {
    std::vector<const ClassInfo*> out;
    if (!object) return out;
    for (const auto& c : object->components()) {
        auto ref = InstanceRef::Of(c.get());
        // Components without a registered class are skipped. Two components of the same class add
        // it twice, so their members are listed twice as well.
        if (ref && !Blacklisted(*ref.classInfo())) out.push_back(ref.classInfo());
    }
    return out;
}

bool MarkedForBinding(const PropertyInfo& p) {
    return p.marks.Has<DataBindingAttribute>() || p.marks.Has<DataBindingRelatedAttribute>();
}

}  // namespace

const std::vector<std::string>& ViewComponentBlackList() {
    static const std::vector<std::string> list = {
        "Platform.CanvasRenderer", "Framework.Core.MemberBindingAbstract",
        "Framework.Core.MemberBindingOneWay", "Framework.Core.MemberBindingTwoWay",
        "Framework.Core.EventBinding"};
    return list;
}

bool IsBaseTypeEquals(const ClassInfo& type, const ClassInfo& baseType) {
    return type.IsA(baseType);
}

std::vector<const PropertyInfo*> GetProperties(const ClassInfo& cls) {
    std::vector<const PropertyInfo*> out;
    // Both directions are required because a widget property may be written from the view model
    // and, in a two-way binding, read back.
    for (const PropertyInfo* p : cls.Properties())
        if (p->canRead() && p->canWrite()) out.push_back(p);
    return out;
}

std::vector<BindableMember> GetViewProperties(Platform::GameObject* object) {
    std::vector<BindableMember> out;
    for (const ClassInfo* cls : ComponentClasses(object))
        for (const PropertyInfo* p : GetProperties(*cls)) out.push_back(OfProperty(*cls, *p));
    return out;
}

std::vector<std::string> GetAllViewPaths(Platform::GameObject* object) {
    return Paths(GetViewProperties(object));
}

std::vector<BindableMember> GetBindableEvents(Platform::GameObject* object) {
    std::vector<BindableMember> out;
    // Events come from the WidgetEventAttribute marks on the class, not from its methods. The
    // empty type name makes Path end after the event name.
    for (const ClassInfo* cls : ComponentClasses(object))
        for (const WidgetEventAttribute* e : cls->FindMarks<WidgetEventAttribute>())
            out.push_back(BindableMember{cls, e->name, {}, typeid(void)});
    return out;
}

std::vector<std::string> GetBindableEventPaths(Platform::GameObject* object) {
    return Paths(GetBindableEvents(object));
}

std::vector<BindableMember> GetViewModelProperties(std::type_index widgetType) {
    std::vector<BindableMember> out;
    // void works as a wildcard here, since no property has that type. Any other type must match
    // exactly: a float widget property is not offered an int one.
    for (const ClassInfo* cls : ViewModelTypes::Types())
        for (const PropertyInfo* p : cls->Properties())
            if (MarkedForBinding(*p) && (widgetType == typeid(void) || p->type == widgetType))
                out.push_back(OfProperty(*cls, *p));
    return out;
}

std::vector<std::string> GetAllViewModelPaths(std::type_index widgetType) {
    return Paths(GetViewModelProperties(widgetType));
}

std::vector<BindableMember> GetListItemViewModelProperties(std::type_index widgetType) {
    // List items draw on the same properties as plain bindings; only the path variant tells them
    // apart, by its prefix.
    return GetViewModelProperties(widgetType);
}

std::vector<std::string> GetListItemAllViewModelPaths(std::type_index widgetType) {
    return Paths(GetListItemViewModelProperties(widgetType), "ListTemplate@");
}

std::vector<BindableMember> GetListViewModelProperties() {
    return GetViewModelProperties();
}

std::vector<BindableMember> GetViewModelConvertMethods() {
    std::vector<BindableMember> out;
    // Looks at each class's own methods only: the loop visits the base classes too, so inherited
    // converters would otherwise appear more than once.
    for (const ClassInfo* cls : Registry().classes())
        for (const MethodInfo& m : cls->ownMethods())
            if (m.isStatic && m.arity() == 1 && m.marks.Has<DataBindingConvertAttribute>())
                out.push_back(BindableMember{cls, m.name, {}, typeid(void)});
    return out;
}

std::vector<std::string> GetAllConvertMethodPaths() {
    return Paths(GetViewModelConvertMethods());
}

std::vector<BindableMember> GetViewModelBindingEvents(const ClassInfo& controller) {
    std::vector<BindableMember> out;
    for (const MethodInfo& m : controller.Methods()) {
        if (m.isStatic) continue;
        // Parameter lists are compared whole and in order, so (EventArg, int) does not count as a
        // handler. In the three-parameter form the first and last types are tested.
        const bool screenWide = m.params == std::vector<std::type_index>{typeid(EventArg)};
        const bool item = m.params == std::vector<std::type_index>{typeid(int), typeid(EventArg)};
        const bool nested =
            m.params.size() == 3 && m.params[0] == typeid(int) && m.params[2] == typeid(EventArg);
        if (screenWide || item || nested)
            out.push_back(BindableMember{&controller, m.name, {}, typeid(void)});
    }
    return out;
}

const std::vector<std::string>& GetAllViewModels() {
    return ViewModelTypes::TypeFullNames();
}

const std::vector<std::string>& GetAllViews() {
    // The list is built on the first call and kept, so controller classes must be registered
    // before then to appear in it.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        if (const ClassInfo* base = Registry().Find<ViewController>())
            for (const ClassInfo* c : Registry().SubclassesOf(*base)) out.push_back(c->fullName());
        return out;
    }();
    return names;
}

}  // namespace DataBindingTypeResolve

// ---------------------------------------------------------------------------------------------
// Authoring choices of the binding components

using namespace DataBindingTypeResolve;

void ViewModelDataSource::GetPaths() {
    ViewModelClasses = GetAllViewModels();
}

void ViewModelDataSource::CheckPaths() {
    if (ViewModelClasses.empty()) GetPaths();
}

namespace {
// The widget end's property as its path names it on the object, or null.
const PropertyInfo* ViewProperty(Platform::GameObject* object, const std::string& viewPath) {
    auto path = ParsePropertyPath(viewPath);
    if (!path || !object) return nullptr;
    for (const auto& c : object->components()) {
        auto ref = InstanceRef::Of(c.get());
        // The path must name the component's own class, not a base of it. If that class lacks the
        // member, the search goes on with the next component.
        if (ref && ref.classInfo()->fullName() == path->className)
            if (const PropertyInfo* p = ref.classInfo()->FindProperty(path->member)) return p;
    }
    return nullptr;
}
const PropertyInfo* ModelProperty(const std::string& viewModelPath) {
    auto path = ParsePropertyPath(viewModelPath);
    const ClassInfo* cls = path ? ClassRegistry::Global().Find(path->className) : nullptr;
    // `path` is read only when cls is set, and cls can be set only when the path parsed.
    return cls ? cls->FindProperty(path->member) : nullptr;
}
}  // namespace

void MemberBindingAbstract::GetPaths() {
    ViewPaths = GetAllViewPaths(gameObject());
    // A ViewPath that is empty or names nothing on this object gives null; the type below then
    // stays void and the model list is unfiltered.
    const PropertyInfo* widget = ViewProperty(gameObject(), ViewPath);
    // Without a converter only properties of the widget's type fit; with one, any.
    const std::type_index type = widget && !IsDataConvert ? widget->type : typeid(void);
    ModelPaths = IsListTemplate ? GetListItemAllViewModelPaths(type) : GetAllViewModelPaths(type);
    ModelConvertMethods = GetAllConvertMethodPaths();
}

bool MemberBindingAbstract::IsNeedDataConverter() const {
    const PropertyInfo* widget = ViewProperty(gameObject(), ViewPath);
    const PropertyInfo* model = ModelProperty(ViewModelPath);
    // While either path does not resolve the answer is false, so a half-filled binding is not
    // reported as needing a converter.
    return widget && model && widget->type != model->type;
}

bool MemberBindingAbstract::IsDisplayConverter() const {
    // The flag alone is enough, so a converter that is switched on stays visible even when the two
    // types match.
    return IsDataConvert || IsNeedDataConverter();
}

void MemberBindingTwoWay::GetPaths() {
    MemberBindingAbstract::GetPaths();
    EventPaths = GetBindableEventPaths(gameObject());
}

void EventBinding::GetPaths() {
    ViewEvents = GetBindableEventPaths(gameObject());
    // Cleared before the search, so that an object without a container, or with an unknown
    // controller class, ends with an empty list and not the previous one.
    ViewModelMethods.clear();
    const ViewControllerContainer* container = nullptr;
    // Starts at this object and stops at the first container found, so inside a nested screen the
    // inner controller's handlers are offered, not the outer one's.
    for (Platform::Transform* t = transform(); t && !container; t = t->parent())
        container = t->gameObject()->GetComponent<ViewControllerContainer>();
    const ClassInfo* controller =
        container ? ClassRegistry::Global().Find(container->ViewControllerClass) : nullptr;
    if (controller) ViewModelMethods = Paths(GetViewModelBindingEvents(*controller));
}

void ViewControllerContainer::GetPaths() {
    ViewControllerClasses = GetAllViews();
}

}  // namespace Framework::Core
