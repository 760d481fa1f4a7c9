/*
 * Keeps preferences in an SQLite table while serving reads from memory. The constructor opens the
 * file and loads the rows into the memory copy; each change then goes both to that copy and to a
 * map of pending changes, which Save replays in one transaction. Pending changes are forgotten
 * only after a successful commit, so a failed Save can be repeated. A null database handle marks
 * the memory-only state, in which everything but saving still works.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/log/Log.h"

namespace Platform {
namespace {

// Type tags stored beside each value, so that an integer 1 and a float 1 stay apart.
enum Tag : int { kText = 0, kInt = 1, kFloat = 2 };

// The value column has no declared type, so SQLite stores what is bound without converting it. The
// primary key is what the upsert's conflict clause relies on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value)";

// SQLite leaves the handle null when it cannot allocate one, so there is no connection to ask for
// a message.
std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Owns one prepared statement.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        // A statement that fails to compile stays null, which callers test through operator bool;
        // finalizing null does nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The explicit length keeps embedded NUL bytes, and SQLITE_TRANSIENT makes SQLite take its own
    // copy, so the text need not outlive the call.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

// Fills parameters 2 and 3 of the upsert, the tag and the value; the key is parameter 1. A float
// widens to double exactly, so narrowing it on load gives the same float back.
bool BindValue(sqlite3_stmt* stmt, const PreferenceValue& value) {
    if (const auto* s = std::get_if<std::string>(&value))
        return sqlite3_bind_int(stmt, 2, kText) == SQLITE_OK && BindText(stmt, 3, *s);
    if (const auto* i = std::get_if<int>(&value))
        return sqlite3_bind_int(stmt, 2, kInt) == SQLITE_OK &&
               sqlite3_bind_int64(stmt, 3, *i) == SQLITE_OK;
    const float f = std::get<float>(value);
    return sqlite3_bind_int(stmt, 2, kFloat) == SQLITE_OK &&
           sqlite3_bind_double(stmt, 3, static_cast<double>(f)) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // Asked for after the text, because fetching the text may convert the value and change its
    // byte count.
    const int n = sqlite3_column_bytes(stmt, column);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// A stored row as a value, or nullopt when the row does not hold what its tag says.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* stmt) {
    const int tag = sqlite3_column_int(stmt, 1);
    // Read before any column is fetched as a value, since a conversion would make the reported
    // type meaningless. Result columns count from 0, unlike bound parameters, which count from 1.
    const int storage = sqlite3_column_type(stmt, 2);
    switch (tag) {
        case kText:
            if (storage != SQLITE_TEXT) return std::nullopt;
            return ColumnText(stmt, 2);
        case kInt: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t v = sqlite3_column_int64(stmt, 2);
            // SQLite integers have 64 bits. A stored 2147483648 is rejected here instead of
            // wrapping to a negative int.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return static_cast<int>(v);
        }
        case kFloat:
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            return static_cast<float>(sqlite3_column_double(stmt, 2));
        default:
            return std::nullopt;
    }
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
    if (Open() && Load()) return;
    // The code must be fetched before Close, which gives up the handle it comes from.
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
    Close();
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
        const std::string aside = path_ + ".corrupt";
        Debug::LogError("PlayerPrefs: " + path_ + " is not a readable preference file; moved to " +
                        aside + " and starting empty");
        std::error_code ec;
        // Errors go to `ec` instead of being thrown. If the file cannot be moved, the second
        // attempt meets it again and the store ends up in memory only.
        std::filesystem::rename(path_, aside, ec);
        // These side files belong to the old database; left in place, they would be found beside
        // the new file of the same name.
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ec);
        values_.DeleteAll();
        if (Open() && Load()) return;
        Close();
    }
    Debug::LogError("PlayerPrefs: cannot open " + path_ + "; preferences are kept in memory only");
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Has to come before Close, because Save needs the open handle.
    if (hasPendingChanges()) Save();
    Close();
}

bool SqlitePreferenceStore::Open() {
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    // SQLite creates a missing file but not its folder. A failure here is not checked, as it shows
    // up in the open below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open can still leave a handle, which supplies this message and which the
        // constructor releases through Close.
        Debug::LogError("PlayerPrefs: open " + path_ + ": " + ErrorText(db_));
        return false;
    }
    // Waits up to two seconds for another connection's lock before reporting the database as busy.
    sqlite3_busy_timeout(db_, 2000);
    // journal_mode answers with a row; a non-WAL answer (e.g. a read-only medium) still works
    // with the rollback journal, which is just as atomic.
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") && Exec(kSchema);
}

// Rows go straight into the memory copy, so loading leaves no pending changes. A malformed row is
// skipped and stays in the file; a failing read rejects the whole load.
bool SqlitePreferenceStore::Load() {
    Statement select(db_, "SELECT key, type, value FROM preferences");
    if (!select) {
        Debug::LogError("PlayerPrefs: read " + path_ + ": " + ErrorText(db_));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        if (auto value = ReadValue(select.get()))
            values_.Set(key, std::move(*value));
        else
            Debug::LogWarning("PlayerPrefs: skipping malformed stored value of key " + key);
    }
    if (rc != SQLITE_DONE) {
        Debug::LogError("PlayerPrefs: read " + path_ + ": " + ErrorText(db_));
        // Drops the rows read before the error, so that a partial set is never served.
        values_.DeleteAll();
        return false;
    }
    return true;
}

void SqlitePreferenceStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    // Clearing the handle makes a second Close harmless and turns isPersistent false.
    db_ = nullptr;
}

bool SqlitePreferenceStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    Debug::LogError(std::string("PlayerPrefs: ") + (error ? error : ErrorText(db_)));
    // The message is allocated by SQLite and must be released by it; null is accepted.
    sqlite3_free(error);
    return false;
}

std::optional<PreferenceValue> SqlitePreferenceStore::Get(std::string_view key) const {
    return values_.Get(key);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return values_.HasKey(key);
}

void SqlitePreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // Copies the value first and moves it afterwards; in the other order the pending entry would
    // receive a moved-from value.
    pending_.insert_or_assign(std::string(key), value);
    values_.Set(key, std::move(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    // Replaces an earlier pending Set of the same key, so setting and then deleting "a" leaves
    // just the deletion. It is recorded even for an absent key, where the SQL matches no row.
    pending_.insert_or_assign(std::string(key), std::nullopt);
    values_.DeleteKey(key);
}

void SqlitePreferenceStore::DeleteAll() {
    // Changes made before the clear no longer matter; those made later collect here and are
    // applied on top of it.
    pending_.clear();
    clearAll_ = true;
    values_.DeleteAll();
}

bool SqlitePreferenceStore::WritePending() {
    // The clear must run before the pending entries, or it would wipe the values set after
    // DeleteAll.
    if (clearAll_ && !Exec("DELETE FROM preferences")) return false;
    Statement upsert(db_,
                     "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM preferences WHERE key = ?1");
    if (!upsert || !remove) return false;
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? upsert.get() : remove.get();
        // A statement that has been stepped must be reset before it can be bound again, and both
        // statements are reused across keys.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (!BindText(stmt, 1, key) || (value && !BindValue(stmt, *value))) return false;
        if (sqlite3_step(stmt) != SQLITE_DONE) return false;
    }
    return true;
}

bool SqlitePreferenceStore::Save() {
    if (!hasPendingChanges()) return true;
    if (!db_) {
        Debug::LogError("PlayerPrefs: not saved, no preference file is open");
        return false;
    }
    // Takes the write lock at once, so a busy database is noticed before any change is written.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (!WritePending()) {
        // Logged before the rollback, which would replace the connection's error message.
        Debug::LogError("PlayerPrefs: save " + path_ + ": " + ErrorText(db_));
        Exec("ROLLBACK");
        return false;
    }
    if (!Exec("COMMIT")) {
        // A failed commit can leave the transaction open, and the next Save could not begin inside
        // it.
        Exec("ROLLBACK");
        return false;
    }
    pending_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace Platform
