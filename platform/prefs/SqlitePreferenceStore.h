#pragma once
// Stored preferences in one SQLite file. All values are read into memory when the store opens;
// reads and writes work on that copy, and Save writes the changes since the last Save in one
// transaction. The database runs in write-ahead-log mode with full synchronisation, so a process
// killed (or a machine losing power) at any point keeps every committed Save and never shows half
// of one. Keys and values always travel as bound parameters.
//
// A file that is not a readable preference database is moved aside to "<file>.corrupt" (logged)
// and a fresh one is started; when no database can be opened at all, the store keeps working in
// memory and every Save reports failure.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/IPreferenceStore.h"

struct sqlite3;

namespace Platform {

class SqlitePreferenceStore : public IPreferenceStore {
  public:
    explicit SqlitePreferenceStore(std::string path);
    // Saves pending changes.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::optional<PreferenceValue> Get(std::string_view key) const override;
    void Set(std::string_view key, PreferenceValue value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::string& path() const { return path_; }
    // False when the store could not open its file and keeps values in memory only.
    bool isPersistent() const { return db_ != nullptr; }
    bool hasPendingChanges() const { return clearAll_ || !pending_.empty(); }

  private:
    bool Open();
    bool Load();
    void Close();
    bool Exec(const char* sql);
    bool WritePending();

    std::string path_;
    sqlite3* db_ = nullptr;
    MemoryPreferenceStore values_;
    // Changes since the last successful Save: a value to write, or nullopt to delete.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> pending_;
    bool clearAll_ = false;
};

}  // namespace Platform
