#include "platform/prefs/PlayerPrefs.h"

#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/app/Application.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace Platform {
namespace {

struct Holder {
    std::mutex mutex;
    std::shared_ptr<IPreferenceStore> store;
    Application::ListenerId saveOnQuit = 0;
};

// Never destroyed: stores are saved by the quit notification and by their owners, not by static
// destruction, which may run after the log is gone.
Holder& H() {
    static Holder* holder = new Holder;
    return *holder;
}

// The installed store, opening the default file store on first use. Caller holds the mutex.
IPreferenceStore& Current() {
    Holder& h = H();
    if (!h.store) {
        h.store = std::make_shared<SqlitePreferenceStore>(Application::persistentDataPath() + "/" +
                                                          PlayerPrefs::kFileName);
        // Re-registered with every default store, so it also holds after the application's
        // listeners were reset.
        Application::RemoveListener(h.saveOnQuit);
        h.saveOnQuit = Application::AddQuittingListener([] { PlayerPrefs::Save(); });
    }
    return *h.store;
}

template <typename T, typename D>
T Read(std::string_view key, D&& defaultValue) {
    std::lock_guard lock(H().mutex);
    auto value = Current().Get(key);
    if (value) {
        if (const auto* v = std::get_if<T>(&*value)) return *v;
    }
    return T(std::forward<D>(defaultValue));
}

void Write(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(H().mutex);
    Current().Set(key, std::move(value));
}

}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(key, defaultValue);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Read<int>(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Write(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(H().mutex);
    return Current().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(H().mutex);
    Current().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(H().mutex);
    Current().DeleteAll();
}

bool PlayerPrefs::Save() {
    std::lock_guard lock(H().mutex);
    if (!H().store) return true;  // nothing opened, nothing to save
    return H().store->Save();
}

void PlayerPrefs::SetStore(std::shared_ptr<IPreferenceStore> store) {
    std::shared_ptr<IPreferenceStore> old;
    {
        std::lock_guard lock(H().mutex);
        old = std::exchange(H().store, std::move(store));
    }
    // `old` goes out of scope here, outside the lock.
}

std::shared_ptr<IPreferenceStore> PlayerPrefs::store() {
    std::lock_guard lock(H().mutex);
    Current();
    return H().store;
}

}  // namespace Platform
