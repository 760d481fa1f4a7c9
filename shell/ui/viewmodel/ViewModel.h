#pragma once
// View models and their registry. A view model holds what one screen shows and announces by
// property name when a part of it changes; bindings listen per property name, so an announcement
// reaches only the bindings that watch that name (and the general listeners). The registry keeps
// one instance per view-model class (keyed by the class's registered full name), created on first
// request; re-initialising it (a game restart) drops every instance, so nothing may keep a
// view-model pointer across a restart: hold a WeakViewModel (or ask the registry at each use).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/framework/ClassRegistry.h"
#include "shell/framework/FrameworkSingleton.h"
#include "shell/framework/TypeSearch.h"

namespace Framework::Core {

// The registry creates the marked view model eagerly when it is initialised.
struct ViewModelInitializeAttribute {};
// On a property D: whenever one of the comma-separated names is announced, D is announced too.
struct DataBindingRelatedAttribute {
    std::string RelatedProps;
};
// On a property: offered for binding when binding paths are listed.
struct DataBindingAttribute {};
// On a static method: offered as a value converter when converter paths are listed.
struct DataBindingConvertAttribute {};

class ViewModel;
using ViewModelPtr = std::shared_ptr<ViewModel>;
using WeakViewModel = std::weak_ptr<ViewModel>;

class ViewModel {
  public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const std::string&)>;

    ViewModel() = default;
    virtual ~ViewModel() = default;
    ViewModel(const ViewModel&) = delete;
    ViewModel& operator=(const ViewModel&) = delete;

    // Builds the dependency map once (until Dispose). Reads the registered class of this object.
    void Initialize();
    // Announces `name`, then each property that depends on it (one level deep).
    void PropChanged(const std::string& name);
    // Empties the dependency map and clears the initialised flag; listeners stay attached.
    virtual void Dispose();

    // General listeners: called with every announced name, in the order they were added.
    [[nodiscard]] Token AddPropChangedHandler(Handler handler);
    // A listener of one property name only (what bindings use).
    [[nodiscard]] Token AddPropertyWatcher(const std::string& name, std::function<void()> action);
    // Removes a listener of either kind; unknown tokens are ignored. Safe during an announcement.
    void RemoveHandler(Token token);
    [[nodiscard]] size_t handlerCount() const;

    bool isInited() const { return mIsInited; }
    const std::unordered_map<std::string, std::vector<std::string>>& propMaps() const {
        return mPropMaps;
    }

    // On an item of a bound list: list-item event handlers also receive the item view model.
    bool IsHaveNestList = false;

  private:
    struct Watcher {
        Token token;
        std::function<void()> action;
    };
    void Notify(const std::string& name);
    void CompactLater();

    std::unordered_map<std::string, std::vector<std::string>> mPropMaps;
    std::vector<std::pair<Token, Handler>> handlers_;
    std::unordered_map<std::string, std::vector<Watcher>> watchers_;
    std::unordered_map<Token, std::string> watcherNames_;
    Token lastToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    bool mIsInited = false;
};

// The registry of view models: one instance per class full name.
class ViewModelManager : public FrameworkSingleton<ViewModelManager> {
    friend class FrameworkSingleton<ViewModelManager>;
    ViewModelManager() = default;

  public:
    // At start-up and at a game restart: disposes and drops every instance, then creates the
    // classes marked ViewModelInitializeAttribute.
    void Initialize();
    // The instance for the class full name, created and initialised on first request.
    // MissingMemberError for a name no class carries, InvalidCastError for a class that is not a
    // view model; nothing is added then.
    ViewModelPtr ReceiveViewModel(const std::string& className);
    ViewModelPtr ReceiveViewModel(const ClassInfo& cls) { return ReceiveViewModel(cls.fullName()); }
    template <typename T>
    std::shared_ptr<T> GetViewModel() {
        const ClassInfo* cls = ClassRegistry::Global().Find<T>();
        if (!cls) throw MissingMemberError(TypeNameOf<T>() + " is not a registered view model");
        auto vm = ReceiveViewModel(cls->fullName());
        auto typed = std::dynamic_pointer_cast<T>(vm);
        if (!typed) throw InvalidCastError(cls->fullName() + " is not a " + TypeNameOf<T>());
        return typed;
    }
    // The instance if it exists (never creates one).
    [[nodiscard]] ViewModelPtr Find(std::string_view className) const;
    void ClearAllViewModels();
    [[nodiscard]] size_t size() const { return mViewModels.size(); }

  private:
    std::unordered_map<std::string, ViewModelPtr> mViewModels;
    bool created_ = false;
};

}  // namespace Framework::Core
