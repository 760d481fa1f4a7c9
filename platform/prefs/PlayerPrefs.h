#pragma once
// The client's stored preferences: text, integer and float values by key, with a default for a
// missing key. A read of a key that holds another type gives the default (a float is never read as
// an integer or the other way round).
//
// The values live in the store installed with SetStore; without one, the first use opens
// "preferences.db" in the application's persistent data folder, and that store is saved when the
// application quits. Set* changes are visible at once and durable after Save (each Save is one
// atomic commit). Main thread use is expected; the calls are serialised anyway.
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/IPreferenceStore.h"

namespace Platform {

class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "preferences.db";

    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Installs the store behind the facade (null: the default file store on next use). The store
    // it replaces is dropped (a file store saves on destruction).
    static void SetStore(std::shared_ptr<IPreferenceStore> store);
    static std::shared_ptr<IPreferenceStore> store();
};

}  // namespace Platform
