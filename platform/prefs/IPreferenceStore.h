#pragma once
// Storage behind the stored preferences: text, 32-bit integer and float values by key. A key holds
// one value of one type; setting another type replaces it. Changes are visible to reads at once and
// become durable with Save. Keys are arbitrary UTF-8 texts (any byte but none is special).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

using PreferenceValue = std::variant<std::string, int, float>;

class IPreferenceStore {
  public:
    virtual ~IPreferenceStore() = default;

    virtual std::optional<PreferenceValue> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, PreferenceValue value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change so far durable, all or nothing. False (with a log line) when it could
    // not; the changes stay pending and the next Save tries again.
    virtual bool Save() = 0;
};

// Keeps the values in memory only; Save always succeeds. For tests, and as the working copy of
// the persistent store.
class MemoryPreferenceStore : public IPreferenceStore {
  public:
    using Map = std::map<std::string, PreferenceValue, std::less<>>;

    std::optional<PreferenceValue> Get(std::string_view key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Set(std::string_view key, PreferenceValue value) override {
        values_.insert_or_assign(std::string(key), std::move(value));
    }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }
    void DeleteAll() override { values_.clear(); }
    bool Save() override { return true; }

    const Map& values() const { return values_; }

  private:
    Map values_;
};

}  // namespace Platform
