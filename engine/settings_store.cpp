#include "engine/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

// Marks a database as ours ("NFST"), so that another program's database is not taken for one.
constexpr int kApplicationId = 0x4E465354;

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string ShortestFloatText(float value) {
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Resets a statement and drops its bindings when a call is done with it, so that no bound
// key outlives the call that lent it.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

class SqliteSettingsStore final : public SettingsStore {
 public:
  ~SqliteSettingsStore() override {
    for (sqlite3_stmt* stmt : {get_, set_, has_, delete_, deleteAll_}) sqlite3_finalize(stmt);
    if (db_) sqlite3_close(db_);
  }

  // Opens and checks the database at `path` (":memory:" for a private in-memory one).
  // Answers nullptr and a reason when the file cannot serve as a store.
  static std::unique_ptr<SqliteSettingsStore> Connect(const std::string& path,
                                                      std::string& reason) {
    auto store = std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore());
    if (!store->Setup(path, reason)) return nullptr;
    return store;
  }

  int GetInt(std::string_view key, int defaultValue) const override {
    StatementUse use(get_);
    if (!Lookup(key)) return defaultValue;
    switch (sqlite3_column_type(get_, 0)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(get_, 0);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
          return defaultValue;
        return static_cast<int>(v);
      }
      case SQLITE_FLOAT: {
        const double v = std::trunc(sqlite3_column_double(get_, 0));
        if (!std::isfinite(v) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
          return defaultValue;
        return static_cast<int>(v);
      }
      case SQLITE_TEXT:
        return ParseInt(ColumnText()).value_or(defaultValue);
      default:
        return defaultValue;
    }
  }

  float GetFloat(std::string_view key, float defaultValue) const override {
    StatementUse use(get_);
    if (!Lookup(key)) return defaultValue;
    switch (sqlite3_column_type(get_, 0)) {
      case SQLITE_INTEGER:
        return static_cast<float>(sqlite3_column_int64(get_, 0));
      case SQLITE_FLOAT:
        return static_cast<float>(sqlite3_column_double(get_, 0));
      case SQLITE_TEXT:
        return ParseFloat(ColumnText()).value_or(defaultValue);
      default:
        return defaultValue;
    }
  }

  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    StatementUse use(get_);
    if (!Lookup(key)) return std::string(defaultValue);
    switch (sqlite3_column_type(get_, 0)) {
      case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(get_, 0));
      case SQLITE_FLOAT:
        return ShortestFloatText(static_cast<float>(sqlite3_column_double(get_, 0)));
      case SQLITE_TEXT:
        return std::string(ColumnText());
      default:
        return std::string(defaultValue);
    }
  }

  void SetInt(std::string_view key, int value) override {
    StatementUse use(set_);
    BindKey(set_, key);
    sqlite3_bind_int64(set_, 2, value);
    Run(set_, "write", key);
  }

  void SetFloat(std::string_view key, float value) override {
    StatementUse use(set_);
    BindKey(set_, key);
    sqlite3_bind_double(set_, 2, static_cast<double>(value));
    Run(set_, "write", key);
  }

  void SetString(std::string_view key, std::string_view value) override {
    StatementUse use(set_);
    BindKey(set_, key);
    sqlite3_bind_text64(set_, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    Run(set_, "write", key);
  }

  void BeginGroup() override {
    if (groupDepth_++ > 0) return;
    std::string reason;
    if (!Exec("BEGIN IMMEDIATE", reason))
      Log::Error("settings store: cannot group writes: " + reason);
  }

  void EndGroup() override {
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    std::string reason;
    if (!Exec("COMMIT", reason))
      Log::Error("settings store: cannot commit grouped writes: " + reason);
  }

  bool HasKey(std::string_view key) const override {
    StatementUse use(has_);
    BindKey(has_, key);
    return Step(has_, "read", key) == SQLITE_ROW;
  }

  void DeleteKey(std::string_view key) override {
    StatementUse use(delete_);
    BindKey(delete_, key);
    Run(delete_, "delete", key);
  }

  void DeleteAll() override {
    StatementUse use(deleteAll_);
    Run(deleteAll_, "clear", "");
  }

 private:
  SqliteSettingsStore() = default;

  bool Exec(const char* sql, std::string& reason) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      reason = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      return false;
    }
    return true;
  }

  // Runs a query that answers one text or integer cell, as text.
  bool QueryOne(const char* sql, std::string& out, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      reason = sqlite3_errmsg(db_);
      return false;
    }
    const int rc = sqlite3_step(stmt);
    bool ok = true;
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
    } else if (rc == SQLITE_DONE) {
      out.clear();
    } else {
      reason = sqlite3_errmsg(db_);
      ok = false;
    }
    sqlite3_finalize(stmt);
    return ok;
  }

  bool Setup(const std::string& path, std::string& reason) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) {
      reason = "read-only";
      return false;
    }

    // The first read of the header tells a database from garbage (SQLITE_NOTADB).
    std::string appId, tables;
    if (!QueryOne("PRAGMA application_id", appId, reason)) return false;
    if (!QueryOne("SELECT count(*) FROM sqlite_master", tables, reason)) return false;

    if (tables == "0" && appId == "0") {
      // A new, empty database: give it our layout.
      if (!Exec("PRAGMA journal_mode=WAL", reason)) return false;
      const std::string setId = "PRAGMA application_id=" + std::to_string(kApplicationId);
      if (!Exec(setId.c_str(), reason)) return false;
      if (!Exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                reason))
        return false;
    } else {
      if (appId != std::to_string(kApplicationId)) {
        reason = "not a settings store";
        return false;
      }
      std::string columns;
      if (!QueryOne("SELECT group_concat(name, ',') FROM pragma_table_info('settings')", columns,
                    reason))
        return false;
      if (columns != "key,value") {
        reason = "unexpected layout";
        return false;
      }
      std::string check;
      if (!QueryOne("PRAGMA integrity_check", check, reason)) return false;
      if (check != "ok") {
        reason = "integrity check failed";
        return false;
      }
      if (!Exec("PRAGMA journal_mode=WAL", reason)) return false;
    }
    // WAL with NORMAL sync: a committed write survives a killed process (not a power cut),
    // and a write costs no fsync.
    if (!Exec("PRAGMA synchronous=NORMAL", reason)) return false;

    return Prepare("SELECT value FROM settings WHERE key=?1", &get_, reason) &&
           Prepare(
               "INSERT INTO settings(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
               &set_, reason) &&
           Prepare("SELECT 1 FROM settings WHERE key=?1", &has_, reason) &&
           Prepare("DELETE FROM settings WHERE key=?1", &delete_, reason) &&
           Prepare("DELETE FROM settings", &deleteAll_, reason);
  }

  bool Prepare(const char* sql, sqlite3_stmt** stmt, std::string& reason) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      reason = sqlite3_errmsg(db_);
      return false;
    }
    return true;
  }

  static void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  bool Lookup(std::string_view key) const {
    BindKey(get_, key);
    return Step(get_, "read", key) == SQLITE_ROW;
  }

  std::string_view ColumnText() const {
    const unsigned char* text = sqlite3_column_text(get_, 0);
    const int size = sqlite3_column_bytes(get_, 0);
    if (!text) return {};
    return std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  }

  void Run(sqlite3_stmt* stmt, const char* what, std::string_view key) { Step(stmt, what, key); }

  // Steps once; a failure is logged once until the store works again (no flood of lines
  // when the disk is full). Values are never logged, only the key.
  int Step(sqlite3_stmt* stmt, const char* what, std::string_view key) const {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
      failing_ = false;
    } else if (!failing_) {
      failing_ = true;
      std::string line = "settings store: ";
      line += what;
      if (!key.empty()) {
        line += " of \"";
        line += key;
        line += "\"";
      }
      line += " failed: ";
      line += sqlite3_errmsg(db_);
      Log::Error(line);
    }
    return rc;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  mutable bool failing_ = false;
  int groupDepth_ = 0;
};

// Moves `path` (and its journal files) to the first free "<path>.corrupt-<n>".
// Answers the new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
  for (int n = 1; n < 10000; ++n) {
    const std::string aside = path + ".corrupt-" + std::to_string(n);
    if (PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-shm")) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    // A stale journal must not be replayed into the fresh store; keep it with its database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const std::string from = path + suffix;
      if (PathExists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
        std::remove(from.c_str());
    }
    return aside;
  }
  return {};
}

std::unique_ptr<SettingsStore>& Instance() {
  static std::unique_ptr<SettingsStore> instance;
  return instance;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
  std::string reason;
  if (auto store = SqliteSettingsStore::Connect(path, reason)) return store;

  std::string line = "settings store \"" + path + "\" unusable (" + reason + ")";
  if (PathExists(path)) {
    const std::string aside = MoveAside(path);
    if (!aside.empty()) {
      line += "; kept as \"" + aside + "\"";
      std::string retryReason;
      if (auto store = SqliteSettingsStore::Connect(path, retryReason)) {
        Log::Error(line + "; started a fresh store");
        return store;
      }
      line += "; a fresh store failed too (" + retryReason + ")";
    } else {
      line += "; could not move it aside";
    }
  }
  Log::Error(line + "; settings will not be kept after this run");
  std::string memoryReason;
  return SqliteSettingsStore::Connect(":memory:", memoryReason);
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  std::string reason;
  return SqliteSettingsStore::Connect(":memory:", reason);
}

SettingsStore& SettingsStore::inst() {
  auto& instance = Instance();
  if (!instance) {
    Log::Warning("settings store: none set, using one in memory");
    instance = InMemory();
  }
  return *instance;
}

void SettingsStore::SetInstance(std::unique_ptr<SettingsStore> store) {
  Instance() = std::move(store);
}

}  // namespace engine
