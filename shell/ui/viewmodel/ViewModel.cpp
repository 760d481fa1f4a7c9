/*
 * Announces property changes to listeners and keeps one shared view model per class. Initialize
 * turns the related-property marks into a map from source to dependants, and PropChanged passes
 * the announced name and its dependants to Notify, which calls the general handlers and then that
 * name's watchers. Listeners may be removed while Notify runs: they are only blanked, and the
 * lists shrink once the outermost announcement has ended. The manager creates models on request
 * and runs Initialize before storing them.
 */
#include "shell/ui/viewmodel/ViewModel.h"

#include <algorithm>

namespace Framework::Core {

CLIENT_CLASS(ViewModel, "Framework.Core.ViewModel", void) {
    c.Mark(TSIgnoreAttribute{});
}

namespace {
// Strips spaces and tabs only. The result points into the caller's text, so Initialize copies it
// into a string before using it as a key.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ViewModel

void ViewModel::Initialize() {
    if (mIsInited) return;
    // Set before the class lookup, so an object without a registered class counts as initialised
    // with an empty map.
    mIsInited = true;
    mPropMaps.clear();
    auto ref = InstanceRef::Of(this);
    if (!ref) return;
    // Properties of the own class first, then of each base, stopping before ViewModel; a name
    // hidden by a subclass is taken once (Properties() already does both).
    for (const PropertyInfo* p : ref.classInfo()->Properties()) {
        if (p->owner && p->owner->type() == typeid(ViewModel)) continue;
        auto* related = p->marks.Find<DataBindingRelatedAttribute>();
        if (!related || related->RelatedProps.empty()) continue;
        // The map runs opposite to the mark. If Total is marked "Price, Count", the loop stores
        // Total under Price and again under Count, so announcing either one also announces Total.
        std::string_view rest = related->RelatedProps;
        while (true) {
            size_t comma = rest.find(',');
            // For the last name comma is npos, and substr then takes everything that is left.
            std::string source(Trim(rest.substr(0, comma)));
            mPropMaps[source].push_back(p->name);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
}

void ViewModel::PropChanged(const std::string& name) {
    Notify(name);
    auto it = mPropMaps.find(name);
    if (it == mPropMaps.end()) return;
    // Copy-free walk by index: a listener may not change mPropMaps (only Initialize does).
    const auto& dependants = it->second;
    // Calls Notify and not PropChanged, so dependants of dependants are not announced and two
    // properties naming each other cannot loop. With B depending on A and C on B, announcing A
    // reaches A and B but not C.
    for (size_t i = 0; i < dependants.size(); ++i) Notify(dependants[i]);
}

void ViewModel::Notify(const std::string& name) {
    // Counts nested announcements, since a listener may itself change a property; the lists must
    // keep their positions until the outermost call returns.
    ++depth_;
    // The count is fixed up front, so a handler added by a listener is first called at the next
    // announcement.
    const size_t general = handlers_.size();
    for (size_t i = 0; i < general; ++i) {
        // Token 0 marks an entry removed during this walk, whose function is already empty and
        // must not be called.
        if (handlers_[i].first == 0) continue;
        handlers_[i].second(name);
    }
    if (auto it = watchers_.find(name); it != watchers_.end()) {
        auto& list = it->second;
        const size_t count = list.size();  // watchers added meanwhile wait for the next one
        for (size_t i = 0; i < count; ++i) {
            if (list[i].token == 0) continue;
            list[i].action();
        }
    }
    if (--depth_ == 0 && dirty_) CompactLater();
}

// Clearing the flag lets a later Initialize rebuild the map.
void ViewModel::Dispose() {
    mPropMaps.clear();
    mIsInited = false;
}

ViewModel::Token ViewModel::AddPropChangedHandler(Handler handler) {
    if (!handler) return 0;
    // Tokens start at 1, which leaves 0 free to mean "no listener". Handlers and watchers draw
    // from the same counter, so a token alone identifies its entry.
    handlers_.emplace_back(++lastToken_, std::move(handler));
    return lastToken_;
}

ViewModel::Token ViewModel::AddPropertyWatcher(const std::string& name,
                                               std::function<void()> action) {
    if (!action) return 0;
    const Token token = ++lastToken_;
    watchers_[name].push_back({token, std::move(action)});
    watcherNames_.emplace(token, name);
    return token;
}

void ViewModel::RemoveHandler(Token token) {
    if (token == 0) return;
    // watcherNames_ holds watcher tokens only, so a hit tells the kind and the one list to search;
    // otherwise the general handlers are scanned.
    if (auto it = watcherNames_.find(token); it != watcherNames_.end()) {
        for (auto& w : watchers_[it->second])
            if (w.token == token) {
                // The entry is blanked and not erased, because a running Notify walks this list by
                // index and erasing would shift entries under it.
                w.token = 0;
                w.action = nullptr;
            }
        watcherNames_.erase(it);
    } else {
        for (auto& h : handlers_)
            if (h.first == token) {
                h.first = 0;
                h.second = nullptr;
            }
    }
    dirty_ = true;
    if (depth_ == 0) CompactLater();
}

// Must run only at depth 0: it erases list entries and whole watcher lists that a running Notify
// still refers to.
void ViewModel::CompactLater() {
    std::erase_if(handlers_, [](const auto& h) { return h.first == 0; });
    for (auto it = watchers_.begin(); it != watchers_.end();) {
        std::erase_if(it->second, [](const Watcher& w) { return w.token == 0; });
        it = it->second.empty() ? watchers_.erase(it) : std::next(it);
    }
    dirty_ = false;
}

size_t ViewModel::handlerCount() const {
    // Watchers are counted by watcherNames_, which drops them at once, while a general handler
    // removed during an announcement counts until the lists are compacted.
    return handlers_.size() + watcherNames_.size();
}

// ---------------------------------------------------------------------------------------------
// ViewModelManager

void ViewModelManager::Initialize() {
    // Dispose runs on each model before the map lets go of it, so anyone still holding a pointer
    // is left with a disposed model the registry no longer knows.
    if (created_) ClearAllViewModels();
    mViewModels.clear();
    created_ = true;
    for (const ClassInfo* cls : ViewModelTypes::Types()) {
        if (cls->HasMark<ViewModelInitializeAttribute>(false)) ReceiveViewModel(cls->fullName());
    }
}

ViewModelPtr ViewModelManager::ReceiveViewModel(const std::string& className) {
    if (auto it = mViewModels.find(className); it != mViewModels.end()) return it->second;
    const ClassInfo* cls = ClassRegistry::Global().Find(className);
    // Both checks come before creation, so a bad name leaves the registry unchanged.
    if (!cls) throw MissingMemberError("Can not find ViewModel Type: " + className);
    const ClassInfo* base = ClassRegistry::Global().Find<ViewModel>();
    if (!base || !cls->IsSubclassOf(*base))
        throw InvalidCastError(className + " is not a view model");
    ViewModelPtr vm = cls->CreateShared<ViewModel>();
    vm->Initialize();
    // Set here too, so models requested before the first Initialize are disposed by it.
    created_ = true;
    mViewModels.emplace(className, vm);
    return vm;
}

ViewModelPtr ViewModelManager::Find(std::string_view className) const {
    // The map is keyed by std::string, so the view is copied for the lookup.
    auto it = mViewModels.find(std::string(className));
    return it == mViewModels.end() ? nullptr : it->second;
}

void ViewModelManager::ClearAllViewModels() {
    // Disposes without removing: the entries stay in the map until Initialize clears it.
    for (auto& [key, vm] : mViewModels) vm->Dispose();
}

}  // namespace Framework::Core
